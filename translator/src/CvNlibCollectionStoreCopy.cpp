/*
 * Copies a solid's component store, either whole or cut down to given faces and what they need. A
 * Selection first lists, in ascending order, the vertices, edges, loops and faces to keep. A new
 * store is then filled from these lists, and each stored index becomes its place in the matching
 * list, so the copy has no gaps. Curves, surfaces and attribute chains are duplicated, not shared.
 * Status 1000 means success; another value stops the work, and the half-built store is deleted.
 */
#include "CvNlibCollectionShared.h"
#include "CvNlibCollectionStore.h"

namespace {

// A copy of a loop with every use and its parameter-space curves, each use's index renumbered to
// the kept edges or vertices.
long CopyLoop(const CvNlibSolidLoop& loop, const CvStdVector<unsigned>& edges,
              const CvStdVector<unsigned>& vertices, CvNlibSolidLoop*& copy) {
    copy = new CvNlibSolidLoop;
    if (!copy)
        return ReportCollectionOutOfMemory(__LINE__);
    const unsigned count = loop.size();
    copy->resize(count);
    if (copy->IsOkay() != 1000)
        return 1002;
    // Slots are cleared before the first use is made, because an early return below leaves the
    // rest unfilled and the loop is later destroyed with whatever it holds.
    for (unsigned i = 0; i < count; ++i)
        (*copy)[i] = nullptr;
    for (unsigned i = 0; i < count; ++i) {
        const CvNlibSolidEdgeUse& use = *loop[i];
        // An edge use points into the edge list and any other use into the vertex list, so the
        // flag picks the list that translates the index. With edges 2, 5 and 9 kept, a use of edge
        // 5 becomes a use of edge 1.
        const std::uint32_t index = PositionIn(use.m_isEdge ? edges : vertices, use.m_index);
        CvNlibSolidEdgeUse* made = new CvNlibSolidEdgeUse(use.m_isEdge, index, use.m_forward);
        if (!made)
            return ReportCollectionOutOfMemory(__LINE__);
        (*copy)[i] = made;
        const unsigned curves = use.m_parameterCurves.size();
        made->m_parameterCurves.resize(curves);
        if (made->m_parameterCurves.IsOkay() != 1000)
            return 1002;
        for (unsigned k = 0; k < curves; ++k)
            made->m_parameterCurves[k] = nullptr;
        for (unsigned k = 0; k < curves; ++k) {
            // A null parameter curve is accepted and stays null in its own slot, which keeps the
            // curves after it at their old positions.
            const CvNlibCurve* c = use.m_parameterCurves[k];
            const long status = c ? c->MakeCopy(made->m_parameterCurves[k]) : 1000;
            if (status != 1000)
                return status;
        }
    }
    return 1000;
}

// A copy of a face with its surface, attribute chain and loop list, the loops renumbered to the
// kept ones.
long CopyFace(const CvNlibSolidFace& face, const CvStdVector<unsigned>& loops,
              CvNlibSolidFace*& copy) {
    copy = new CvNlibSolidFace;
    if (!copy)
        return ReportCollectionOutOfMemory(__LINE__);
    long status = face.m_surface->MakeCopy(copy->m_surface);
    if (status != 1000)
        return status;
    // The list keeps its order while its numbers are replaced in place, so the first loop stays
    // first and m_firstLoopIsOuter still holds for the copy.
    copy->m_firstLoopIsOuter = face.m_firstLoopIsOuter;
    copy->m_loops = face.m_loops;
    if ((status = copy->m_loops.IsOkay()) != 1000)
        return status;
    for (std::uint32_t& loop : copy->m_loops)
        loop = PositionIn(loops, loop);
    if (face.m_attributes)
        status = face.m_attributes->MakeCopyChain(copy->m_attributes);
    copy->m_tolerance = face.m_tolerance;
    return status;
}

// Fills list with copies, made by copy, of the entries of from at the kept indices, every entry
// empty first. A copy that fails part-way is already in the list, where the store's destruction
// finds it.
template <class T, class Copy>
long CopyOwnedList(const CvStdVector<T*>& from, const CvStdVector<unsigned>& kept,
                   CvStdVector<T*>& list, const Copy& copy) {
    const unsigned count = kept.size();
    list.resize(count);
    if (list.IsOkay() != 1000)
        return 1002;
    for (unsigned i = 0; i < count; ++i)
        list[i] = nullptr;
    for (unsigned i = 0; i < count; ++i) {
        // Position i of the new list takes the old entry at kept[i]: with 1 and 3 kept, old entry
        // 3 lands at 1. The slot is passed by reference, so even an unfinished copy has an owner.
        const long status = copy(*from[kept[i]], list[i]);
        if (status != 1000)
            return status;
    }
    return 1000;
}

// The indices 0 to count - 1.
long SelectEvery(unsigned count, CvStdVector<unsigned>& indices) {
    indices.resize(count);
    if (indices.IsOkay() != 1000)
        return 1002;
    for (unsigned i = 0; i < count; ++i)
        indices[i] = i;
    return 1000;
}

// 1000 when indices (ascending) all lie below count.
long CheckBelow(const CvStdVector<unsigned>& indices, unsigned count) {
    // Ascending order makes the last index the largest, so one comparison covers the whole list;
    // for an empty list back() is not called.
    return indices.size() == 0 || indices.back() < count ? 1000 : 1001;
}

} // namespace

// Keeps everything: position and index are equal in each list, so renumbering through this
// selection changes no index.
long CvNlibSolidComponentsInternal::SelectAll(Selection& all) const {
    long status = SelectEvery(m_vertices.size(), all.vertices);
    if (status == 1000)
        status = SelectEvery(m_edges.size(), all.edges);
    if (status == 1000)
        status = SelectEvery(m_loops.size(), all.loops);
    if (status == 1000)
        status = SelectEvery(m_faces.size(), all.faces);
    return status;
}

// Walks down from faces to loops, edges and vertices, sorting and range-checking the loop and edge
// lists before they index the store. The loop, edge and vertex lists are appended to, so they must
// be empty on entry.
long CvNlibSolidComponentsInternal::SelectUsedBy(const CvStdVector<unsigned>& faces,
                                                 Selection& used) const {
    used.faces = faces;
    long status = used.faces.IsOkay();
    if (status != 1000)
        return status;
    for (unsigned i = 0; i < faces.size(); ++i) {
        // Faces must come in strictly ascending order, exist and be non-null: 0, 2, 2 is refused
        // at the third entry, since 2 <= 2.
        if ((i > 0 && faces[i] <= faces[i - 1]) || faces[i] >= m_faces.size() || !m_faces[faces[i]])
            return 1001;
        for (const std::uint32_t loop : m_faces[faces[i]]->m_loops)
            used.loops.push_back(loop);
    }
    if ((status = SortAndDropRepeats(used.loops)) != 1000 ||
        (status = CheckBelow(used.loops, m_loops.size())) != 1000)
        return status;
    for (const unsigned loop : used.loops) {
        if (!m_loops[loop])
            return 1001;
        for (const CvNlibSolidEdgeUse* use : *m_loops[loop])
            (use->m_isEdge ? used.edges : used.vertices).push_back(use->m_index);
    }
    if ((status = SortAndDropRepeats(used.edges)) != 1000 ||
        (status = CheckBelow(used.edges, m_edges.size())) != 1000)
        return status;
    // Vertices are sorted only after this step, because the edges add their own end vertices to
    // those gathered from the loops.
    for (const unsigned edge : used.edges) {
        used.vertices.push_back(m_edges[edge].startVertex);
        used.vertices.push_back(m_edges[edge].endVertex);
    }
    if ((status = SortAndDropRepeats(used.vertices)) != 1000)
        return status;
    return CheckBelow(used.vertices, m_vertices.size());
}

long CvNlibSolidComponentsInternal::CopyVertices(const CvNlibSolidComponentsInternal& from,
                                                 const Selection& kept) {
    const unsigned count = kept.vertices.size();
    m_vertices.resize(count);
    if (m_vertices.IsOkay() != 1000)
        return 1002;
    for (unsigned i = 0; i < count; ++i)
        m_vertices[i] = from.m_vertices[kept.vertices[i]];
    return 1000;
}

long CvNlibSolidComponentsInternal::CopyEdges(const CvNlibSolidComponentsInternal& from,
                                              const Selection& kept) {
    const unsigned count = kept.edges.size();
    m_edges.resize(count);
    if (m_edges.IsOkay() != 1000)
        return 1002;
    // Each edge gets its default state before any curve is copied, so that a failure part-way
    // leaves no unset entry for the store's destruction.
    for (unsigned i = 0; i < count; ++i)
        m_edges[i] = CvNlibSolidEdge{};
    for (unsigned i = 0; i < count; ++i) {
        const CvNlibSolidEdge& edge = from.m_edges[kept.edges[i]];
        CvNlibSolidEdge& copy = m_edges[i];
        // With vertices 3 and 7 kept, an edge from 7 to 3 becomes one from 1 to 0, so its
        // direction is preserved.
        copy.startVertex = PositionIn(kept.vertices, edge.startVertex);
        copy.endVertex = PositionIn(kept.vertices, edge.endVertex);
        copy.tolerance = edge.tolerance;
        const long status = edge.curve ? edge.curve->MakeCopy(copy.curve) : 1000;
        if (status != 1000)
            return status;
    }
    return 1000;
}

long CvNlibSolidComponentsInternal::CopyLoops(const CvNlibSolidComponentsInternal& from,
                                              const Selection& kept) {
    return CopyOwnedList(from.m_loops, kept.loops, m_loops,
                         [&](const CvNlibSolidLoop& loop, CvNlibSolidLoop*& copy) {
                             return CopyLoop(loop, kept.edges, kept.vertices, copy);
                         });
}

long CvNlibSolidComponentsInternal::CopyFaces(const CvNlibSolidComponentsInternal& from,
                                              const Selection& kept) {
    return CopyOwnedList(from.m_faces, kept.faces, m_faces,
                         [&](const CvNlibSolidFace& face, CvNlibSolidFace*& copy) {
                             return CopyFace(face, kept.loops, copy);
                         });
}

// Each step takes old data from this store and new numbers from kept, never from the part already
// built. The output pointer is assigned only on success and is left untouched otherwise.
long CvNlibSolidComponentsInternal::MakeCopy(const Selection& kept,
                                             CvNlibSolidComponentsInternal*& copy) const {
    CvNlibSolidComponentsInternal* made = Create();
    if (!made)
        return 1002;
    long status = made->CopyVertices(*this, kept);
    if (status == 1000)
        status = made->CopyEdges(*this, kept);
    if (status == 1000)
        status = made->CopyLoops(*this, kept);
    if (status == 1000)
        status = made->CopyFaces(*this, kept);
    if (status != 1000) {
        delete made;
        return status;
    }
    copy = made;
    return 1000;
}

long CvNlibSolidComponentsInternal::MakeCopy(CvNlibSolidComponentsInternal*& copy) const {
    Selection all;
    const long status = SelectAll(all);
    return status == 1000 ? MakeCopy(all, copy) : status;
}

long CvNlibSolidComponentsInternal::MakeCopyOf(const CvStdVector<unsigned>& faces,
                                               CvNlibSolidComponentsInternal*& copy) const {
    Selection used;
    const long status = SelectUsedBy(faces, used);
    return status == 1000 ? MakeCopy(used, copy) : status;
}
