/*
 * Converts faces stored as indexed loops, edges and vertices into self-contained trimmed surfaces,
 * and also turns faces around and bounds infinite ones. To build a face, its surface is copied,
 * each loop's edge curves are joined into a trim loop, and the loop senses then decide whether the
 * surface's natural boundary is needed as well. Turning a face means inverting its surface while
 * reversing both the order and the senses of its loop uses, either in place or in a new face. A
 * status of 1000 means success, and any other status is passed up to the caller.
 */
#include "CvBoxFunctions.h"
#include "CvNlibCollectionShared.h"
#include "CvNlibCollectionStore.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibCurveWrappers.h"
#include "CvNlibSurfaceDerived.h"
#include "CvNlibSurfaceWrappers.h"
#include "CvPointFunctions.h"
#include "CvStdAutoPtr.h"

#include <algorithm>
#include <cmath>

namespace {

// A use's parameter-space curves fit the surface unless its first curve starts, on the surface,
// farther than 5 % of the use's chord from the use's start; short or closed uses always fit.
long CheckParameterCurveStart(const CvNlibSurface& surface, const point& start, const point& end,
                              const CvNlibCurve& first, bool& fits) {
    if (!surface.CanEvaluate())
        return 1000;
    // A chord of 10 allows a gap of 0.5. Below a chord of 0.00002 the allowance drops under 1e-6
    // and the test is skipped.
    const double allowed = 0.05 * Distance(start, end);
    if (allowed < 1e-6)
        return 1000;
    point uvStart{};
    point uvEnd{};
    long status = first.GetEndPoints(uvStart, uvEnd);
    point onSurface{};
    if (status == 1000)
        status = surface.Evaluate(uvStart.x, uvStart.y, onSurface);
    // A misfit is not an error: the status stays 1000 and only the flag is cleared. The flag is
    // never set to true here, so an earlier misfit cannot be undone.
    if (status == 1000 && Distance(onSurface, start) > allowed)
        fits = false;
    return status;
}

// The width that a blend surface adds around an edge lying on it: the sum of its offsets for a
// curve on a blend surface (through any model-space trims of the curve and any inversions of the
// surface), else 0.
double BlendMargin(const CvNlibCurve* c) {
    while (c && c->GetMinorType() == CvNlibCurveMinor3DTrimmed)
        c = static_cast<const CvNlib3DTrimmedCurve*>(c)->GetBaseCurve();
    if (!c || c->GetMinorType() != CvNlibCurveMinorOnSurface)
        return 0.0;
    const CvNlibSurface* s = static_cast<const CvNlibCurveOnSurface*>(c)->GetSurface();
    while (s && s->GetMinorType() == CvNlibSurfaceMinorInverted)
        s = static_cast<const CvNlibInvertedSurface*>(s)->GetBaseSurface();
    if (!s || s->GetMinorType() != CvNlibSurfaceMinorBlend)
        return 0.0;
    const auto* blend = static_cast<const CvNlibBlendSurface*>(s);
    // Absolute values keep offsets of opposite sign from cancelling: -2 and 3 give 5, not 1.
    return std::fabs(blend->GetLeftOffset()) + std::fabs(blend->GetRightOffset());
}

// The first part replaces the box instead of being merged into it, since merging with the zeroed
// box of the caller would pull the origin in.
void AddToBox(const minmaxbox& part, bool& boxed, minmaxbox& box) {
    if (boxed) {
        AccumlateBoxes(box, part);
    } else {
        box = part;
        boxed = true;
    }
}

} // namespace

// Builds one trim loop from copies of the edge curves, with a parameter-space loop beside it only
// if every use can supply one. An empty loop gives 1001. A loop whose uses add no model curve,
// such as one made only of vertices, gives 1000 with out still null, so callers must test both.
long CvNlibSolidComponentsInternal::MakeLoop(const CvNlibSurface* surface, unsigned loopIndex,
                                             CvNlibTrimLoop*& out) const {
    out = nullptr;
    CvStdAutoPtr<CvNlibCompositeCurve> model(new CvNlibCompositeCurve);
    CvStdAutoPtr<CvNlibCompositeCurve> parameters(new CvNlibCompositeCurve);
    if (!model.get() || !parameters.get())
        return ReportCollectionOutOfMemory(__LINE__);
    const CvNlibSolidLoop& loop = *m_loops[loopIndex];
    if (loop.size() == 0)
        return 1001;
    bool wantParameters = surface != nullptr;
    for (const CvNlibSolidEdgeUse* use : loop) {
        const CvStdVector<CvNlibCurve*>& curves = use->m_parameterCurves;
        if (use->m_isEdge) {
            const CvNlibSolidEdge& edge = m_edges[use->m_index];
            if (!edge.curve)
                return 1001;
            long status = use->m_forward ? model->AddCopyOfCurve(edge.curve)
                                         : model->AddReversedCopyOfCurve(edge.curve);
            if (status == 1000 && wantParameters && curves.size() > 0) {
                // A reversed use starts at the edge's end vertex, so an edge from vertex 4 to 7
                // used backwards is checked from 7 to 4.
                const point& a = m_vertices[edge.startVertex];
                const point& b = m_vertices[edge.endVertex];
                status =
                    CheckParameterCurveStart(*surface, use->m_forward ? a : b,
                                             use->m_forward ? b : a, *curves[0], wantParameters);
            }
            if (status != 1000)
                return status;
        }
        if (!wantParameters)
            continue;
        // One use without parameter curves gives up the parameter-space loop for the whole trim
        // loop, because a composite with a gap would not match the model curves. Vertex uses count
        // too: they add nothing to the model curve but may carry parameter curves, for instance
        // along a pole.
        if (curves.size() == 0)
            wantParameters = false;
        for (const CvNlibCurve* c : curves) {
            const long status = parameters->AddCopyOfCurve(c);
            if (status != 1000)
                return status;
        }
    }
    if (model->Begin() == model->End())
        return 1000;
    long status = model->FixupOrientations();
    if (status == 1000 && wantParameters)
        status = parameters->FixupOrientations(surface);
    if (status != 1000)
        return status;
    out = new CvNlibTrimLoop(model.get(), wantParameters ? parameters.get() : nullptr,
                             CvNlibTrimLoopPreferenceModelSpace, true);
    if (!out)
        return ReportCollectionOutOfMemory(__LINE__);
    // Both composites are released only once the trim loop exists, so a failed allocation above
    // leaves them with their auto pointers. Parameter curves that were given up are not released
    // and go with theirs.
    model.release();
    if (wantParameters)
        parameters.release();
    return 1000;
}

namespace {

// A loop's parameter-space curve closes along a pole when its ends lie this close on the surface,
// or within the face's tolerance.
constexpr double kPoleClosure = 1e-6;

// Whether the face of trimmed lies outside every one of its loops on surface, its own sphere
// (analytic or NURBS) or torus, as the loops' senses tell: in the parameters where every loop
// has its parameter-space curve, else on the surface; false where they do not tell.
long IsOutsideEveryLoop(const CvNlibSurface* surface, const CvNlibTrimmedSurface& trimmed,
                        double tolerance, bool& natural) {
    CvStdVector<const CvNlibCurve*> curves;
    CvStdVector<const CvNlibCurve*> parameterCurves;
    bool allParameterCurves = true;
    for (const CvNlibTrimLoop* loop : trimmed.GetTrimLoops()) {
        curves.push_back(loop->GetModelSpaceLoop());
        parameterCurves.push_back(loop->GetParameterSpaceLoop());
        allParameterCurves = allParameterCurves && loop->GetParameterSpaceLoop();
    }
    long status = curves.IsOkay();
    if (status == 1000)
        status = parameterCurves.IsOkay();
    // The parameter-space test goes first, and the test on the surface runs only if that one was
    // impossible or left known false. The index put in outer is not used; only natural goes back
    // to the caller.
    bool known = false;
    if (status == 1000 && allParameterCurves)
        status = FindParameterHolesOnly(surface, parameterCurves, std::max(tolerance, kPoleClosure),
                                        known, natural);
    int outer = -1;
    if (status == 1000 && !known)
        status = FindLoopSides(surface, curves, outer, natural);
    return status;
}

} // namespace

// The result is held in an auto pointer until the end, so each early return drops the half-built
// face and leaves out null.
long CvNlibSolidComponentsInternal::MakeFace(unsigned faceIndex, CvNlibTrimmedSurface*& out) const {
    out = nullptr;
    const CvNlibSolidFace& face = *m_faces[faceIndex];
    CvNlibSurface* base = nullptr;
    long status = face.m_surface->MakeCopy(base);
    if (status != 1000)
        return status;
    CvStdAutoPtr<CvNlibTrimmedSurface> made(new CvNlibTrimmedSurface(base, true));
    if (!made.get()) {
        // The copied surface has no owner until the trimmed surface exists, so it must be deleted
        // by hand here.
        delete base;
        return ReportCollectionOutOfMemory(__LINE__);
    }
    bool added = false;
    for (unsigned loop : face.m_loops) {
        if (m_loops[loop]->IsVertexLoop())
            continue;
        CvNlibTrimLoop* trim = nullptr;
        status = MakeLoop(face.m_surface, loop, trim);
        if (status == 1000 && trim) {
            status = made->AddTrimLoop(trim, true);
            // A trim loop that was not accepted still belongs to this method.
            if (status != 1000)
                delete trim;
            added = true;
        }
        if (status != 1000)
            return status;
    }
    if (face.m_loops.size() > 0) {
        made->MarkTrimLoopsCorrectlyOriented();
        if (face.m_firstLoopIsOuter)
            made->MarkTrimLoopsCorrectlyOrdered();
    }
    // With no trim loop added, as for a whole sphere whose only loop is a vertex, the natural
    // boundary is the sole boundary. Otherwise natural starts false and can become true only if
    // the first loop is not marked as outer.
    bool natural = !added;
    if (added && !face.m_firstLoopIsOuter &&
        (status = IsOutsideEveryLoop(face.m_surface, *made, face.m_tolerance, natural)) != 1000)
        return status;
    if (natural)
        made->NaturalOuterTrimLoop();
    if (face.m_attributes) {
        CvNlibAttribute* chain = nullptr;
        status = face.m_attributes->MakeCopyChain(chain);
        if (status != 1000)
            return status;
        made->AddAttribute(chain);
    }
    out = made.release();
    return 1000;
}

// Inverts the face in place. The loop records themselves are changed, so another face listing the
// same loop index sees it turned too.
long CvNlibSolidComponentsInternal::FlipFace(unsigned faceIndex) {
    CvNlibSolidFace& face = *m_faces[faceIndex];
    CvNlibSurface* inverted = nullptr;
    const long status = CvNlibInvertedSurface::MakeInvertedSurface(face.m_surface, inverted);
    if (status != 1000)
        return status;
    // The old surface goes only after the inversion succeeded, so a failure leaves the face as it
    // was.
    delete face.m_surface;
    face.m_surface = inverted;
    for (unsigned index : face.m_loops) {
        CvNlibSolidLoop& loop = *m_loops[index];
        const unsigned count = loop.size();
        // Swapping stops at the middle: uses A, B, C become C, B, A with one swap. Their senses
        // are then flipped below, so the loop is walked backwards along the same edges.
        for (unsigned i = 0; i < count / 2; ++i) {
            CvNlibSolidEdgeUse* first = loop[i];
            loop[i] = loop[count - 1 - i];
            loop[count - 1 - i] = first;
        }
        for (CvNlibSolidEdgeUse* use : loop)
            use->m_forward = !use->m_forward;
    }
    return 1000;
}

// Adds a second face on the inverted surface and leaves the first as it is. With turnLoops the new
// face gets reversed copies of the loops; without it, both faces list the same loop indices.
long CvNlibSolidComponentsInternal::AddInvertedSurfaceFace(unsigned faceIndex, unsigned& index,
                                                           bool turnLoops) {
    const CvNlibSolidFace& face = *m_faces[faceIndex];
    CvNlibInvertedSurface* inverted = new CvNlibInvertedSurface;
    if (!inverted)
        return ReportCollectionOutOfMemory(__LINE__);
    long status = inverted->SetBaseSurface(face.m_surface);
    CvStdVector<unsigned> loops;
    if (!turnLoops) {
        loops = face.m_loops;
        status = loops.IsOkay();
    }
    for (unsigned i = 0; turnLoops && status == 1000 && i < face.m_loops.size(); ++i) {
        unsigned reversed = 0;
        if ((status = AddReversedLoop(face.m_loops[i], reversed)) == 1000) {
            loops.push_back(reversed);
            status = loops.IsOkay();
        }
    }
    CvNlibAttribute* chain = nullptr;
    if (status == 1000 && face.m_attributes)
        status = face.m_attributes->MakeCopyChain(chain);
    // Up to this point the inverted surface belongs to this method and is deleted on failure;
    // AddFace receives it afterwards.
    if (status != 1000) {
        delete inverted;
        return status;
    }
    return AddFace(inverted, true, face.m_firstLoopIsOuter, loops, chain, face.m_tolerance, index);
}

// Adds a new loop with the uses of the given one in reverse order and with opposite senses,
// leaving the given loop untouched.
long CvNlibSolidComponentsInternal::AddReversedLoop(unsigned loopIndex, unsigned& index) {
    long status = AddLoop(index);
    const CvNlibSolidLoop& loop = *m_loops[loopIndex];
    // The test decrements an unsigned counter after comparing it, so three uses are visited as 2,
    // 1, 0 and an empty loop is not entered.
    for (unsigned i = loop.size(); status == 1000 && i-- > 0;) {
        const CvNlibSolidEdgeUse& use = *loop[i];
        const CvStdVector<CvNlibCurve*>& from = use.m_parameterCurves;
        const unsigned count = from.size();
        CvStdVector<CvNlibCurve*> curves;
        if (count > 0)
            curves.resize(count);
        if ((status = curves.IsOkay()) != 1000)
            break;
        // Clearing the pointers first lets DeleteCurves handle a list that was only partly filled
        // when a copy failed.
        for (unsigned k = 0; k < count; ++k)
            curves[k] = nullptr;
        for (unsigned k = 0; k < count && status == 1000; ++k) {
            // Both the order and each curve are reversed, so c0, c1 become reversed c1, reversed
            // c0. A null entry stays null.
            if (from[count - 1 - k])
                status = from[count - 1 - k]->MakeReversedCopy(curves[k]);
        }
        if (status == 1000)
            status = AddLoopEdge(index, use.m_isEdge, use.m_index, !use.m_forward, curves, true);
        else
            DeleteCurves(curves);
    }
    return status;
}

// Bounds an infinite surface by a box around the face's vertex uses and edge curves; a finite
// surface is left alone.
long CvNlibSolidComponentsInternal::BindInfiniteFace(unsigned faceIndex) {
    const CvNlibSolidFace& face = *m_faces[faceIndex];
    if (!face.m_surface->IsInfinite())
        return 1000;
    bool boxed = false;
    minmaxbox box{};
    double margin = 0.0;
    for (unsigned index : face.m_loops) {
        for (const CvNlibSolidEdgeUse* use : *m_loops[index]) {
            if (!use->m_isEdge) {
                minmaxbox at{};
                SetBoxToPoint(m_vertices[use->m_index], at);
                AddToBox(at, boxed, box);
                continue;
            }
            const CvNlibCurve* c = m_edges[use->m_index].curve;
            if (!c)
                return 1001;
            const double blend = BlendMargin(c);
            if (blend != 0.0) {
                // An edge on a blend adds to the margin but not to the box. The margin is summed
                // over uses, so two uses with offsets 1 and 1 widen the box by 4.
                margin += blend;
                continue;
            }
            minmaxbox edgeBox{};
            const long status = c->GetMinMaxBox(edgeBox);
            if (status != 1000)
                return status;
            AddToBox(edgeBox, boxed, box);
        }
    }
    // Blend edges alone give no box to widen, so such a face fails with 1001, as does one without
    // loops.
    if (!boxed)
        return 1001;
    WidenBox(box, margin);
    return face.m_surface->BoundInfinite(&box);
}
