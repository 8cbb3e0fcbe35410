// A host rectangle as the tools measure it: signed distances negative inside.
#pragma once

#include "HostCallback.h"
#include "Rect2D.h"
#include "Vector2D.h"

#include <cstdint>

class RectShape {
public:
    // Empty bounds, then the object's bounds from the host.
    void Load(HostCallbackProc cb, intptr_t object);

    Rect2D GetBounds() const { return bounds_; }
    // Inside: minus the distance to the nearest side. Outside: the distance to
    // the side the point faces, or the larger of the two offsets beyond a corner.
    double SignedDistance(const Vector2D& p) const;

private:
    Rect2D bounds_;
};
