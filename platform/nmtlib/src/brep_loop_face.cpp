// IwBrep::MakeFaceFromLoopOnFace: a loop taken off its face into a face of its own.

#include "IwBrep.h"
#include "IwFaultInjection.h"
#include "IwSurface.h"
#include "topology_editor.h"

// Moves one loop of a face into a new face lying on a copy of the same surface, with the same UV
// domain, tolerance and shells. Everything that can fail is done while the loop is still on its
// old face; only then are the new face uses paired and the loop moved.
long IwBrep::MakeFaceFromLoopOnFace(IwFace* face, IwLoop* loop, IwFace*& newFace) {
    if (const long injected = nmtlib::InjectedStatus("IwBrep::MakeFaceFromLoopOnFace");
        injected != IW_SUCCESS)
        return injected;
    // At least two loops are required, so that the old face keeps one after the move.
    if (face == nullptr || face->GetBrep() != this || loop == nullptr || loop->GetFace() != face ||
        face->GetNumChildren() < 2 || face->GetSurface() == nullptr)
        return IW_ERR_GENERAL;
    IwFaceuse* upward = face->GetUpwardFaceuse();
    IwLoopuse* loopuse = loop->GetUpwardLoopuse();
    if (upward == nullptr || upward->GetOtherFaceuse() == nullptr ||
        upward->GetShell() == nullptr || upward->GetOtherFaceuse()->GetShell() == nullptr ||
        loopuse == nullptr || loopuse->GetMate() == nullptr)
        return IW_ERR_GENERAL;
    IwSurface* surface = nullptr;
    if (const long status = face->GetSurface()->Copy(GetContext(), surface); status != IW_SUCCESS)
        return status;
    IwFace* made = nullptr;
    if (const long status = IwTopologyEditor::AddFace(*this, made); status != IW_SUCCESS) {
        // No face holds the copy yet, so it has to be deleted here; after SetSurface the undo
        // below deletes only the face.
        delete surface;
        return status;
    }
    IwTopologyEditor::SetSurface(*made, surface, face->GetUVDomain());
    made->SetTolerance(face->GetTolerance());
    IwFaceuse* other = upward->GetOtherFaceuse();
    IwFaceuse* up = nullptr;
    IwFaceuse* down = nullptr;
    // The new face uses join the shells of the old ones, so each side of the new face bounds the
    // same region as before.
    long status = IwTopologyEditor::AddFaceuse(*upward->GetShell(), *made, IW_OT_SAME, up);
    if (status == IW_SUCCESS)
        status =
            IwTopologyEditor::AddFaceuse(*other->GetShell(), *made, other->GetOrientation(), down);
    // Room first, so that moving the loop over cannot fail half-way.
    for (IwOwningTopology* owner :
         {static_cast<IwOwningTopology*>(made), static_cast<IwOwningTopology*>(up),
          static_cast<IwOwningTopology*>(down)})
        if (status == IW_SUCCESS)
            status = IwTopologyEditor::ReserveChildren(*owner, 1);
    // Either use may still be null, depending on which step failed.
    if (status != IW_SUCCESS) {
        for (IwFaceuse* use : {up, down})
            if (use != nullptr) {
                // Taken off its shell before it is deleted, so the shell keeps no dangling
                // pointer.
                use->GetShell()->Remove(use);
                delete use;
            }
        m_faces.RemoveAt(m_faces.GetSize() - 1);
        delete made;
        return status;
    }
    IwTopologyEditor::PairFaceuses(*up, *down);
    // The loop leaves its old face before joining the new one.
    IwTopologyEditor::DetachLoop(*face, *loop);
    IwTopologyEditor::AttachLoop(*made, *loop);
    newFace = made;
    return IW_SUCCESS;
}
