/*
 * A B-rep owns its regions as children, the infinite one first, and also keeps flat lists of its
 * faces, edges and vertices. Faces, edges and vertices are read from those lists, while shell
 * vertices and wire edges are found by walking regions and their shells. The queries append to the
 * caller's array without clearing it. Building, merging and tearing down go through
 * IwTopologyEditor.
 */
#include "IwBrep.h"

#include "IwFaultInjection.h"
#include "topology_editor.h"

IwBrep::IwBrep(double tolerance) : m_tolerance(tolerance) {
    // A failure here leaves the region to the first building operation.
    IwTopologyEditor::EnsureInfiniteRegion(*this);
}

IwBrep::~IwBrep() {
    // Runs in the destructor's body, while the lists of this class still exist and before the base
    // class deletes any remaining children.
    IwTopologyEditor::DeleteTopology(*this);
}

long IwBrep::SetTolerance(double tolerance) {
    if (long status = nmtlib::InjectedStatus("IwBrep::SetTolerance"); status != IW_SUCCESS)
        return status;
    // Written as a negation so that NaN is refused along with negative values; zero is accepted.
    if (!(tolerance >= 0.0))
        return IW_ERR_GENERAL;
    m_tolerance = tolerance;
    return IW_SUCCESS;
}

bool IwBrep::CanOwn(const IwTopology& child) const {
    return child.IsKindOf(IW_REGION_TYPE);
}

IwRegion* IwBrep::GetInfiniteRegion() const {
    const IwTA<IwTopology*>& regions = IwTopologyEditor::Children(*this);
    // The cast relies on CanOwn, which admits regions alone as children.
    return regions.IsEmpty() ? nullptr : static_cast<IwRegion*>(regions[0]);
}

long IwBrep::GetRegions(IwTA<IwRegion*>& regions) const {
    return GetAll(regions);
}

namespace {

// After a failure, the elements added so far stay in the target array.
template <class T> long AppendAll(const IwTA<T*>& from, IwTA<T*>& to) {
    for (unsigned long i = 0; i < from.GetSize(); ++i)
        if (long status = to.Add(from[i]); status != IW_SUCCESS)
            return status;
    return IW_SUCCESS;
}

// Calls visit for every shell of every region of brep, in order, until it fails.
template <class Visit> long ForEachShell(const IwBrep& brep, Visit visit) {
    IwTA<IwRegion*> regions;
    long status = brep.GetRegions(regions);
    // The status is tested in both loop conditions, so a failed visit or listing ends the whole
    // walk and is returned.
    for (unsigned long r = 0; status == IW_SUCCESS && r < regions.GetSize(); ++r) {
        IwTA<IwShell*> shells;
        status = regions[r]->GetShells(shells);
        for (unsigned long s = 0; status == IW_SUCCESS && s < shells.GetSize(); ++s)
            status = visit(*shells[s]);
    }
    return status;
}

} // namespace

long IwBrep::GetFaces(IwTA<IwFace*>& faces) const {
    return AppendAll(m_faces, faces);
}

long IwBrep::GetEdges(IwTA<IwEdge*>& edges) const {
    return AppendAll(m_edges, edges);
}

long IwBrep::GetVertices(IwTA<IwVertex*>& vertices) const {
    return AppendAll(m_vertices, vertices);
}

long IwBrep::GetShellVertices(IwTA<IwVertex*>& vertices) const {
    return ForEachShell(*this, [&vertices](const IwShell& shell) {
        // Shells of other kinds are passed over as a success, so that the walk goes on.
        return shell.IsVertexShell() ? vertices.Add(shell.GetVertex()) : IW_SUCCESS;
    });
}

long IwBrep::GetWireEdges(IwTA<IwEdge*>& edges) const {
    return ForEachShell(*this, [&edges](const IwShell& shell) {
        IwTA<IwEdgeuse*> uses;
        // For a shell that is not a wire, uses stays empty and the loop below does nothing.
        long status = shell.IsWireShell() ? shell.GetEdgeuses(uses) : IW_SUCCESS;
        // Each wire edge has two uses in its shell; the one running along it stands for it.
        for (unsigned long i = 0; status == IW_SUCCESS && i < uses.GetSize(); ++i)
            if (uses[i]->GetOrientation() == IW_OT_SAME)
                status = edges.Add(uses[i]->GetEdge());
        return status;
    });
}

long IwBrep::MergeBrep(IwBrep* other, long mergeType) {
    if (long status = nmtlib::InjectedStatus("IwBrep::MergeBrep"); status != IW_SUCCESS)
        return status;
    // Both B-reps must share one context, because the elements are moved over and not copied.
    if (other == nullptr || other == this || mergeType != 0 ||
        &other->GetContext() != &GetContext())
        return IW_ERR_GENERAL;
    // Room is reserved first, since the move returns no status: a failure here is reported before
    // anything has moved. The emptied other is not deleted here.
    if (long status = IwTopologyEditor::ReserveMerge(*this, *other); status != IW_SUCCESS)
        return status;
    IwTopologyEditor::MoveTopology(*this, *other);
    return IW_SUCCESS;
}
