// The edges and vertices of a face, and loops moved between faces.

#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwFaceuse.h"
#include "IwFaultInjection.h"
#include "IwLoop.h"
#include "IwLoopuse.h"
#include "IwVertex.h"
#include "topology_editor.h"

namespace {

// Lists the edges and vertices of a face by walking its upward loop uses, and moves whole loops
// off and onto faces. RemoveLoop and InsertLoop check the request; DetachLoop and AttachLoop
// change the child lists. A detached loop keeps its pair of loop uses, and m_holdsUses records
// that the loop, not a face use, must delete them.
template <class T> bool Listed(const IwTA<T*>& list, unsigned long from, const T* item) {
    for (unsigned long i = from; i < list.GetSize(); ++i)
        if (list[i] == item)
            return true;
    return false;
}

// Appends what pick gives for every upward edge use of face, each once.
template <class T, class Pick> long AppendOnce(const IwFace& face, IwTA<T*>& list, Pick pick) {
    // Duplicates are sought only from here on: if the caller's list already holds 3 entries, the
    // search starts at index 3, so an item among those 3 can be appended again.
    const unsigned long first = list.GetSize();
    IwTA<IwLoopuse*> loopuses;
    long status = face.GetUpwardLoopuses(loopuses);
    for (unsigned long l = 0; status == IW_SUCCESS && l < loopuses.GetSize(); ++l) {
        IwTA<IwEdgeuse*> uses;
        status = loopuses[l]->GetEdgeuses(uses);
        for (unsigned long u = 0; status == IW_SUCCESS && u < uses.GetSize(); ++u) {
            T* item = pick(*uses[u]);
            // An edge the face runs twice, such as a seam, is met at both uses but added once.
            if (item != nullptr && !Listed(list, first, item))
                status = list.Add(item);
        }
    }
    return status;
}

// The B-rep of a loop's edges, or null when it has none.
const IwBrep* BrepOfEdges(const IwLoopuse& loopuse) {
    IwTA<IwEdgeuse*> uses;
    loopuse.GetEdgeuses(uses);
    for (unsigned long i = 0; i < uses.GetSize(); ++i)
        if (uses[i]->GetEdge() != nullptr)
            return uses[i]->GetEdge()->GetBrep();
    return nullptr;
}

} // namespace

IwLoop::~IwLoop() {
    // The uses of an attached loop belong to the face uses, so deleting them here would free them
    // twice.
    if (!m_holdsUses || m_pUpward == nullptr)
        return;
    // The mate goes first because it is reached through the upward use.
    delete m_pUpward->GetMate();
    delete m_pUpward;
}

long IwFace::GetEdges(IwTA<IwEdge*>& edges) const {
    return AppendOnce(*this, edges, [](const IwEdgeuse& use) { return use.GetEdge(); });
}

long IwFace::GetVertices(IwTA<IwVertex*>& vertices) const {
    // Start vertices are enough, since in a closed loop each use ends where the next one starts.
    return AppendOnce(*this, vertices, [](const IwEdgeuse& use) { return use.GetStartVertex(); });
}

long IwFace::RemoveLoop(IwLoop* loop) {
    if (const long injected = nmtlib::InjectedStatus("IwFace::RemoveLoop"); injected != IW_SUCCESS)
        return injected;
    if (loop == nullptr || loop->GetFace() != this)
        return IW_ERR_GENERAL;
    IwTopologyEditor::DetachLoop(*this, *loop);
    return IW_SUCCESS;
}

long IwFace::InsertLoop(IwLoop* loop) {
    if (const long injected = nmtlib::InjectedStatus("IwFace::InsertLoop"); injected != IW_SUCCESS)
        return injected;
    if (loop == nullptr || loop->GetOwner() != nullptr || m_pUpward == nullptr ||
        m_pUpward->GetOtherFaceuse() == nullptr)
        return IW_ERR_GENERAL;
    IwLoopuse* upward = loop->GetUpwardLoopuse();
    IwLoopuse* mate = upward == nullptr ? nullptr : upward->GetMate();
    if (mate == nullptr || upward->GetOwner() != nullptr || mate->GetOwner() != nullptr)
        return IW_ERR_GENERAL;
    const IwBrep* brep = BrepOfEdges(*upward);
    // A loop without edges, such as a lone vertex, gives null and passes this check.
    if (brep != nullptr && brep != GetBrep())
        return IW_ERR_GENERAL;
    return IwTopologyEditor::AttachLoop(*this, *loop);
}

void IwTopologyEditor::DetachLoop(IwFace& face, IwLoop& loop) {
    IwLoopuse* upward = loop.GetUpwardLoopuse();
    face.Remove(&loop);
    // Set before the early return, so the flag holds even for a loop without uses.
    loop.m_holdsUses = true;
    if (upward == nullptr)
        return;
    if (IwLoopuse* mate = upward->GetMate(); mate != nullptr && mate->GetFaceuse() != nullptr)
        mate->GetFaceuse()->Remove(mate);
    if (upward->GetFaceuse() != nullptr)
        upward->GetFaceuse()->Remove(upward);
}

long IwTopologyEditor::AttachLoop(IwFace& face, IwLoop& loop) {
    IwFaceuse* upwardFaceuse = face.GetUpwardFaceuse();
    IwFaceuse* other = upwardFaceuse->GetOtherFaceuse();
    // Room is reserved in all three lists before the first append, so running out of memory
    // returns with the loop still unattached.
    if (const long status = ReserveChildren(face, 1); status != IW_SUCCESS)
        return status;
    if (const long status = ReserveChildren(*upwardFaceuse, 1); status != IW_SUCCESS)
        return status;
    if (const long status = ReserveChildren(*other, 1); status != IW_SUCCESS)
        return status;
    // The loop joins the face before its upward use is appended, because IwFaceuse::ChildInserted
    // places only a loop whose face is already this one.
    AppendChild(face, &loop);
    loop.m_holdsUses = false;
    AppendChild(*upwardFaceuse, loop.GetUpwardLoopuse());
    AppendChild(*other, loop.GetUpwardLoopuse()->GetMate());
    return IW_SUCCESS;
}
