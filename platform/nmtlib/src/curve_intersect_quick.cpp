#include "curve_intersect_quick.h"

#include "IwBSplineCurve.h"

#include <algorithm>
#include <cmath>

namespace {

// The control points of a B-spline curve; known is false for another kind of curve.
struct ControlPolygon {
    bool known = false;
    bool rational = false;
    IwTA<IwVector3d> points;
};

long GetControlPolygon(const IwCurve& curve, ControlPolygon& polygon) {
    polygon.known = curve.IsKindOf(IW_BSPLINE_CURVE_TYPE);
    if (!polygon.known)
        return IW_SUCCESS;
    unsigned dim = 0;
    unsigned long degree = 0;
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
    IwTA<double> weights;
    if (const long status = static_cast<const IwBSplineCurve&>(curve).GetCanonical(
            dim, degree, polygon.points, knots, multiplicities, &weights);
        status != IW_SUCCESS)
        return status;
    polygon.rational = weights.GetSize() > 0;
    polygon.known = polygon.points.GetSize() > 0;
    return IW_SUCCESS;
}

double Coordinate(const IwVector3d& point, int axis) {
    return axis == 0 ? point.x : axis == 1 ? point.y : point.z;
}

// Whether the boxes of the two polygons (each holding its whole curve) lie further apart than
// tolerance along some axis.
bool BoxesApart(const ControlPolygon& first, const ControlPolygon& second, double tolerance) {
    IwExtent3d a;
    IwExtent3d b;
    for (unsigned long i = 0; i < first.points.GetSize(); ++i)
        a.AddPoint3d(first.points[i]);
    for (unsigned long i = 0; i < second.points.GetSize(); ++i)
        b.AddPoint3d(second.points[i]);
    for (int axis = 0; axis < 3; ++axis)
        if (Coordinate(a.GetMin(), axis) > Coordinate(b.GetMax(), axis) + tolerance ||
            Coordinate(b.GetMin(), axis) > Coordinate(a.GetMax(), axis) + tolerance)
            return true;
    return false;
}

// Whether a non-rational curve runs straight and one way along the line of its end control
// points: every control point on that line and each no further back than the one before, so
// that any piece of the curve is the segment between the piece's end points.
bool IsStraight(const ControlPolygon& polygon) {
    if (!polygon.known || polygon.rational)
        return false;
    const IwTA<IwVector3d>& points = polygon.points;
    const IwVector3d& origin = points[0];
    const IwVector3d direction = points[points.GetSize() - 1] - origin;
    const double length = direction.Length();
    if (!(length > 0))
        return false;
    const double slack = 1e-12 * length;
    double previous = 0.0;
    for (unsigned long i = 1; i < points.GetSize(); ++i) {
        const IwVector3d offset = points[i] - origin;
        const double along = offset.Dot(direction) / length;
        if (along < previous - slack || offset.Cross(direction).Length() / length > slack)
            return false;
        previous = std::max(previous, along);
    }
    return true;
}

// The end of a piece: its parameter, its point and the point of its other end.
struct PieceEnd {
    double t;
    IwVector3d point;
    IwVector3d far;
};

long PieceEnds(const IwCurve& curve, const IwExtent1d& interval, PieceEnd ends[2]) {
    IwVector3d start;
    IwVector3d end;
    if (const long status = curve.EvaluatePoint(interval.GetMin(), start); status != IW_SUCCESS)
        return status;
    if (const long status = curve.EvaluatePoint(interval.GetMax(), end); status != IW_SUCCESS)
        return status;
    ends[0] = {interval.GetMin(), start, end};
    ends[1] = {interval.GetMax(), end, start};
    return IW_SUCCESS;
}

// Whether two straight pieces from one shared point meet only round it: longer than twice the
// tolerance, and at an angle of at least 30 degrees, so that they stay within tolerance of
// each other over less than twice the tolerance from it.
bool PartFromJoint(const PieceEnd& a, const PieceEnd& b, double tolerance) {
    const IwVector3d u = a.far - a.point;
    const IwVector3d w = b.far - b.point;
    const double lengths = u.Length() * w.Length();
    if (!(u.Length() > 2.0 * tolerance && w.Length() > 2.0 * tolerance))
        return false;
    return u.Dot(w) <= 0 || u.Cross(w).Length() >= 0.5 * lengths;
}

} // namespace

namespace nmtlib {

long QuickCurveIntersect(const IwCurve& first, const IwExtent1d& firstInterval,
                         const IwCurve& second, const IwExtent1d& secondInterval, double tolerance,
                         bool& settled, IwTA<IwCurveCurveSolution>& solutions) {
    settled = false;
    ControlPolygon a;
    ControlPolygon b;
    if (const long status = GetControlPolygon(first, a); status != IW_SUCCESS)
        return status;
    if (const long status = GetControlPolygon(second, b); status != IW_SUCCESS)
        return status;
    if (!a.known || !b.known)
        return IW_SUCCESS;
    if (BoxesApart(a, b, tolerance)) {
        solutions.RemoveAll();
        settled = true;
        return IW_SUCCESS;
    }
    if (!IsStraight(a) || !IsStraight(b))
        return IW_SUCCESS;
    PieceEnd endsA[2];
    PieceEnd endsB[2];
    if (const long status = PieceEnds(first, firstInterval, endsA); status != IW_SUCCESS)
        return status;
    if (const long status = PieceEnds(second, secondInterval, endsB); status != IW_SUCCESS)
        return status;
    const double scale = 1.0 + endsA[0].point.DistanceBetween(endsA[1].point) +
                         endsB[0].point.DistanceBetween(endsB[1].point);
    const PieceEnd* sharedA = nullptr;
    const PieceEnd* sharedB = nullptr;
    int shared = 0;
    for (const PieceEnd& endA : endsA)
        for (const PieceEnd& endB : endsB)
            if (endA.point.DistanceBetween(endB.point) <= 1e-12 * scale) {
                sharedA = &endA;
                sharedB = &endB;
                ++shared;
            }
    if (shared != 1 || !PartFromJoint(*sharedA, *sharedB, tolerance))
        return IW_SUCCESS;
    IwCurveCurveSolution solution;
    solution.start[0] = solution.end[0] = sharedA->t;
    solution.start[1] = solution.end[1] = sharedB->t;
    solutions.RemoveAll();
    if (const long status = solutions.Add(solution); status != IW_SUCCESS)
        return status;
    settled = true;
    return IW_SUCCESS;
}

} // namespace nmtlib
