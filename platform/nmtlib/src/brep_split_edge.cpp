// IwBrep::MakeVertexSplitEdge: an edge cut in two at a new vertex.

#include "IwBrep.h"
#include "IwCurve.h"
#include "IwFaultInjection.h"
#include "topology_editor.h"

#include <vector>

namespace {

// Everything the split allocates, made before anything changes so that running out of memory
// leaves the B-rep as it was.
struct SplitParts {
    IwVertex* vertex = nullptr;
    IwEdge* edge = nullptr;
    IwCurve* curve = nullptr;
    std::vector<IwEdgeuse*> uses;
    // Per old use: the two halves of its trim curve (null when it has none or it cannot be
    // cut there).
    std::vector<IwCurve*> trimHeads;
    std::vector<IwCurve*> trimTails;

    void DeleteAll() {
        delete vertex;
        delete edge;
        delete curve;
        for (IwEdgeuse* use : uses)
            delete use;
        for (std::vector<IwCurve*>* halves : {&trimHeads, &trimTails})
            for (IwCurve* half : *halves)
                delete half;
    }
};

// Cuts a use's trim curve, running along the edge over [min, max], at t into a copy of the part
// up to t (head) and one of the rest (tail); both stay null when the curve cannot be cut there.
// 1002 when the kit runs out of memory.
long CutTrimCurve(const IwCurve& trim, const IwContext& context, double t, IwCurve*& head,
                  IwCurve*& tail) {
    const IwExtent1d natural = trim.GetNaturalInterval();
    if (!(t > natural.GetMin() && t < natural.GetMax()))
        return IW_SUCCESS;
    long status = trim.Copy(context, head);
    if (status == IW_SUCCESS)
        status = trim.Copy(context, tail);
    if (status == IW_SUCCESS)
        status = head->Trim(IwExtent1d(natural.GetMin(), t));
    if (status == IW_SUCCESS)
        status = tail->Trim(IwExtent1d(t, natural.GetMax()));
    if (status == IW_SUCCESS)
        return IW_SUCCESS;
    delete head;
    delete tail;
    head = tail = nullptr;
    return status == IW_ERR_OUT_OF_MEMORY ? status : IW_SUCCESS;
}

} // namespace

long IwBrep::MakeVertexSplitEdge(IwEdge* edge, double t, IwVertex*& vertex, IwEdge*& newEdge) {
    if (const long injected = nmtlib::InjectedStatus("IwBrep::MakeVertexSplitEdge");
        injected != IW_SUCCESS)
        return injected;
    if (edge == nullptr || edge->GetBrep() != this || edge->GetCurve() == nullptr)
        return IW_ERR_GENERAL;
    const IwExtent1d interval = edge->GetInterval();
    if (!(t > interval.GetMin() && t < interval.GetMax()))
        return IW_ERR_GENERAL;
    IwVector3d point;
    if (const long status = edge->GetCurve()->EvaluatePoint(t, point); status != IW_SUCCESS)
        return status;
    IwTA<IwEdgeuse*> uses;
    if (const long status = edge->GetEdgeuses(uses); status != IW_SUCCESS)
        return status;

    SplitParts parts;
    long status = IwTopologyEditor::VertexList(*this).SetCapacity(
        IwTopologyEditor::VertexList(*this).GetSize() + 1);
    if (status == IW_SUCCESS)
        status = IwTopologyEditor::EdgeList(*this).SetCapacity(
            IwTopologyEditor::EdgeList(*this).GetSize() + 1);
    for (unsigned long i = 0; status == IW_SUCCESS && i < uses.GetSize(); ++i)
        status = IwTopologyEditor::ReserveChildren(
            *static_cast<IwOwningTopology*>(uses[i]->GetOwner()), uses.GetSize());
    if (status == IW_SUCCESS)
        status = edge->GetCurve()->Copy(GetContext(), parts.curve);
    parts.vertex = new (*this) IwVertex(point);
    parts.edge = new (*this) IwEdge();
    bool allocated = status == IW_SUCCESS && parts.vertex != nullptr && parts.edge != nullptr;
    for (unsigned long i = 0; allocated && i < uses.GetSize(); ++i) {
        parts.uses.push_back(new (*this) IwEdgeuse());
        IwCurve* head = nullptr;
        IwCurve* tail = nullptr;
        const IwCurve* trim = uses[i]->GetUVTrimCurvePointer();
        if (trim != nullptr && m_localEdits == 0)
            allocated = CutTrimCurve(*trim, GetContext(), t, head, tail) == IW_SUCCESS;
        parts.trimHeads.push_back(head);
        parts.trimTails.push_back(tail);
        allocated = allocated && parts.uses.back() != nullptr;
    }
    if (!allocated) {
        parts.DeleteAll();
        return status == IW_SUCCESS ? IW_ERR_OUT_OF_MEMORY : status;
    }

    IwTopologyEditor::Append(IwTopologyEditor::VertexList(*this), *this, parts.vertex);
    IwTopologyEditor::Append(IwTopologyEditor::EdgeList(*this), *this, parts.edge);
    IwTopologyEditor::SetEdgeVertices(*parts.edge, parts.vertex, edge->GetEndVertex());
    IwTopologyEditor::SetEndVertex(*edge, parts.vertex);
    IwTopologyEditor::SetCurve(*parts.edge, parts.curve, IwExtent1d(t, interval.GetMax()));
    IwTopologyEditor::SetCurve(*edge, edge->GetCurve(), IwExtent1d(interval.GetMin(), t));
    parts.edge->SetTolerance(edge->GetTolerance());
    parts.vertex->SetTolerance(edge->GetTolerance());
    const auto indexOf = [&uses](const IwEdgeuse* use) {
        unsigned long index = 0;
        uses.FindElement(const_cast<IwEdgeuse*>(use), index);
        return index;
    };
    for (unsigned long i = 0; i < uses.GetSize(); ++i) {
        IwEdgeuse& old = *uses[i];
        IwEdgeuse& added = *parts.uses[i];
        auto& owner = *static_cast<IwOwningTopology*>(old.GetOwner());
        unsigned long position = 0;
        IwTopologyEditor::Children(owner).FindElement(&old, position);
        // Along the edge the new piece comes after the old one; against it, before.
        const bool along = old.GetOrientation() != IW_OT_OPPOSITE;
        IwTopologyEditor::InsertChild(owner, along ? position + 1 : position, &added);
        IwTopologyEditor::SetEdgeOf(added, parts.edge, old.GetOrientation());
        // The use keeps the head, the new one takes the tail; a curve that could not be cut is
        // dropped.
        old.SetUVTrimCurve(parts.trimHeads[i]);
        IwTopologyEditor::SetUVCurve(added, parts.trimTails[i]);
    }
    for (unsigned long i = 0; i < uses.GetSize(); ++i) {
        IwTopologyEditor::PairEdgeuses(*parts.uses[i], *parts.uses[indexOf(uses[i]->GetMate())]);
        IwTopologyEditor::SetRadial(*parts.uses[i], *parts.uses[indexOf(uses[i]->GetRadial())]);
    }
    if (!parts.uses.empty())
        IwTopologyEditor::SetFirstEdgeuse(*parts.edge, parts.uses[0]);
    vertex = parts.vertex;
    newEdge = parts.edge;
    return IW_SUCCESS;
}
