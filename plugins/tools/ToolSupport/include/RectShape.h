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
    // A new rectangle with its sides moved out by d (in for a negative d);
    // a dimension that would shrink by its whole extent keeps its size. 0
    // when the result is inside out.
    intptr_t Offset(double d) const;

private:
    Rect2D bounds_;
    HostCallbackProc cb_ = nullptr;
};
