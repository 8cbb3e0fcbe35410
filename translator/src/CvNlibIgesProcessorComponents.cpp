/*
 * Fills the shared component store m_components with the vertices, edges, loops and faces of IGES
 * solids, and remembers in m_componentLookup which store index belongs to which directory entry
 * and position. The methods that build on other components resolve them through
 * LookupSolidComponent, which processes the entry named before searching, so a list need not have
 * been read earlier. Loops and faces are recorded at position 0 of their own entry. A component is
 * recorded only once the store has accepted it.
 */
#include "CvNlibCollectionNMTBrep.h"
#include "CvNlibCollectionStore.h"
#include "CvNlibCurve.h"
#include "CvNlibCurveWrappers.h"
#include "CvNlibIgesProcessorContext.h"
#include "CvNlibIgesProcessorShared.h"
#include "CvNlibSurface.h"
#include "CvNlibSurfaceWrappers.h"
#include "CvPointFunctions.h"

namespace {

constexpr int kVertexListType = 502;
constexpr int kEdgeListType = 504;

// Surface entities whose faces a Pro/ENGINEER sender writes with the normal turned round.
bool IsInvertedByProEngineer(int type) {
    // In IGES, type 122 is a tabulated cylinder and 128 a rational B-spline surface.
    return type == 122 || type == 128;
}

// The curve of a closed edge started at the edge's vertex, where the curve closes elsewhere
// along itself: the loops through the edge then run on from the curve's end into the next edge,
// as its vertex tells. restarted stays null where the curve starts at the vertex already, does
// not close, has no NURBS form, or passes no nearer to the vertex than at its start.
long StartClosedCurveAtVertex(const CvNlibCurve& c, const point& vertex, double tolerance,
                              stacks* ws, CvNlibCurve*& restarted) {
    restarted = nullptr;
    point start{};
    point end{};
    long status = c.GetEndPoints(start, end);
    // Covers failure and the cases that need no change: a curve already starting at the vertex, or
    // one that is not closed, returns 1000 with restarted null.
    if (status != 1000 || Distance(start, vertex) <= tolerance || Distance(start, end) > tolerance)
        return status;
    curve* nurbs = nullptr;
    point found{};
    double t = 0.0;
    // No NURBS form or no point found is not an error; the edge keeps its curve. The point must be
    // nearer to the vertex than the start is, and away from the start, or the cut would fall on
    // the existing seam. With tolerance 0.01, a start 5 away and a point found 0.002 away, the
    // curve is restarted.
    if (c.MakeSingleNurbs(ws, CvNlibCurveNurbsExact, tolerance, nurbs) != 1000 ||
        FindNurbsParameterOfPoint(nurbs, tolerance, vertex, found, t) != 1000 ||
        Distance(found, vertex) >= Distance(start, vertex) || Distance(found, start) <= tolerance)
        return 1000;
    // Giving t as both ends asks for the full turn from t across the seam and back to t.
    if ((status = JoinAcrossNurbsSeam(nurbs, ws, tolerance, t, t)) != 1000)
        return status;
    CvNlibCURVE* made = new CvNlibCURVE(nurbs, ws);
    if ((status = CvIgesMade(made)) != 1000)
        return status;
    // The new curve takes the place of c in the edge, so it needs c's attributes too.
    if ((status = made->MimicAttributes(&c)) != 1000) {
        delete made;
        return status;
    }
    restarted = made;
    return 1000;
}

} // namespace

long CvNlibIges::MakeBlankShell(CvNlibShell*& shell) const {
    // Shells, B-reps and NMT B-reps are all constructed on the same m_components that the Add
    // methods fill.
    shell = new CvNlibShell(m_components);
    return CvIgesMade(shell);
}

long CvNlibIges::MakeBlankBrep(CvNlibBrep*& brep) const {
    brep = new CvNlibBrep(m_components);
    return CvIgesMade(brep);
}

long CvNlibIges::MakeBlankNMTBrep(CvNlibNMTBrep*& brep) const {
    brep = new CvNlibNMTBrep(m_components);
    return CvIgesMade(brep);
}

long CvNlibIges::RecordComponent(unsigned de, unsigned index, unsigned component) {
    // Recording the same entry and position again replaces the earlier index. The insertion can
    // fail, which the map's own status reports.
    m_componentLookup[CvStdPair<unsigned, unsigned>(de, index)] = component;
    return m_componentLookup.IsOkay();
}

long CvNlibIges::LookupSolidComponent(unsigned de, unsigned index, unsigned& out) {
    const long status = Process(de);
    return status != 1000 ? status : FindSolidComponent(de, index, out);
}

long CvNlibIges::FindSolidComponent(unsigned de, unsigned index, unsigned& out) const {
    const auto* found = m_componentLookup.find(CvStdPair<unsigned, unsigned>(de, index));
    // Searches without processing the entry; when nothing is recorded, out keeps its value.
    if (found == m_componentLookup.end())
        return 1001;
    out = found->second;
    return 1000;
}

long CvNlibIges::AddVertex(unsigned listDe, unsigned position, const point& p) {
    unsigned index = 0;
    // position counts within the IGES list, index within the store: if position 2 of list 15
    // becomes store vertex 40, the lookup holds (15, 2) -> 40.
    const long status = m_components.AddVertex(p, index);
    return status != 1000 ? status : RecordComponent(listDe, position, index);
}

long CvNlibIges::AddEdge(unsigned listDe, unsigned position, unsigned curveDe, unsigned startListDe,
                         unsigned startPosition, unsigned endListDe, unsigned endPosition) {
    unsigned start = 0;
    unsigned end = 0;
    CvNlibCurve* c = nullptr;
    bool isPoint = false;
    long status = LookupSolidComponent(startListDe, startPosition, start);
    if (status != 1000 || (status = LookupSolidComponent(endListDe, endPosition, end)) != 1000 ||
        (status = GetCurve(curveDe, c, isPoint)) != 1000)
        return status;
    if (isPoint)
        return 1001;
    // Becomes true where c is replaced by a curve newly made for this edge; a curve obtained from
    // GetCurve is passed on unadopted.
    bool adopt = false;
    if (start == end) {
        CvNlibCurve* restarted = nullptr;
        if ((status = StartClosedCurveAtVertex(*c, m_components.GetVertex(start), GetTolerance(),
                                               GetStack(), restarted)) != 1000)
            return status;
        c = restarted ? restarted : c;
        adopt = restarted != nullptr;
    } else {
        point s{};
        point e{};
        if ((status = c->GetEndPoints(s, e)) != 1000)
            return status;
        const point a = m_components.GetVertex(start);
        const point b = m_components.GetVertex(end);
        // Compares the summed end distances for both directions. With vertices at x = 0 and x = 10
        // and a curve running from 10 to 0, the sums are 0 reversed and 20 as given, so a reversed
        // copy is used. A tie keeps the curve's direction.
        if (Distance(e, a) + Distance(s, b) < Distance(s, a) + Distance(e, b)) {
            CvNlibCurve* reversed = nullptr;
            if ((status = c->MakeReversedCopy(reversed)) != 1000)
                return status;
            c = reversed;
            adopt = true;
        }
    }
    unsigned index = 0;
    status = m_components.AddEdge(start, c, adopt, end, GetTolerance(), index);
    return status != 1000 ? status : RecordComponent(listDe, position, index);
}

long CvNlibIges::AddLoop(unsigned loopDe, unsigned& out) {
    // The loop enters the store empty and is recorded at once; its edges follow through
    // AddLoopEdge with the index returned here.
    const long status = m_components.AddLoop(out);
    return status != 1000 ? status : RecordComponent(loopDe, 0, out);
}

long CvNlibIges::AddLoopEdge(unsigned loopIndex, bool isEdge, unsigned listDe, unsigned position,
                             bool orientation, const CvStdVector<unsigned>& curveDes) {
    // An edge use names an edge list, a vertex use a vertex list: a position in the other kind
    // of list would be taken for a component it is not.
    if (DirectoryPresent(listDe) &&
        GetDirectory(listDe).entityType != (isEdge ? kEdgeListType : kVertexListType))
        return 1001;
    unsigned component = 0;
    long status = LookupSolidComponent(listDe, position, component);
    CvStdVector<CvNlibCurve*> curves;
    for (unsigned i = 0; status == 1000 && i < curveDes.size(); ++i) {
        CvNlibCurve* c = nullptr;
        bool isPoint = false;
        // A reference that resolves to a point cannot serve as a curve of the edge use and fails
        // the whole call.
        if ((status = GetCurve(curveDes[i], c, isPoint)) == 1000 && isPoint)
            status = 1001;
        if (status == 1000) {
            curves.push_back(c);
            status = curves.IsOkay();
        }
    }
    return status != 1000
               ? status
               : m_components.AddLoopEdge(loopIndex, isEdge, component, orientation, curves, false);
}

void CvNlibIges::MarkLoopBad(unsigned loopDe) {
    // Removes the lookup entry only, and the loop stays in the store. A face that names this loop
    // then fails with 1001 in AddFace.
    m_componentLookup.erase(CvStdPair<unsigned, unsigned>(loopDe, 0));
    m_componentLookup.IsOkay();
}

// Takes over attributes: each failure before AddNewFace deletes them, and from that call on they
// are no longer freed here.
long CvNlibIges::AddFace(unsigned faceDe, unsigned surfaceDe, bool outerLoopFirst,
                         const CvStdVector<unsigned>& loopDes, CvNlibAttribute* attributes) {
    CvStdVector<unsigned> loops;
    long status = 1000;
    for (unsigned i = 0; status == 1000 && i < loopDes.size(); ++i) {
        unsigned loop = 0;
        if ((status = LookupSolidComponent(loopDes[i], 0, loop)) == 1000) {
            loops.push_back(loop);
            status = loops.IsOkay();
        }
    }
    CvNlibSurface* s = nullptr;
    if (status == 1000)
        status = GetSurface(surfaceDe, s);
    // Needs the surface, so the final list of loops is settled only after GetSurface and before
    // the face is made.
    if (status == 1000)
        status = DropSeamLoops(m_components, *s, loops, outerLoopFirst);
    if (status != 1000) {
        delete attributes;
        return status;
    }
    bool adopt = false;
    if (m_proEngineerSender && DirectoryPresent(surfaceDe) &&
        IsInvertedByProEngineer(GetDirectory(surfaceDe).entityType)) {
        // The inverted surface is a new object put in place of s, hence adopt.
        if ((status = CvNlibInvertedSurface::MakeInvertedSurface(s, s)) != 1000) {
            delete attributes;
            return status;
        }
        adopt = true;
    }
    unsigned index = 0;
    status =
        m_components.AddNewFace(s, adopt, outerLoopFirst, loops, GetTolerance(), attributes, index);
    // Binding works on a face index, so the face must already be in the store. If it fails, the
    // face is not recorded in the lookup.
    if (status == 1000 && m_components.GetFace(index)->m_surface->IsInfinite())
        status = m_components.BindInfiniteFace(index);
    return status != 1000 ? status : RecordComponent(faceDe, 0, index);
}

long CvNlibIges::GetShell(unsigned de, CvNlibShell*& shell) {
    // Directory entries take two lines each, so de - 2 is the entry before. For this sender, a
    // pointer to 41 that is not a shell (type 514) is read as 39; the test de > 2 keeps the result
    // above zero.
    if (m_proEngineerSender && de > 2 &&
        (!DirectoryPresent(de) || GetDirectory(de).entityType != 514))
        de -= 2;
    return GetProcessed(de, &CvNlibIgesCollection::GetShell, shell);
}
