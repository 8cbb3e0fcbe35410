// A free trimmed surface as a body of its own: SAT has no trimmed surface outside a body, so the
// surface becomes the one face of an open-shell B-rep on a store of its own, each trim loop a
// loop of one closed edge around one vertex.

#include "CvNlibBridgedGaps.h"
#include "CvNlibCollectionBrep.h"
#include "CvNlibCollectionShared.h"
#include "CvNlibCollectionStore.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibCurveConics.h"
#include "CvNlibSatCreator.h"
#include "CvNlibSatWriteShared.h"
#include "CvNlibStack.h"
#include "CvPointFunctions.h"
#include "CvStdAutoPtr.h"
#include "CvStdMap.h"

#include <algorithm>
#include <cmath>

namespace {

// Whether the straight from a to b across a gap of a parameter-space loop belongs to the loop on
// surface: it bridges a gap there (its ends lie apart, and its middle near them), or it runs along
// a pole that the loop passes through (its ends and its middle are one point there). Where the
// parameters jump across a seam the loop is whole on the surface, and a straight would run across
// the face. width: how far apart its ends lie on surface.
bool BridgesGapOnSurface(const point& a, const point& b, const CvNlibSurface& surface,
                         double tolerance, double& width) {
    point onA{}, onB{}, onMiddle{};
    if (surface.Evaluate(a.x, a.y, onA) != 1000 || surface.Evaluate(b.x, b.y, onB) != 1000 ||
        surface.Evaluate(0.5 * (a.x + b.x), 0.5 * (a.y + b.y), onMiddle) != 1000)
        return false;
    const double gap = width = Distance(onA, onB);
    if (gap <= tolerance)
        return Distance(onMiddle, onA) <= tolerance;
    return Distance(onMiddle, onA) <= gap && Distance(onMiddle, onB) <= gap;
}

// Whether the parameter-space curve c runs along a pole of surface: its ends and its middle are
// one point there, at, and its ends lie apart in the parameters.
bool RunsAlongPole(const CvNlibCurve& c, const CvNlibSurface& surface, double tolerance,
                   point& at) {
    point a{}, b{}, middle{};
    double t0 = 0.0, t1 = 0.0;
    if (!c.CanEvaluate() || c.GetEndPoints(a, b) != 1000 || Distance(a, b) == 0.0 ||
        c.GetParameterRange(t0, t1) != 1000 || c.Evaluate(0.5 * (t0 + t1), middle) != 1000)
        return false;
    point onB{}, onMiddle{};
    if (surface.Evaluate(a.x, a.y, at) != 1000 || surface.Evaluate(b.x, b.y, onB) != 1000 ||
        surface.Evaluate(middle.x, middle.y, onMiddle) != 1000)
        return false;
    return Distance(at, onB) <= tolerance && Distance(at, onMiddle) <= tolerance;
}

// The loop with every run of two or more consecutive members along one pole made one straight
// from where the run comes to the pole to where it leaves it (null where there is no such run): a
// sender's curve along the pole that follows a straight across the seam there runs round the
// pole and back in the parameters, which a reader of them takes for a loop round the pole.
long MergePoleRuns(const CvNlibCompositeCurve& loop, const CvNlibSurface& surface, double tolerance,
                   CvNlibCompositeCurve*& merged) {
    merged = nullptr;
    const unsigned count = static_cast<unsigned>(loop.End() - loop.Begin());
    CvStdVector<unsigned> runEnds;
    for (unsigned i = 0; i < count;) {
        point pole{}, next{};
        unsigned end = i + 1;
        if (RunsAlongPole(*loop.Begin()[i], surface, tolerance, pole))
            while (end < count && RunsAlongPole(*loop.Begin()[end], surface, tolerance, next) &&
                   Distance(pole, next) <= tolerance)
                ++end;
        runEnds.push_back(end);
        if (const long status = runEnds.IsOkay(); status != 1000)
            return status;
        i = end;
    }
    if (runEnds.size() == count)
        return 1000;
    CvStdAutoPtr<CvNlibCompositeCurve> made(new CvNlibCompositeCurve);
    if (!made.get())
        return CvSatNoMemory(__LINE__);
    unsigned first = 0;
    for (const unsigned end : runEnds) {
        long status = 1000;
        if (end - first == 1) {
            status = made->AddCopyOfCurve(loop.Begin()[first]);
        } else {
            // A run that comes back to where it started leaves nothing between its neighbours.
            point a{}, b{}, unused{};
            status = loop.Begin()[first]->GetEndPoints(a, unused);
            if (status == 1000)
                status = loop.Begin()[end - 1]->GetEndPoints(unused, b);
            CvNlibStraight* straight =
                status == 1000 && Distance(a, b) > 0.0 ? new CvNlibStraight(a, b) : nullptr;
            if (status == 1000 && Distance(a, b) > 0.0 && !straight)
                return CvSatNoMemory(__LINE__);
            if (straight && (status = made->AddCurve(straight)) != 1000)
                delete straight;
        }
        if (status != 1000)
            return status;
        first = end;
    }
    // A loop that lies all along a pole is left as it is.
    if (made->Begin() != made->End())
        merged = made.release();
    return 1000;
}

// A copy (null for a null c) of the curve c of a loop in which a straight bridges every gap wider
// than tolerance between the members of a composite curve, and from its last member back to its
// first: the loop becomes one closed edge, whose curve must join into one NURBS curve, and so
// must its parameter-space curve. For a parameter-space curve (surface given) only the gaps that
// BridgesGapOnSurface are bridged. gaps counts those wider than tolerance in model space (not
// those along a pole); 1001 with no copy where one is wider than bound.
long MakeBridgedCopy(const CvNlibCurve* c, const CvNlibSurface* surface, double tolerance,
                     double bound, CvBridgedGaps& gaps, CvNlibCurve*& copy) {
    copy = nullptr;
    if (!c)
        return 1000;
    if (c->GetMinorType() != CvNlibCurveMinorComposite)
        return c->MakeCopy(copy);
    const auto& chain = static_cast<const CvNlibCompositeCurve&>(*c);
    CvStdAutoPtr<CvNlibCompositeCurve> bridged(new CvNlibCompositeCurve);
    if (!bridged.get())
        return CvSatNoMemory(__LINE__);
    CvStdMap<unsigned, CvNlibCurve*> fillers;
    long status = chain.GapFillers(tolerance, true, fillers);
    const unsigned count = static_cast<unsigned>(chain.End() - chain.Begin());
    for (unsigned i = 0; status == 1000 && i < count; ++i) {
        if (auto* filler = fillers.find(i); filler != fillers.end()) {
            CvStdAutoPtr<CvNlibCurve> straight(filler->second);
            filler->second = nullptr;
            point a{}, b{};
            status = straight->GetEndPoints(a, b);
            double width = Distance(a, b);
            const bool belongs =
                status == 1000 &&
                (!surface || BridgesGapOnSurface(a, b, *surface, tolerance, width));
            if (belongs && !gaps.Add(width, tolerance, bound))
                status = 1001;
            else if (belongs)
                status = bridged->AddCurve(straight.release());
        }
        if (status == 1000)
            status = bridged->AddCopyOfCurve(chain.Begin()[i]);
    }
    // Straights that did not become members.
    for (const auto& entry : fillers)
        delete entry.second;
    CvNlibCompositeCurve* merged = nullptr;
    if (status == 1000 && surface &&
        (status = MergePoleRuns(*bridged, *surface, tolerance, merged)) == 1000 && merged)
        bridged.reset(merged);
    if (status == 1000 && (status = bridged->MimicAttributes(c)) == 1000)
        copy = bridged.release();
    return status;
}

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

// A new loop of store made of one closed edge that runs around given (against it when reversed)
// from a vertex at its start, with the loop's parameter-space curve, if any, on the edge's use;
// both curves with their gaps bridged, which gaps takes in.
long AddTrimLoop(CvNlibSolidComponents& store, const CvNlibTrimLoop& given,
                 const CvNlibSurface* surface, double tolerance, bool reversed, CvBridgedGaps& gaps,
                 unsigned& index) {
    const auto composite = [](const CvNlibCurve* c) {
        return c && c->GetMinorType() == CvNlibCurveMinorComposite;
    };
    const double bound =
        composite(given.GetModelSpaceLoop()) || composite(given.GetParameterSpaceLoop())
            ? CvBridgeableGap(given, surface, tolerance)
            : 0.0;
    CvNlibCurve *modelSpace = nullptr, *parameterSpace = nullptr;
    CvBridgedGaps modelGaps, parameterGaps;
    long status = MakeBridgedCopy(given.GetModelSpaceLoop(), nullptr, tolerance, bound, modelGaps,
                                  modelSpace);
    if (status == 1000)
        status = MakeBridgedCopy(given.GetParameterSpaceLoop(), surface, tolerance, bound,
                                 parameterGaps, parameterSpace);
    gaps.AddLoop(modelGaps, parameterGaps);
    CvNlibTrimLoop loop(modelSpace, parameterSpace, given.GetPreference(), true);
    if (status == 1000 && reversed)
        status = loop.Invert();
    if (status != 1000)
        return status;
    CvNlibCurve* made = nullptr;
    if ((status = MakeLoopEdgeCurve(loop, surface, tolerance, made)) != 1000)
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

// Which loops of s, read from a file that gives them no sense (an IGES trimmed surface), run
// against the face: on a surface closed all round their senses alone tell the face's side to a
// reader, and they would put the face outside loops that bound it from outside. Where the outer
// loop is named and the loops' parameter-space curves close, each loop's sense there tells its
// own; else the loops' model-space senses on the surface tell all of them at once.
long RunAgainstFace(const CvNlibTrimmedSurface& s, double tolerance, CvStdVector<bool>& against) {
    bool all = false;
    if (!s.AreTrimLoopsCorrectlyOriented() && !s.IsOuterTrimLoopNatural()) {
        CvStdVector<const CvNlibCurve*> parameterSpace;
        CvStdVector<const CvNlibCurve*> modelSpace;
        for (const CvNlibTrimLoop* loop : s.GetTrimLoops()) {
            parameterSpace.push_back(loop ? loop->GetParameterSpaceLoop() : nullptr);
            modelSpace.push_back(loop ? loop->GetModelSpaceLoop() : nullptr);
        }
        long status = parameterSpace.IsOkay();
        if (status == 1000)
            status = modelSpace.IsOkay();
        bool known = false;
        // The named outer loop holds the others, or is one of the holes: either way the face is
        // the region inside an odd number of loops.
        if (status == 1000 && s.AreTrimLoopsCorrectlyOrdered())
            status =
                FindParameterLoopSides(s.GetSurface(), parameterSpace, tolerance, known, against);
        if (status != 1000 || known)
            return status;
        int outer = -1;
        if (std::all_of(modelSpace.begin(), modelSpace.end(),
                        [](const CvNlibCurve* c) { return c; }) &&
            (status = FindLoopSides(s.GetSurface(), modelSpace, outer, all)) != 1000)
            return status;
    }
    for (unsigned i = 0; i < s.GetTrimLoops().size(); ++i)
        against.push_back(all);
    return against.IsOkay();
}

// The one face of store made from s, its outer loop first: the surface's own boundary when the
// outer loop is natural. The curves of a natural loop are made in ws; gaps takes in the gaps of
// the loops.
long AddTrimmedFace(CvNlibSolidComponents& store, const CvNlibTrimmedSurface& s, double tolerance,
                    stacks* ws, CvBridgedGaps& gaps, unsigned& face) {
    const CvNlibSurface* surface = s.GetSurface();
    if (!surface)
        return 1001;
    CvStdVector<unsigned> loops;
    CvStdVector<bool> against;
    long status = RunAgainstFace(s, tolerance, against);
    if (status != 1000)
        return status;
    if (s.IsOuterTrimLoopNatural()) {
        CvNlibTrimLoop* made = nullptr;
        if ((status = s.MakeNaturalOuterTrimLoop(made, tolerance, ws)) != 1000)
            return status;
        const CvStdAutoPtr<CvNlibTrimLoop> natural(made);
        unsigned loop = 0;
        if ((status = AddTrimLoop(store, *natural, surface, tolerance, false, gaps, loop)) != 1000)
            return status;
        loops.push_back(loop);
    }
    for (unsigned i = 0; i < s.GetTrimLoops().size(); ++i) {
        const CvNlibTrimLoop* trimLoop = s.GetTrimLoops()[i];
        unsigned loop = 0;
        if (!trimLoop)
            return 1001;
        if ((status = AddTrimLoop(store, *trimLoop, surface, tolerance, against[i], gaps, loop)) !=
            1000)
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
    if (!store.HasStore())
        return CvSatNoMemory(__LINE__);
    unsigned face = 0;
    CvBridgedGaps gaps;
    long status = AddTrimmedFace(store, *s, tolerance, workspace(), gaps, face);
    char text[256];
    if (gaps.refused > 0.0) {
        gaps.RefusalText(text);
        NoteFailure(text);
    }
    if (status != 1000)
        return status;
    CvNlibBrep brep(store);
    if ((status = brep.AddOpenFace(face, true)) != 1000 || (status = WriteBrep(&brep)) != 1000)
        return status;
    if (gaps.count > 0) {
        gaps.WarningText(tolerance, text);
        NoteWarning(text);
    }
    return 1000;
}
