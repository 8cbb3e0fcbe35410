/*
 * Owns the parts of a polygon brep and hands out lists of them. Faces and shells are chained
 * through m_pNext in the order they were added, while edges and vertices sit in arrays; the
 * destructor deletes all four kinds. An edge is added by calling ReserveEdge first and NewVertex
 * and NewEdge after it. The getters append to the caller's array without clearing it, and stop at
 * the first failed Add.
 */
#include "IwPolyBrep.h"
#include "IwPolyEdge.h"
#include "IwPolyFace.h"
#include "IwPolyShell.h"
#include "IwPolyVertex.h"

IwPolyBrep::~IwPolyBrep() {
    for (IwPolyFace* face = m_pFirstFace; face != nullptr;) {
        // The link lives inside the face, so it has to be read before the face is deleted.
        IwPolyFace* next = face->m_pNext;
        delete face;
        face = next;
    }
    for (IwPolyShell* shell = m_pFirstShell; shell != nullptr;) {
        IwPolyShell* next = shell->m_pNext;
        delete shell;
        shell = next;
    }
    for (unsigned long i = 0; i < m_edges.GetSize(); ++i)
        delete m_edges[i];
    for (unsigned long i = 0; i < m_vertices.GetSize(); ++i)
        delete m_vertices[i];
}

long IwPolyBrep::GetPolyShells(IwTA<IwPolyShell*>& shells) const {
    for (IwPolyShell* shell = m_pFirstShell; shell != nullptr; shell = shell->m_pNext)
        if (long status = shells.Add(shell); status != IW_SUCCESS)
            return status;
    return IW_SUCCESS;
}

long IwPolyBrep::GetPolyFaces(IwTA<IwPolyFace*>& faces) const {
    for (IwPolyFace* face = m_pFirstFace; face != nullptr; face = face->m_pNext)
        if (long status = faces.Add(face); status != IW_SUCCESS)
            return status;
    return IW_SUCCESS;
}

namespace {

template <class T> long AppendAll(const IwTA<T*>& from, IwTA<T*>& to) {
    for (unsigned long i = 0; i < from.GetSize(); ++i)
        if (long status = to.Add(from[i]); status != IW_SUCCESS)
            return status;
    return IW_SUCCESS;
}

} // namespace

long IwPolyBrep::GetPolyEdges(IwTA<IwPolyEdge*>& edges) const {
    return AppendAll(m_edges, edges);
}

long IwPolyBrep::GetPolyVertices(IwTA<IwPolyVertex*>& vertices) const {
    return AppendAll(m_vertices, vertices);
}

// The conditional picks the link to fill: the last face's m_pNext, or the list head when the list
// is empty.
void IwPolyBrep::AdoptFace(IwPolyFace& face) {
    (m_pLastFace != nullptr ? m_pLastFace->m_pNext : m_pFirstFace) = &face;
    m_pLastFace = &face;
    face.SetOwned(true);
}

// Returns null with the shell list unchanged when the allocation fails.
IwPolyShell* IwPolyBrep::NewShell() {
    IwPolyShell* shell = new (GetContext()) IwPolyShell(*this);
    if (shell == nullptr)
        return nullptr;
    (m_pLastShell != nullptr ? m_pLastShell->m_pNext : m_pFirstShell) = shell;
    m_pLastShell = shell;
    return shell;
}

// Must come before NewVertex and NewEdge, which do not look at the status of their Add.
// extraVertices is the number of vertices about to be made.
long IwPolyBrep::ReserveEdge(unsigned long extraVertices) {
    if (long status = m_vertices.SetCapacity(m_vertices.GetSize() + extraVertices);
        status != IW_SUCCESS)
        return status;
    return m_edges.SetCapacity(m_edges.GetSize() + 1);
}

IwPolyVertex* IwPolyBrep::NewVertex(const IwVector3d& point) {
    IwPolyVertex* vertex = new (GetContext()) IwPolyVertex(*this, point);
    if (vertex != nullptr)
        m_vertices.Add(vertex);
    return vertex;
}

IwPolyEdge* IwPolyBrep::NewEdge(IwPolyVertex& start, IwPolyVertex& end) {
    IwPolyEdge* edge = new (GetContext()) IwPolyEdge(start, end);
    if (edge != nullptr)
        m_edges.Add(edge);
    return edge;
}

// Removes the last array slot without comparing it, so vertex must be the one made most recently,
// and several must be dropped in reverse order. Null is accepted, so a caller can pass a vertex it
// did not have to make.
void IwPolyBrep::DropNewest(IwPolyVertex* vertex) {
    if (vertex == nullptr)
        return;
    m_vertices.RemoveAt(m_vertices.GetSize() - 1);
    delete vertex;
}

// A shell keeps no list of its faces; membership is the shell pointer in each face. Every call
// therefore walks all faces of the brep.
long IwPolyShell::GetPolyFaces(IwTA<IwPolyFace*>& faces) const {
    IwTA<IwPolyFace*> all;
    if (long status = m_brep.GetPolyFaces(all); status != IW_SUCCESS)
        return status;
    for (unsigned long i = 0; i < all.GetSize(); ++i)
        if (all[i]->GetPolyShell() == this)
            if (long status = faces.Add(all[i]); status != IW_SUCCESS)
                return status;
    return IW_SUCCESS;
}
