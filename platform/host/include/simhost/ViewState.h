// The drawing window as plug-ins see it: zoom and centre of the view, the
// window's size in pixels, the screen resolution, the user origin, whether
// redrawing is on, and how many redraws were asked for.
#pragma once

#include "simhost/ShapeData.h"

#include <array>
#include <cstdint>

namespace simhost {

struct ViewState {
    double zoom = 1.0;
    XY center;
    // top, left, bottom, right in pixels
    std::array<int16_t, 4> windowRect{0, 0, 768, 1024};
    int16_t pixelsPerInch = 72;
    XY userOrigin;
    bool redrawEnabled = true;
    int redrawCount = 0;

    // The document length of a number of pixels at the current zoom; a zoom
    // of 1 shows the drawing at its real size on screen.
    // Drawing lengths are millimetres.
    double PixelsToLength(double pixels, double unitsPerInch) const {
        return pixels / pixelsPerInch * unitsPerInch / zoom;
    }
};

} // namespace simhost
