// A host rounded rectangle as the tools preview it: its bounds and corner
// diameters.
#pragma once

#include "HostCallback.h"
#include "Rect2D.h"

#include <cstdint>

class RoundRectShape {
public:
    // Empty bounds and no corners, then the object's from the host; keeps cb.
    void Load(HostCallbackProc cb, intptr_t object);

    Rect2D GetBounds() const { return bounds_; }
    double DiameterX() const { return diameterX_; }
    double DiameterY() const { return diameterY_; }
    // Draws the four straight sides as feedback lines, each short of its
    // corners by half a corner diameter: top, right, bottom, left.
    void DrawPreview() const;
    // A new rounded rectangle with its sides moved out by d and its corner
    // diameters grown by 2d (never below 0); a dimension that d would turn
    // inside out collapses to its centre line. 0 when the result is inside
    // out.
    intptr_t Offset(double d) const;

private:
    Rect2D bounds_;
    double diameterX_ = 0;
    double diameterY_ = 0;
    HostCallbackProc cb_ = nullptr;
};
