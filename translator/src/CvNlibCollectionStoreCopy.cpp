#include "CvNlibCollectionShared.h"
#include "CvNlibCollectionStore.h"

long CvNlibSolidComponentsInternal::CopyEdges(const CvNlibSolidComponentsInternal& from) {
    const unsigned count = from.m_edges.size();
    m_edges.resize(count);
    if (m_edges.IsOkay() != 1000)
        return 1002;
    for (unsigned i = 0; i < count; ++i)
        m_edges[i] = CvNlibSolidEdge{};
    for (unsigned i = 0; i < count; ++i) {
        const CvNlibSolidEdge& edge = from.m_edges[i];
        CvNlibSolidEdge& copy = m_edges[i];
        copy.startVertex = edge.startVertex;
        copy.endVertex = edge.endVertex;
        copy.tolerance = edge.tolerance;
        const long status = edge.curve ? edge.curve->MakeCopy(copy.curve) : 1000;
        if (status != 1000)
            return status;
    }
    return 1000;
}

namespace {

// A copy of a loop with every use and its parameter-space curves.
long CopyLoop(const CvNlibSolidLoop& loop, CvNlibSolidLoop*& copy) {
    copy = new CvNlibSolidLoop;
    if (!copy)
        return ReportCollectionOutOfMemory(__LINE__);
    const unsigned count = loop.size();
    copy->resize(count);
    if (copy->IsOkay() != 1000)
        return 1002;
    for (unsigned i = 0; i < count; ++i)
        (*copy)[i] = nullptr;
    for (unsigned i = 0; i < count; ++i) {
        const CvNlibSolidEdgeUse& use = *loop[i];
        CvNlibSolidEdgeUse* made = new CvNlibSolidEdgeUse(use.m_isEdge, use.m_index, use.m_forward);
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
            const CvNlibCurve* c = use.m_parameterCurves[k];
            const long status = c ? c->MakeCopy(made->m_parameterCurves[k]) : 1000;
            if (status != 1000)
                return status;
        }
    }
    return 1000;
}

// A copy of a face with its surface, loop list and attribute chain.
long CopyFace(const CvNlibSolidFace& face, CvNlibSolidFace*& copy) {
    copy = new CvNlibSolidFace;
    if (!copy)
        return ReportCollectionOutOfMemory(__LINE__);
    long status = face.m_surface->MakeCopy(copy->m_surface);
    if (status != 1000)
        return status;
    copy->m_firstLoopIsOuter = face.m_firstLoopIsOuter;
    copy->m_loops = face.m_loops;
    status = copy->m_loops.IsOkay();
    if (status == 1000 && face.m_attributes)
        status = face.m_attributes->MakeCopyChain(copy->m_attributes);
    copy->m_tolerance = face.m_tolerance;
    return status;
}

// Fills list, sized like from with every entry empty first, with copies made by copy. A copy
// that fails part-way is already in the list, where the store's destruction finds it.
template <class T, class Copy>
long CopyOwnedList(const CvStdVector<T*>& from, CvStdVector<T*>& list, const Copy& copy) {
    const unsigned count = from.size();
    list.resize(count);
    if (list.IsOkay() != 1000)
        return 1002;
    for (unsigned i = 0; i < count; ++i)
        list[i] = nullptr;
    for (unsigned i = 0; i < count; ++i) {
        const long status = copy(*from[i], list[i]);
        if (status != 1000)
            return status;
    }
    return 1000;
}

} // namespace

long CvNlibSolidComponentsInternal::CopyLoops(const CvNlibSolidComponentsInternal& from) {
    return CopyOwnedList(from.m_loops, m_loops, CopyLoop);
}

long CvNlibSolidComponentsInternal::CopyFaces(const CvNlibSolidComponentsInternal& from) {
    return CopyOwnedList(from.m_faces, m_faces, CopyFace);
}

long CvNlibSolidComponentsInternal::MakeCopy(CvNlibSolidComponentsInternal*& copy) const {
    CvNlibSolidComponentsInternal* made = Create();
    if (!made)
        return 1002;
    made->m_vertices = m_vertices;
    long status = made->m_vertices.IsOkay();
    if (status == 1000)
        status = made->CopyEdges(*this);
    if (status == 1000)
        status = made->CopyLoops(*this);
    if (status == 1000)
        status = made->CopyFaces(*this);
    if (status != 1000) {
        delete made;
        return status;
    }
    copy = made;
    return 1000;
}
