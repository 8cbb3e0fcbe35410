// IwBrep::DeleteFace: a face taken out of its B-rep.

#include "IwBrep.h"
#include "IwFaultInjection.h"
#include "topology_editor.h"

#include <vector>

namespace {

// Closes the radial cycle of edge round the uses of face, which go with the face; false when
// no use of another face is left.
bool CloseRadialCycle(IwEdge& edge, const IwFace& face) {
    // Only the first use of each mated pair is tested, so the pairs must start at even places in
    // the list.
    IwTA<IwEdgeuse*> uses;
    edge.GetEdgeuses(uses);
    // The uses come in mated pairs round the edge; the pairs of other faces stay in order.
    std::vector<IwEdgeuse*> kept;
    for (unsigned long i = 0; i + 1 < uses.GetSize(); i += 2)
        if (uses[i]->GetFace() != &face) {
            kept.push_back(uses[i]);
            kept.push_back(uses[i + 1]);
        }
    // The edge is left as it stood here, since the caller deletes an edge that has no other face.
    if (kept.empty())
        return false;
    // Joins the second use of each kept pair to the first of the next, wrapping at the end. With
    // pairs (a, b) and (c, d) this sets b to c and d to a; a single pair (a, b) becomes its own
    // partner.
    for (std::size_t i = 1; i < kept.size(); i += 2)
        IwTopologyEditor::SetRadial(*kept[i], *kept[(i + 1) % kept.size()]);
    // The edge's former first use may be one that goes with the face.
    IwTopologyEditor::SetFirstEdgeuse(edge, kept[0]);
    return true;
}

// Counts a vertex as used when a listed edge ends at it, a listed face reports it or it stands in
// a shell. The answer suits DeleteFace only once the face and its unused edges are off the lists.
bool IsUsed(const IwBrep& brep, const IwVertex* vertex) {
    const IwTA<IwEdge*>& edges = IwTopologyEditor::Edges(brep);
    for (unsigned long i = 0; i < edges.GetSize(); ++i)
        if (edges[i]->GetStartVertex() == vertex || edges[i]->GetEndVertex() == vertex)
            return true;
    const IwTA<IwFace*>& faces = IwTopologyEditor::Faces(brep);
    for (unsigned long i = 0; i < faces.GetSize(); ++i) {
        IwTA<IwVertex*> vertices;
        faces[i]->GetVertices(vertices);
        unsigned long index = 0;
        if (vertices.FindElement(const_cast<IwVertex*>(vertex), index))
            return true;
    }
    IwTA<IwVertex*> standing;
    brep.GetShellVertices(standing);
    unsigned long index = 0;
    return standing.FindElement(const_cast<IwVertex*>(vertex), index);
}

// The item leaves the list before it is deleted, so the list never holds a dead pointer.
template <class T> void DeleteFrom(IwTA<T*>& list, T* item) {
    unsigned long index = 0;
    if (list.FindElement(item, index))
        list.RemoveAt(index);
    delete item;
}

} // namespace

long IwBrep::DeleteFace(IwFace* face) {
    if (const long injected = nmtlib::InjectedStatus("IwBrep::DeleteFace"); injected != IW_SUCCESS)
        return injected;
    if (face == nullptr || face->GetBrep() != this)
        return IW_ERR_GENERAL;
    IwTA<IwEdge*> edges;
    IwTA<IwVertex*> vertices;
    if (const long status = face->GetEdges(edges); status != IW_SUCCESS)
        return status;
    if (const long status = face->GetVertices(vertices); status != IW_SUCCESS)
        return status;
    IwTA<IwEdge*> unused;
    // Room for every edge is taken before the first radial cycle changes, so running out of memory
    // here leaves the B-rep whole.
    if (const long status = unused.SetCapacity(edges.GetSize()); status != IW_SUCCESS)
        return status;
    for (unsigned long i = 0; i < edges.GetSize(); ++i)
        if (!CloseRadialCycle(*edges[i], *face))
            unused.Add(edges[i]);

    // Both face uses are fetched now because they are reached through the face, which is deleted
    // next.
    IwFaceuse* faceuses[2] = {face->GetUpwardFaceuse(), nullptr};
    if (faceuses[0] != nullptr)
        faceuses[1] = faceuses[0]->GetOtherFaceuse();
    DeleteFrom(IwTopologyEditor::FaceList(*this), face);
    for (IwFaceuse* faceuse : faceuses) {
        if (faceuse == nullptr)
            continue;
        IwShell* shell = faceuse->GetShell();
        if (shell != nullptr)
            shell->Remove(faceuse);
        delete faceuse;
        // When both sides lie in one shell, the first pass leaves the other face use in it, so the
        // shell goes only on the second pass.
        if (shell != nullptr && shell->GetNumChildren() == 0 && shell->GetRegion() != nullptr) {
            shell->GetRegion()->Remove(shell);
            delete shell;
        }
    }
    for (unsigned long i = 0; i < unused.GetSize(); ++i)
        DeleteFrom(IwTopologyEditor::EdgeList(*this), unused[i]);
    for (unsigned long i = 0; i < vertices.GetSize(); ++i)
        if (!IsUsed(*this, vertices[i]))
            DeleteFrom(IwTopologyEditor::VertexList(*this), vertices[i]);
    return IW_SUCCESS;
}
