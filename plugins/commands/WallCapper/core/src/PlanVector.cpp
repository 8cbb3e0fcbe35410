/*
 * Gives plan vectors and segments their distance, angle, containment and crossing tests, mostly by
 * handing the work to the shared vector helpers.
 */
#include "PlanVector.h"

#include "VectorAngleHelpers.h"

#include <cmath>

double gPlanTolerance = 0.0000001;

double PlanVector::DistanceTo(const PlanVector& b) const {
    return std::hypot(x - b.x, y - b.y);
}

double PlanVector::Angle() const {
    return VectorAngle2D(*this);
}

// Negative angles gain a full turn, so -90 becomes 270.
double PlanVector::Angle360() const {
    const double angle = Angle();
    return angle < 0 ? angle + 360 : angle;
}

bool PlanSegment::Contains(const PlanVector& p, double tol) const {
    return PointOnSegment2D(p, start, end, tol);
}

bool PlanSegment::LinesCross(const PlanSegment& other, PlanVector& out) const {
    return LinesIntersect(start, end, other.start, other.end, &out);
}

bool PlanSegment::SegmentsCross(const PlanSegment& other, PlanVector& out) const {
    return SegmentsIntersect(start, end, other.start, other.end, &out);
}
