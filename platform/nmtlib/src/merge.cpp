/*
 * Merges one B-rep into another and records which of their vertices and edges coincide. A relation
 * is taken only for two vertices or two edges that lie within tolerance, one from each B-rep, and
 * is stored with the first B-rep's element first. The piecewise merge checks that the B-reps
 * differ and share a context, lets MergeBrep do the work and returns the first B-rep as the
 * result.
 */
#include "IwBrep.h"
#include "IwEdge.h"
#include "IwFaultInjection.h"
#include "IwMerge.h"
#include "IwVertex.h"
#include "topology_editor.h"

#include <algorithm>

namespace {

// The looser vertex widens the given tolerance: with 0.01 given and vertex tolerances 0.02 and
// 0.05, points up to 0.06 apart coincide.
bool Coincide(const IwVertex& a, const IwVertex& b, double tolerance) {
    const double room = tolerance + std::max(a.GetTolerance(), b.GetTolerance());
    return a.GetPoint().DistanceBetween(b.GetPoint()) <= room;
}

// Edges are compared by their end vertices alone, in either direction; an edge lacking an end
// vertex matches nothing.
bool EndsCoincide(const IwEdge& a, const IwEdge& b, double tolerance) {
    const IwVertex* as = a.GetStartVertex();
    const IwVertex* ae = a.GetEndVertex();
    const IwVertex* bs = b.GetStartVertex();
    const IwVertex* be = b.GetEndVertex();
    if (as == nullptr || ae == nullptr || bs == nullptr || be == nullptr)
        return false;
    return (Coincide(*as, *bs, tolerance) && Coincide(*ae, *be, tolerance)) ||
           (Coincide(*as, *be, tolerance) && Coincide(*ae, *bs, tolerance));
}

IwBrep* BrepOf(const IwTopology* element) {
    if (const auto* vertex = dynamic_cast<const IwVertex*>(element))
        return vertex->GetBrep();
    if (const auto* edge = dynamic_cast<const IwEdge*>(element))
        return edge->GetBrep();
    return nullptr;
}

} // namespace

bool IwTopologyIntersector::IsRelated(const IwTopology* element) const {
    for (unsigned long i = 0; i < m_relations.GetSize(); ++i)
        if (m_relations[i].first == element || m_relations[i].second == element)
            return true;
    return false;
}

long IwTopologyIntersector::Relate(IwTopology* one, IwTopology* other) {
    if (long status = nmtlib::InjectedStatus("IwTopologyIntersector::Relate"); status != IW_SUCCESS)
        return status;
    if (m_pFirst == nullptr || m_pSecond == nullptr || m_pFirst == m_pSecond)
        return IW_ERR_GENERAL;
    // The pair may come in either order; after the swap first belongs to m_pFirst, which the later
    // merge relies on.
    if (BrepOf(one) == m_pSecond)
        std::swap(one, other);
    // BrepOf gives null for anything but a vertex or an edge, so other elements are refused here,
    // as is an element already in a relation.
    if (BrepOf(one) != m_pFirst || BrepOf(other) != m_pSecond || IsRelated(one) || IsRelated(other))
        return IW_ERR_GENERAL;
    const auto vertices = std::pair{dynamic_cast<IwVertex*>(one), dynamic_cast<IwVertex*>(other)};
    const auto edges = std::pair{dynamic_cast<IwEdge*>(one), dynamic_cast<IwEdge*>(other)};
    const bool related = (vertices.first != nullptr && vertices.second != nullptr &&
                          Coincide(*vertices.first, *vertices.second, m_tolerance)) ||
                         (edges.first != nullptr && edges.second != nullptr &&
                          EndsCoincide(*edges.first, *edges.second, m_tolerance));
    if (!related)
        return IW_ERR_GENERAL;
    return m_relations.Add(Relation{one, other});
}

long IwMerge::CheckBreps() const {
    if (m_pFirst == nullptr || m_pSecond == nullptr || m_pFirst == m_pSecond ||
        &m_pFirst->GetContext() != &m_pSecond->GetContext())
        return IW_ERR_GENERAL;
    return IW_SUCCESS;
}

long IwMerge::PiecewiseMerge(IwTA<IwFace*>* addedFaces, long, long, IwBrep*& result) {
    if (long status = nmtlib::InjectedStatus("IwMerge::PiecewiseMerge"); status != IW_SUCCESS)
        return status;
    if (long status = CheckBreps(); status != IW_SUCCESS)
        return status;
    const IwTA<IwFace*>& moved = IwTopologyEditor::Faces(*m_pSecond);
    // Room is made before the merge, so running out of it leaves both B-reps as they were.
    if (addedFaces != nullptr)
        if (long status = addedFaces->SetCapacity(addedFaces->GetSize() + moved.GetSize());
            status != IW_SUCCESS)
            return status;
    // Faces from this index on are taken as the added ones: with 4 faces before and 7 after,
    // indices 4 to 6 are reported.
    const unsigned long firstMoved = IwTopologyEditor::Faces(*m_pFirst).GetSize();
    if (long status = m_pFirst->MergeBrep(m_pSecond, 0); status != IW_SUCCESS)
        return status;
    const IwTA<IwFace*>& faces = IwTopologyEditor::Faces(*m_pFirst);
    for (unsigned long i = firstMoved; addedFaces != nullptr && i < faces.GetSize(); ++i)
        addedFaces->Add(faces[i]);
    result = m_pFirst;
    return IW_SUCCESS;
}
