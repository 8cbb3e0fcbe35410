// IwFace::CreateOrientedTrimBoundary: the loops' parameter-space boundaries as B-splines.

#include "IwBSplineCurve.h"
#include "IwBrep.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwFaultInjection.h"
#include "IwLoop.h"
#include "IwLoopuse.h"
#include "IwSurface.h"
#include "hermite_approximation.h"
#include "projected_loop.h"
#include "topology_editor.h"
#include "use_trim_curve.h"

#include <algorithm>
#include <memory>

namespace {

// B-splines made for the boundary, deleted unless handed over.
class MadeCurves {
public:
    ~MadeCurves() {
        for (unsigned long i = 0; i < curves.GetSize(); ++i)
            delete curves[i];
    }
    IwTA<IwBSplineCurve*> curves;
};

// Whether the loop encloses nothing: a lone vertex, or a slit whose edges (vertex uses aside)
// the face all runs twice without one lying on a seam.
bool EnclosesNothing(const IwFace& face, const IwTA<IwTopology*>& uses) {
    if (uses.GetSize() == 1 && static_cast<const IwEdgeuse*>(uses[0])->GetEdge() == nullptr)
        return true;
    for (unsigned long i = 0; i < uses.GetSize(); ++i) {
        const IwEdge* edge = static_cast<const IwEdgeuse*>(uses[i])->GetEdge();
        if (edge != nullptr &&
            (edge->GetNumberFaceOccurances(face) != 2 || edge->IsSeam(face, 0.0)))
            return false;
    }
    return true;
}

// A B-spline copy of curve in context, running backward when reversed.
long BSplineCopy(const IwContext& context, const IwCurve& curve, double tolerance, bool reversed,
                 IwBSplineCurve*& copy) {
    copy = nullptr;
    const IwExtent1d interval = curve.GetNaturalInterval();
    if (const auto* spline = dynamic_cast<const IwBSplineCurve*>(&curve)) {
        IwCurve* made = nullptr;
        if (const long status = spline->Copy(context, made); status != IW_SUCCESS)
            return status;
        copy = static_cast<IwBSplineCurve*>(made);
    } else if (const long status =
                   nmtlib::ApproximateByCubics(context, curve, interval, tolerance, copy, nullptr);
               status != IW_SUCCESS) {
        return status;
    }
    if (!reversed)
        return IW_SUCCESS;
    IwExtent1d reversedInterval;
    return copy->ReverseParameterization(copy->GetNaturalInterval(), reversedInterval);
}

// Whether the straight parameter-space step from a to b maps to one point of the surface: a
// step along a collapsed side (a pole), which the loop crosses without an edge.
long IsPoleStep(const IwSurface& surface, const IwVector3d& a, const IwVector3d& b,
                double tolerance, bool& pole) {
    pole = false;
    IwVector3d start;
    if (const long status = surface.EvaluatePoint(IwVector2d(a.x, a.y), start);
        status != IW_SUCCESS)
        return status;
    const double within = tolerance + 1e-9 * (1.0 + start.Length());
    for (const double f : {0.25, 0.5, 0.75, 1.0}) {
        IwVector3d point;
        if (const long status = surface.EvaluatePoint(
                IwVector2d(a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)), point);
            status != IW_SUCCESS)
            return status;
        if (point.DistanceBetween(start) > within)
            return IW_SUCCESS;
    }
    pole = true;
    return IW_SUCCESS;
}

// Closes the loop's boundary curves first..end where one ends and the next starts on a
// collapsed side at different parameters: the straight step between them is added, so that the
// boundary runs round what the loop encloses.
long BridgePoles(const IwContext& context, const IwSurface& surface, double uvTolerance,
                 double tolerance, unsigned long first, IwTA<IwBSplineCurve*>& curves) {
    for (unsigned long i = first; i < curves.GetSize(); ++i) {
        const unsigned long next = i + 1 < curves.GetSize() ? i + 1 : first;
        IwVector3d end;
        IwVector3d start;
        if (const long status =
                curves[i]->EvaluatePoint(curves[i]->GetNaturalInterval().GetMax(), end);
            status != IW_SUCCESS)
            return status;
        if (const long status =
                curves[next]->EvaluatePoint(curves[next]->GetNaturalInterval().GetMin(), start);
            status != IW_SUCCESS)
            return status;
        if (end.DistanceBetween(start) <= uvTolerance)
            continue;
        bool pole = false;
        if (const long status = IsPoleStep(surface, end, start, tolerance, pole);
            status != IW_SUCCESS || !pole)
            return status;
        IwBSplineCurve* step = nullptr;
        if (const long status = IwBSplineCurve::CreateLineSegment(context, 2, end, start, step);
            status != IW_SUCCESS)
            return status;
        if (curves.InsertAt(i + 1, step) != IW_SUCCESS) {
            delete step;
            return IW_ERR_OUT_OF_MEMORY;
        }
        ++i;
    }
    return IW_SUCCESS;
}

// The distance within which two ends of boundary curves meet in the surface's parameter space.
double ParameterTolerance(const IwSurface& surface) {
    const IwExtent2d domain = surface.GetNaturalUVDomain();
    return 1e-9 * (1.0 + (domain.GetMax() - domain.GetMin()).Length());
}

// A face without a tolerance of its own is held to its B-rep's: a side that collapses within it
// (a surface that stops short of its apex) is a pole the loop steps along.
double PoleTolerance(const IwFace& face) {
    const IwBrep* brep = face.GetBrep();
    return std::max(face.GetTolerance(), brep ? brep->GetTolerance() : 0.0);
}

// Steps the loop from its end to point, a curve's start, where they part and the straight step
// between them runs along a pole; a step made is counted.
long BridgePole(const IwSurface& surface, double uvTolerance, double tolerance,
                const IwVector2d point, nmtlib::ProjectedLoop& loop, unsigned long& count) {
    const IwVector2d end = loop.End();
    if (end.DistanceBetween(point) <= uvTolerance)
        return IW_SUCCESS;
    bool pole = false;
    if (const long status = IsPoleStep(surface, IwVector3d(end.x, end.y, 0),
                                       IwVector3d(point.x, point.y, 0), tolerance, pole);
        status != IW_SUCCESS || !pole)
        return status;
    loop.StepTo(point);
    ++count;
    return IW_SUCCESS;
}

// Calls visit(use, curve) for the uses of each loop of face that encloses something, in order,
// with the trim curve each runs along (UseTrimCurve's; uses without one are passed over), and
// then closed(loop) once the loop's uses are done. The first failing status ends the walk.
template <class Visit, class Closed>
long ForEachBoundaryCurve(const IwFace& face, const IwSurface& surface, bool dropMissing,
                          Visit&& visit, Closed&& closed) {
    const IwTA<IwTopology*>& loops = IwTopologyEditor::Children(face);
    for (unsigned long l = 0; l < loops.GetSize(); ++l) {
        auto* loop = static_cast<IwLoop*>(loops[l]);
        const IwLoopuse* loopuse = loop->GetUpwardLoopuse();
        if (loopuse == nullptr)
            return IW_ERR_GENERAL;
        const IwTA<IwTopology*>& uses = IwTopologyEditor::Children(*loopuse);
        if (EnclosesNothing(face, uses))
            continue;
        for (unsigned long u = 0; u < uses.GetSize(); ++u) {
            const auto& use = *static_cast<const IwEdgeuse*>(uses[u]);
            std::unique_ptr<IwCurve> dropped;
            const IwCurve* curve = nullptr;
            if (const long status = nmtlib::UseTrimCurve(use, surface, dropMissing, dropped, curve);
                status != IW_SUCCESS)
                return status;
            if (curve != nullptr)
                if (const long status = visit(use, *curve); status != IW_SUCCESS)
                    return status;
        }
        if (const long status = closed(*loop); status != IW_SUCCESS)
            return status;
    }
    return IW_SUCCESS;
}

// The opening of a walk over a face's trim boundary by the call of that name: its injected
// status, then the face's surface and the parameter and pole tolerances the walk works to.
long StartBoundaryWalk(const char* call, const IwFace& face, double& tolerance,
                       double& modelTolerance) {
    if (const long injected = nmtlib::InjectedStatus(call); injected != IW_SUCCESS)
        return injected;
    if (face.GetSurface() == nullptr)
        return IW_ERR_GENERAL;
    tolerance = ParameterTolerance(*face.GetSurface());
    modelTolerance = PoleTolerance(face);
    return IW_SUCCESS;
}

} // namespace

long IwFace::CreateOrientedTrimBoundary(const IwContext& context, int oriented, int dropMissing,
                                        IwTA<unsigned long>& curveCounts,
                                        IwTA<IwBSplineCurve*>& curves) const {
    double tolerance = 0.0;
    double modelTolerance = 0.0;
    if (const long status = StartBoundaryWalk("IwFace::CreateOrientedTrimBoundary", *this,
                                              tolerance, modelTolerance);
        status != IW_SUCCESS)
        return status;
    MadeCurves made;
    IwTA<unsigned long> counts;
    unsigned long first = 0;
    const auto copy = [&](const IwEdgeuse& use, const IwCurve& curve) -> long {
        IwBSplineCurve* piece = nullptr;
        const bool reversed = oriented != 0 && use.GetOrientation() == IW_OT_OPPOSITE;
        const long status = BSplineCopy(context, curve, tolerance, reversed, piece);
        if (piece != nullptr && made.curves.Add(piece) != IW_SUCCESS) {
            delete piece;
            return IW_ERR_OUT_OF_MEMORY;
        }
        return status;
    };
    const auto closed = [&](IwLoop&) -> long {
        if (oriented != 0)
            if (const long status = BridgePoles(context, *m_pSurface, tolerance, modelTolerance,
                                                first, made.curves);
                status != IW_SUCCESS)
                return status;
        const long status = counts.Add(made.curves.GetSize() - first);
        first = made.curves.GetSize();
        return status;
    };
    if (const long status =
            ForEachBoundaryCurve(*this, *m_pSurface, dropMissing != 0, copy, closed);
        status != IW_SUCCESS)
        return status;
    if (const long status = curveCounts.SetCapacity(curveCounts.GetSize() + counts.GetSize());
        status != IW_SUCCESS)
        return status;
    if (const long status = curves.SetCapacity(curves.GetSize() + made.curves.GetSize());
        status != IW_SUCCESS)
        return status;
    for (unsigned long i = 0; i < counts.GetSize(); ++i)
        curveCounts.Add(counts[i]);
    for (unsigned long i = 0; i < made.curves.GetSize(); ++i)
        curves.Add(made.curves[i]);
    made.curves.RemoveAll();
    return IW_SUCCESS;
}

long IwFace::ComputeTrimBoundaryOrientations(IwTA<unsigned long>& curveCounts,
                                             IwTA<IwOrTy>& orientations,
                                             IwTA<IwLoop*>* loops) const {
    double tolerance = 0.0;
    double modelTolerance = 0.0;
    if (const long status = StartBoundaryWalk("IwFace::ComputeTrimBoundaryOrientations", *this,
                                              tolerance, modelTolerance);
        status != IW_SUCCESS)
        return status;
    // The entries go straight onto the arrays, which a failure cuts back to their former sizes.
    const unsigned long countsBefore = curveCounts.GetSize();
    const unsigned long orientationsBefore = orientations.GetSize();
    const unsigned long loopsBefore = loops != nullptr ? loops->GetSize() : 0;
    nmtlib::ProjectedLoop polygon(IwVector3d(0, 0, 1), 32);
    unsigned long count = 0;
    const auto add = [&](const IwEdgeuse& use, const IwCurve& curve) -> long {
        const bool forward = use.GetOrientation() != IW_OT_OPPOSITE;
        if (count > 0) {
            IwVector2d start;
            if (const long status = polygon.StartOf(curve, forward, start); status != IW_SUCCESS)
                return status;
            if (const long status =
                    BridgePole(*m_pSurface, tolerance, modelTolerance, start, polygon, count);
                status != IW_SUCCESS)
                return status;
        }
        ++count;
        return polygon.AddCurve(curve, forward);
    };
    const auto closed = [&](IwLoop& loop) -> long {
        IwOrTy orientation = IW_OT_UNSET;
        if (count > 0) {
            if (const long status = BridgePole(*m_pSurface, tolerance, modelTolerance,
                                               polygon.Start(), polygon, count);
                status != IW_SUCCESS)
                return status;
            const IwExtent2d box = polygon.Box();
            orientation = polygon.Orientation((box.GetMax() - box.GetMin()).Length());
        }
        if (curveCounts.Add(count) != IW_SUCCESS || orientations.Add(orientation) != IW_SUCCESS ||
            (loops != nullptr && loops->Add(&loop) != IW_SUCCESS))
            return IW_ERR_OUT_OF_MEMORY;
        polygon.Restart();
        count = 0;
        return IW_SUCCESS;
    };
    const long status = ForEachBoundaryCurve(*this, *m_pSurface, true, add, closed);
    if (status != IW_SUCCESS) {
        curveCounts.ReSize(countsBefore);
        orientations.ReSize(orientationsBefore);
        if (loops != nullptr)
            loops->ReSize(loopsBefore);
    }
    return status;
}
