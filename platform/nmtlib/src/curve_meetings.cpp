#include "curve_meetings.h"

#include "IwCurve.h"

#include <algorithm>
#include <cmath>

namespace nmtlib {
namespace {

// The fractions along segments a0-a1 and b0-b1 of their closest points.
void ClosestOnSegments(const IwVector3d& a0, const IwVector3d& a1, const IwVector3d& b0,
                       const IwVector3d& b1, double& s, double& t) {
    const IwVector3d d1 = a1 - a0;
    const IwVector3d d2 = b1 - b0;
    const IwVector3d r = a0 - b0;
    const double a = d1.Dot(d1);
    const double e = d2.Dot(d2);
    const double f = d2.Dot(r);
    const double c = d1.Dot(r);
    const double b = d1.Dot(d2);
    const double denominator = a * e - b * b;
    s = denominator > 1e-30 * (1.0 + a * e) ? std::clamp((b * f - c * e) / denominator, 0.0, 1.0)
                                            : 0.0;
    t = e > 0.0 ? (b * s + f) / e : 0.0;
    if (t < 0.0 || t > 1.0) {
        t = std::clamp(t, 0.0, 1.0);
        s = a > 0.0 ? std::clamp((b * t - c) / a, 0.0, 1.0) : 0.0;
    }
}

// Damped Gauss-Newton steps towards the closest approach of the curves from (s, t); the pair
// keeps the closest approach met on the way.
void Refine(const IwCurve& first, const IwExtent1d& firstInterval, const IwCurve& second,
            const IwExtent1d& secondInterval, double& s, double& t, double& distance) {
    IwVector3d p[2];
    IwVector3d q[2];
    for (int iteration = 0; iteration < 40; ++iteration) {
        if (first.Evaluate(s, 1, 0, p) != IW_SUCCESS || second.Evaluate(t, 1, 0, q) != IW_SUCCESS)
            return;
        const IwVector3d gap = p[0] - q[0];
        distance = gap.Length();
        const double a = p[1].Dot(p[1]);
        const double b = -p[1].Dot(q[1]);
        const double d = q[1].Dot(q[1]);
        const double g1 = p[1].Dot(gap);
        const double g2 = -q[1].Dot(gap);
        const double damping = 1e-12 * (a + d) + 1e-300;
        const double determinant = (a + damping) * (d + damping) - b * b;
        if (!(determinant > 0.0))
            return;
        const double ds = -((d + damping) * g1 - b * g2) / determinant;
        const double dt = -((a + damping) * g2 - b * g1) / determinant;
        const double nextS = std::clamp(s + ds, firstInterval.GetMin(), firstInterval.GetMax());
        const double nextT = std::clamp(t + dt, secondInterval.GetMin(), secondInterval.GetMax());
        IwVector3d nextP;
        IwVector3d nextQ;
        if (first.EvaluatePoint(nextS, nextP) != IW_SUCCESS ||
            second.EvaluatePoint(nextT, nextQ) != IW_SUCCESS)
            return;
        const double nextDistance = nextP.DistanceBetween(nextQ);
        if (nextDistance >= distance)
            return;
        const bool settled = std::abs(nextS - s) <= 1e-14 * (1.0 + std::abs(s)) &&
                             std::abs(nextT - t) <= 1e-14 * (1.0 + std::abs(t));
        s = nextS;
        t = nextT;
        distance = nextDistance;
        if (settled)
            return;
    }
}

} // namespace

long CurveMeetingFinder::Tessellated(const IwCurve& curve, const IwExtent1d& interval,
                                     Polyline& polyline) {
    return curve.Tessellate(interval, 0.0, 10.0, 16, &polyline.parameters, polyline.points);
}

long CurveMeetingFinder::Find(const IwCurve& second, const IwExtent1d& secondInterval,
                              IwTA<CurveMeeting>& meetings) {
    const IwCurve& first = m_first;
    const IwExtent1d& firstInterval = m_firstInterval;
    const double tolerance = m_tolerance;
    if (!m_tessellated) {
        if (const long status = Tessellated(first, firstInterval, m_polyline); status != IW_SUCCESS)
            return status;
        m_tessellated = true;
    }
    const Polyline& a = m_polyline;
    Polyline b;
    if (const long status = Tessellated(second, secondInterval, b); status != IW_SUCCESS)
        return status;
    for (unsigned long i = 0; i + 1 < a.points.GetSize(); ++i) {
        const double lengthA = a.points[i].DistanceBetween(a.points[i + 1]);
        for (unsigned long j = 0; j + 1 < b.points.GetSize(); ++j) {
            const double lengthB = b.points[j].DistanceBetween(b.points[j + 1]);
            double s = 0.0;
            double t = 0.0;
            ClosestOnSegments(a.points[i], a.points[i + 1], b.points[j], b.points[j + 1], s, t);
            const IwVector3d onA = a.points[i] + (a.points[i + 1] - a.points[i]) * s;
            const IwVector3d onB = b.points[j] + (b.points[j + 1] - b.points[j]) * t;
            // Chords stray from their arcs by a little of their length at the turning bound.
            if (onA.DistanceBetween(onB) > tolerance + 0.05 * (lengthA + lengthB))
                continue;
            CurveMeeting meeting;
            meeting.first = a.parameters[i] + (a.parameters[i + 1] - a.parameters[i]) * s;
            meeting.second = b.parameters[j] + (b.parameters[j + 1] - b.parameters[j]) * t;
            double distance = onA.DistanceBetween(onB) + 2.0 * tolerance + 1.0;
            Refine(first, firstInterval, second, secondInterval, meeting.first, meeting.second,
                   distance);
            if (distance > tolerance)
                continue;
            if (const long status = first.EvaluatePoint(meeting.first, meeting.point);
                status != IW_SUCCESS)
                return status;
            if (const long status = meetings.Add(meeting); status != IW_SUCCESS)
                return status;
        }
    }
    return IW_SUCCESS;
}

} // namespace nmtlib
