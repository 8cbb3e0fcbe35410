/*
 * Reads a line's end points once and derives the rest from them: Direction gives Normal, and both
 * serve as axes for dot products. For a line from (0, 0) to (10, 0), the point (3, 4) has signed
 * distance 4.
 */
#include "LineShape.h"

#include "HostRoutines.h"
#include "PathGeometry.h"

void LineShape::Load(HostCallbackProc cb, intptr_t object) {
    start_ = {};
    end_ = {};
    HostGetObjectEndPoints(cb, object, reinterpret_cast<intptr_t>(&start_),
                           reinterpret_cast<intptr_t>(&end_));
}

Vector2D LineShape::Direction() const {
    const Vector2D along = end_ - start_;
    return IsNearlyZero(along) ? Vector2D() : UnitVector(along);
}

Vector2D LineShape::Normal() const {
    return LeftNormal(Direction());
}

double LineShape::NormalComponent(const Vector2D& v) const {
    return DotProduct2D(v, Normal());
}

double LineShape::SignedDistance(const Vector2D& p) const {
    return NormalComponent(p - start_);
}

double LineShape::ProjectAlong(const Vector2D& v) const {
    return DotProduct2D(v, Direction());
}
