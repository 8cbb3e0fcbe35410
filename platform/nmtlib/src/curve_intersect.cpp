#include "IwCurve.h"
#include "IwFaultInjection.h"
#include "curve_intersect_quick.h"
#include "sampling.h"
#include "segment_nearest.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Intersections are found in three steps: both curves are replaced by polylines that stay within
// a known distance of them; every pair of segments that comes close enough to hide a meeting of
// the curves gives a start for a Gauss-Newton search of the nearest pair of points; each meeting
// found is then followed along the first curve as long as the curves stay within the tolerance,
// which tells a crossing or a touch (a short stretch, or one the curves cross at an angle) from a
// coincident stretch.

namespace {

// The box of a segment: the smaller and larger end coordinate along each axis.
struct SegmentBox {
    double low[3];
    double high[3];
};

struct Polyline {
    std::vector<double> t;
    std::vector<IwVector3d> points;
    std::vector<SegmentBox> boxes; // of the segment from each point to the next
    double deviation = 0.0;        // how far the curve may stray from the polyline
};

long MakePolyline(const IwCurve& curve, const IwExtent1d& interval, double tolerance,
                  Polyline& polyline) {
    IwExtent3d box;
    if (const long status = curve.CalculateBoundingBox(interval, box); status != IW_SUCCESS)
        return status;
    polyline.deviation = std::max(0.25 * tolerance, 1e-3 * box.GetDiagonalLength());
    IwTA<double> parameters;
    IwTA<IwVector3d> points;
    if (const long status =
            curve.Tessellate(interval, polyline.deviation, 10.0, 1, &parameters, points);
        status != IW_SUCCESS)
        return status;
    const unsigned long count = points.GetSize();
    polyline.t.assign(parameters.GetData(), parameters.GetData() + count);
    polyline.points.assign(points.GetData(), points.GetData() + count);
    polyline.boxes.resize(count == 0 ? 0 : count - 1);
    for (unsigned long i = 0; i + 1 < count; ++i) {
        const IwVector3d& p0 = points[i];
        const IwVector3d& p1 = points[i + 1];
        polyline.boxes[i] = {{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::min(p0.z, p1.z)},
                             {std::max(p0.x, p1.x), std::max(p0.y, p1.y), std::max(p0.z, p1.z)}};
    }
    return IW_SUCCESS;
}

// The two curves searched, each over its interval.
class CurvePair {
public:
    CurvePair(const IwCurve& a, const IwExtent1d& ia, const IwCurve& b, const IwExtent1d& ib)
        : m_a(a), m_ia(ia), m_b(b), m_ib(ib) {}

    const IwCurve& First() const { return m_a; }

    // The nearest pair of points from (s, t) on: a local minimum of the distance found by damped
    // Gauss-Newton steps kept inside both intervals.
    long Descend(double& s, double& t, double& distance) const {
        IwVector3d pa, da, pb, db;
        if (const long status = Evaluate(s, t, pa, da, pb, db); status != IW_SUCCESS)
            return status;
        distance = pa.DistanceBetween(pb);
        for (int iteration = 0; iteration < 60 && distance > 0; ++iteration) {
            const IwVector3d r = pa - pb;
            const double aa = da.Dot(da);
            const double bb = db.Dot(db);
            const double ab = da.Dot(db);
            const double damping = 1e-12 * (aa + bb) + 1e-300;
            const double m11 = aa + damping;
            const double m22 = bb + damping;
            const double determinant = m11 * m22 - ab * ab;
            if (!(determinant > 0))
                break;
            const double g1 = -da.Dot(r);
            const double g2 = db.Dot(r);
            double ds = (g1 * m22 + ab * g2) / determinant;
            double dt = (m11 * g2 + ab * g1) / determinant;
            bool improved = false;
            for (int halving = 0; halving < 30 && !improved; ++halving, ds *= 0.5, dt *= 0.5) {
                const double s1 = std::clamp(s + ds, m_ia.GetMin(), m_ia.GetMax());
                const double t1 = std::clamp(t + dt, m_ib.GetMin(), m_ib.GetMax());
                // A step that the interval ends or rounding hold at (s, t) stays there when
                // halved: a point held at an end, say, where the curves part.
                if (s1 == s && t1 == t)
                    break;
                IwVector3d qa, ea, qb, eb;
                if (const long status = Evaluate(s1, t1, qa, ea, qb, eb); status != IW_SUCCESS)
                    return status;
                const double d1 = qa.DistanceBetween(qb);
                if (d1 < distance) {
                    improved = true;
                    const bool settled = std::abs(s1 - s) <= 1e-15 * (1 + std::abs(s)) &&
                                         std::abs(t1 - t) <= 1e-15 * (1 + std::abs(t));
                    s = s1;
                    t = t1;
                    pa = qa, da = ea, pb = qb, db = eb;
                    distance = d1;
                    if (settled)
                        return IW_SUCCESS;
                }
            }
            if (!improved)
                break;
        }
        return IW_SUCCESS;
    }

    // The point of the second curve nearest to the first curve at s, searched from t on.
    long Follow(double s, double& t, double& distance) const {
        IwVector3d pa;
        if (const long status = m_a.EvaluatePoint(s, pa); status != IW_SUCCESS)
            return status;
        IwVector3d pb, db;
        if (const long status = nmtlib::PointAndTangent(m_b, t, pb, db); status != IW_SUCCESS)
            return status;
        distance = pa.DistanceBetween(pb);
        for (int iteration = 0; iteration < 40 && distance > 0; ++iteration) {
            const double speed = db.Dot(db);
            if (!(speed > 0))
                break;
            double step = (pa - pb).Dot(db) / speed;
            bool improved = false;
            for (int halving = 0; halving < 30 && !improved; ++halving, step *= 0.5) {
                const double t1 = std::clamp(t + step, m_ib.GetMin(), m_ib.GetMax());
                // Held at t by the interval's end or by rounding, as every halved step is.
                if (t1 == t)
                    break;
                IwVector3d qb, eb;
                if (const long status = nmtlib::PointAndTangent(m_b, t1, qb, eb);
                    status != IW_SUCCESS)
                    return status;
                const double d1 = pa.DistanceBetween(qb);
                if (d1 < distance) {
                    improved = true;
                    const bool settled = std::abs(t1 - t) <= 1e-15 * (1 + std::abs(t));
                    t = t1, pb = qb, db = eb, distance = d1;
                    if (settled)
                        return IW_SUCCESS;
                }
            }
            if (!improved)
                break;
        }
        return IW_SUCCESS;
    }

    // The sine of the angle between the curves' tangents at s and t.
    long Sine(double s, double t, double& sine) const {
        IwVector3d pa, da, pb, db;
        if (const long status = Evaluate(s, t, pa, da, pb, db); status != IW_SUCCESS)
            return status;
        const double lengths = da.Length() * db.Length();
        sine = lengths > 0 ? da.Cross(db).Length() / lengths : 0.0;
        return IW_SUCCESS;
    }

private:
    long Evaluate(double s, double t, IwVector3d& pa, IwVector3d& da, IwVector3d& pb,
                  IwVector3d& db) const {
        if (const long status = nmtlib::PointAndTangent(m_a, s, pa, da); status != IW_SUCCESS)
            return status;
        return nmtlib::PointAndTangent(m_b, t, pb, db);
    }

    const IwCurve& m_a;
    IwExtent1d m_ia;
    const IwCurve& m_b;
    IwExtent1d m_ib;
};

// Follows the meeting at (s, t) along the first curve in direction (+1 or -1) through the
// polyline's samples while the curves stay within tolerance; (s, t) become the last pair within
// it, its edge located by bisection.
long Spread(const CurvePair& pair, const Polyline& first, double tolerance, int direction,
            double& s, double& t) {
    const auto beyond = [&](double value) { return direction > 0 ? value > s : value < s; };
    std::vector<double> ahead;
    for (const double sample : first.t)
        if (beyond(sample))
            ahead.push_back(sample);
    if (direction < 0)
        std::reverse(ahead.begin(), ahead.end());
    for (const double sample : ahead) {
        double tSample = t;
        double distance = 0.0;
        if (const long status = pair.Follow(sample, tSample, distance); status != IW_SUCCESS)
            return status;
        if (distance <= tolerance) {
            s = sample;
            t = tSample;
            continue;
        }
        double outside = sample;
        for (int halving = 0; halving < 50; ++halving) {
            const double middle = 0.5 * (s + outside);
            if (middle == s || middle == outside)
                break;
            double tMiddle = t;
            if (const long status = pair.Follow(middle, tMiddle, distance); status != IW_SUCCESS)
                return status;
            if (distance <= tolerance)
                s = middle, t = tMiddle;
            else
                outside = middle;
        }
        return IW_SUCCESS;
    }
    return IW_SUCCESS;
}

// Whether the curve leaves the tolerance round its point at s before it comes to t, and, for a
// closed curve, also on the way round through its ends.
bool LeavesBetween(const Polyline& polyline, double s, double t, const IwVector3d& at,
                   double tolerance, bool closed) {
    bool inside = false;
    bool outside = !closed;
    for (std::size_t i = 0; i < polyline.t.size(); ++i) {
        if (polyline.points[i].DistanceBetween(at) <= tolerance)
            continue;
        if (polyline.t[i] > s && polyline.t[i] < t)
            inside = true;
        else if (polyline.t[i] < s || polyline.t[i] > t)
            outside = true;
    }
    return inside && outside;
}

struct Meeting {
    double s;
    double t;
};

// The length of curve from s0 to s1 (none when they coincide).
long PartLength(const IwCurve& curve, double s0, double s1, double& length) {
    length = 0.0;
    return s1 > s0 ? curve.ApproximateLength({s0, s1}, 5, length) : IW_SUCCESS;
}

// Whether two segment boxes lie farther than reach apart along some coordinate, so that the
// segments surely do too: a cheap test before their distance.
bool BoxesApart(const SegmentBox& p, const SegmentBox& q, double reach) {
    for (int axis = 0; axis < 3; ++axis)
        if (p.low[axis] - q.high[axis] > reach || q.low[axis] - p.high[axis] > reach)
            return true;
    return false;
}

// The first segment from j on whose box comes within reach of box; boxes.size() when none.
std::size_t NextNearSegment(const SegmentBox& box, const std::vector<SegmentBox>& boxes,
                            std::size_t j, double reach) {
    while (j < boxes.size() && BoxesApart(box, boxes[j], reach))
        ++j;
    return j;
}

long Intersect(const CurvePair& pair, const Polyline& first, const Polyline& second,
               double tolerance, bool self, bool closed, IwTA<IwCurveCurveSolution>& solutions) {
    // A segment pair may hide a meeting when it comes within the tolerance plus both polylines'
    // deviations; the descent then finds where the curves themselves are nearest.
    const double reach = tolerance + first.deviation + second.deviation;
    const double boxReach = 2 * reach;
    const std::size_t segments = second.boxes.size();
    std::vector<Meeting> meetings;
    for (std::size_t i = 0; i < first.boxes.size(); ++i) {
        const SegmentBox& box = first.boxes[i];
        for (std::size_t j = NextNearSegment(box, second.boxes, self ? i + 2 : 0, boxReach);
             j < segments; j = NextNearSegment(box, second.boxes, j + 1, boxReach)) {
            double a = 0.0;
            double b = 0.0;
            if (nmtlib::SegmentDistance(first.points[i], first.points[i + 1], second.points[j],
                                        second.points[j + 1], a, b) > reach)
                continue;
            double s = first.t[i] + a * (first.t[i + 1] - first.t[i]);
            double t = second.t[j] + b * (second.t[j + 1] - second.t[j]);
            double distance = 0.0;
            if (const long status = pair.Descend(s, t, distance); status != IW_SUCCESS)
                return status;
            if (distance > tolerance)
                continue;
            if (self) {
                if (s > t)
                    std::swap(s, t);
                IwVector3d at;
                if (const long status = pair.First().EvaluatePoint(s, at); status != IW_SUCCESS)
                    return status;
                if (!LeavesBetween(first, s, t, at, tolerance, closed))
                    continue;
            }
            meetings.push_back({s, t});
        }
    }
    std::sort(meetings.begin(), meetings.end(),
              [](const Meeting& x, const Meeting& y) { return x.s < y.s; });

    const double slackS = 1e-9 * (1.0 + first.t.back() - first.t.front());
    const double slackT = 1e-9 * (1.0 + second.t.back() - second.t.front());
    IwTA<IwCurveCurveSolution> found;
    for (const Meeting& meeting : meetings) {
        bool covered = false;
        for (unsigned long k = 0; k < found.GetSize() && !covered; ++k) {
            const IwCurveCurveSolution& known = found[k];
            const double tLow = std::min(known.start[1], known.end[1]);
            const double tHigh = std::max(known.start[1], known.end[1]);
            covered = meeting.s >= known.start[0] - slackS && meeting.s <= known.end[0] + slackS &&
                      meeting.t >= tLow - slackT && meeting.t <= tHigh + slackT;
        }
        if (covered)
            continue;
        double s0 = meeting.s, t0 = meeting.t;
        double s1 = meeting.s, t1 = meeting.t;
        if (const long status = Spread(pair, first, tolerance, -1, s0, t0); status != IW_SUCCESS)
            return status;
        if (const long status = Spread(pair, first, tolerance, 1, s1, t1); status != IW_SUCCESS)
            return status;
        double before = 0.0;
        double after = 0.0;
        if (const long status = PartLength(pair.First(), s0, meeting.s, before);
            status != IW_SUCCESS)
            return status;
        if (const long status = PartLength(pair.First(), meeting.s, s1, after);
            status != IW_SUCCESS)
            return status;
        double sine = 0.0;
        if (const long status = pair.Sine(meeting.s, meeting.t, sine); status != IW_SUCCESS)
            return status;
        IwCurveCurveSolution solution;
        if (nmtlib::IsCoincidentStretch(sine, before, after, tolerance)) {
            solution.type = IW_ST_RANGE_OF_VALUES;
            solution.start[0] = s0, solution.start[1] = t0;
            solution.end[0] = s1, solution.end[1] = t1;
        } else {
            solution.start[0] = solution.end[0] = meeting.s;
            solution.start[1] = solution.end[1] = meeting.t;
        }
        if (const long status = found.Add(solution); status != IW_SUCCESS)
            return status;
    }
    solutions = std::move(found);
    return IW_SUCCESS;
}

bool WithinNaturalInterval(const IwCurve& curve, const IwExtent1d& interval) {
    const IwExtent1d natural = curve.GetNaturalInterval();
    const double slack = 1e-12 * (1.0 + std::abs(natural.GetMin()) + std::abs(natural.GetMax()));
    return std::isfinite(interval.GetMin()) && std::isfinite(interval.GetMax()) &&
           interval.GetMin() < interval.GetMax() && interval.GetMin() >= natural.GetMin() - slack &&
           interval.GetMax() <= natural.GetMax() + slack;
}

} // namespace

long IwCurve::GlobalCurveIntersect(const IwExtent1d& interval, const IwCurve& other,
                                   const IwExtent1d& otherInterval, double tolerance,
                                   IwTA<IwCurveCurveSolution>& solutions) const {
    if (const long injected = nmtlib::InjectedStatus("IwCurve::GlobalCurveIntersect");
        injected != IW_SUCCESS)
        return injected;
    if (!(tolerance >= 0) || !std::isfinite(tolerance) || !WithinNaturalInterval(*this, interval) ||
        !WithinNaturalInterval(other, otherInterval))
        return IW_ERR_GENERAL;
    bool settled = false;
    if (const long status = nmtlib::QuickCurveIntersect(*this, interval, other, otherInterval,
                                                        tolerance, settled, solutions);
        status != IW_SUCCESS || settled)
        return status;
    Polyline first;
    Polyline second;
    if (const long status = MakePolyline(*this, interval, tolerance, first); status != IW_SUCCESS)
        return status;
    if (const long status = MakePolyline(other, otherInterval, tolerance, second);
        status != IW_SUCCESS)
        return status;
    const CurvePair pair(*this, interval, other, otherInterval);
    return Intersect(pair, first, second, tolerance, false, false, solutions);
}

long IwCurve::GlobalCurveSelfIntersect(const IwExtent1d& interval, double tolerance,
                                       IwTA<IwCurveCurveSolution>& solutions) const {
    if (const long injected = nmtlib::InjectedStatus("IwCurve::GlobalCurveSelfIntersect");
        injected != IW_SUCCESS)
        return injected;
    if (!(tolerance >= 0) || !std::isfinite(tolerance) || !WithinNaturalInterval(*this, interval))
        return IW_ERR_GENERAL;
    Polyline polyline;
    if (const long status = MakePolyline(*this, interval, tolerance, polyline);
        status != IW_SUCCESS)
        return status;
    const bool closed =
        polyline.points.front().DistanceBetween(polyline.points.back()) <= tolerance;
    const CurvePair pair(*this, interval, *this, interval);
    return Intersect(pair, polyline, polyline, tolerance, true, closed, solutions);
}
