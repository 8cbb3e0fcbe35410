// The parameter-space trim loop: setting up, the repair sequence, degenerate curves, checks of
// the loop against the domain, orientation and hand-over to the kit.

#include "CvTSLibTrimLoop2d.h"

#include "CvCommon.h"
#include "CvNlibCurve.h"
#include "CvPointerVectorGuard.h"
#include "CvTSLibLoopSmoothing.h"
#include "CvTSLibShared.h"
#include "CvTSLibSurface.h"
#include "CvTSLibTrimLoopShared.h"
#include "CvTSLibTrimmingTools.h"

#include "IwBSplineCurve.h"
#include "IwIsoCurve.h"
#include "IwSurface.h"
#include "nlib/access.h"

#include <cmath>

// Holds one closed chain of curves in a surface's parameter plane, from set-up through repair to
// hand-over. A set-up method fills m_curves and sets m_setUp, which the later steps that call
// RequireSetUp insist on. CleanUp then repairs the chain in a fixed order, and a status other than
// 1000 ends the sequence. The sense of the loop is kept in m_reversed instead of by turning the
// curves: SelectOrientation flips it, ComputeLoopOrientation takes it into account and
// TransferLoop passes it on. The loop deletes its curves on destruction while m_ownsCurves holds,
// which a successful transfer ends.
long AppendLoopCurves(CvStdVector<IwBSplineCurve*>& loop,
                      const CvStdVector<IwBSplineCurve*>& curves) {
    long status = curves.IsOkay();
    if (status != 1000)
        return status;
    // The container's state is asked for after every push_back, because that is how a failed
    // insertion shows itself.
    for (unsigned i = 0; status == 1000 && i < curves.size(); ++i) {
        loop.push_back(curves[i]);
        status = loop.IsOkay();
    }
    if (status != 1000)
        DeleteCurves(curves);
    return status;
}

// Deletes the curves but cannot empty the constant container, so the pointers left in it must not
// be used afterwards. A container that reports a bad state is not walked at all.
void DeleteCurves(const CvStdVector<IwBSplineCurve*>& curves) {
    if (curves.IsOkay() != 1000)
        return;
    for (IwBSplineCurve* curve : curves)
        delete curve;
}

// Later curves move down one place, so a caller walking by index must look at the same index
// again. The index must be less than the size of the loop.
long DeleteLoopCurve(CvStdVector<IwBSplineCurve*>& loop, unsigned index) {
    delete loop[index];
    loop.erase(loop.begin() + index);
    return loop.IsOkay();
}

long IsCurveDegenerate(const IwBSplineCurve* curve, double tolerance, bool& degenerate) {
    degenerate = curve->IsDegenerate(1e-12);
    if (degenerate)
        return 1000;
    const IwExtent1d interval = curve->GetNaturalInterval();
    // The finer length is taken only when the coarse one leaves the curve within tolerance.
    double coarse = 0.0;
    double fine = 0.0;
    long status = curve->ApproximateLength(interval, 5, coarse);
    if (status == 1000 && coarse <= tolerance)
        status = curve->ApproximateLength(interval, 13, fine);
    // With a tolerance of 0.002, a coarse length of 0.001 and a fine one of 0.0015 make the curve
    // degenerate, while a fine one of 0.003 keeps it. When the coarse length is already too great,
    // fine is still 0 and the coarse test alone decides. A failed measurement never reports a
    // degenerate curve.
    degenerate = status == 1000 && coarse <= tolerance && fine <= tolerance;
    return status;
}

CvTSLibTrimLoop2d::~CvTSLibTrimLoop2d() {
    if (m_ownsCurves)
        DeleteCurves(m_curves);
}

long CvTSLibTrimLoop2d::RequireSetUp() const {
    return cv_assert2(m_setUp, kTSLibTrimSourceFile, __LINE__, 1005);
}

// The curves are added to those already held, not put in their place. m_setUp is set only on
// success, so a failed set-up keeps the guarded steps from running.
long CvTSLibTrimLoop2d::SetupTrimLoop(const CvStdVector<IwBSplineCurve*>& curves) {
    const long status = AppendLoopCurves(m_curves, curves);
    if (status == 1000)
        m_setUp = true;
    return status;
}

long CvTSLibTrimLoop2d::SetupNaturalOuterTrimLoop() {
    long status = cv_assert2(m_surface != nullptr && m_surface->GetSurface() != nullptr,
                             kTSLibTrimSourceFile, __LINE__, 1005);
    if (status != 1000)
        return status;
    const IwExtent2d domain = m_surface->GetNaturalUVDomain();
    const double u0 = domain.GetMin().x;
    const double v0 = domain.GetMin().y;
    const double u1 = domain.GetMax().x;
    const double v1 = domain.GetMax().y;
    struct Side {
        IwSurfParamType type;
        double value;
        IwVector3d from;
        IwVector3d to;
    };
    // The sides go round counter-clockwise, each starting where the one before ends. For a domain
    // of 0 to 2 by 0 to 1 they run (0,0), (2,0), (2,1), (0,1) and back to (0,0). The type and
    // value name the line of constant parameter that is tested for collapse.
    const Side sides[4] = {{IW_SP_V, v0, {u0, v0, 0}, {u1, v0, 0}},
                           {IW_SP_U, u1, {u1, v0, 0}, {u1, v1, 0}},
                           {IW_SP_V, v1, {u1, v1, 0}, {u0, v1, 0}},
                           {IW_SP_U, u0, {u0, v1, 0}, {u0, v0, 0}}};
    unsigned added = 0;
    for (const Side& side : sides) {
        // A side that collapses to a point on the surface (a pole) is no side of the loop.
        if (IwIsoCurve(*m_surface->GetSurface(), side.type, side.value).IsDegenerate(1e-12))
            continue;
        IwBSplineCurve* line = nullptr;
        status =
            IwBSplineCurve::CreateLineSegment(m_context.GetContext(), 2, side.from, side.to, line);
        if (status != 1000)
            return status;
        m_curves.push_back(line);
        status = m_curves.IsOkay();
        // A line that did not get into the container would have no owner, so it is deleted here.
        if (status != 1000) {
            delete line;
            return status;
        }
        ++added;
    }
    m_setUp = true;
    // One remaining side cannot enclose an area. A surface with poles at both v ends still keeps
    // its two u sides, so added is 2 and the loop is accepted, with open joints where the poles
    // are.
    return added < 2 ? 1001 : 1000;
}

// Holds for at most four curves, each passing the iso-curve test within five times the 2D
// tolerance, whose ends also meet unless the surface has singularities.
bool CvTSLibTrimLoop2d::TestForIsoRectangle() const {
    m_curves.IsOkay();
    const unsigned count = m_curves.size();
    if (count > 4)
        return false;
    const double isoTolerance = 5.0 * m_context.GetTolerance2d();
    for (const IwBSplineCurve* curve : m_curves) {
        if (!CvTestForIsoCurve(curve->GetGwNurbPointer(), isoTolerance))
            return false;
    }
    cv_assert(m_surface != nullptr, kTSLibTrimSourceFile, __LINE__);
    // A side that collapses at a singularity may be left out of the loop, which leaves a wide gap
    // in the parameter plane, so the joints are not tested on such a surface.
    if (m_surface->BeginSingularities() != m_surface->EndSingularities())
        return true;
    const double gapLimit = 1000.0 * m_context.GetTolerance2d();
    for (unsigned k = 0; k < count; ++k) {
        IwVector3d previousEnd, start, unused;
        double t = 0.0;
        // The first curve is compared with the last, which closes the chain: with four curves, k =
        // 0 measures from the end of curve 3 to the start of curve 0. Ends that cannot be read
        // count as a failed joint.
        if (m_curves[k == 0 ? count - 1 : k - 1]->GetEnds(unused, t, previousEnd, t) != 1000 ||
            m_curves[k]->GetEnds(start, t, unused, t) != 1000 ||
            previousEnd.DistanceBetween(start) > gapLimit)
            return false;
    }
    return true;
}

// Uses only the end points, which is enough for straight sides along the parameter directions but
// not for curves that bulge between their ends. A curve whose ends cannot be read adds nothing,
// and the status is still 1000.
long CvTSLibTrimLoop2d::IsoRectangleBounds(IwExtent2d& extent) const {
    m_curves.IsOkay();
    for (const IwBSplineCurve* curve : m_curves) {
        IwVector3d start, end;
        double t0 = 0.0;
        double t1 = 0.0;
        if (curve->GetEnds(start, t0, end, t1) != 1000)
            continue;
        extent.AddPoint2d(IwVector2d(start.x, start.y));
        extent.AddPoint2d(IwVector2d(end.x, end.y));
    }
    return 1000;
}

// Enlarges extent without resetting it, so one extent can gather several loops, as
// CheckSurfaceWidthUsed does. A caller wanting this loop alone must pass a fresh one.
long CvTSLibTrimLoop2d::Bounds(IwExtent2d& extent) const {
    long status = m_curves.IsOkay();
    for (unsigned i = 0; status == 1000 && i < m_curves.size(); ++i) {
        IwExtent3d box;
        status = m_curves[i]->CalculateBoundingBox(m_curves[i]->GetNaturalInterval(), box);
        if (status != 1000)
            break;
        extent.AddPoint2d(IwVector2d(box.GetMin().x, box.GetMin().y));
        extent.AddPoint2d(IwVector2d(box.GetMax().x, box.GetMax().y));
    }
    return status;
}

long CvTSLibTrimLoop2d::PolygonBounds(IwExtent2d& extent) const {
    long status = m_curves.IsOkay();
    for (unsigned i = 0; status == 1000 && i < m_curves.size(); ++i) {
        IwTA<IwVector3d> polygon;
        status = m_curves[i]->GetPolygon(m_curves[i]->GetNaturalInterval(), polygon);
        for (unsigned long k = 0; status == 1000 && k < polygon.GetSize(); ++k)
            extent.AddPoint2d(IwVector2d(polygon[k].x, polygon[k].y));
    }
    return status;
}

// Pulling curves into the domain comes first because it can split or replace them, and the later
// steps must see the result. Gaps are filled after the last deletion, since a deleted curve can
// leave its neighbours apart. The dimension check comes last so that it covers the curves the
// repairs have made.
long CvTSLibTrimLoop2d::CleanUp() {
    long status = CheckForCurvesOutsideUVSpace();
    if (status == 1000)
        status = DetectAndSmoothPiecewiseLinearLoop();
    if (status == 1000)
        status = RemoveDegenerateCurves();
    // Removing degenerate curves again finds nothing new unless a crossing was snipped off.
    bool snipped = false;
    if (status == 1000)
        status = RemoveIntersectionsFromCurves(&snipped);
    if (status == 1000 && snipped)
        status = RemoveDegenerateCurves();
    if (status == 1000)
        status = FillInGaps();
    if (status != 1000)
        return status;
    return RequireTwoDimensional();
}

long CvTSLibTrimLoop2d::DetectAndSmoothPiecewiseLinearLoop() {
    return ::DetectAndSmoothPiecewiseLinearLoop(m_context.GetContext(), 2, m_context.GetLogger(),
                                                m_curves, m_context.GetTolerance2d());
}

long CvTSLibTrimLoop2d::RemoveDegenerateCurves() {
    long status = RequireSetUp();
    if (status != 1000)
        return status;
    status = m_curves.IsOkay();
    unsigned i = 0;
    // The index advances only past a curve that is kept, because a deletion brings the next curve
    // to the same place.
    while (status == 1000 && i < m_curves.size()) {
        const IwBSplineCurve* curve = m_curves[i];
        bool degenerate = false;
        status = IsCurveDegenerate(curve, 2.0 * m_context.GetTolerance2d(), degenerate);
        if (status != 1000)
            break;
        const char* message = "UV Curve was degenerate -- deleting";
        // A curve can have length in the parameter plane and still shrink to a point on the
        // surface, as along a pole. Its length is therefore measured again through the surface:
        // with a 3D tolerance of 0.001, anything shorter than 0.002 goes.
        if (!degenerate) {
            double length = 0.0;
            status = CvTSLibTrimmingTools::ApproximateLengthThroughSurface(
                *curve, *m_surface->GetSurface(), 7, length);
            if (status != 1000)
                break;
            degenerate = 2.0 * m_context.GetTolerance3d() > length;
            message = "UV Curve was degenerate in model space -- deleting";
        }
        if (!degenerate) {
            ++i;
            continue;
        }
        status = m_context.Send(CvSeverityDetail, message);
        if (status == 1000)
            status = DeleteLoopCurve(m_curves, i);
    }
    if (status != 1000)
        return status;
    // Deleting every curve is an error with its own code, since no loop is left to trim with.
    return m_curves.size() == 0 ? 2309 : 1000;
}

long CvTSLibTrimLoop2d::RemoveIntersectionsFromCurves(bool* snipped) {
    const long status = RequireSetUp();
    if (status != 1000)
        return status;
    return RemoveLoopIntersections(m_context, m_curves, m_context.GetTolerance2d(), false, snipped);
}

long CvTSLibTrimLoop2d::VerifyLoopOnSurface() {
    IwExtent2d box;
    const long status = Bounds(box);
    if (status != 1000)
        return status;
    const IwExtent2d domain = m_surface->GetNaturalUVDomain();
    const double slack = 1e-12;
    const bool outside =
        box.GetMax().x + slack < domain.GetMin().x || box.GetMax().y + slack < domain.GetMin().y ||
        box.GetMin().x - slack > domain.GetMax().x || box.GetMin().y - slack > domain.GetMax().y;
    return outside ? 2318 : 1000;
}

// Raises the 3D tolerance to 1e-5 of the longest chord between a curve's ends on the surface, and
// never lowers it. A chord of 500 with a tolerance of 0.001 gives 0.005. A closed curve has a
// chord of zero and so has no influence.
long CvTSLibTrimLoop2d::CheckForSmallTolerance() {
    long status = m_curves.IsOkay();
    const IwSurface* surface = m_surface->GetSurface();
    double largest = 0.0;
    for (unsigned i = 0; status == 1000 && i < m_curves.size(); ++i) {
        IwVector3d start, end, onSurfaceStart, onSurfaceEnd;
        double t0 = 0.0;
        double t1 = 0.0;
        status = m_curves[i]->GetEnds(start, t0, end, t1);
        if (status == 1000)
            status = surface->EvaluatePoint(IwVector2d(start.x, start.y), onSurfaceStart);
        if (status == 1000)
            status = surface->EvaluatePoint(IwVector2d(end.x, end.y), onSurfaceEnd);
        // After a failed evaluation this value no longer matters, because the status check below
        // the loop returns before it is used.
        largest = std::fmax(largest, onSurfaceStart.DistanceBetween(onSurfaceEnd));
    }
    if (status != 1000)
        return status;
    const double tolerance = m_context.GetTolerance3d();
    if (!(1e-5 * largest > tolerance))
        return 1000;
    status = SendTrimMessage(m_context, CvSeverityDetail,
                             "Bumping 3D tolerance from %g to %g for this trimmed surface",
                             tolerance, 1e-5 * largest);
    if (status == 1000)
        m_context.OverrideTolerance3d(1e-5 * largest);
    return status;
}

namespace {

// Whether the straight from a to b in the parameter plane of surface runs along a side of it that
// collapses to one point (a pole): its ends and its middle are one point in model space. A jump
// across a seam also joins two parameters of one point, but its middle lies elsewhere.
long RunsAlongCollapsedSide(const IwSurface& surface, const IwVector3d& a, const IwVector3d& b,
                            double tolerance, bool& along) {
    along = false;
    IwVector3d points[3];
    const IwVector2d at[3] = {IwVector2d(a.x, a.y), IwVector2d(b.x, b.y),
                              IwVector2d(0.5 * (a.x + b.x), 0.5 * (a.y + b.y))};
    for (int i = 0; i < 3; ++i)
        if (const long status = surface.EvaluatePoint(at[i], points[i]); status != 1000)
            return status;
    along = points[0].DistanceBetween(points[1]) <= tolerance &&
            points[0].DistanceBetween(points[2]) <= tolerance;
    return 1000;
}

} // namespace

long CvTSLibTrimLoop2d::ComputeLoopOrientation(IwOrTy& orientation) {
    long status = RequireSetUp();
    if (status == 1000)
        status = m_curves.IsOkay();
    if (status != 1000)
        return status;
    // Where the loop runs along a collapsed side of the surface (a pole) its joint is left open;
    // the boundary of the face runs straight along that side in the parameter plane, and so does
    // the line that bridges the joint for the sense of the loop.
    CvStdVector<IwBSplineCurve*> bridges;
    const CvPointerVectorGuard<IwBSplineCurve> bridgesGuard(bridges);
    // This list only borrows its pointers, from m_curves and from bridges. Each bridge goes in
    // directly after the curve whose end it starts from, so that the list stays in walking order,
    // and m_curves itself is not changed.
    IwTA<IwCurve*> curves;
    const unsigned count = m_curves.size();
    for (unsigned i = 0; status == 1000 && i < count; ++i) {
        status = curves.Add(m_curves[i]);
        // The last curve is followed by the first, and a single curve by itself.
        const IwBSplineCurve* next = m_curves[(i + 1) % count];
        IwVector3d end;
        IwVector3d start;
        if (status == 1000)
            status = m_curves[i]->EvaluatePoint(m_curves[i]->GetNaturalInterval().GetMax(), end);
        if (status == 1000)
            status = next->EvaluatePoint(next->GetNaturalInterval().GetMin(), start);
        if (status != 1000 || end.DistanceBetween(start) <= m_context.GetTolerance2d())
            continue;
        bool alongPole = false;
        status = RunsAlongCollapsedSide(*m_surface->GetSurface(), end, start,
                                        m_context.GetTolerance3d(), alongPole);
        if (status != 1000 || !alongPole)
            continue;
        IwBSplineCurve* bridge = nullptr;
        status = IwBSplineCurve::CreateLineSegment(m_context.GetContext(), 2, end, start, bridge);
        if (status != 1000)
            break;
        bridges.push_back(bridge);
        status = bridges.IsOkay();
        if (status == 1000)
            status = curves.Add(bridge);
    }
    const IwTA<IwOrTy> noOrientations;
    if (status == 1000)
        status = CvTSLibTrimmingTools::ComputeLoopOrientation(curves, noOrientations, 0,
                                                              curves.GetSize(), orientation);
    // The curves are stored unturned, so the computed sense must be inverted when the loop is
    // marked reversed.
    if (status == 1000 && m_reversed)
        orientation = orientation == IW_OT_SAME ? IW_OT_OPPOSITE : IW_OT_SAME;
    return status;
}

long CvTSLibTrimLoop2d::FindOrientation(CvTTLLoopStatus& loopStatus) {
    long status = RequireSetUp();
    IwOrTy orientation = IW_OT_UNSET;
    if (status == 1000)
        status = ComputeLoopOrientation(orientation);
    if (status == 1000)
        loopStatus = orientation == IW_OT_SAME ? CvTTLOuterLoop : CvTTLInnerLoop;
    return status;
}

// Flips the flag only when the present sense disagrees with the one asked for, so repeating the
// call changes nothing: asking for an outer loop that computes as opposite sets the flag, and the
// next computation, which includes it, already agrees.
long CvTSLibTrimLoop2d::SelectOrientation(CvTTLLoopStatus loopStatus) {
    long status = RequireSetUp();
    IwOrTy orientation = IW_OT_UNSET;
    if (status == 1000)
        status = ComputeLoopOrientation(orientation);
    if (status != 1000)
        return status;
    if ((loopStatus == CvTTLOuterLoop && orientation == IW_OT_OPPOSITE) ||
        (loopStatus == CvTTLInnerLoop && orientation == IW_OT_SAME))
        m_reversed = !m_reversed;
    return 1000;
}

long CvTSLibTrimLoop2d::TransferLoop(IwTA<unsigned long>& loopSizes, IwTA<IwBSplineCurve*>& curves,
                                     IwTA<IwOrTy>& orientations) {
    // Requiring ownership also prevents a second transfer of the same curves.
    long status = cv_assert2(m_setUp && m_ownsCurves, kTSLibTrimSourceFile, __LINE__, 1005);
    if (status == 1000)
        status = TransferLoopCurves(
            m_context, m_curves, m_reversed, loopSizes, curves, orientations,
            [](const IwBSplineCurve* curve) { return RequireTwoDimensional(curve); });
    // Ownership is given up only after success; until then the destructor still deletes the
    // curves.
    if (status == 1000)
        m_ownsCurves = false;
    return status;
}

long CvTSLibTrimLoop2d::RequireTwoDimensional() const {
    long status = m_curves.IsOkay();
    for (unsigned i = 0; status == 1000 && i < m_curves.size(); ++i)
        status = RequireTwoDimensional(m_curves[i]);
    return status;
}

long CvTSLibTrimLoop2d::ReadDimension(const IwBSplineCurve* curve, bool& twoDimensional) {
    unsigned dim = 0;
    unsigned long degree = 0;
    IwTA<IwVector3d> points;
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
    const long status = curve->GetCanonical(dim, degree, points, knots, multiplicities, nullptr);
    // Both the canonical data and the underlying NURBS record must say two-dimensional. The flag
    // is false when the read fails, which lets CheckDimension ignore the status.
    twoDimensional = status == 1000 && dim == 2 && U_iscur3(curve->GetGwNurbPointer()) == 0;
    return status;
}

long CvTSLibTrimLoop2d::RequireTwoDimensional(const IwBSplineCurve* curve) {
    bool twoDimensional = false;
    const long status = ReadDimension(curve, twoDimensional);
    if (status != 1000)
        return status;
    return cv_assert2(twoDimensional, kTSLibTrimSourceFile, __LINE__, 1005);
}

bool CvTSLibTrimLoop2d::CheckDimension(const IwBSplineCurve* curve) {
    bool twoDimensional = false;
    ReadDimension(curve, twoDimensional);
    return twoDimensional;
}

// All loops are gathered into one extent before the surface judges it, so the width used is that
// of the loops together. With no loops it returns before surface is looked at, so a null surface
// matters only when there are loops.
long CheckSurfaceWidthUsed([[maybe_unused]] CvTSLibContext& context, CvTSLibSurface* surface,
                           CvStdVector<CvTSLibTrimLoop2d*>& loops) {
    long status = loops.IsOkay();
    if (status != 1000 || loops.size() == 0)
        return status;
    status = cv_assert2(surface != nullptr, kTSLibTrimSourceFile, __LINE__, 1005);
    IwExtent2d used;
    for (unsigned i = 0; status == 1000 && i < loops.size(); ++i)
        status = loops[i]->Bounds(used);
    if (status != 1000)
        return status;
    return surface->CheckSurfaceWidthUsed(used);
}
