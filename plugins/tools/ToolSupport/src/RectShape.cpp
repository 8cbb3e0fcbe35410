/*
 * Loads an object's bounds and measures how far a point lies from them, negative inside and
 * positive outside.
 */
#include "RectShape.h"

#include "HostRoutines.h"
#include "PathGeometry.h"

#include <algorithm>
#include <cmath>

void RectShape::Load(HostCallbackProc cb, intptr_t object) {
    cb_ = cb;
    bounds_.SetEmpty();
    HostGetObjectBounds(cb, object, reinterpret_cast<intptr_t>(&bounds_));
}

double RectShape::SignedDistance(const Vector2D& p) const {
    const double dx = std::min(std::fabs(p.x - bounds_.left), std::fabs(p.x - bounds_.right));
    const double dy = std::min(std::fabs(p.y - bounds_.top), std::fabs(p.y - bounds_.bottom));
    Rect2D grown = bounds_;
    grown.Include(p);
    if (RectsNearlyEqual(grown, bounds_))
        return -std::min(dx, dy);
    if (bounds_.left < p.x && p.x < bounds_.right)
        return dy;
    // Beyond a corner the larger of the two distances counts: with dx 3 and dy 4 the result is 4,
    // not 5.
    if ((bounds_.bottom < p.y && p.y < bounds_.top) || dx > dy)
        return dx;
    return dy;
}
