// Plan points and segments and space segments of the wall fitting. Plan
// equality uses the module tolerance gPlanTolerance, which the fitting sets
// to 0.00001 when it starts.
#pragma once

#include "Vector2D.h"
#include "Vector3D.h"

extern double gPlanTolerance;

struct PlanVector : Vector2D {
    using Vector2D::Vector2D;
    PlanVector(const Vector2D& v) : Vector2D(v) {}

    double DistanceTo(const PlanVector& b) const;
    // Closer than tol (strictly).
    bool IsNear(const PlanVector& b, double tol) const { return DistanceTo(b) < tol; }
    bool Equals(const PlanVector& b) const { return IsNear(b, gPlanTolerance); }
    bool Differs(const PlanVector& b) const { return !Equals(b); }
    // A quarter turn clockwise.
    PlanVector RightNormal() const { return {y, -x}; }
    // Degrees in (-180, 180]; the zero vector -90.
    double Angle() const;
    // Angle() brought into [0, 360).
    double Angle360() const;
};

struct PlanSegment {
    PlanVector start;
    PlanVector end;

    double Length() const { return start.DistanceTo(end); }
    // p on the segment within tol.
    bool Contains(const PlanVector& p, double tol) const;
    // The crossing of the two carrier lines; false when they are parallel.
    bool LinesCross(const PlanSegment& other, PlanVector& out) const;
    // The crossing when it lies on both segments.
    bool SegmentsCross(const PlanSegment& other, PlanVector& out) const;
};

struct SpaceSegment {
    Vector3D start;
    Vector3D end;

    PlanSegment ToPlan() const { return {{start.x, start.y}, {end.x, end.y}}; }
};
