#include "CvNlibCollectionShared.h"
#include "CvNlibCollectionStore.h"
#include "CvNlibCurveConics.h"
#include "CvNlibCurveWrappers.h"
#include "CvPointFunctions.h"

#include <cmath>

namespace {

// Parameter ranges that agree this closely are the same; gaps this wide are holes.
constexpr double kUVTolerance = 1e-6;
// Gaps below this are left as they are.
constexpr double kSmallestGap = 1e-12;

// Moves both points onto the first boundary line of surface collapsed within tolerance (no less
// than the parameter tolerance) that lies on their side of the middle of the parameter
// rectangle and that the gap between them runs along (it spans more along the line than across
// it): a gap across, between two curves meeting on their way round the pole, is none of the
// pole's. 1001 when there is none, or when either point would move farther than tolerance on the
// surface (a gap that far from the pole is none of its); a move farther than met's resolution is
// counted there.
long SnapToSingularBoundary(const CvNlibSurface& surface, double tolerance, point& e, point& s,
                            CvNlibGapsMet& met) {
    double umin = 0.0;
    double umax = 0.0;
    double vmin = 0.0;
    double vmax = 0.0;
    long status = surface.GetParameterRange(umin, umax, vmin, vmax);
    bool collapsed[4] = {false, false, false, false};
    if (status == 1000)
        status = surface.FindSingularities(std::fmax(kUVTolerance, tolerance), collapsed[0],
                                           collapsed[1], collapsed[2], collapsed[3]);
    if (status != 1000)
        return status;
    const double um = (umin + umax) / 2.0;
    const double vm = (vmin + vmax) / 2.0;
    const point oldE = e;
    const point oldS = s;
    // A line of constant u runs along v, one of constant v along u.
    const bool alongV = std::fabs(e.y - s.y) > std::fabs(e.x - s.x);
    if (collapsed[0] && alongV && e.x < um && s.x < um) {
        e.x = s.x = umin;
    } else if (collapsed[1] && alongV && e.x > um && s.x > um) {
        e.x = s.x = umax;
    } else if (collapsed[2] && !alongV && e.y < vm && s.y < vm) {
        e.y = s.y = vmin;
    } else if (collapsed[3] && !alongV && e.y > vm && s.y > vm) {
        e.y = s.y = vmax;
    } else {
        return 1001;
    }
    if (!surface.CanEvaluate())
        return 1000;
    point before[2]{};
    point after[2]{};
    const point snapped[2] = {e, s};
    if ((status = surface.Evaluate(oldE.x, oldE.y, before[0])) != 1000 ||
        (status = surface.Evaluate(oldS.x, oldS.y, before[1])) != 1000 ||
        (status = surface.Evaluate(snapped[0].x, snapped[0].y, after[0])) != 1000 ||
        (status = surface.Evaluate(snapped[1].x, snapped[1].y, after[1])) != 1000)
        return status;
    const double moved = std::fmax(Distance(before[0], after[0]), Distance(before[1], after[1]));
    if (moved > tolerance) {
        e = oldE;
        s = oldS;
        return 1001;
    }
    if (moved > met.resolution) {
        ++met.count;
        met.widest = std::fmax(met.widest, Distance(oldE, oldS));
        met.farthest = std::fmax(met.farthest, moved);
    }
    return 1000;
}

// Whether the parameter-space gap from e to s is no hole: its ends and its middle lie within
// tolerance of each other on the surface, so that both curves, meeting at the middle as their
// edges already meet, move no farther than tolerance. A gap across a seam, whose ends are one
// point of the surface while its middle lies half a period away, stays a hole. A gap met whose
// ends move farther than met's resolution is counted in met; one that stays a hole, where the
// surface gives its ends, is counted there as open.
long MeetWithinTolerance(const CvNlibSurface& surface, double tolerance, point& e, point& s,
                         bool& joined, CvNlibGapsMet& met) {
    joined = false;
    if (!surface.CanEvaluate())
        return 1000;
    const point middle{(e.x + s.x) / 2.0, (e.y + s.y) / 2.0, 0.0};
    point pe{};
    point ps{};
    point pm{};
    long status = surface.Evaluate(e.x, e.y, pe);
    if (status == 1000)
        status = surface.Evaluate(s.x, s.y, ps);
    if (status == 1000)
        status = surface.Evaluate(middle.x, middle.y, pm);
    const double moved = std::fmax(Distance(pe, pm), Distance(ps, pm));
    if (status != 1000)
        return status;
    if (Distance(pe, ps) > tolerance || moved > tolerance) {
        ++met.open;
        met.openWidest = std::fmax(met.openWidest, Distance(e, s));
        met.openApart = std::fmax(met.openApart, Distance(pe, ps));
        return 1000;
    }
    if (moved > met.resolution) {
        ++met.count;
        met.widest = std::fmax(met.widest, Distance(e, s));
        met.farthest = std::fmax(met.farthest, moved);
    }
    e.x = s.x = middle.x;
    e.y = s.y = middle.y;
    joined = true;
    return 1000;
}

// Whether some use of the loop has parameter-space curves: a loop kept in model space alone, as
// on a surface whose parameters are not its NURBS form's, has none to repair.
bool HasParameterCurves(const CvNlibSolidLoop& loop) {
    for (const CvNlibSolidEdgeUse* use : loop)
        if (use->m_parameterCurves.size() > 0)
            return true;
    return false;
}

} // namespace

long CvNlibSolidLoop::FixUVParameterization(CvNlibSolidComponents& store) {
    for (CvNlibSolidEdgeUse* use : *this) {
        if (!use->m_isEdge)
            continue;
        if (use->m_parameterCurves.size() != 1)
            return 1001;
        const CvNlibCurve* edgeCurve = store.GetEdge(use->m_index).curve;
        CvNlibCurve*& uv = use->m_parameterCurves[0];
        if (!edgeCurve || !uv)
            return 1001;
        double t0 = 0.0;
        double t1 = 0.0;
        double p0 = 0.0;
        double p1 = 0.0;
        long status = edgeCurve->GetParameterRange(t0, t1);
        if (status == 1000)
            status = uv->GetParameterRange(p0, p1);
        if (status != 1000)
            return status;
        if (std::fabs(t0 - p0) <= kUVTolerance && std::fabs(t1 - p1) <= kUVTolerance)
            continue;
        CvNlibReparameterizedCurve* reparameterized = new CvNlibReparameterizedCurve;
        if (!reparameterized)
            return ReportCollectionOutOfMemory(__LINE__);
        status = reparameterized->Create(uv, t0, t1);
        if (status != 1000) {
            delete reparameterized;
            return status;
        }
        delete uv;
        uv = reparameterized;
    }
    return 1000;
}

long CvNlibSolidLoop::FixUVHoles(CvNlibSolidComponents& store, const CvNlibSurface* surface,
                                 double tolerance, CvNlibGapsMet& gapsMet) {
    // The end of the curve that follows a gap is found with its start, and serves again when
    // that curve is the last of the next use and has not been moved since.
    const CvNlibCurve* known = nullptr;
    point knownEnd{};
    for (unsigned i = 0; i < size(); ++i) {
        CvNlibSolidEdgeUse& use = *(*this)[i];
        CvNlibSolidEdgeUse& next = *(*this)[i + 1 < size() ? i + 1 : 0];
        if (use.m_parameterCurves.size() == 0 || next.m_parameterCurves.size() == 0)
            return 1001;
        CvNlibCurve* last = use.m_parameterCurves.back();
        CvNlibCurve* first = next.m_parameterCurves[0];
        if (!last || !first)
            return 1001;
        point e = knownEnd;
        point s{};
        point unused{};
        long status = last == known ? 1000 : last->GetEndPoints(unused, e);
        if (status == 1000)
            status = first->GetEndPoints(s, knownEnd);
        if (status != 1000)
            return status;
        known = first;
        const double gap = Distance(e, s);
        if (gap < kUVTolerance) {
            status = gap > kSmallestGap ? CvMoveCurveEnd(*last, false, s) : 1000;
            if (status != 1000)
                return status;
            continue;
        }
        if (!use.m_isEdge || !surface)
            return 1001;
        known = nullptr;
        status = SnapToSingularBoundary(*surface, tolerance, e, s, gapsMet);
        // Away from a collapsed boundary, a gap that closes in model space is no hole.
        bool met = false;
        if (status == 1001)
            if (status = MeetWithinTolerance(*surface, tolerance, e, s, met, gapsMet);
                status == 1000)
                status = met ? 1000 : 1001;
        if (status == 1000)
            status = CvMoveCurveEnd(*last, false, e);
        if (status == 1000)
            status = CvMoveCurveEnd(*first, true, s);
        if (status != 1000)
            return status;
        if (met)
            continue;
        const CvNlibSolidEdge& edge = store.GetEdge(use.m_index);
        CvNlibSolidEdgeUse* bridge =
            new CvNlibSolidEdgeUse(false, use.m_forward ? edge.endVertex : edge.startVertex, true);
        CvNlibStraight* line = new CvNlibStraight(e, s);
        if (!bridge || !line) {
            delete bridge;
            delete line;
            return ReportCollectionOutOfMemory(__LINE__);
        }
        bridge->m_parameterCurves.push_back(line);
        status = bridge->m_parameterCurves.IsOkay();
        if (status != 1000) {
            delete bridge;
            delete line;
            return status;
        }
        insert(begin() + i + 1, bridge);
        status = IsOkay();
        if (status != 1000) {
            delete bridge;
            return status;
        }
    }
    return 1000;
}

namespace {

// Runs repair on every loop of face with parameter-space curves, in order; the first failure.
template <class Repair>
long RepairLoops(const CvNlibSolidFace& face, const CvStdVector<CvNlibSolidLoop*>& loops,
                 Repair&& repair) {
    for (unsigned loop : face.m_loops) {
        if (!HasParameterCurves(*loops[loop]))
            continue;
        const long status = repair(*loops[loop]);
        if (status != 1000)
            return status;
    }
    return 1000;
}

} // namespace

long CvNlibSolidComponentsInternal::FixUVParameterization(CvNlibSolidComponents& handle) {
    for (const CvNlibSolidFace* face : m_faces) {
        const long status = RepairLoops(*face, m_loops, [&](CvNlibSolidLoop& loop) {
            return loop.FixUVParameterization(handle);
        });
        if (status != 1000)
            return status;
    }
    return 1000;
}

long CvNlibSolidComponentsInternal::FixUVHoles(CvNlibSolidComponents& handle, CvNlibGapsMet& met) {
    for (const CvNlibSolidFace* face : m_faces) {
        const long status = RepairLoops(*face, m_loops, [&](CvNlibSolidLoop& loop) {
            return loop.FixUVHoles(handle, face->m_surface, face->m_tolerance, met);
        });
        if (status != 1000)
            return status;
    }
    return 1000;
}

long CvNlibSolidComponentsInternal::FixFaceUV(CvNlibSolidComponents& handle, unsigned face,
                                              CvNlibGapsMet& met) {
    if (face >= m_faces.size())
        return 1001;
    const CvNlibSolidFace& f = *m_faces[face];
    return RepairLoops(f, m_loops, [&](CvNlibSolidLoop& loop) {
        const long status = loop.FixUVHoles(handle, f.m_surface, f.m_tolerance, met);
        return status == 1000 ? loop.FixUVParameterization(handle) : status;
    });
}
