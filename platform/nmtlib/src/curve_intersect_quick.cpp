#include "curve_intersect_quick.h"

#include "IwBSplineCurve.h"
#include "root_find.h"
#include "segment_nearest.h"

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

// A straight piece: its interval, the points at its ends and the curve to map fractions of the
// segment between them back to parameters.
struct StraightPiece {
    const IwCurve* curve;
    IwExtent1d interval;
    IwVector3d start;
    IwVector3d end;

    IwVector3d At(double fraction) const { return start + (end - start) * fraction; }

    // The parameter at which the curve reaches the fraction of its segment: the curve runs one
    // way along the segment, so its projection onto it is monotone.
    long Parameter(double fraction, double& t) const {
        const IwVector3d chord = end - start;
        const double squared = chord.Dot(chord);
        const auto along = [&](double at, double& value) {
            IwVector3d point;
            if (curve->EvaluatePoint(at, point) != IW_SUCCESS)
                return false;
            value = (point - start).Dot(chord) / squared - fraction;
            return true;
        };
        if (fraction <= 0.0 || fraction >= 1.0) {
            t = fraction <= 0.0 ? interval.GetMin() : interval.GetMax();
            return IW_SUCCESS;
        }
        return nmtlib::FindRoot(along, interval.GetMin(), interval.GetMax(), -fraction,
                                1.0 - fraction, t)
                   ? IW_SUCCESS
                   : IW_ERR_GENERAL;
    }
};

long MakeStraightPiece(const IwCurve& curve, const IwExtent1d& interval, StraightPiece& piece) {
    piece.curve = &curve;
    piece.interval = interval;
    if (const long status = curve.EvaluatePoint(interval.GetMin(), piece.start);
        status != IW_SUCCESS)
        return status;
    return curve.EvaluatePoint(interval.GetMax(), piece.end);
}

// The fraction along segment b of its point nearest to point.
double NearestFraction(const StraightPiece& b, const IwVector3d& point) {
    const IwVector3d chord = b.end - b.start;
    const double squared = chord.Dot(chord);
    return squared > 0.0 ? std::clamp((point - b.start).Dot(chord) / squared, 0.0, 1.0) : 0.0;
}

double DistanceToSegment(const StraightPiece& b, const IwVector3d& point) {
    return point.DistanceBetween(b.At(NearestFraction(b, point)));
}

// The fractions x of segment a nearest to segment b, the first of them where the distance
// falls to within tolerance below and the last one above: the distance from a point running
// along a to a segment is convex, so each edge is found by bisection.
struct Stretch {
    double low;
    double nearest;
    double high;
};

Stretch WithinTolerance(const StraightPiece& a, const StraightPiece& b, double nearest,
                        double tolerance) {
    const auto edge = [&](double outside) {
        double inside = nearest;
        if (DistanceToSegment(b, a.At(outside)) <= tolerance)
            return outside;
        for (int halving = 0; halving < 60; ++halving) {
            const double middle = 0.5 * (inside + outside);
            if (middle == inside || middle == outside)
                break;
            (DistanceToSegment(b, a.At(middle)) <= tolerance ? inside : outside) = middle;
        }
        return inside;
    };
    return {edge(0.0), nearest, edge(1.0)};
}

// The meetings of two straight pieces: none when they stay further apart than tolerance,
// otherwise the stretch of the first within tolerance of the second, which is one meeting at
// their nearest points unless it runs on further than their angle explains.
long StraightMeetings(const StraightPiece& a, const StraightPiece& b, double tolerance,
                      IwTA<IwCurveCurveSolution>& solutions) {
    solutions.RemoveAll();
    const IwVector3d u = a.end - a.start;
    const IwVector3d w = b.end - b.start;
    const double lengths = u.Length() * w.Length();
    double x = 0.0;
    double y = 0.0;
    const double best = nmtlib::SegmentDistance(a.start, a.end, b.start, b.end, x, y);
    if (best > tolerance)
        return IW_SUCCESS;
    const Stretch stretch = WithinTolerance(a, b, x, tolerance);
    const double length = u.Length();
    const double sine = lengths > 0.0 ? u.Cross(w).Length() / lengths : 0.0;
    IwCurveCurveSolution solution;
    const bool coincident =
        nmtlib::IsCoincidentStretch(sine, (stretch.nearest - stretch.low) * length,
                                    (stretch.high - stretch.nearest) * length, tolerance);
    const double from = coincident ? stretch.low : stretch.nearest;
    const double to = coincident ? stretch.high : stretch.nearest;
    if (coincident)
        solution.type = IW_ST_RANGE_OF_VALUES;
    if (const long status = a.Parameter(from, solution.start[0]); status != IW_SUCCESS)
        return status;
    if (const long status = b.Parameter(NearestFraction(b, a.At(from)), solution.start[1]);
        status != IW_SUCCESS)
        return status;
    if (const long status = a.Parameter(to, solution.end[0]); status != IW_SUCCESS)
        return status;
    if (const long status = b.Parameter(NearestFraction(b, a.At(to)), solution.end[1]);
        status != IW_SUCCESS)
        return status;
    return solutions.Add(solution);
}

} // namespace

namespace nmtlib {

bool IsCoincidentStretch(double sine, double before, double after, double tolerance) {
    return before + after > 2.0 * tolerance && sine * std::max(before, after) < 0.5 * tolerance;
}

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
    StraightPiece pieceA;
    StraightPiece pieceB;
    if (const long status = MakeStraightPiece(first, firstInterval, pieceA); status != IW_SUCCESS)
        return status;
    if (const long status = MakeStraightPiece(second, secondInterval, pieceB); status != IW_SUCCESS)
        return status;
    if (!(pieceA.start.DistanceBetween(pieceA.end) > 0.0) ||
        !(pieceB.start.DistanceBetween(pieceB.end) > 0.0))
        return IW_SUCCESS;
    IwTA<IwCurveCurveSolution> found;
    if (const long status = StraightMeetings(pieceA, pieceB, tolerance, found);
        status != IW_SUCCESS)
        return status;
    solutions = std::move(found);
    settled = true;
    return IW_SUCCESS;
}

} // namespace nmtlib
