// Turning faces and loops over, and keeping a face's loop order with its upward use's.

#include "IwFace.h"
#include "IwFaceuse.h"
#include "IwFaultInjection.h"
#include "IwLoop.h"
#include "IwLoopuse.h"
#include "topology_editor.h"

// Turns a face or a single loop over, and keeps a face's loop list in step with its upward face
// use. Both flips check that the uses they need exist, then leave the change to IwTopologyEditor.
long IwFace::FlipFaceOrientation() {
    if (const long injected = nmtlib::InjectedStatus("IwFace::FlipFaceOrientation");
        injected != IW_SUCCESS)
        return injected;
    if (m_pUpward == nullptr || m_pUpward->GetOtherFaceuse() == nullptr)
        return IW_ERR_GENERAL;
    IwTopologyEditor::TurnFaceOver(*this);
    return IW_SUCCESS;
}

long IwLoop::FlipLoopOrientation() {
    if (const long injected = nmtlib::InjectedStatus("IwLoop::FlipLoopOrientation");
        injected != IW_SUCCESS)
        return injected;
    if (m_pUpward == nullptr)
        return IW_ERR_GENERAL;
    IwTopologyEditor::ReverseLoop(*this);
    return IW_SUCCESS;
}

void IwFaceuse::ChildInserted(unsigned long position, IwTopology& child) {
    const auto* loopuse = dynamic_cast<const IwLoopuse*>(&child);
    // Only the upward use sets the order; a loop use entering the other face use moves nothing.
    if (m_pFace == nullptr || m_pFace->GetUpwardFaceuse() != this || loopuse == nullptr)
        return;
    if (IwLoop* loop = loopuse->GetLoop(); loop != nullptr && loop->GetFace() == m_pFace)
        IwTopologyEditor::PlaceLoop(*m_pFace, *loop, position);
}
