// Free-standing topology: wire edges and shell vertices.

#include "IwBrep.h"
#include "IwCurve.h"
#include "IwFaultInjection.h"
#include "staged_build.h"
#include "topology_editor.h"

#include <cmath>

namespace {

// The interval must lie in the curve's, with a rounding margin.
bool IsWithin(const IwExtent1d& interval, const IwExtent1d& natural) {
    // The margin grows with the size of the parameters: for a natural interval of 0 to 1 it is
    // 2e-12, so a minimum of -1e-12 still passes. The strict comparison below refuses empty and
    // reversed intervals.
    const double margin = 1e-12 * (1.0 + std::abs(natural.GetMin()) + std::abs(natural.GetMax()));
    return interval.GetMin() < interval.GetMax() &&
           interval.GetMin() >= natural.GetMin() - margin &&
           interval.GetMax() <= natural.GetMax() + margin;
}

// The wire's vertices, edge and two uses in build; the edge gets no curve yet.
long BuildWire(IwBrep& build, const IwVector3d& start, const IwVector3d& end, bool closed,
               IwEdge*& edge) {
    IwShell* shell = nullptr;
    long status = IwTopologyEditor::AddShell(*build.GetInfiniteRegion(), IW_WIRE_SHELL, shell);
    IwVertex* first = nullptr;
    IwVertex* last = nullptr;
    if (status == IW_SUCCESS)
        status = IwTopologyEditor::AddVertex(build, start, first);
    // A closed wire starts and ends at one shared vertex, and end is then not used.
    last = first;
    if (status == IW_SUCCESS && !closed)
        status = IwTopologyEditor::AddVertex(build, end, last);
    if (status == IW_SUCCESS)
        status = IwTopologyEditor::AddEdge(build, first, last, edge);
    IwEdgeuse* along = nullptr;
    IwEdgeuse* against = nullptr;
    if (status == IW_SUCCESS)
        status = IwTopologyEditor::AddEdgeuse(*shell, edge, nullptr, IW_OT_SAME, along);
    if (status == IW_SUCCESS)
        status = IwTopologyEditor::AddEdgeuse(*shell, edge, nullptr, IW_OT_OPPOSITE, against);
    if (status != IW_SUCCESS)
        return status;
    // The two uses are each other's mate and also each other's radial. Stepping from along to its
    // mate and then to that one's radial returns to along after two steps, which is the full cycle
    // round an edge with two uses.
    IwTopologyEditor::PairEdgeuses(*along, *against);
    IwTopologyEditor::SetRadial(*along, *against);
    IwTopologyEditor::SetFirstEdgeuse(*edge, along);
    return IW_SUCCESS;
}

} // namespace

long IwBrep::CreateWireEdgeFromCurve(IwCurve* curve, const IwExtent1d& interval, IwEdge*& edge) {
    if (long status = nmtlib::InjectedStatus("IwBrep::CreateWireEdgeFromCurve");
        status != IW_SUCCESS)
        return status;
    edge = nullptr;
    // A curve that already has an owner is refused, as the new edge is about to take it.
    if (curve == nullptr || curve->IsOwned() || !IsWithin(interval, curve->GetNaturalInterval()))
        return IW_ERR_GENERAL;
    IwVector3d start;
    IwVector3d end;
    long status = curve->EvaluatePoint(interval.GetMin(), start);
    if (status == IW_SUCCESS)
        status = curve->EvaluatePoint(interval.GetMax(), end);
    if (status != IW_SUCCESS)
        return status;
    // The wire is put together in a separate build, so the returns before Commit leave this
    // B-rep's own topology out of it.
    IwStagedBuild build(*this);
    if (build.Get() == nullptr)
        return IW_ERR_OUT_OF_MEMORY;
    IwEdge* built = nullptr;
    // Ends no further apart than the B-rep's tolerance count as one point: with a tolerance of
    // 1e-6, a gap of 5e-7 makes a closed edge.
    const bool closed = start.DistanceBetween(end) <= m_tolerance;
    status = BuildWire(*build.Get(), start, end, closed, built);
    // Reserve is the last step that can fail, and it has to come before the curve is attached and
    // the build committed.
    if (status == IW_SUCCESS)
        status = build.Reserve();
    if (status != IW_SUCCESS)
        return status;
    // Attached this late, the curve is still the caller's after any failure above.
    IwTopologyEditor::SetCurve(*built, curve, interval);
    build.Commit();
    edge = built;
    return IW_SUCCESS;
}

long IwBrep::MakeShellVertex(IwRegion* region, const IwVector3d& point, IwShell*& shell,
                             IwVertex*& vertex) {
    if (long status = nmtlib::InjectedStatus("IwBrep::MakeShellVertex"); status != IW_SUCCESS)
        return status;
    shell = nullptr;
    vertex = nullptr;
    // A null region is allowed and stands for the infinite region; a region of another B-rep is
    // not.
    if (region != nullptr && region->GetBrep() != this)
        return IW_ERR_GENERAL;
    if (long status = IwTopologyEditor::EnsureInfiniteRegion(*this); status != IW_SUCCESS)
        return status;
    IwRegion* holder = region == nullptr ? GetInfiniteRegion() : region;
    IwShell* made = nullptr;
    if (long status = IwTopologyEditor::AddShell(*holder, IW_VERTEX_SHELL, made);
        status != IW_SUCCESS)
        return status;
    IwVertex* madeVertex = nullptr;
    // Without its vertex the new shell would be incomplete, so it is taken out of the region
    // before it is deleted; otherwise the region would keep a dangling pointer.
    if (long status = IwTopologyEditor::AddVertex(*this, point, madeVertex); status != IW_SUCCESS) {
        holder->Remove(made);
        delete made;
        return status;
    }
    IwTopologyEditor::SetShellVertex(*made, madeVertex);
    // The results are handed over only when shell and vertex are linked; after a failure both stay
    // null.
    shell = made;
    vertex = madeVertex;
    return IW_SUCCESS;
}
