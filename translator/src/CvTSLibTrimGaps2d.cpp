// Gap filling of the parameter-space loop. Each joint is judged in UV and on the surface: a gap
// real on the surface gets a connecting line, ends that meet on the surface are moved together,
// ends at a pole are moved onto its singular line.

#include "CvTSLibTrimLoop2d.h"

#include "CvCommon.h"
#include "CvTSLibShared.h"
#include "CvTSLibSurface.h"
#include "CvTSLibTrimLoopShared.h"

#include "IwBSplineCurve.h"
#include "IwSurface.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Closes the joints of a UV trim loop by weighing each gap twice, between the ends in UV and
// between their surface points. FillInGaps works out a UV limit and a gap bound once, then sends
// every index to CloseJoint, which leaves the joint, inserts a line, or moves the ends by the
// midpoint, seam or pole route. All routes edit the shared m_curves in place, so a joint sees ends
// as earlier joints left them. Moves that could bend a curve too far are first tried on copies. A
// status of 1000 means carry on; anything else stops the work and is returned.
struct CurveDeleter {
    void operator()(IwCurve* curve) const { delete curve; }
};
using OwnedCurve = std::unique_ptr<IwCurve, CurveDeleter>;

// The surface point at uv, taken into the domain first: a curve edited near the boundary may
// stray out of it by rounding.
long SurfacePoint(const CvTSLibSurface& surface, const IwVector3d& uv, IwVector3d& point) {
    return surface.GetSurface()->EvaluatePoint(surface.GetNaturalUVDomain().ClampPoint2d(UvOf(uv)),
                                               point);
}

// The UV gap up to which a joint whose ends meet on the surface is closed by moving the ends: a
// thousandth of the domain's smaller side, or more where the surface's boundary runs so slowly
// that tol on the surface spans more in UV.
long EstimateUVGapLimit(const CvTSLibSurface& surface, double tol, double& limit) {
    const IwExtent2d domain = surface.GetNaturalUVDomain();
    const double du = domain.GetUInterval().GetLength();
    const double dv = domain.GetVInterval().GetLength();
    // A domain of 2 by 5 starts with a limit of 0.002.
    limit = 0.001 * std::fmin(du, dv);
    struct Edge {
        bool fixedU;
        double fraction;
    };
    double slowest = 0.0;
    bool first = true;
    for (const Edge edge : {Edge{true, 0.0}, Edge{true, 1.0}, Edge{false, 0.0}, Edge{false, 1.0}}) {
        double length = 0.0;
        IwVector3d previous;
        // Eight points joined by seven chords stand in for the true length of the boundary edge.
        for (int k = 0; k <= 7; ++k) {
            const double f = k / 7.0;
            const IwVector2d uv =
                edge.fixedU ? domain.Evaluate(edge.fraction, f) : domain.Evaluate(f, edge.fraction);
            IwVector3d point;
            const long status = surface.GetSurface()->EvaluatePoint(uv, point);
            if (status != 1000)
                return status;
            if (k > 0)
                length += point.DistanceBetween(previous);
            previous = point;
        }
        // An edge this short, such as one collapsed into a pole, has almost no speed, and dividing
        // by it would blow the limit up. One such edge is enough to keep the plain thousandth,
        // even if edges before it were measured.
        if (length < 10.0 * tol)
            return 1000;
        // An edge of fixed U runs along V, so its length is divided by the V side. The result is
        // surface length per unit of UV.
        const double speed = length / (edge.fixedU ? dv : du);
        slowest = first ? speed : std::fmin(slowest, speed);
        first = false;
    }
    // With a slowest speed of 0.5 and a tol of 0.01, the ends may be 0.02 apart in UV; on a domain
    // with a smaller side of 1 this replaces the 0.001 set above.
    limit = std::fmax(limit, tol / slowest);
    return 1000;
}

// The point of the pole's singular line nearest to uv.
IwVector3d NearestPointOnSingularity(const CvSingularity& pole, const IwVector3d& uv) {
    const IwExtent1d& range = pole.range;
    // For this type U is constant along the singular line and only V is free. With value 0 and
    // range [0, 6], the point (0.01, 7) goes to (0, 6).
    if (pole.type == IW_SP_U)
        return {pole.value, std::clamp(uv.y, range.GetMin(), range.GetMax()), 0.0};
    return {std::clamp(uv.x, range.GetMin(), range.GetMax()), pole.value, 0.0};
}

} // namespace

// Edits both curves in place, the end of first and the start of second. The two targets may
// differ, which the seam case needs. In a loop of one curve both pointers are the same curve, and
// its two ends are then edited in turn. If the second edit fails, the first has already been made.
long MoveCurveEndsToPoints(IwBSplineCurve* first, const IwVector3d& firstEnd,
                           IwBSplineCurve* second, const IwVector3d& secondStart) {
    long status = 1000;
    // A straight piece cannot bend to follow its moved end.
    for (IwBSplineCurve* curve : {first, second}) {
        if (status == 1000 && curve->GetDegree() == 1)
            status = curve->DegreeElevate(3);
    }
    if (status == 1000)
        status = first->EditEndPoint(false, firstEnd);
    if (status == 1000)
        status = second->EditEndPoint(true, secondStart);
    return status;
}

long MoveCurveEndsToPoint(IwBSplineCurve* first, IwBSplineCurve* second, const IwVector3d& point) {
    return MoveCurveEndsToPoints(first, point, second, point);
}

// The target is computed from the points passed in, not from the curves' actual ends, and the two
// parameters are not used. A caller can therefore send both ends to one chosen point by passing it
// twice. Ends (0.2, 1) and (0.4, 1) meet at (0.3, 1).
long CvTSLibTrimLoop2d::TweakCurveEndsTogether(IwBSplineCurve* first, const IwVector3d& end, double,
                                               IwBSplineCurve* second, const IwVector3d& start,
                                               double) {
    const long status = m_context.Send(CvSeverityDetail, "    Tweaking curve ends");
    if (status != 1000)
        return status;
    const IwVector3d middle((end.x + start.x) / 2, (end.y + start.y) / 2, 0.0);
    return MoveCurveEndsToPoint(first, second, middle);
}

// Makes the move on copies and compares each copy with its original, so the loop's own curves stay
// unchanged whatever the answer. Both curves must pass; the second is compared only if the first
// did. A move that does not fit is reported through withinTolerance with status 1000, not as a
// failure.
long CvTSLibTrimLoop2d::TestTweakCurveEndsTogether(IwBSplineCurve* first, const IwVector3d& end,
                                                   double endParameter, IwBSplineCurve* second,
                                                   const IwVector3d& start, double startParameter,
                                                   bool& withinTolerance) {
    withinTolerance = false;
    IwCurve* firstCopy = nullptr;
    IwCurve* secondCopy = nullptr;
    long status = first->Copy(first->GetContext(), firstCopy);
    // Ownership is taken before the status is looked at, so the copy is freed on every way out.
    const OwnedCurve ownedFirst(firstCopy);
    if (status == 1000)
        status = second->Copy(second->GetContext(), secondCopy);
    const OwnedCurve ownedSecond(secondCopy);
    if (status == 1000)
        status =
            TweakCurveEndsTogether(static_cast<IwBSplineCurve*>(firstCopy), end, endParameter,
                                   static_cast<IwBSplineCurve*>(secondCopy), start, startParameter);
    if (status == 1000)
        status = CurvesWithinTolerance(first, static_cast<IwBSplineCurve*>(firstCopy), 100,
                                       withinTolerance);
    if (status == 1000 && withinTolerance)
        status = CurvesWithinTolerance(second, static_cast<IwBSplineCurve*>(secondCopy), 100,
                                       withinTolerance);
    return status;
}

// Compares the curves at n + 1 equal fractions of their own intervals, so it suits curves with
// matching parametrization, such as a curve and its edited copy. n must be above zero because it
// divides. The result stays false until every sample has passed.
long CvTSLibTrimLoop2d::CurvesWithinTolerance(const IwBSplineCurve* a, const IwBSplineCurve* b,
                                              unsigned n, bool& withinTolerance) const {
    withinTolerance = false;
    const IwExtent1d ia = a->GetNaturalInterval();
    const IwExtent1d ib = b->GetNaturalInterval();
    for (unsigned k = 0; k <= n; ++k) {
        const double f = static_cast<double>(k) / n;
        IwVector3d pa, pb;
        // Interpolating the interval may overshoot its ends by rounding, hence the clamp.
        long status = a->EvaluatePoint(std::clamp(ia.Evaluate(f), ia.GetMin(), ia.GetMax()), pa);
        if (status == 1000)
            status = b->EvaluatePoint(std::clamp(ib.Evaluate(f), ib.GetMin(), ib.GetMax()), pb);
        if (status != 1000)
            return status;
        // Samples that agree in UV are accepted without evaluating the surface. The others may
        // still pass if their surface points are close, as happens where the surface is
        // compressed.
        if (pa.DistanceBetween(pb) <= m_context.GetTolerance2d())
            continue;
        IwVector3d sa, sb;
        status = SurfacePoint(*m_surface, pa, sa);
        if (status == 1000)
            status = SurfacePoint(*m_surface, pb, sb);
        if (status != 1000)
            return status;
        if (sa.DistanceBetween(sb) > m_context.GetTolerance3d())
            return 1000;
    }
    withinTolerance = true;
    return 1000;
}

// The size is read again on every pass because CloseJoint may insert a line. If joint 2 of four
// curves gets a line, the line becomes curve 2, the old curve 2 becomes curve 3, and the next pass
// checks the joint between them, which already meets.
long CvTSLibTrimLoop2d::FillInGaps() {
    long status = RequireSetUp();
    double limit = 0.0;
    double bound = 0.0;
    if (status == 1000)
        status = EstimateUVGapLimit(*m_surface, m_context.GetTolerance3d(), limit);
    if (status == 1000)
        status = m_curves.IsOkay();
    if (status == 1000)
        status = LoopGapBound(
            m_curves, m_context.GetTolerance3d(),
            [&](const IwVector3d& uv, IwVector3d& p) { return SurfacePoint(*m_surface, uv, p); },
            bound);
    for (unsigned k = 0; status == 1000 && k < m_curves.size(); ++k)
        status = CloseJoint(k, limit, bound);
    return status;
}

// The joint between curve index - 1 (the last for the first) and curve index.
long CvTSLibTrimLoop2d::CloseJoint(unsigned index, double limit, double bound) {
    const unsigned count = m_curves.size();
    IwBSplineCurve* previous = m_curves[index == 0 ? count - 1 : index - 1];
    IwBSplineCurve* current = m_curves[index];
    IwVector3d end, start, unused;
    double endParameter = 0.0;
    double startParameter = 0.0;
    double t = 0.0;
    long status = previous->GetEnds(unused, t, end, endParameter);
    if (status == 1000)
        status = current->GetEnds(start, startParameter, unused, t);
    IwVector3d surfaceEnd, surfaceStart;
    if (status == 1000)
        status = SurfacePoint(*m_surface, end, surfaceEnd);
    if (status == 1000)
        status = SurfacePoint(*m_surface, start, surfaceStart);
    if (status != 1000)
        return status;
    const double tol = m_context.GetTolerance3d();
    const double uvTol = m_context.GetTolerance2d();
    const double uvGap = end.DistanceBetween(start);
    const double gap = surfaceEnd.DistanceBetween(surfaceStart);
    // Equal UV points give equal surface points: a gap on the surface without one in UV means
    // the surface gave no proper points there.
    if (!(uvGap > 0) && gap != 0)
        return cv_assert2(false, kTSLibTrimSourceFile, __LINE__, 1005);
    // From here a gap counts as real on the surface. If the ends nevertheless agree in UV, a line
    // between them would be shorter than the UV tolerance, so the ends are moved instead, provided
    // the trial shows that both curves stay within tolerance.
    if (gap > 2.0 * tol) {
        if (uvGap <= uvTol) {
            bool fits = false;
            status = TestTweakCurveEndsTogether(previous, end, endParameter, current, start,
                                                startParameter, fits);
            if (status != 1000)
                return status;
            if (!fits)
                return 2307;
            return TweakCurveEndsTogether(previous, end, endParameter, current, start,
                                          startParameter);
        }
        IwBSplineCurve* line = nullptr;
        // The bound is consulted before anything is created, so a refusal leaves the loop as it
        // was.
        if ((status = BridgeLoopGap(m_context, gap, bound)) != 1000)
            return status;
        status = IwBSplineCurve::CreateLineSegment(m_context.GetContext(), 2, end, start, line);
        if (status != 1000)
            return status;
        // The line goes directly before current. For index 0 that is the front of the list, which
        // in a closed loop still follows the last curve.
        m_curves.insert(m_curves.begin() + index, line);
        status = m_curves.IsOkay();
        // The loop has not taken the line over, so it is freed here; otherwise it belongs to the
        // loop's list.
        if (status != 1000) {
            delete line;
            return status;
        }
        return SendTrimMessage(m_context, CvSeverityDetail,
                               "Inserted curve from (%g, %g) to (%g, %g)", end.x, end.y, start.x,
                               start.y);
    }
    // Ends that coincide exactly on the surface are left alone even if they differ in UV, as two
    // ends on opposite sides of a seam may.
    if (!(gap > 0))
        return 1000;
    // The surface gap is now above zero and at most twice the tolerance, so the remaining choice
    // depends on UV distance and on nearby poles. The cheap midpoint move comes first.
    if (uvGap <= std::fmax(uvTol, limit))
        return TweakCurveEndsTogether(previous, end, endParameter, current, start, startParameter);
    // Ends whole periods apart in a closed direction meet across the seam: the loop runs on
    // there, and the ends are only brought together in that sense.
    const IwVector3d across = CarriedRoundTowards(start, end);
    if (end.DistanceBetween(across) <= std::fmax(uvTol, limit))
        return CloseJointAcrossSeam(previous, end, current, start, across);
    // The ends meet on the surface although they lie far apart in UV.
    double endToPole = 0.0;
    double startToPole = 0.0;
    status = m_surface->FindDistanceToSingularity(surfaceEnd, endToPole);
    if (status == 1000)
        status = m_surface->FindDistanceToSingularity(surfaceStart, startToPole);
    if (status != 1000)
        return status;
    // Both ends must be near a singularity. If only one is, the joint goes to the trial moves
    // below.
    if (endToPole < 2.0 * tol && startToPole < 2.0 * tol)
        return CloseJointAtSingularity(previous, end, current, start, surfaceEnd, surfaceStart);
    return CloseJointByMovingEnds(previous, end, endParameter, current, start, startParameter);
}

// Shifts point by the whole number of periods that brings it nearest to target. A direction with
// period 0 is left untouched, which also avoids dividing by zero. With a U period of 6, a point at
// 0.1 and a target at 5.9, 5.8 / 6 rounds to 1 and the point becomes 6.1.
IwVector3d CvTSLibTrimLoop2d::CarriedRoundTowards(const IwVector3d& point,
                                                  const IwVector3d& target) const {
    const IwVector2d periods = m_surface->GetPeriods();
    IwVector3d carried = point;
    if (periods.x > 0)
        carried.x += periods.x * std::round((target.x - point.x) / periods.x);
    if (periods.y > 0)
        carried.y += periods.y * std::round((target.y - point.y) / periods.y);
    return carried;
}

long CvTSLibTrimLoop2d::CloseJointAcrossSeam(IwBSplineCurve* previous, const IwVector3d& end,
                                             IwBSplineCurve* current, const IwVector3d& start,
                                             const IwVector3d& across) {
    // The ends are already exact periods apart, so there is nothing to move.
    if (!(end.DistanceBetween(across) > 0))
        return 1000;
    const long status = m_context.Send(CvSeverityDetail, "    Tweaking curve ends");
    if (status != 1000)
        return status;
    const IwVector3d middle = (end + across) * 0.5;
    // Each curve keeps its own side of the seam. With end 5.9, start 0.1 and across 6.1, the
    // middle is 6.0: previous ends at 6.0 and current starts at 6.0 - 6 = 0.0, exactly one period
    // apart.
    return MoveCurveEndsToPoints(previous, middle, current, middle + (start - across));
}

// Puts each end on the singular line by itself instead of joining them in UV. If the line is U =
// 0, ends (0.01, 1) and (0.02, 4) become (0, 1) and (0, 4); they remain apart in UV but share the
// pole's surface point.
long CvTSLibTrimLoop2d::CloseJointAtSingularity(IwBSplineCurve* previous, const IwVector3d& end,
                                                IwBSplineCurve* current, const IwVector3d& start,
                                                const IwVector3d& surfaceEnd,
                                                const IwVector3d& surfaceStart) {
    const double reach = 2.0 * m_context.GetTolerance3d();
    unsigned moves = 0;
    long status = 1000;
    for (const CvSingularity* pole = m_surface->BeginSingularities();
         status == 1000 && pole != m_surface->EndSingularities(); ++pole) {
        if (pole->point.DistanceBetween(surfaceEnd) <= reach) {
            status = previous->EditEndPoint(false, NearestPointOnSingularity(*pole, end));
            if (status == 1000)
                status = m_context.Send(CvSeverityDetail, "Editted end point to close gap");
            ++moves;
        }
        if (status == 1000 && pole->point.DistanceBetween(surfaceStart) <= reach) {
            status = current->EditEndPoint(true, NearestPointOnSingularity(*pole, start));
            if (status == 1000)
                status = m_context.Send(CvSeverityDetail, "Editted end point to close gap");
            ++moves;
        }
    }
    if (status != 1000)
        return status;
    // Two moves are expected, normally one for each end. Any other count, as when an end is in
    // reach of no pole, gives 2307, and edits made by then remain on the curves.
    return moves == 2 ? 1000 : 2307;
}

long CvTSLibTrimLoop2d::CloseJointByMovingEnds(IwBSplineCurve* previous, const IwVector3d& end,
                                               double endParameter, IwBSplineCurve* current,
                                               const IwVector3d& start, double startParameter) {
    // Both ends to their midpoint, both to the previous curve's end, both to the current
    // curve's start: the first move that keeps both curves within tolerance is made.
    const std::pair<IwVector3d, IwVector3d> moves[3] = {{end, start}, {end, end}, {start, start}};
    // Passing the same point twice makes the midpoint equal to that point, so one routine serves
    // all three moves.
    for (const auto& [a, b] : moves) {
        bool fits = false;
        const long status =
            TestTweakCurveEndsTogether(previous, a, endParameter, current, b, startParameter, fits);
        if (status != 1000)
            return status;
        if (fits)
            return TweakCurveEndsTogether(previous, a, endParameter, current, b, startParameter);
    }
    // No move kept both curves in shape. If the distance found between the two UV points is below
    // the tolerance, the curves stay unchanged and the pair is noted on the surface as a
    // singularity; otherwise the joint fails with 2307.
    double distance = 0.0;
    long status = m_surface->FindDistanceOnSurface(UvOf(end), UvOf(start), distance);
    if (status != 1000)
        return status;
    if (!(distance < m_context.GetTolerance3d()))
        return 2307;
    status = m_context.Send(CvSeverityInfo, "Unexpected singularity found:");
    if (status != 1000)
        return status;
    return m_surface->NoteSingularity(UvOf(end), UvOf(start));
}
