#include "CvNlibCollectionNMTBrep.h"
#include "CvNlibCollectionShared.h"
#include "CvNlibCollectionStore.h"
#include "CvNlibCurve.h"
#include "CvNlibCurveWrappers.h"
#include "CvNlibIgesEdgeSplits.h"
#include "CvNlibIgesSpherePaths.h"
#include "CvNlibIgesWriteEntity.h"
#include "CvNlibStack.h"
#include "CvNlibSurfaceWrappers.h"
#include "CvPointFunctions.h"
#include "CvPointerVectorGuard.h"
#include "CvStdAutoPtr.h"

#include "iwos_ErrorMessage.h"
#include "nlib/access.h"
#include "nlib/evaluation.h"
#include "nlib/splitting.h"

#include <algorithm>
#include <utility>

namespace {

// The ends of the NURBS record c.
long RecordEnds(const curve* c, point (&ends)[2]) {
    double u0 = 0.0;
    double u1 = 0.0;
    return U_curpar(c, &u0, &u1) == 0 && N_curevn(c, u0, 2, &ends[0]) == 0 &&
                   N_curevn(c, u1, 1, &ends[1]) == 0
               ? 1000
               : 1001;
}

// Cuts the NURBS form of an edge's curve back to the vertices that lie on it, within the
// resolution, short of its ends: a curve trimmed at its vertices keeps those points as its ends
// while its form, all a file receives of it, may still run on past them. cut tells whether the
// form changed.
long CutAtVertices(curve* form, const point (&vertices)[2], double resolution, stacks* ws,
                   bool& cut) {
    cut = false;
    double range[2] = {};
    point ends[2] = {};
    if (U_curpar(form, &range[0], &range[1]) != 0 || RecordEnds(form, ends) != 1000)
        return 1001;
    double at[2] = {range[0], range[1]};
    for (int end = 0; end < 2; ++end) {
        point found{};
        double t = 0.0;
        if (Distance(ends[end], vertices[end]) > resolution &&
            FindNurbsParameterOfPoint(form, resolution, vertices[end], found, t) == 1000 &&
            Distance(found, vertices[end]) <= resolution)
            at[end] = t;
    }
    if (!(at[0] < at[1]) || (at[0] == range[0] && at[1] == range[1]))
        return 1000;
    if (N_toocsg(form, at[0], at[1], form, ws, ws) != 0)
        return 1001;
    cut = true;
    return 1000;
}

// The curve of a non-straight edge as the file should have it, when that is not the curve as it
// is: its NURBS form cut back to the vertices it runs past and drawn onto those it stops short
// of. made stays null where the curve is to be written as it is.
long FormOnVertices(const CvNlibSolidEdge& edge, const point (&vertices)[2], double resolution,
                    stacks* ws, CvNlibCurve*& made) {
    curve* form = nullptr;
    bool cut = false;
    point ends[2] = {};
    long status = edge.curve->MakeSingleNurbs(ws, CvNlibCurveNurbsExact, resolution, form);
    if (status == 1000)
        status = CutAtVertices(form, vertices, resolution, ws, cut);
    if (status == 1000)
        status = RecordEnds(form, ends);
    if (status != 1000)
        return status;
    const double gap = FartherEndGap(ends, vertices);
    const bool draw = gap > resolution && gap <= edge.tolerance;
    if (!cut && !draw)
        return 1000;
    CvStdAutoPtr<CvNlibCurve> owned(new CvNlibCURVE(form, ws));
    if (!owned.get()) {
        iwos_ErrorMessage(1002, kIgesWriteSource, __LINE__, nullptr);
        return 1002;
    }
    status = owned->MimicAttributes(edge.curve);
    for (int end = 0; draw && status == 1000 && end < 2; ++end)
        status = CvMoveCurveEnd(*owned, end == 0, vertices[end]);
    if (status == 1000)
        made = owned.release();
    return status;
}

// A reader of the file knows no tolerance of an edge's own, only the file's resolution: an edge
// whose curve ends farther than that from a vertex, as a tolerant edge's curve that stops short
// of its vertex does, leaves its loops open there. Such a curve is written drawn onto its
// vertices, which moves none of its points farther than the gap, as long as the gaps lie within
// the edge's tolerance; else (a fault of the model, the reader's to report), or where the curve
// cannot be drawn, it is written as it is and drawn stays empty. A curve whose form runs on past
// a vertex lying on it is written cut back there, which moves none of its points. The drawn
// curve lives in ws.
long DrawOntoVertices(const CvNlibSolidComponents& store, const CvNlibSolidEdge& edge,
                      double resolution, stacks* ws, CvStdAutoPtr<CvNlibCurve>& drawn) {
    const point vertices[2] = {store.GetVertex(edge.startVertex), store.GetVertex(edge.endVertex)};
    CvNlibCurve* made = nullptr;
    long status = 1000;
    if (edge.curve->GetMinorType() == CvNlibCurveMinorStraight) {
        point ends[2] = {};
        if (edge.curve->GetEndPoints(ends[0], ends[1]) != 1000)
            return 1000;
        const double gap = FartherEndGap(ends, vertices);
        if (gap <= resolution || gap > edge.tolerance)
            return 1000;
        status = edge.curve->MakeCopy(made);
        for (int end = 0; status == 1000 && end < 2; ++end)
            status = CvMoveCurveEnd(*made, end == 0, vertices[end]);
    } else {
        status = FormOnVertices(edge, vertices, resolution, ws, made);
    }
    CvStdAutoPtr<CvNlibCurve> owned(made);
    if (status == 1000 && made)
        drawn.reset(owned.release());
    return status == 1002 ? status : 1000;
}

// The face's loops in the order written, whether the first bounds the face from outside, and
// whether the loops carry their parameter-space curves. Where the face does not name its outer
// loop, lies on a surface that closes and whose written form keeps its parameters, and its loops
// carry their curves there, these tell a loop that bounds it from outside, which goes first;
// where a loop runs along the seam, or along a pole, its model-space curve leaves a reader of the
// parameters to guess the side of the seam or the way along the pole, so the curves are written
// with the loops.
long ArrangeLoops(const CvNlibSolidComponents& store, const CvNlibSolidFace& face, bool sense,
                  double tolerance, CvStdVector<std::uint32_t>& loops, bool& outerFirst,
                  bool& withCurves) {
    loops = face.m_loops;
    outerFirst = face.m_firstLoopIsOuter;
    withCurves = false;
    long status = loops.IsOkay();
    bool closedU = false;
    bool closedV = false;
    if (status != 1000 || outerFirst || !sense || !face.m_surface->NurbsParameterizationCorrect() ||
        face.m_surface->IsClosed(closedU, closedV) != 1000 || !(closedU || closedV))
        return status;
    CvStdVector<CvNlibTrimLoop*> made;
    const CvPointerVectorGuard<CvNlibTrimLoop> guard(made);
    CvStdVector<const CvNlibCurve*> curves;
    CvStdVector<unsigned> positions;
    for (unsigned i = 0; i < loops.size(); ++i) {
        const CvNlibSolidLoop* loop = store.GetLoop(loops[i]);
        if (!loop || loop->IsVertexLoop())
            continue;
        CvNlibTrimLoop* trim = nullptr;
        // A loop the store cannot follow leaves the face without a named outer loop.
        if ((status = store.MakeLoop(face.m_surface, loops[i], trim)) != 1000)
            return status == 1002 ? status : 1000;
        if (!trim)
            return 1000;
        made.push_back(trim);
        if ((status = made.IsOkay()) != 1000) {
            delete trim;
            return status;
        }
        if (!trim->GetParameterSpaceLoop())
            return 1000;
        curves.push_back(trim->GetParameterSpaceLoop());
        positions.push_back(i);
        if ((status = curves.IsOkay()) != 1000 || (status = positions.IsOkay()) != 1000)
            return status;
    }
    bool known = false;
    int outer = -1;
    bool alongSeamOrPole = false;
    status =
        FindParameterOuterLoop(face.m_surface, curves, tolerance, known, outer, alongSeamOrPole);
    if (status != 1000 || !known)
        return status;
    withCurves = alongSeamOrPole;
    if (outer >= 0) {
        std::swap(loops[0], loops[positions[static_cast<unsigned>(outer)]]);
        outerFirst = true;
    }
    return 1000;
}

// Whether a face that names no outer loop is its whole surface, which closes all round, less its
// loops, each a hole that closes in the surface's parameters clear of its seams and poles. Such a
// face is bounded along the seams and poles too, so that a reader of the parameters finds its
// region from the loops' nesting alone, not from the way each runs.
long IsWholeLessHoles(const CvNlibSolidComponents& store, const CvNlibSolidFace& face,
                      bool& whole) {
    whole = false;
    CvStdVector<CvNlibTrimLoop*> made;
    const CvPointerVectorGuard<CvNlibTrimLoop> guard(made);
    CvStdVector<const CvNlibCurve*> curves;
    for (const std::uint32_t index : face.m_loops) {
        const CvNlibSolidLoop* loop = store.GetLoop(index);
        if (!loop || loop->IsVertexLoop())
            continue;
        CvNlibTrimLoop* trim = nullptr;
        // A loop the store cannot follow leaves the face as it is.
        long status = store.MakeLoop(nullptr, index, trim);
        if (status != 1000)
            return status == 1002 ? status : 1000;
        if (!trim)
            continue;
        made.push_back(trim);
        if ((status = made.IsOkay()) != 1000) {
            delete trim;
            return status;
        }
        curves.push_back(trim->GetModelSpaceLoop());
        if ((status = curves.IsOkay()) != 1000)
            return status;
    }
    if (curves.size() == 0)
        return face.m_surface->ClosesAllRound(whole);
    int outer = -1;
    bool natural = false;
    const long status = FindLoopSides(face.m_surface, curves, outer, natural);
    return status != 1000 || !natural ? status
                                      : FindLoopsClearOfSeams(face.m_surface, curves, whole);
}

} // namespace

long CvNlibIgesCreator::WriteFaceSurface(const CvNlibSolidComponents& store,
                                         const CvNlibSolidFace& face, const CvNlibSurface* written,
                                         bool outerFirst, stacks* ws, unsigned& surfaceDE,
                                         const surface*& nurbs, NaturalSides& natural) {
    natural = NaturalSides();
    nurbs = nullptr;
    bool whole = false;
    surface* form = nullptr;
    long status = outerFirst ? 1000 : IsWholeLessHoles(store, face, whole);
    if (status == 1000 && whole)
        status = written->MakeNurbs(ws, SurfaceFormTolerance(), form);
    if (status == 1000 && whole)
        status = FindNaturalSides(form, natural);
    if (status != 1000)
        return status;
    // A sphere that WriteSurface writes as its NURBS form (all but a bare sphere where analytic
    // surfaces are written) is written as that form here, kept for its loops' paths.
    bool inverted = false;
    const CvNlibSurface* base = UnwrapSurface(written, inverted);
    const bool sphereForm = base && base->GetMinorType() == CvNlibSurfaceMinorSphere &&
                            !(m_insideShell && m_analyticSurfacesInShells && base == written);
    if (!natural.found && sphereForm &&
        (status = written->MakeNurbs(ws, SurfaceFormTolerance(), form)) != 1000)
        return status;
    if (!natural.found && !sphereForm)
        return WriteSurface(written, 1, 0, surfaceDE);
    nurbs = form;
    return WriteSurface(form, 1, 0, written->GetFirstAttribute(), surfaceDE);
}

long CvNlibIgesCreator::WriteBrep(const CvNlibBrep* brep) {
    unsigned de = 0;
    return WriteBrep(brep, 0, 0, de);
}

long CvNlibIgesCreator::WriteNMTBrep(const CvNlibNMTBrep* brep) {
    unsigned de = 0;
    return WriteNMTBrep(brep, 0, 0, de);
}

long CvNlibIgesCreator::WriteSolidComponents(const CvNlibSolidComponents& store,
                                             unsigned& vertexListDE, unsigned& edgeListDE) {
    if (store != m_lastComponents) {
        long status = PlanEdgeSplits(store);
        if (status == 1000)
            status = WriteVertices(store, vertexListDE);
        if (status != 1000 || (status = WriteEdges(store, vertexListDE, edgeListDE)) != 1000)
            return status;
        m_lastComponents.Reset(store);
        m_lastVertexListDE = vertexListDE;
        m_lastEdgeListDE = edgeListDE;
    }
    vertexListDE = m_lastVertexListDE;
    edgeListDE = m_lastEdgeListDE;
    return 1000;
}

long CvNlibIgesCreator::WriteVertices(const CvNlibSolidComponents& store, unsigned& de) {
    const unsigned count = store.GetNumberVertices() + m_edgeSplits.size();
    return WriteEntity(
        502, 1, 1, 0, nullptr,
        [&](CvIgesWritingAid& aid) {
            long status = aid.AddInteger(static_cast<int>(count));
            for (unsigned i = 0; status == 1000 && i < count; ++i) {
                const point p = CvWrittenVertex(store, m_edgeSplits, i);
                AddToBox(p);
                status = CvAddPoint(aid, p);
            }
            return status;
        },
        de);
}

long CvNlibIgesCreator::WriteEdges(const CvNlibSolidComponents& store, unsigned vertexListDE,
                                   unsigned& de) {
    const unsigned count = store.GetNumberEdges();
    const unsigned splitCount = m_edgeSplits.size();
    CvStdVector<unsigned> curves;
    for (unsigned i = 0; i < count; ++i) {
        const CvNlibSolidEdge& edge = store.GetEdge(i);
        if (!edge.curve)
            return 1001;
        unsigned k = 0;
        unsigned curveDE = 0;
        long status = 1000;
        if (CvFindEdgeSplit(m_edgeSplits, i, k)) {
            status = WriteEdgePiece(edge, m_edgeSplits[k], true, curveDE);
        } else {
            CvNlibStack ws;
            CvStdAutoPtr<CvNlibCurve> drawn;
            status = DrawOntoVertices(store, edge, WritingTolerance(), ws(), drawn);
            if (status == 1000)
                status = WriteCurve(drawn.get() ? drawn.get() : edge.curve,
                                    edge.startVertex == edge.endVertex, 1, 0, curveDE);
        }
        if (status != 1000 || (status = CvAppendDE(curves, curveDE)) != 1000)
            return status;
        m_edgesHeld = std::max(m_edgesHeld, edge.HoldingTolerance());
    }
    for (unsigned k = 0; k < splitCount; ++k) {
        unsigned curveDE = 0;
        long status =
            WriteEdgePiece(store.GetEdge(m_edgeSplits[k].edge), m_edgeSplits[k], false, curveDE);
        if (status != 1000 || (status = CvAppendDE(curves, curveDE)) != 1000)
            return status;
    }
    // The ends of each edge written: a split edge's first piece ends, and its second starts, at
    // the split's point.
    const auto ends = [&](unsigned i, unsigned(&vertex)[2]) {
        unsigned k = 0;
        if (i >= count) {
            k = i - count;
            vertex[0] = store.GetNumberVertices() + k;
            vertex[1] = store.GetEdge(m_edgeSplits[k].edge).endVertex;
            return;
        }
        const CvNlibSolidEdge& edge = store.GetEdge(i);
        vertex[0] = edge.startVertex;
        vertex[1] =
            CvFindEdgeSplit(m_edgeSplits, i, k) ? store.GetNumberVertices() + k : edge.endVertex;
    };
    const int vertices = static_cast<int>(vertexListDE);
    return WriteEntity(
        504, 1, 1, 0, nullptr,
        [&](CvIgesWritingAid& aid) {
            long status = aid.AddInteger(static_cast<int>(count + splitCount));
            for (unsigned i = 0; status == 1000 && i < count + splitCount; ++i) {
                unsigned vertex[2] = {0, 0};
                ends(i, vertex);
                status = aid.AddPointer(static_cast<int>(curves[i]));
                if (status == 1000)
                    status = aid.AddPointer(vertices);
                if (status == 1000)
                    status = aid.AddInteger(static_cast<int>(vertex[0] + 1));
                if (status == 1000)
                    status = aid.AddPointer(vertices);
                if (status == 1000)
                    status = aid.AddInteger(static_cast<int>(vertex[1] + 1));
            }
            return status;
        },
        de);
}

long CvNlibIgesCreator::WriteLoop(const CvNlibSolidComponents& store, unsigned vertexListDE,
                                  unsigned edgeListDE, const CvNlibSolidLoop* loop, bool sense,
                                  bool withCurves, const CvIgesUsePaths* paths, unsigned position,
                                  unsigned& de) {
    const unsigned count = loop->size();
    // A reversed loop takes its uses backwards, each against its former direction.
    const auto useAt = [&](unsigned i) { return (*loop)[sense ? i : count - 1 - i]; };
    // The parameter-space curves run as their uses do, as a loop in its own sense takes them.
    const bool curvesWritten = withCurves && sense;
    const bool pathsWritten = !withCurves && paths;
    // With paths, the loop's uses and the vertex uses along the poles it passes at its vertices.
    const unsigned firstPath = pathsWritten ? paths->FirstUse(position) : 0;
    const unsigned listed = pathsWritten ? paths->loopEnds[position] - firstPath : count;
    const auto poleVertex = [&](unsigned i) {
        return pathsWritten ? paths->pole[firstPath + i] : CvIgesUsePaths::kOwnUse;
    };
    // The second piece of the split edge a use runs along, if any.
    const auto secondPiece = [&](const CvNlibSolidEdgeUse* use, unsigned& piece) {
        unsigned k = 0;
        if (!use->m_isEdge || !CvFindEdgeSplit(m_edgeSplits, use->m_index, k))
            return false;
        piece = store.GetNumberEdges() + k;
        return true;
    };
    unsigned splitUses = 0;
    for (unsigned i = 0; i < count; ++i) {
        unsigned piece = 0;
        splitUses += secondPiece(useAt(i), piece) ? 1 : 0;
    }
    // Edges are split only where every face that uses them but a band's goes without curves.
    if (const long status = cv_assert2(splitUses == 0 || !(curvesWritten || pathsWritten),
                                       kIgesWriteSource, __LINE__, 1005);
        status != 1000)
        return status;
    CvStdVector<unsigned> curves;
    for (unsigned i = 0; curvesWritten && i < count; ++i) {
        for (const CvNlibCurve* c : useAt(i)->m_parameterCurves) {
            unsigned curveDE = 0;
            long status = c ? WriteCurve(c, false, 1, 5, curveDE) : 1001;
            if (status != 1000 || (status = CvAppendDE(curves, curveDE)) != 1000)
                return status;
        }
    }
    CvStdVector<bool> iso;
    for (unsigned i = 0; pathsWritten && i < listed; ++i) {
        const unsigned at = firstPath + i;
        bool straight = false;
        unsigned curveDE = 0;
        long status = WriteParameterPath(paths->points, paths->FirstPoint(at), paths->pointEnds[at],
                                         straight, curveDE);
        if (status == 1000 && (status = CvAppendDE(curves, curveDE)) == 1000) {
            iso.push_back(straight);
            status = iso.IsOkay();
        }
        if (status != 1000)
            return status;
    }
    return WriteEntity(
        508, 1, 1, 0, nullptr,
        [&](CvIgesWritingAid& aid) {
            long status = aid.AddInteger(static_cast<int>(listed + splitUses));
            unsigned written = 0;
            unsigned own = 0;
            for (unsigned i = 0; status == 1000 && i < listed; ++i) {
                const unsigned pole = poleVertex(i);
                const CvNlibSolidEdgeUse* use =
                    pole == CvIgesUsePaths::kOwnUse ? useAt(own++) : nullptr;
                const bool isEdge = use && use->m_isEdge;
                const unsigned index = use ? use->m_index : pole;
                const bool forward = !use || (sense ? use->m_forward : !use->m_forward);
                // A split edge's pieces, the first from its start vertex, in the use's direction.
                unsigned second = 0;
                if (use && secondPiece(use, second)) {
                    for (const unsigned piece :
                         {forward ? index : second, forward ? second : index}) {
                        status = status == 1000 ? aid.AddIntegers({0}) : status;
                        if (status == 1000)
                            status = aid.AddPointer(static_cast<int>(edgeListDE));
                        if (status == 1000)
                            status =
                                aid.AddIntegers({static_cast<int>(piece + 1), forward ? 1 : 0, 0});
                    }
                    continue;
                }
                const unsigned k = curvesWritten ? use->m_parameterCurves.size() : pathsWritten;
                status = aid.AddIntegers({isEdge ? 0 : 1});
                if (status == 1000)
                    status = aid.AddPointer(static_cast<int>(isEdge ? edgeListDE : vertexListDE));
                if (status == 1000)
                    status = aid.AddIntegers(
                        {static_cast<int>(index + 1), forward ? 1 : 0, static_cast<int>(k)});
                // Each curve after the flag that tells it runs along a line of constant u or v.
                for (unsigned j = 0; status == 1000 && j < k; ++j, ++written) {
                    const bool straight =
                        pathsWritten ? iso[i]
                                     : use->m_parameterCurves[j]->IsIsoParameterCurveLoop();
                    status = aid.AddIntegers({straight ? 1 : 0});
                    if (status == 1000)
                        status = aid.AddPointer(static_cast<int>(curves[written]));
                }
            }
            return status;
        },
        de);
}

long CvNlibIgesCreator::WriteFace(const CvNlibSolidComponents& store, unsigned vertexListDE,
                                  unsigned edgeListDE, const CvNlibSolidFace* face, bool sense,
                                  unsigned& de) {
    if (!face || !face->m_surface)
        return 1001;
    CvStdAutoPtr<CvNlibSurface> inverted;
    long status = 1000;
    if (!sense &&
        (status = CvNlibInvertedSurface::MakeInvertedSurface(face->m_surface, inverted)) != 1000)
        return status;
    CvStdVector<std::uint32_t> order;
    bool outerFirst = false;
    bool withCurves = false;
    if ((status = ArrangeLoops(store, *face, sense, WritingTolerance(), order, outerFirst,
                               withCurves)) != 1000)
        return status;
    bool band = false;
    if ((status = WriteTorusBandFace(store, vertexListDE, edgeListDE, *face, sense, band, de)) !=
            1000 ||
        band)
        return status;
    CvNlibStack ws;
    const surface* nurbs = nullptr;
    NaturalSides natural;
    unsigned surfaceDE = 0;
    if ((status = WriteFaceSurface(store, *face, sense ? face->m_surface : inverted.get(),
                                   outerFirst, ws(), surfaceDE, nurbs, natural)) != 1000)
        return status;
    inverted.reset(nullptr);
    // On a sphere written as its NURBS form, each use goes with its path in the form's
    // parameters, where every loop closes there.
    CvIgesUsePaths paths;
    bool placed = false;
    if (!withCurves && (status = CvPlaceSphereLoopPaths(store, *face, order, sense, outerFirst,
                                                        nurbs, paths, placed)) != 1000)
        return status;
    CvStdVector<unsigned> loops;
    if (natural.found) {
        unsigned loopDE = 0;
        if ((status = WriteNaturalLoop(nurbs, natural, loopDE)) != 1000 ||
            (status = CvAppendDE(loops, loopDE)) != 1000)
            return status;
        outerFirst = true;
    }
    for (unsigned i = 0; i < order.size(); ++i) {
        const CvNlibSolidLoop* loop = store.GetLoop(order[i]);
        if (!loop)
            return 1001;
        unsigned loopDE = 0;
        if ((status = WriteLoop(store, vertexListDE, edgeListDE, loop, sense, withCurves,
                                placed ? &paths : nullptr, i, loopDE)) != 1000 ||
            (status = CvAppendDE(loops, loopDE)) != 1000)
            return status;
    }
    return WriteEntity(
        510, 1, 1, 0, face->m_attributes,
        [&](CvIgesWritingAid& aid) {
            long result = aid.AddPointer(static_cast<int>(surfaceDE));
            if (result == 1000)
                result = aid.AddIntegers({static_cast<int>(loops.size()), outerFirst ? 1 : 0});
            for (unsigned i = 0; result == 1000 && i < loops.size(); ++i)
                result = aid.AddPointer(static_cast<int>(loops[i]));
            return result;
        },
        de);
}

long CvNlibIgesCreator::WriteShell(const CvNlibSolidComponents& store, unsigned vertexListDE,
                                   unsigned edgeListDE, const CvNlibShell* shell, bool open,
                                   unsigned subordinate, unsigned use, unsigned& de) {
    const ShellScope inside(*this);
    const CvNlibShellFaces& faces = shell->GetFaces();
    CvStdVector<unsigned> written;
    for (unsigned i = 0; i < faces.size(); ++i) {
        const unsigned index = faces[i].first;
        unsigned faceDE = 0;
        long status = 1000;
        if (const auto* known = m_faceEntries.find(index); known != m_faceEntries.end()) {
            faceDE = known->second;
        } else {
            if (index >= store.GetNumberFaces())
                return 1001;
            if ((status = WriteFace(store, vertexListDE, edgeListDE, store.GetFace(index),
                                    faces[i].second, faceDE)) != 1000)
                return status;
            m_faceEntries[index] = faceDE;
            if ((status = m_faceEntries.IsOkay()) != 1000)
                return status;
        }
        if ((status = CvAppendDE(written, faceDE)) != 1000)
            return status;
    }
    return WriteEntity(
        514, open ? 2 : 1, subordinate, use, shell->GetFirstAttribute(),
        [&](CvIgesWritingAid& aid) {
            long result = aid.AddInteger(static_cast<int>(written.size()));
            for (unsigned i = 0; result == 1000 && i < written.size(); ++i) {
                result = aid.AddPointer(static_cast<int>(written[i]));
                if (result == 1000)
                    result = aid.AddInteger(1);
            }
            return result;
        },
        de);
}

long CvNlibIgesCreator::ObjectBridges::Tell(long status) {
    if (status != 1000 || m_gaps.count == 0)
        return status;
    char text[256];
    m_gaps.WarningText(m_creator.WritingTolerance(), text, m_object, "the pieces of its curves");
    return m_creator.NoteWarning(text);
}

long CvNlibIgesCreator::WriteShell(const CvNlibShell* shell, unsigned subordinate, unsigned use,
                                   unsigned& de) {
    ObjectBridges bridges(*this, "A shell is written");
    m_faceEntries.clear();
    unsigned vertexListDE = 0;
    unsigned edgeListDE = 0;
    const long status = WriteSolidComponents(shell->GetComponents(), vertexListDE, edgeListDE);
    if (status != 1000)
        return status;
    return bridges.Tell(WriteShell(shell->GetComponents(), vertexListDE, edgeListDE, shell, true,
                                   subordinate, use, de));
}

long CvNlibIgesCreator::WriteBrep(const CvNlibBrep* brep, unsigned subordinate, unsigned use,
                                  unsigned& de) {
    ObjectBridges bridges(*this, "A B-rep is written");
    m_faceEntries.clear();
    const CvNlibSolidComponents& store = brep->GetComponents();
    unsigned vertexListDE = 0;
    unsigned edgeListDE = 0;
    long status = WriteSolidComponents(store, vertexListDE, edgeListDE);
    if (status != 1000)
        return status;
    if (brep->IsOpenShell())
        return bridges.Tell(WriteOpenShells(brep, vertexListDE, edgeListDE, subordinate, use, de));
    const CvNlibShellPairs& shells = brep->GetClosedShells();
    if (shells.size() == 0 || !brep->IsFirstShellOuter())
        return 1001;
    CvStdVector<unsigned> written;
    for (unsigned i = 0; i < shells.size(); ++i) {
        unsigned shellDE = 0;
        if ((status = WriteShell(store, vertexListDE, edgeListDE, shells[i].first, false, 1, 0,
                                 shellDE)) != 1000 ||
            (status = CvAppendDE(written, shellDE)) != 1000)
            return status;
    }
    return bridges.Tell(WriteEntity(
        186, 0, subordinate, use, brep->GetFirstAttribute(),
        [&](CvIgesWritingAid& aid) {
            long result = aid.AddPointer(static_cast<int>(written[0]));
            if (result == 1000)
                result = aid.AddIntegers(
                    {shells[0].second ? 1 : 0, static_cast<int>(written.size() - 1)});
            for (unsigned i = 1; result == 1000 && i < written.size(); ++i) {
                result = aid.AddPointer(static_cast<int>(written[i]));
                if (result == 1000)
                    result = aid.AddIntegers({shells[i].second ? 1 : 0});
            }
            return result;
        },
        de));
}

long CvNlibIgesCreator::WriteOpenShells(const CvNlibBrep* brep, unsigned vertexListDE,
                                        unsigned edgeListDE, unsigned subordinate, unsigned use,
                                        unsigned& de) {
    long status = cv_assert2(brep->IsOpenShell(), kIgesWriteSource, __LINE__, 1005);
    if (status != 1000)
        return status;
    const CvStdVector<CvNlibShell*>& shells = brep->GetOpenShells();
    CvStdVector<unsigned> written;
    for (unsigned i = 0; i < shells.size(); ++i) {
        unsigned shellDE = 0;
        if ((status = WriteShell(brep->GetComponents(), vertexListDE, edgeListDE, shells[i], true,
                                 1, 0, shellDE)) != 1000 ||
            (status = CvAppendDE(written, shellDE)) != 1000)
            return status;
    }
    return WriteSubfigure(CvStdString("CV Open Shells Brep"), written, subordinate, use,
                          brep->GetFirstAttribute(), de);
}

long CvNlibIgesCreator::WriteNMTShell(const CvNlibShell* shell, bool sense, unsigned vertexListDE,
                                      unsigned edgeListDE, unsigned subordinate, unsigned use,
                                      unsigned& de) {
    long status = cv_assert2(!shell->IsManifold(), kIgesWriteSource, __LINE__, 1005);
    if (status != 1000)
        return status;
    const CvNlibShellFaces& faces = shell->GetFaces();
    CvStdVector<unsigned> written;
    for (unsigned i = 0; i < faces.size(); ++i) {
        CvStdAutoPtr<CvNlibShell> single(new CvNlibShell(shell->GetComponents()));
        if (!single.get()) {
            iwos_ErrorMessage(1002, kIgesWriteSource, __LINE__, nullptr);
            return 1002;
        }
        CvNlibShellFaces face;
        face.push_back(faces[i]);
        unsigned shellDE = 0;
        if ((status = face.IsOkay()) != 1000 ||
            (status = single->SetFaces(face, true, false)) != 1000 ||
            (status = WriteShell(shell->GetComponents(), vertexListDE, edgeListDE, single.get(),
                                 true, 1, 0, shellDE)) != 1000 ||
            (status = CvAppendDE(written, shellDE)) != 1000)
            return status;
    }
    return WriteSubfigure(CvStdString(sense ? "CV NMT Shell" : "CV NMT Shell reversed"), written,
                          subordinate, use, shell->GetFirstAttribute(), de);
}

long CvNlibIgesCreator::WriteNMTBrep(const CvNlibNMTBrep* brep, unsigned subordinate, unsigned use,
                                     unsigned& de) {
    ObjectBridges bridges(*this, "A non-manifold B-rep is written");
    m_faceEntries.clear();
    unsigned vertexListDE = 0;
    unsigned edgeListDE = 0;
    long status = WriteSolidComponents(brep->GetComponents(), vertexListDE, edgeListDE);
    if (status != 1000)
        return status;
    CvStdVector<unsigned> written;
    const CvStdVector<CvNlibBrep*>& members = brep->GetBreps();
    for (unsigned i = 0; i < members.size(); ++i) {
        unsigned memberDE = 0;
        if ((status = WriteBrep(members[i], 1, 0, memberDE)) != 1000 ||
            (status = CvAppendDE(written, memberDE)) != 1000)
            return status;
    }
    const CvNlibShellPairs& shells = brep->GetNMTShells();
    for (unsigned i = 0; i < shells.size(); ++i) {
        unsigned shellDE = 0;
        if ((status = WriteNMTShell(shells[i].first, shells[i].second, vertexListDE, edgeListDE, 1,
                                    0, shellDE)) != 1000 ||
            (status = CvAppendDE(written, shellDE)) != 1000)
            return status;
    }
    return bridges.Tell(WriteSubfigure(CvStdString("CV NMT Brep"), written, subordinate, use,
                                       brep->GetFirstAttribute(), de));
}
