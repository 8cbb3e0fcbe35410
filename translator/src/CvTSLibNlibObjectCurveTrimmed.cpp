#include "CvTSLibNlibObjectCurves.h"

#include "CvBoxFunctions.h"
#include "CvCommon.h"
#include "CvNlibCurveConstruction.h"
#include "CvNlibSurfaceDerived.h"

#include "CvNlibCurve.h"
#include "CvNlibCurveWrappers.h"
#include "CvNlibSurfaceWrappers.h"
#include "CvTSLibConvertPoint.h"

#include "IwBSplineCurve.h"
#include "IwSurface.h"
#include "iwos_ErrorMessage.h"

#include <cmath>
#include <memory>
#include <utility>

namespace {

// Projections of the same parameter within this are one.
constexpr double kSameParameter = 1e-10;
// A projection this close to an end of a closed curve's interval is that end.
constexpr double kAtIntervalEnd = 1e-6;
// Ends closer than this make no segment.
constexpr double kShortestSegment = 1e-5;
// The parameter curve of a trimmed curve on a blend runs along an iso-line within this.
constexpr double kIsoCurveTolerance = 1e-4;

// The parameter t of the point of kitCurve nearest to p, snapped to a nearby knot, and the point
// there: dropped first, solved globally when the drop finds no foot; where there is no foot at
// all (p lies beyond an end, as the end of a side stopping short of a pole does) it is the
// drop's nearest point, an end.
long ProjectPointOntoCurve(const IwVector3d& p, IwBSplineCurve& kitCurve, double tol, double& t,
                           IwVector3d& onCurve) {
    const IwExtent1d interval = kitCurve.GetNaturalInterval();
    bool found = false;
    double distance = 0.0;
    if (const long status = kitCurve.DropPoint(interval, p, tol, found, t, distance);
        status != 1000)
        return status;
    if (!found) {
        IwTA<IwCurveSolution> solutions;
        if (const long status = kitCurve.GlobalPointSolve(interval, IW_SO_PERPENDICULAR_FEET, p,
                                                          tol, IW_SR_NEAREST, solutions);
            status != 1000)
            return status;
        if (solutions.GetSize() > 0)
            t = solutions[0].t;
    }
    CvAdjustIfNearKnot(kitCurve.GetGwNurbPointer(), t);
    return kitCurve.EvaluatePoint(t, onCurve);
}

// Where the trim point p, whose foot on kitCurve is q, lies no nearer to q than to the curve's end
// at bound (and farther than tol from that end), t becomes bound and kept is set: the point lies
// off the curve beyond that end.
long KeepEndBeyondTrimPoint(const IwBSplineCurve& kitCurve, const IwVector3d& p,
                            const IwVector3d& q, double bound, double tol, double& t, bool& kept) {
    IwVector3d end;
    if (const long status = kitCurve.EvaluatePoint(bound, end); status != 1000)
        return status;
    const double offEnd = end.DistanceBetween(p);
    kept = offEnd > tol && q.DistanceBetween(p) >= offEnd;
    if (kept)
        t = bound;
    return 1000;
}

// A copy of curve in context; a failed allocation is reported to the kit's error hook.
long CopyCurve(const IwBSplineCurve& curve, const IwContext& context,
               std::unique_ptr<IwBSplineCurve>& copy) {
    IwCurve* made = nullptr;
    const long status = curve.Copy(context, made);
    copy.reset(static_cast<IwBSplineCurve*>(made));
    if (status == 1002)
        iwos_ErrorMessage(1002, kTSLibNlibObjectSourceFile, __LINE__, nullptr);
    return status;
}

// Sets a vertex list aside for its own life, leaving it empty, and puts it back on every exit.
class CurrentVerticesSetAside {
public:
    explicit CurrentVerticesSetAside(CvStdVector<IwVector3d>& vertices) : m_vertices(vertices) {
        m_saved.CvSwap(m_vertices);
    }
    ~CurrentVerticesSetAside() { m_saved.CvSwap(m_vertices); }
    CurrentVerticesSetAside(const CurrentVerticesSetAside&) = delete;
    CurrentVerticesSetAside& operator=(const CurrentVerticesSetAside&) = delete;

private:
    CvStdVector<IwVector3d>& m_vertices;
    CvStdVector<IwVector3d> m_saved;
};

bool IsCurveOnBlendSurface(const CvNlibCurve* curve) {
    if (curve->GetMinorType() != CvNlibCurveMinorOnSurface)
        return false;
    const CvNlibSurface* surface = static_cast<const CvNlibCurveOnSurface*>(curve)->GetSurface();
    return surface && GetBaseType(surface) == CvNlibSurfaceMinorBlend;
}

} // namespace

long CvNlibObjectToTSLib::ConvertTrimmedCurve(unsigned dim, const CvNlib3DTrimmedCurve* curve,
                                              CvStdVector<IwBSplineCurve*>& out) {
    if (!curve || !curve->GetBaseCurve())
        return 1001;
    double tol = 0.0;
    if (const long status = SelectTolerance(dim, tol); status != 1000)
        return status;
    const CvNlibCurve* base = curve->GetBaseCurve();
    if (IsCurveOnBlendSurface(base))
        return ConvertTrimmedCurveOnBlend(dim, curve, out);

    point ends[2]{};
    point baseEnds[2]{};
    if (const long status = curve->GetEndPoints(ends[0], ends[1]); status != 1000)
        return status;
    if (const long status = base->GetEndPoints(baseEnds[0], baseEnds[1]); status != 1000)
        return status;
    const IwVector3d p0 = CvConvertPoint(ends[0]);
    const IwVector3d p1 = CvConvertPoint(ends[1]);
    const double d0 = CvConvertPoint(baseEnds[0]).DistanceBetween(p0);
    const double d1 = CvConvertPoint(baseEnds[1]).DistanceBetween(p1);
    if (d0 < tol && d1 < tol)
        return ConvertCurve(dim, base, out);

    IwBSplineCurve* single = nullptr;
    if (const long status = ConvertCurve(dim, base, single); status != 1000)
        return status;
    std::unique_ptr<IwBSplineCurve> k(single);
    double t0 = 0.0;
    double t1 = 0.0;
    IwVector3d q0;
    IwVector3d q1;
    if (const long status = ProjectPointOntoCurve(p0, *k, tol, t0, q0); status != 1000)
        return status;
    if (const long status = ProjectPointOntoCurve(p1, *k, tol, t1, q1); status != 1000)
        return status;
    const IwExtent1d interval = k->GetNaturalInterval();
    const bool closed = k->IsClosed(interval, 0.0) != 0;

    if (std::fabs(t0 - t1) < kSameParameter) {
        if (closed) {
            if (std::fabs(t0 - interval.GetMin()) < kAtIntervalEnd ||
                std::fabs(t0 - interval.GetMax()) < kAtIntervalEnd)
                return ConvertCurve(dim, base, out);
            return TrimAroundClosedCurve(dim, curve, k.get(), tol, t0, t0, out);
        }
        const double gap = p0.DistanceBetween(p1);
        if (!(gap > kShortestSegment && gap < 10 * tol))
            return 1001;
        IwBSplineCurve* segment = nullptr;
        if (const long status =
                IwBSplineCurve::CreateLineSegment(m_context, dim == 2 ? 2 : 3, p0, p1, segment);
            status != 1000)
            return status;
        return CvTSLibHandOverCurve(*this, segment, curve, out);
    }

    bool reversed = false;
    if (t0 > t1) {
        if (closed) {
            IwVector3d e;
            if (const long status = k->EvaluatePoint(interval.GetMax(), e); status != 1000)
                return status;
            if (e.DistanceBetween(p1) < 5 * tol) {
                t1 = interval.GetMax();
                q1 = e;
            } else if (e.DistanceBetween(p0) < 5 * tol) {
                t0 = interval.GetMin();
                q0 = e;
            } else {
                return TrimAroundClosedCurve(dim, curve, k.get(), tol, t0, t1, out);
            }
        } else {
            std::swap(t0, t1);
            reversed = true;
        }
    }

    // A trim point whose foot lies no nearer to it than the curve's own end on its side lies
    // beyond that end: the curve keeps that end, and the other end is still cut at its point.
    bool keptLow = false;
    bool keptHigh = false;
    if (const long status = KeepEndBeyondTrimPoint(*k, reversed ? p1 : p0, reversed ? q1 : q0,
                                                   interval.GetMin(), tol, t0, keptLow);
        status != 1000)
        return status;
    if (const long status = KeepEndBeyondTrimPoint(*k, reversed ? p0 : p1, reversed ? q0 : q1,
                                                   interval.GetMax(), tol, t1, keptHigh);
        status != 1000)
        return status;
    if (keptLow && keptHigh) {
        if (!reversed)
            return ConvertCurve(dim, base, out);
        CvNlibCurve* made = nullptr;
        if (const long status = base->MakeReversedCopy(made); status != 1000)
            return status;
        const std::unique_ptr<CvNlibCurve> reversedBase(made);
        return ConvertCurve(dim, reversedBase.get(), out);
    }

    if (const long status = k->Trim(IwExtent1d(t0, t1)); status != 1000)
        return status;
    if (reversed) {
        IwExtent1d turned;
        if (const long status = k->ReverseParameterization(k->GetNaturalInterval(), turned);
            status != 1000)
            return status;
    }
    if (const long status = ConvertAttributes(curve, k.get()); status != 1000)
        return status;
    return CvTSLibAppendCurve(k.release(), out);
}

long CvTSLibJoinRoundClosedCurve(const IwContext& context, const IwBSplineCurve& closed, double tA,
                                 double tB, std::unique_ptr<IwBSplineCurve>& joined) {
    std::unique_ptr<IwBSplineCurve> second;
    if (const long status = CopyCurve(closed, context, joined); status != 1000)
        return status;
    if (const long status = CopyCurve(closed, context, second); status != 1000)
        return status;
    const IwExtent1d interval = closed.GetNaturalInterval();
    if (const long status = joined->Trim(IwExtent1d(tA, interval.GetMax())); status != 1000)
        return status;
    if (const long status = second->Trim(IwExtent1d(interval.GetMin(), tB)); status != 1000)
        return status;
    return joined->JoinWith(1, second.get(), 0);
}

long CvNlibObjectToTSLib::TrimAroundClosedCurve(unsigned, const CvNlibCurve* attributesFrom,
                                                const IwBSplineCurve* closed, double, double tA,
                                                double tB, CvStdVector<IwBSplineCurve*>& out) {
    std::unique_ptr<IwBSplineCurve> joined;
    if (const long status = CvTSLibJoinRoundClosedCurve(m_context, *closed, tA, tB, joined);
        status != 1000)
        return status;
    return CvTSLibHandOverCurve(*this, joined.release(), attributesFrom, out);
}

long CvNlibObjectToTSLib::ConvertTrimmedCurveOnBlend(unsigned dim,
                                                     const CvNlib3DTrimmedCurve* curve,
                                                     CvStdVector<IwBSplineCurve*>& out) {
    double tol = 0.0;
    if (const long status = SelectTolerance(dim, tol); status != 1000)
        return status;
    if (!curve || !curve->GetBaseCurve())
        return 1001;
    point ends[2]{};
    if (const long status = curve->GetEndPoints(ends[0], ends[1]); status != 1000)
        return status;
    const IwVector3d p0 = CvConvertPoint(ends[0]);
    const IwVector3d p1 = CvConvertPoint(ends[1]);
    // The blend's face is chosen by the curve's ends, the vertices of the face being converted
    // set aside meanwhile.
    const CurrentVerticesSetAside setAside(m_currentVertices);
    m_currentVertices.push_back(p0);
    m_currentVertices.push_back(p1);
    if (const long status = m_currentVertices.IsOkay(); status != 1000)
        return status;

    const CvNlibCurve* base = curve->GetBaseCurve();
    if (const long status =
            cv_assert2(IsCurveOnBlendSurface(base), kTSLibNlibObjectSourceFile, __LINE__, 1005);
        status != 1000)
        return status;
    const auto* onSurface = static_cast<const CvNlibCurveOnSurface*>(base);
    const CvNlibSurface* surface = onSurface->GetSurface();
    if (surface->GetMinorType() == CvNlibSurfaceMinorInverted) {
        surface = static_cast<const CvNlibInvertedSurface*>(surface)->GetBaseSurface();
        if (const long status =
                cv_assert2(surface && surface->GetMinorType() == CvNlibSurfaceMinorBlend,
                           kTSLibNlibObjectSourceFile, __LINE__, 1005);
            status != 1000)
            return status;
    } else if (surface->GetMinorType() != CvNlibSurfaceMinorBlend) {
        return 1001;
    }
    if (const long status = cv_assert2(CvTestForIsoCurve(onSurface->GetCurve(), kIsoCurveTolerance),
                                       kTSLibNlibObjectSourceFile, __LINE__, 1005);
        status != 1000)
        return status;

    const auto* blend = static_cast<const CvNlibBlendSurface*>(surface);
    CvStdAutoPtr<CvNlibSurface> bounded;
    if (blend->IsInfinite()) {
        // The object model's blend stays as it is: a copy is bounded.
        CvNlibSurface* copy = nullptr;
        if (const long status = blend->MakeCopy(copy); status != 1000)
            return status;
        bounded.reset(copy);
        minmaxbox box{};
        SetBoxToPoint(ends[0], box);
        AddPointToBox(ends[1], box);
        WidenBox(box, std::fabs(blend->GetLeftOffset()) + std::fabs(blend->GetRightOffset()));
        if (const long status = bounded->BoundInfinite(&box); status != 1000)
            return status;
        blend = static_cast<const CvNlibBlendSurface*>(bounded.get());
    }
    IwSurface* made = nullptr;
    if (const long status = ConvertSurface(blend, made); status != 1000)
        return status;
    const std::unique_ptr<IwSurface> kitSurface(made);
    IwVector3d a;
    IwVector3d b;
    if (const long status = ProjectPointOntoSurface(p0, *kitSurface, tol, a); status != 1000)
        return status;
    if (const long status = ProjectPointOntoSurface(p1, *kitSurface, tol, b); status != 1000)
        return status;
    IwBSplineCurve* line = nullptr;
    if (const long status = IwBSplineCurve::CreateLineSegment(m_context, 2, a, b, line);
        status != 1000)
        return status;
    const std::unique_ptr<IwBSplineCurve> segment(line);
    double achieved = 0.0;
    IwBSplineCurve* lifted = nullptr;
    if (const long status =
            kitSurface->LiftCurve(m_context, kitSurface->GetNaturalUVDomain(), *segment,
                                  segment->GetNaturalInterval(), tol, achieved, lifted, 0);
        status != 1000)
        return status;
    return CvTSLibAppendCurve(lifted, out);
}

long ProjectPointOntoSurface(const IwVector3d& p, const IwSurface& kitSurface, double tol,
                             IwVector3d& uv) {
    IwTA<IwSurfaceSolution> solutions;
    if (const long status =
            kitSurface.GlobalPointSolve(kitSurface.GetNaturalUVDomain(), IW_SO_PERPENDICULAR_FEET,
                                        p, tol, nullptr, IW_SR_NEAREST, solutions);
        status != 1000)
        return status;
    if (solutions.GetSize() == 0)
        return 1001;
    uv = IwVector3d(solutions[0].uv.x, solutions[0].uv.y, 0.0);
    return 1000;
}
