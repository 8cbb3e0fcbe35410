/*
 * Builds and owns the lists of vertices, edges, loops and faces, which refer to one another by
 * index. A part must be added after those it names: vertices, then edges, then the uses in a loop,
 * then the face that lists the loop. Additions go mostly through Append or AppendUse, which make
 * room first and delete the new item if it cannot be stored. Two indexes, one for vertices and one
 * for straight edges, let callers reuse parts instead of adding duplicates.
 */
#include "CvNlibCollectionStore.h"

#include "CvNlibCollectionShared.h"
#include "CvNlibCurveConics.h"
#include "CvPointFunctions.h"

#include "nlib/points.h"

namespace {

// Makes room in list for one more item. A vector that cannot grow drops what it holds, so the
// growth happens on a copy that replaces the list only once it holds every item: the items
// (records the store owns) survive a refused allocation.
template <class T> long MakeRoomForOne(CvStdVector<T>& list) {
    long status = list.IsOkay();
    // A vector grows once an item would fill its last slot.
    if (status != 1000 || list.size() + 1 < list.capacity())
        return status;
    CvStdVector<T> grown;
    // The new room always passes the test above: an empty list gets 2 slots, and one with 7 items
    // in 8 slots gets 16. With 6 items in 8 slots no growth is needed, since 7 is below 8.
    grown.reserve(2 * list.size() + 2);
    for (const T& item : list)
        grown.push_back(item);
    if ((status = grown.IsOkay()) == 1000)
        list.CvSwap(grown);
    return status;
}

// Appends item to list and gives its index; when the list cannot take it, discard() deletes what
// the item owns and the list's status is returned.
template <class T, class Discard>
long Append(CvStdVector<T>& list, const T& item, unsigned& index, const Discard& discard) {
    long status = MakeRoomForOne(list);
    if (status == 1000) {
        list.push_back(item);
        status = list.IsOkay();
    }
    if (status != 1000) {
        discard();
        return status;
    }
    index = list.size() - 1;
    return 1000;
}

} // namespace

CvNlibSolidEdgeUse::~CvNlibSolidEdgeUse() {
    DeleteCurves(m_parameterCurves);
}

// The loop is itself the list of its uses and owns them. A list in a failed state has dropped its
// buffer, so there is nothing to walk.
CvNlibSolidLoop::~CvNlibSolidLoop() {
    if (IsOkay() != 1000)
        return;
    for (CvNlibSolidEdgeUse* use : *this)
        delete use;
}

bool CvNlibSolidLoop::IsVertexLoop() const {
    // The size is tested first, so an empty loop gives false without reading its first use.
    return size() == 1 && !(*this)[0]->m_isEdge;
}

void CvNlibSolidLoop::RemoveParameterCurves() {
    for (CvNlibSolidEdgeUse* use : *this) {
        DeleteCurves(use->m_parameterCurves);
        // The list is emptied because the use's destructor deletes whatever curves it still lists.
        use->m_parameterCurves.clear();
    }
}

// The loops a face lists are mere indices. The store deletes the loops themselves.
CvNlibSolidFace::~CvNlibSolidFace() {
    delete m_surface;
    delete m_attributes;
}

// Edges are stored by value without deleting their curves, so that is done here, while loops and
// faces clean up in their own destructors.
CvNlibSolidComponentsInternal::~CvNlibSolidComponentsInternal() {
    if (m_edges.IsOkay() == 1000) {
        for (const CvNlibSolidEdge& edge : m_edges)
            delete edge.curve;
    }
    if (m_loops.IsOkay() == 1000) {
        for (CvNlibSolidLoop* loop : m_loops)
            delete loop;
    }
    if (m_faces.IsOkay() == 1000) {
        for (CvNlibSolidFace* face : m_faces)
            delete face;
    }
    delete m_vertexIndex;
}

CvNlibSolidComponentsInternal* CvNlibSolidComponentsInternal::Create() {
    CvNlibSolidComponentsInternal* store = new CvNlibSolidComponentsInternal;
    if (!store)
        ReportCollectionOutOfMemory(__LINE__);
    return store;
}

// Only lowers the count; the handle then asks NoRemainingReferences and deletes the store. The
// count is unsigned and would wrap round if lowered from zero.
void CvNlibSolidComponentsInternal::RemoveReference() {
    cv_assert(m_references != 0, kCollectionSourceFile, __LINE__);
    --m_references;
}

long CvNlibSolidComponentsInternal::AddVertex(const point& p, unsigned& index) {
    return Append(m_vertices, p, index, [] {});
}

// Gives the index of a vertex closer to p than tolerance, or adds p. Vertices are indexed by their
// distance from vertex 0, and those added by AddVertex alone do not enter the index. The first
// match in key order is taken, which need not be the nearest.
long CvNlibSolidComponentsInternal::FindOrAddVertex(const point& p, double tolerance,
                                                    unsigned& index) {
    if (m_vertexIndex) {
        const double d = Distance(p, m_vertices[0]);
        // A vertex within tolerance of p differs from p by no more than that in its distance to
        // vertex 0, so only that band of keys is searched. With vertex 0 at the origin, p at (3,
        // 4, 0) and tolerance 0.01, the keys run from 4.99 to 5.01. A vertex at (5, 0, 0) falls in
        // the band too, but lies about 4.47 from p and is passed over by the test below.
        const CvRBTree::Node* end = m_vertexIndex->upper_bound(d + tolerance);
        for (const CvRBTree::Node* n = m_vertexIndex->lower_bound(d - tolerance); n != end;
             n = CvRBTree::Next(n)) {
            if (Distance(p, m_vertices[n->payload]) < tolerance) {
                index = n->payload;
                return 1000;
            }
        }
    } else {
        m_vertexIndex = new CvRBTree;
        if (!m_vertexIndex || !m_vertexIndex->GetHeader()) {
            delete m_vertexIndex;
            // Leaves no half-made index behind, so the next call tries to create it again.
            m_vertexIndex = nullptr;
            return ReportCollectionOutOfMemory(__LINE__);
        }
    }
    unsigned added = 0;
    const long status = AddVertex(p, added);
    if (status != 1000)
        return status;
    index = added;
    const double key = added == 0 ? 0.0 : Distance(p, m_vertices[0]);
    return m_vertexIndex->insert(CvRBTree::Entry{key, added});
}

// With adopt the store takes the caller's curve and deletes it on failure. Without it the store
// keeps a copy and the caller's curve stays the caller's.
long CvNlibSolidComponentsInternal::AddEdge(unsigned start, CvNlibCurve* curve, bool adopt,
                                            unsigned end, double tolerance, unsigned& index) {
    CvNlibCurve* kept = curve;
    if (!adopt && curve) {
        const long status = curve->MakeCopy(kept);
        if (status != 1000)
            return status;
    }
    return Append(m_edges, CvNlibSolidEdge{start, kept, end, tolerance}, index,
                  [kept] { delete kept; });
}

long CvNlibSolidComponentsInternal::AddStraightEdge(unsigned start, unsigned end, double tolerance,
                                                    unsigned& index) {
    CvNlibStraight* line = new CvNlibStraight(m_vertices[start], m_vertices[end]);
    if (!line)
        return ReportCollectionOutOfMemory(__LINE__);
    return AddEdge(start, line, true, end, tolerance, index);
}

// Finds only edges added through this method. If edge 2 to 5 was added here, asking for 5 to 2
// gives the same index with sameSense false. The tolerance counts only when an edge is added; a
// found edge keeps its own.
long CvNlibSolidComponentsInternal::FindOrAddStraightEdge(unsigned a, unsigned b, double tolerance,
                                                          unsigned& index, bool& sameSense) {
    const CvEdgeVertices key(a, b);
    const CvStdPair<CvEdgeVertices, unsigned>* found = p_straight_edge_map.find(key);
    if (found == p_straight_edge_map.end()) {
        unsigned added = 0;
        const long status = AddStraightEdge(a, b, tolerance, added);
        if (status != 1000)
            return status;
        index = added;
        sameSense = true;
        p_straight_edge_map[key] = added;
        return p_straight_edge_map.IsOkay();
    }
    index = found->second;
    const CvNlibSolidEdge& edge = m_edges[index];
    if (edge.startVertex == a && edge.endVertex == b)
        sameSense = true;
    else if (edge.startVertex == b && edge.endVertex == a)
        sameSense = false;
    else
        cv_failure("p_straight_edge_map is confused", kCollectionSourceFile, __LINE__);
    return 1000;
}

long CvNlibSolidComponentsInternal::AddLoop(unsigned& index) {
    CvNlibSolidLoop* loop = new CvNlibSolidLoop;
    if (!loop)
        return ReportCollectionOutOfMemory(__LINE__);
    return Append(m_loops, loop, index, [loop] { delete loop; });
}

// With adopt the curves belong to the store from the call on and are deleted on every failure.
// Without it they are copied and left alone.
long CvNlibSolidComponentsInternal::AddLoopEdge(unsigned loop, bool isEdge, unsigned index,
                                                bool forward,
                                                const CvStdVector<CvNlibCurve*>& curves,
                                                bool adopt) {
    CvNlibSolidEdgeUse* use = new CvNlibSolidEdgeUse(isEdge, index, forward);
    if (!use) {
        if (adopt)
            DeleteCurves(curves);
        return ReportCollectionOutOfMemory(__LINE__);
    }
    const unsigned count = curves.size();
    // Most uses have no parameter-space curve: their list is left without room of its own; the
    // others get room for exactly their curves.
    if (count > 0) {
        use->m_parameterCurves.reserve_exactly(count);
        use->m_parameterCurves.resize(count);
    }
    if (use->m_parameterCurves.IsOkay() != 1000) {
        if (adopt)
            DeleteCurves(curves);
        delete use;
        return 1002;
    }
    // When copying, each slot starts as null, so if the second of three copies fails, deleting the
    // use frees the first and meets no stray pointer. A null entry in curves stays null and is no
    // error.
    for (unsigned i = 0; i < count; ++i)
        use->m_parameterCurves[i] = adopt ? curves[i] : nullptr;
    for (unsigned i = 0; i < count && !adopt; ++i) {
        const long status = curves[i] ? curves[i]->MakeCopy(use->m_parameterCurves[i]) : 1000;
        if (status != 1000) {
            delete use;
            return status;
        }
    }
    return AppendUse(loop, use);
}

long CvNlibSolidComponentsInternal::AddLoopEdge(unsigned loop, bool isEdge, unsigned index,
                                                bool forward, CvNlibCurve* curve) {
    CvNlibSolidEdgeUse* use = new CvNlibSolidEdgeUse(isEdge, index, forward);
    if (!use) {
        delete curve;
        return ReportCollectionOutOfMemory(__LINE__);
    }
    if (curve) {
        use->m_parameterCurves.reserve_exactly(1);
        use->m_parameterCurves.push_back(curve);
        if (use->m_parameterCurves.IsOkay() != 1000) {
            // The list could not take the curve, so deleting the use would not free it.
            delete curve;
            delete use;
            return 1002;
        }
    }
    return AppendUse(loop, use);
}

long CvNlibSolidComponentsInternal::AppendUse(unsigned loop, CvNlibSolidEdgeUse* use) {
    // A use of an edge or vertex the store does not hold would be followed out of its lists.
    if (loop >= m_loops.size() ||
        use->m_index >= (use->m_isEdge ? m_edges.size() : m_vertices.size())) {
        delete use;
        return 1001;
    }
    CvNlibSolidLoop* target = m_loops[loop];
    long status = MakeRoomForOne<CvNlibSolidEdgeUse*>(*target);
    if (status == 1000) {
        target->push_back(use);
        status = target->IsOkay();
    }
    if (status != 1000)
        delete use;
    return status;
}

long CvNlibSolidComponentsInternal::AddInnerLoopToFace(unsigned face, unsigned loop) {
    CvStdVector<std::uint32_t>& loops = m_faces[face]->m_loops;
    // Added at the end, so the loop in first place, which m_firstLoopIsOuter speaks of, stays the
    // same.
    loops.push_back(loop);
    return loops.IsOkay();
}

// Takes the attributes in every case and the surface only with adopt; otherwise the surface is
// copied.
long CvNlibSolidComponentsInternal::AddFace(CvNlibSurface* surface, bool adopt,
                                            bool firstLoopIsOuter,
                                            const CvStdVector<unsigned>& loops,
                                            CvNlibAttribute* attributes, double tolerance,
                                            unsigned& index) {
    CvNlibSolidFace* face = new CvNlibSolidFace;
    if (!face) {
        if (adopt)
            delete surface;
        delete attributes;
        return ReportCollectionOutOfMemory(__LINE__);
    }
    // From here on the face owns what it was handed.
    face->m_attributes = attributes;
    if (adopt)
        face->m_surface = surface;
    long status = adopt ? 1000 : (surface ? surface->MakeCopy(face->m_surface) : 1001);
    // Catches an adopted null surface, which passed the line above, so every stored face has a
    // surface and Transform can use it unchecked.
    if (status == 1000 && !face->m_surface)
        status = 1001;
    if (status == 1000) {
        face->m_firstLoopIsOuter = firstLoopIsOuter;
        face->m_loops = loops;
        status = face->m_loops.IsOkay();
    }
    face->m_tolerance = tolerance;
    // Runs last because it needs the surface and the loops in place. It may turn the surface and
    // strip the loops' parameter-space curves, so the loops must have their edges before the face
    // is added.
    if (status == 1000)
        status = RealignPeriodicSurface(*face);
    if (status != 1000) {
        delete face;
        return status;
    }
    return Append(m_faces, face, index, [face] { delete face; });
}

// Moves vertices, edge curves and surfaces, in that order, and stops at the first failure, with
// the parts already moved left so. The parameter-space curves of the loops are not touched.
long CvNlibSolidComponentsInternal::Transform(const rmatrix* m) {
    for (point& p : m_vertices) {
        // The point is copied so that the result is not written over the coordinates still being
        // read.
        const point from = p;
        A_trapoi(&from, m, &p);
    }
    for (CvNlibSolidEdge& edge : m_edges) {
        const long status = edge.curve ? edge.curve->Transform(m) : 1000;
        if (status != 1000)
            return status;
    }
    for (CvNlibSolidFace* face : m_faces) {
        const long status = face->m_surface->Transform(m);
        if (status != 1000)
            return status;
    }
    return 1000;
}
