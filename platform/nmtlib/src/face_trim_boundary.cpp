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
#include "bspline_records.h"
#include "hermite_approximation.h"
#include "nlib/splitting.h"
#include "topology_editor.h"
#include "use_trim_curve.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <typeinfo>
#include <utility>

namespace {

// The start and end point of a boundary piece in the parameter plane.
struct PieceEnds {
    IwVector3d start;
    IwVector3d end;
};

// B-splines made for the boundary, deleted unless handed over, with the ends of each.
class MadeCurves {
public:
    ~MadeCurves() {
        for (unsigned long i = 0; i < curves.GetSize(); ++i)
            delete curves[i];
    }
    IwTA<IwBSplineCurve*> curves;
    IwTA<PieceEnds> ends;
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

// Whether curve is a B-spline of the kit's own record and nothing else: one whose record alone
// says how it runs.
bool IsPlainBSpline(const IwCurve& curve) {
    return typeid(curve) == typeid(IwBSplineCurve);
}

// A copy of spline in context running the other way over the same interval: the copy that
// ReverseParameterization over its natural interval turns round, made from spline's record in
// one step.
long ReversedCopy(const IwContext& context, const IwBSplineCurve& spline, IwBSplineCurve*& copy) {
    for (const char* call : {"IwCurve::Copy", "IwCurve::ReverseParameterization"})
        if (const long injected = nmtlib::InjectedStatus(call); injected != IW_SUCCESS)
            return injected;
    const IwExtent1d natural = spline.GetNaturalInterval();
    if (natural.IsEmpty() || !std::isfinite(natural.GetLength()))
        return IW_ERR_GENERAL;
    if (!nmtlib::AllocationAllowed())
        return IW_ERR_OUT_OF_MEMORY;
    const double mirror = natural.GetMin() + natural.GetMax();
    nmtlib::NlibArea area;
    curve turned;
    U_inicur(&turned);
    short status = N_currev(spline.GetGwNurbPointer(), &turned, area.get());
    if (status == NLIB_OK)
        status = U_curkts(&turned, mirror - natural.GetMax(), mirror - natural.GetMin());
    if (status != NLIB_OK)
        return nmtlib::KitStatus(status);
    copy = new (context) IwBSplineCurve(spline.GetDim(), std::move(area), turned);
    return copy ? IW_SUCCESS : IW_ERR_OUT_OF_MEMORY;
}

// A B-spline copy of curve in context, running backward when reversed.
long BSplineCopy(const IwContext& context, const IwCurve& curve, double tolerance, bool reversed,
                 IwBSplineCurve*& copy) {
    copy = nullptr;
    if (reversed && IsPlainBSpline(curve))
        return ReversedCopy(context, static_cast<const IwBSplineCurve&>(curve), copy);
    const IwExtent1d interval = curve.GetNaturalInterval();
    if (const auto* spline = nmtlib::ObjectAs<const IwBSplineCurve>(&curve)) {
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

// The points where piece starts and ends: a plain straight B-spline's end control points, which
// are its values there, or else the piece evaluated at the ends of its interval.
long EndsOf(const IwBSplineCurve& piece, PieceEnds& ends) {
    nmtlib::CurveView view;
    point start{};
    point end{};
    if (IsPlainBSpline(piece) && piece.ReadView(view) == IW_SUCCESS &&
        nmtlib::StraightEnds(view, start, end)) {
        ends = {nmtlib::InDimension(start, piece.GetDim()),
                nmtlib::InDimension(end, piece.GetDim())};
        return IW_SUCCESS;
    }
    const IwExtent1d interval = piece.GetNaturalInterval();
    if (const long status = piece.EvaluatePoint(interval.GetMin(), ends.start);
        status != IW_SUCCESS)
        return status;
    return piece.EvaluatePoint(interval.GetMax(), ends.end);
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

// Closes the loop's boundary pieces from first on where one ends and the next starts on a
// collapsed side at different parameters: the straight step between them is added, so that the
// boundary runs round what the loop encloses.
long BridgePoles(const IwContext& context, const IwSurface& surface, double uvTolerance,
                 double tolerance, unsigned long first, MadeCurves& made) {
    for (unsigned long i = first; i < made.curves.GetSize(); ++i) {
        const unsigned long next = i + 1 < made.curves.GetSize() ? i + 1 : first;
        const IwVector3d end = made.ends[i].end;
        const IwVector3d start = made.ends[next].start;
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
        if (made.curves.InsertAt(i + 1, step) != IW_SUCCESS) {
            delete step;
            return IW_ERR_OUT_OF_MEMORY;
        }
        if (made.ends.InsertAt(i + 1, PieceEnds{end, start}) != IW_SUCCESS)
            return IW_ERR_OUT_OF_MEMORY;
        ++i;
    }
    return IW_SUCCESS;
}

// Adds the boundary piece of the use's curve to made: a B-spline copy running as the use does
// when oriented (with its ends, which the pole steps need), else as the edge runs.
long AddPiece(const IwContext& context, const IwEdgeuse& use, const IwCurve& curve,
              double tolerance, bool oriented, MadeCurves& made) {
    IwBSplineCurve* piece = nullptr;
    const bool reversed = oriented && use.GetOrientation() == IW_OT_OPPOSITE;
    const long status = BSplineCopy(context, curve, tolerance, reversed, piece);
    if (piece != nullptr && made.curves.Add(piece) != IW_SUCCESS) {
        delete piece;
        return IW_ERR_OUT_OF_MEMORY;
    }
    if (status != IW_SUCCESS || !oriented)
        return status;
    PieceEnds ends;
    if (const long ended = EndsOf(*piece, ends); ended != IW_SUCCESS)
        return ended;
    return made.ends.Add(ends);
}

} // namespace

long IwFace::CreateOrientedTrimBoundary(const IwContext& context, int oriented, int dropMissing,
                                        IwTA<unsigned long>& curveCounts,
                                        IwTA<IwBSplineCurve*>& curves) const {
    if (const long injected = nmtlib::InjectedStatus("IwFace::CreateOrientedTrimBoundary");
        injected != IW_SUCCESS)
        return injected;
    if (m_pSurface == nullptr)
        return IW_ERR_GENERAL;
    const IwExtent2d domain = m_pSurface->GetNaturalUVDomain();
    const double tolerance = 1e-9 * (1.0 + (domain.GetMax() - domain.GetMin()).Length());
    // A face without a tolerance of its own is held to its B-rep's: a side that collapses within
    // it (a surface that stops short of its apex) is a pole the loop steps along.
    const IwBrep* brep = GetBrep();
    const double modelTolerance = std::max(m_tolerance, brep ? brep->GetTolerance() : 0.0);
    MadeCurves made;
    IwTA<unsigned long> counts;
    const IwTA<IwTopology*>& loops = IwTopologyEditor::Children(*this);
    for (unsigned long l = 0; l < loops.GetSize(); ++l) {
        const IwLoopuse* loopuse = static_cast<const IwLoop*>(loops[l])->GetUpwardLoopuse();
        if (loopuse == nullptr)
            return IW_ERR_GENERAL;
        const IwTA<IwTopology*>& uses = IwTopologyEditor::Children(*loopuse);
        if (EnclosesNothing(*this, uses))
            continue;
        const unsigned long first = made.curves.GetSize();
        for (unsigned long u = 0; u < uses.GetSize(); ++u) {
            const auto& use = *static_cast<const IwEdgeuse*>(uses[u]);
            std::unique_ptr<IwCurve> dropped;
            const IwCurve* curve = nullptr;
            if (const long status =
                    nmtlib::UseTrimCurve(use, *m_pSurface, dropMissing != 0, dropped, curve);
                status != IW_SUCCESS)
                return status;
            if (curve != nullptr)
                if (const long status =
                        AddPiece(context, use, *curve, tolerance, oriented != 0, made);
                    status != IW_SUCCESS)
                    return status;
        }
        if (oriented != 0)
            if (const long status =
                    BridgePoles(context, *m_pSurface, tolerance, modelTolerance, first, made);
                status != IW_SUCCESS)
                return status;
        if (const long status = counts.Add(made.curves.GetSize() - first); status != IW_SUCCESS)
            return status;
    }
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
