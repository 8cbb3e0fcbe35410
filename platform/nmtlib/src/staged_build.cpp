/*
 * Builds new topology in a separate B-rep and later moves it into the target, Reserve coming
 * before Commit.
 */
#include "staged_build.h"

#include "topology_editor.h"

IwStagedBuild::IwStagedBuild(IwBrep& target) : m_target(target) {
    m_pBuild = new (target) IwBrep(target.GetTolerance());
    if (m_pBuild != nullptr && m_pBuild->GetInfiniteRegion() == nullptr) {
        delete m_pBuild;
        m_pBuild = nullptr;
    }
}

IwStagedBuild::~IwStagedBuild() {
    delete m_pBuild;
}

// Reserve and Commit dereference m_pBuild, so Get must be non-null first.
long IwStagedBuild::Reserve() {
    return IwTopologyEditor::ReserveMerge(m_target, *m_pBuild);
}

void IwStagedBuild::Commit() {
    IwTopologyEditor::MoveTopology(m_target, *m_pBuild);
}
