/*
 * Builds a loop as a chain of uses, each an edge with a flag for the direction in which it is
 * walked. AddEdge extends the chain at its end and reuses the loop's own vertices where points
 * fall within tolerance. FinishEdgeLoop checks that the chain closes and then bars further edges.
 */
#include "IwFaultInjection.h"
#include "IwPolyBrep.h"
#include "IwPolyEdge.h"
#include "IwPolyFace.h"
#include "IwPolyLoop.h"
#include "IwPolyVertex.h"

namespace {

bool Within(const IwPolyVertex& vertex, const IwVector3d& point, double tolerance) {
    // The limit is included, so a tolerance of zero still matches equal points.
    return vertex.GetPoint().DistanceBetween(point) <= tolerance;
}

} // namespace

// A use that is not forward walks its edge from end to start. Going through StartOf and EndOf
// keeps the loop's order right after sewing has pointed a use at an edge that runs the other way.
IwPolyVertex* IwPolyLoop::StartOf(const Use& use) const {
    return use.forward ? use.edge->GetStartVertex() : use.edge->GetEndVertex();
}

IwPolyVertex* IwPolyLoop::EndOf(const Use& use) const {
    return use.forward ? use.edge->GetEndVertex() : use.edge->GetStartVertex();
}

long IwPolyLoop::GetPolyEdges(IwTA<IwPolyEdge*>& edges) const {
    for (unsigned long i = 0; i < m_uses.GetSize(); ++i)
        if (long status = edges.Add(m_uses[i].edge); status != IW_SUCCESS)
            return status;
    return IW_SUCCESS;
}

// Takes only the start of each use, so a triangle gives three vertices rather than six.
long IwPolyLoop::GetPolyVertices(IwTA<IwPolyVertex*>& vertices) const {
    for (unsigned long i = 0; i < m_uses.GetSize(); ++i)
        if (long status = vertices.Add(StartOf(m_uses[i])); status != IW_SUCCESS)
            return status;
    return IW_SUCCESS;
}

// fromVertex and toVertex work both ways: a non-null one names the vertex to use, a null one asks
// for it to be found or made. They and newEdge are written only on success.
long IwPolyLoop::AddEdge(double tolerance, const IwVector3d& fromPoint, const IwVector3d& toPoint,
                         IwPolyVertex*& fromVertex, IwPolyVertex*& toVertex, IwPolyBrep* brep,
                         IwPolyEdge*& newEdge) {
    if (long status = nmtlib::InjectedStatus("IwPolyLoop::AddEdge"); status != IW_SUCCESS)
        return status;
    if (m_finished || brep == nullptr || brep != m_face.GetPolyBrep() || tolerance < 0.0)
        return IW_ERR_GENERAL;
    // A vertex given by the caller must belong to this brep and lie within tolerance of its point.
    for (const auto& [vertex, point] : {std::pair{fromVertex, fromPoint}, {toVertex, toPoint}})
        if (vertex != nullptr &&
            (&vertex->GetPolyBrep() != brep || !Within(*vertex, point, tolerance)))
            return IW_ERR_GENERAL;
    // The new edge has to begin where the last one ended.
    IwPolyVertex* previousEnd = m_uses.IsEmpty() ? nullptr : EndOf(m_uses[m_uses.GetSize() - 1]);
    if (previousEnd != nullptr && !Within(*previousEnd, fromPoint, tolerance))
        return IW_ERR_GENERAL;

    IwPolyVertex* start = fromVertex != nullptr ? fromVertex : previousEnd;
    IwPolyVertex* end = toVertex;
    if (end == nullptr) {
        // The loop's first vertex is tried before the edge's own start, so the last edge of a
        // triangle, coming back to the first corner, ends on the existing vertex. Other vertices
        // of the brep are not searched; joining those is left to Sew.
        IwPolyVertex* first = m_uses.IsEmpty() ? start : StartOf(m_uses[0]);
        for (IwPolyVertex* known : {first, start})
            if (end == nullptr && known != nullptr && Within(*known, toPoint, tolerance))
                end = known;
    }
    // With neither vertex known and both points within tolerance, one vertex at fromPoint serves
    // as both ends.
    const bool sameNewVertex =
        end == nullptr && start == nullptr && fromPoint.DistanceBetween(toPoint) <= tolerance;
    // Each bool counts as 0 or 1: typically 2 for the first edge of a loop, 1 for the next, 0 for
    // the one that closes it.
    const unsigned long newVertices = (start == nullptr) + (end == nullptr && !sameNewVertex);
    // Room in all three arrays is taken before anything is made, so what can still fail below is
    // the making of a vertex or the edge, and that is undone.
    if (long status = m_uses.SetCapacity(m_uses.GetSize() + 1); status != IW_SUCCESS)
        return status;
    if (long status = brep->ReserveEdge(newVertices); status != IW_SUCCESS)
        return status;

    // Made in order and taken back in reverse when one cannot be allocated.
    IwPolyVertex* madeStart = start == nullptr ? brep->NewVertex(fromPoint) : nullptr;
    if (start == nullptr && madeStart == nullptr)
        return IW_ERR_OUT_OF_MEMORY;
    start = start != nullptr ? start : madeStart;
    if (sameNewVertex)
        end = start;
    IwPolyVertex* madeEnd = end == nullptr ? brep->NewVertex(toPoint) : nullptr;
    end = end != nullptr ? end : madeEnd;
    IwPolyEdge* edge = end != nullptr ? brep->NewEdge(*start, *end) : nullptr;
    if (edge == nullptr) {
        // The end vertex was made last, so it goes first. A vertex that was found rather than made
        // is null here and stays.
        brep->DropNewest(madeEnd);
        brep->DropNewest(madeStart);
        return IW_ERR_OUT_OF_MEMORY;
    }
    m_uses.Add(Use{edge, true});
    fromVertex = start;
    toVertex = end;
    newEdge = edge;
    return IW_SUCCESS;
}

// Closure is measured with the brep's tolerance, not the one given to AddEdge. A loop without
// edges may also be finished. Until this succeeds the face does not open another loop.
long IwPolyLoop::FinishEdgeLoop(IwPolyBrep* brep) {
    if (long status = nmtlib::InjectedStatus("IwPolyLoop::FinishEdgeLoop"); status != IW_SUCCESS)
        return status;
    if (m_finished || brep == nullptr || brep != m_face.GetPolyBrep())
        return IW_ERR_GENERAL;
    if (!m_uses.IsEmpty() && !Within(*EndOf(m_uses[m_uses.GetSize() - 1]),
                                     StartOf(m_uses[0])->GetPoint(), brep->GetTolerance()))
        return IW_ERR_GENERAL;
    m_finished = true;
    return IW_SUCCESS;
}
