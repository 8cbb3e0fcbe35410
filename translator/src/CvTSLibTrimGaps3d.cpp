// Gap filling of the model-space loop: tiny gaps closed at their middle, small ones at a middle
// point on the surface, wide ones bridged by a connector lifted onto the surface.

#include "CvTSLibTrimLoop3d.h"

#include "CvCommon.h"
#include "CvTSLibShared.h"
#include "CvTSLibSurface.h"
#include "CvTSLibTrimLoopShared.h"

#include "IwBSplineCurve.h"
#include "IwSurface.h"

namespace {

// Every foot of point on the surface within tolerance, nearest first.
long SolveOntoSurface(const CvTSLibSurface& surface, double tolerance, const IwVector3d& point,
                      IwTA<IwSurfaceSolution>& solutions) {
    return surface.GetSurface()->GlobalPointSolve(surface.GetNaturalUVDomain(),
                                                  IW_SO_PERPENDICULAR_FEET, point, tolerance,
                                                  nullptr, IW_SR_ALL, solutions);
}

// The solution whose surface point lies nearest to point (the first of equals); 1001 for none.
long SelectNearestSolution(const IwTA<IwSurfaceSolution>& solutions, const IwVector3d& point,
                           IwSurfaceSolution& nearest) {
    // A point with no foot within the tolerance ends here, and the status passes through
    // NearestFoot to its caller.
    if (solutions.GetSize() == 0)
        return 1001;
    unsigned long best = 0;
    // Every solution is compared, so the result does not depend on their order. The strict
    // comparison keeps the earlier of equals: distances 0.2, 0.1, 0.1 select index 1.
    for (unsigned long k = 1; k < solutions.GetSize(); ++k) {
        if (solutions[k].point.DistanceBetween(point) <
            solutions[best].point.DistanceBetween(point))
            best = k;
    }
    const long status =
        cv_assert2(best < solutions.GetSize(), kTSLibTrimSourceFile, __LINE__, 1005);
    if (status == 1000)
        nearest = solutions[best];
    return status;
}

long NearestFoot(const CvTSLibSurface& surface, double tolerance, const IwVector3d& point,
                 IwSurfaceSolution& foot) {
    IwTA<IwSurfaceSolution> solutions;
    const long status = SolveOntoSurface(surface, tolerance, point, solutions);
    if (status != 1000)
        return status;
    return SelectNearestSolution(solutions, point, foot);
}

IwVector3d Middle(const IwVector3d& a, const IwVector3d& b) {
    return (a + b) * 0.5;
}

// Moves the end of a and the start of b to point, reporting how far each went.
long TweakCurveEndsToPoint(CvTSLibContext& context, IwBSplineCurve* a, const IwVector3d& point,
                           IwBSplineCurve* b) {
    // The ends are read before the edits because the closing message reports how far each one
    // moved.
    long status = context.Send(CvSeverityDetail, "    Tweaking curve ends");
    IwVector3d aStart, aEnd, bStart, bEnd;
    double t0 = 0.0;
    double t1 = 0.0;
    if (status == 1000)
        status = a->GetEnds(aStart, t0, aEnd, t1);
    if (status == 1000)
        status = b->GetEnds(bStart, t0, bEnd, t1);
    if (status == 1000)
        status = a->EditEndPoint(false, point);
    if (status == 1000)
        status = b->EditEndPoint(true, point);
    if (status != 1000)
        return status;
    return SendTrimMessage(context, CvSeverityInfo,
                           "    Distances between ends and compromise: %g, %g",
                           aEnd.DistanceBetween(point), bStart.DistanceBetween(point));
}

} // namespace

long CvTSLibTrimLoop3d::FillInGaps() {
    long status = RequireSetUp();
    double bound = 0.0;
    if (status == 1000)
        status = m_curves.IsOkay();
    // The loop's points are already in model space, so the function handed over returns them
    // unchanged.
    if (status == 1000)
        status = LoopGapBound(
            m_curves, m_context.GetTolerance3d(),
            [](const IwVector3d& at, IwVector3d& p) {
                p = at;
                return 1000L;
            },
            bound);
    // The size is read on every pass, so the joint behind an inserted connector is visited next.
    for (unsigned k = 0; status == 1000 && k < m_curves.size(); ++k)
        status = CloseJoint(k, bound);
    return status;
}

// The joint between curve index - 1 (the last for the first) and curve index.
long CvTSLibTrimLoop3d::CloseJoint(unsigned index, double bound) {
    const unsigned count = m_curves.size();
    IwBSplineCurve* previous = m_curves[index == 0 ? count - 1 : index - 1];
    IwBSplineCurve* current = m_curves[index];
    IwVector3d end, start, unused;
    double t = 0.0;
    long status = previous->GetEnds(unused, t, end, t);
    if (status == 1000)
        status = current->GetEnds(start, t, unused, t);
    if (status != 1000)
        return status;
    const double tol = m_context.GetTolerance3d();
    const double gap = end.DistanceBetween(start);
    status = SendTrimMessage(m_context, CvSeverityInfo, "Distance between segments %g", gap);
    if (status != 1000)
        return status;
    // For such small gaps the straight middle is used without consulting the surface, since
    // neither end moves more than a sixth of the tolerance. With tol 0.03, a gap of 0.006 moves
    // each end by 0.003. Gaps up to 1e-14 count as closed.
    if (gap < tol / 3) {
        if (gap <= 1e-14)
            return 1000;
        return TweakCurveEndsToPoint(m_context, previous, Middle(end, start), current);
    }
    // Both ends need a foot within tolerance; an end farther from the surface stops the gap
    // filling.
    IwSurfaceSolution endFoot, startFoot;
    status = NearestFoot(*m_surface, tol, end, endFoot);
    if (status == 1000)
        status = NearestFoot(*m_surface, tol, start, startFoot);
    IwVector3d surfaceEnd, surfaceStart;
    if (status == 1000)
        status = m_surface->GetSurface()->EvaluatePoint(endFoot.uv, surfaceEnd);
    if (status == 1000)
        status = m_surface->GetSurface()->EvaluatePoint(startFoot.uv, surfaceStart);
    if (status != 1000)
        return status;
    // The choice rests on the distance between the feet, not between the raw ends. With tol 0.01,
    // feet up to 0.1 apart are joined at a middle point, and wider ones get a connector.
    if (surfaceEnd.DistanceBetween(surfaceStart) <= 10.0 * tol) {
        IwVector3d middle;
        status = GetMidpointOnSurface(surfaceEnd, surfaceStart, middle);
        if (status != 1000)
            return status;
        return TweakCurveEndsToPoint(m_context, previous, middle, current);
    }
    // The bound is checked before the connector is built, so a refusal leaves the curves as they
    // are.
    status = BridgeLoopGap(m_context, surfaceEnd.DistanceBetween(surfaceStart), bound);
    if (status == 1000)
        status = m_context.Send(CvSeverityDetail, "    Inserting connecting curve");
    IwBSplineCurve* connector = nullptr;
    if (status == 1000)
        status = CreateConnectorOnSurface(surfaceEnd, surfaceStart, connector);
    if (status != 1000)
        return status;
    m_curves.insert(m_curves.begin() + index, connector);
    status = m_curves.IsOkay();
    if (status != 1000) {
        // The list did not take the connector, so it is freed here.
        delete connector;
        return status;
    }
    // Only the joint in front of the connector is closed here. The one behind it, between
    // connector and current, is index + 1 and is handled by the next pass of FillInGaps.
    return TweakCurveEndsToPoint(m_context, previous, surfaceEnd, connector);
}

// Draws a straight line in UV between the feet of p and q and lifts it onto the surface. The
// connector is assigned only on success, and the caller then owns it; on failure it is left
// untouched.
long CvTSLibTrimLoop3d::CreateConnectorOnSurface(const IwVector3d& p, const IwVector3d& q,
                                                 IwBSplineCurve*& connector) {
    const double tol = m_context.GetTolerance3d();
    IwSurfaceSolution a, b;
    long status = NearestFoot(*m_surface, tol, p, a);
    if (status == 1000)
        status = NearestFoot(*m_surface, tol, q, b);
    IwBSplineCurve* line = nullptr;
    if (status == 1000)
        status = IwBSplineCurve::CreateLineSegment(m_context.GetContext(), 2,
                                                   IwVector3d(a.uv.x, a.uv.y, 0.0),
                                                   IwVector3d(b.uv.x, b.uv.y, 0.0), line);
    if (status != 1000)
        return status;
    // Feet that coincide in UV would give a line of no length, which cannot be lifted. The failed
    // status still runs on to the delete below.
    status = cv_assert2(!line->IsDegenerate(1e-12), kTSLibTrimSourceFile, __LINE__, 1005);
    IwBSplineCurve* lifted = nullptr;
    double achieved = 0.0;
    if (status == 1000)
        status = m_surface->GetSurface()->LiftCurve(
            m_context.GetContext(), m_surface->GetNaturalUVDomain(), *line,
            line->GetNaturalInterval(), 0.1 * tol, achieved, lifted, 0);
    // The UV line is only an aid, and it is freed before the status is tested so that both
    // outcomes release it.
    delete line;
    if (status != 1000)
        return status;
    if (lifted == nullptr)
        return 1006;
    // A lift that shrank to a point is replaced by the straight model-space segment from p to q.
    if (lifted->IsDegenerate(1e-12)) {
        delete lifted;
        lifted = nullptr;
        status = IwBSplineCurve::CreateLineSegment(m_context.GetContext(), 3, p, q, lifted);
        if (status != 1000)
            return status;
    }
    IwVector3d start, end;
    double t0 = 0.0;
    double t1 = 0.0;
    status = lifted->GetEnds(start, t0, end, t1);
    if (status == 1000)
        status =
            SendTrimMessage(m_context, CvSeverityInfo, "    Gap from (%g, %g, %g) to (%g, %g, %g)",
                            p.x, p.y, p.z, q.x, q.y, q.z);
    // The lifted curve starts at the foot of p and not at p itself, so both ends are measured
    // before it is accepted. A miss beyond the tolerance becomes 1001.
    if (status == 1000 && start.DistanceBetween(p) <= tol && end.DistanceBetween(q) <= tol) {
        status = SendTrimMessage(m_context, CvSeverityDetail,
                                 "    Inserted curve from (%g, %g, %g) to (%g, %g, %g)", start.x,
                                 start.y, start.z, end.x, end.y, end.z);
        if (status == 1000) {
            connector = lifted;
            return 1000;
        }
    } else if (status == 1000) {
        status = m_context.Send(CvSeverityInfo, "    Error fixing gap");
        status = status == 1000 ? 1001 : status;
    }
    // Every failure after the lift arrives here, including a message that could not be sent, and
    // the curve is still owned by this method.
    delete lifted;
    return status;
}

// Uses all feet of both points because a point on a seam has several UV positions. On a surface
// closed in U over [0, 6], let p have feet at 0 and 6 and q one at 5.9. The pair 6 and 5.9 is
// closest and gives 5.95; pairing 0 with 5.9 would give 2.95, far from both points.
long CvTSLibTrimLoop3d::GetMidpointOnSurface(const IwVector3d& p, const IwVector3d& q,
                                             IwVector3d& midpoint) {
    const double tol = m_context.GetTolerance3d();
    IwTA<IwSurfaceSolution> fromP, fromQ;
    long status = SolveOntoSurface(*m_surface, tol, p, fromP);
    if (status == 1000)
        status = SolveOntoSurface(*m_surface, tol, q, fromQ);
    if (status != 1000)
        return status;
    bool found = false;
    IwVector2d a, b;
    for (unsigned long i = 0; i < fromP.GetSize(); ++i) {
        for (unsigned long j = 0; j < fromQ.GetSize(); ++j) {
            // Until a first pair is found, a and b hold no feet, so found is tested before they
            // are compared. Equal distances keep the earlier pair.
            if (found && !(fromP[i].uv.DistanceBetween(fromQ[j].uv) < a.DistanceBetween(b)))
                continue;
            a = fromP[i].uv;
            b = fromQ[j].uv;
            found = true;
        }
    }
    // If either point has no foot, no pair exists.
    if (!found)
        return 1001;
    return m_surface->GetSurface()->EvaluatePoint((a + b) * 0.5, midpoint);
}
