// A free trimmed surface as a body of its own: SAT has no trimmed surface outside a body, so the
// surface becomes the one face of an open-shell B-rep on a store of its own, each trim loop a
// loop of one closed edge around one vertex.

#include "CvNlibCollectionBrep.h"
#include "CvNlibSatCreator.h"
#include "CvNlibSatWriteShared.h"
#include "CvNlibStack.h"
#include "CvStdAutoPtr.h"

namespace {

// A new curve (owned by the caller) for the edge around loop: its parameter-space curve lifted
// onto surface where that curve is the only one or the loop derives its model-space curve from
// it, else a copy of its model-space curve; also where a preferred curve cannot be carried onto
// the surface as NURBS.
long MakeLoopEdgeCurve(const CvNlibTrimLoop& loop, const CvNlibSurface* surface, double tolerance,
                       CvNlibCurve*& c) {
    c = nullptr;
    const CvNlibCurve* modelSpace = loop.GetModelSpaceLoop();
    if (modelSpace && !loop.DerivesModelSpaceCurve(surface, 10.0 * tolerance))
        return modelSpace->MakeCopy(c);
    long status = loop.MakeLiftedCurve(surface, c);
    if (status != 1000 || !modelSpace)
        return status;
    CvNlibStack scratch;
    curve* nurbs = nullptr;
    status = c->MakeSingleNurbs(scratch(), CvNlibCurveNurbsExact, tolerance, nurbs);
    if (status == 1000)
        return status;
    delete c;
    c = nullptr;
    return status == 1002 ? status : modelSpace->MakeCopy(c);
}

// A new loop of store made of one closed edge that runs around loop from a vertex at its start,
// with a copy of the loop's parameter-space curve, if any, on the edge's use.
long AddTrimLoop(CvNlibSolidComponents& store, const CvNlibTrimLoop& loop,
                 const CvNlibSurface* surface, double tolerance, unsigned& index) {
    CvNlibCurve* made = nullptr;
    long status = MakeLoopEdgeCurve(loop, surface, tolerance, made);
    if (status != 1000)
        return status;
    CvStdAutoPtr<CvNlibCurve> edgeCurve(made);
    point start{}, end{};
    unsigned vertex = 0, edge = 0;
    if ((status = edgeCurve->GetEndPoints(start, end)) != 1000 ||
        (status = store.AddVertex(start, vertex)) != 1000 ||
        (status = store.AddEdge(vertex, edgeCurve.release(), true, vertex, tolerance, edge)) !=
            1000 ||
        (status = store.AddLoop(index)) != 1000)
        return status;
    CvStdVector<CvNlibCurve*> parameterCurves;
    if (const CvNlibCurve* parameterSpace = loop.GetParameterSpaceLoop()) {
        CvNlibCurve* copy = nullptr;
        if ((status = parameterSpace->MakeCopy(copy)) != 1000)
            return status;
        parameterCurves.push_back(copy);
        if ((status = parameterCurves.IsOkay()) != 1000) {
            delete copy;
            return status;
        }
    }
    return store.AddLoopEdge(index, true, edge, true, parameterCurves, true);
}

// The one face of store made from s, its outer loop first: the surface's own boundary when the
// outer loop is natural. The curves of a natural loop are made in ws.
long AddTrimmedFace(CvNlibSolidComponents& store, const CvNlibTrimmedSurface& s, double tolerance,
                    stacks* ws, unsigned& face) {
    const CvNlibSurface* surface = s.GetSurface();
    if (!surface)
        return 1001;
    CvStdVector<unsigned> loops;
    long status = 1000;
    if (s.IsOuterTrimLoopNatural()) {
        CvNlibTrimLoop* made = nullptr;
        if ((status = s.MakeNaturalOuterTrimLoop(made, tolerance, ws)) != 1000)
            return status;
        const CvStdAutoPtr<CvNlibTrimLoop> natural(made);
        unsigned loop = 0;
        if ((status = AddTrimLoop(store, *natural, surface, tolerance, loop)) != 1000)
            return status;
        loops.push_back(loop);
    }
    for (const CvNlibTrimLoop* trimLoop : s.GetTrimLoops()) {
        unsigned loop = 0;
        if (!trimLoop)
            return 1001;
        if ((status = AddTrimLoop(store, *trimLoop, surface, tolerance, loop)) != 1000)
            return status;
        loops.push_back(loop);
    }
    if ((status = loops.IsOkay()) != 1000)
        return status;
    CvNlibSurface* surfaceCopy = nullptr;
    CvNlibAttribute* attributes = nullptr;
    if ((status = surface->MakeCopy(surfaceCopy)) != 1000)
        return status;
    if (const CvNlibAttribute* chain = s.GetFirstAttribute();
        chain && (status = chain->MakeCopyChain(attributes)) != 1000) {
        delete surfaceCopy;
        return status;
    }
    const bool outerFirst = s.IsOuterTrimLoopNatural() || s.AreTrimLoopsCorrectlyOrdered();
    if ((status = store.AddNewFace(surfaceCopy, true, outerFirst, loops, tolerance, attributes,
                                   face)) != 1000)
        return status;
    return surfaceCopy->IsInfinite() ? store.BindInfiniteFace(face) : 1000;
}

} // namespace

long CvNlibSatCreator::WriteTrimmedSurface(const CvNlibTrimmedSurface* s) {
    if (!s)
        return 1001;
    const double tolerance = OrDefaultTolerance(m_tolerance);
    // The natural loop's curves live in the workspace: it outlasts the store that copies them.
    CvNlibStack workspace;
    CvNlibSolidComponents store;
    unsigned face = 0;
    long status = AddTrimmedFace(store, *s, tolerance, workspace(), face);
    if (status != 1000)
        return status;
    CvNlibBrep brep(store);
    if ((status = brep.AddOpenFace(face, true)) != 1000)
        return status;
    return WriteBrep(&brep);
}
