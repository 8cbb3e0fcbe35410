/*
 * Sews a brep in three steps: vertices that lie close together are joined, then edges, then shells
 * whose faces use a common edge. The order matters, because each step compares the pointers that
 * the step before has redirected. Within a step, references are moved to the surviving object
 * before the others are deleted.
 */
#include "IwFaultInjection.h"
#include "IwPolyBrep.h"
#include "IwPolyEdge.h"
#include "IwPolyFace.h"
#include "IwPolyLoop.h"
#include "IwPolyShell.h"
#include "IwPolyVertex.h"

#include "lowest_roots.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Keeps the elements of list that are their own representatives, deleting the others.
template <class T, class Keep> unsigned long KeepOnly(IwTA<T*>& list, Keep keep) {
    // kept never passes i, so the list is packed in place and slot i is still unchanged when keep
    // looks at it. Refusing B in A, B, C, D leaves A, C, D and returns 1, the number deleted.
    unsigned long kept = 0;
    const unsigned long size = list.GetSize();
    for (unsigned long i = 0; i < size; ++i) {
        if (keep(i))
            list[kept++] = list[i];
        else
            delete list[i];
    }
    list.ReSize(kept);
    return size - kept;
}

} // namespace

long IwPolyBrep::Sew(double tolerance, long, long, long, unsigned long& verticesJoined,
                     unsigned long& edgesJoined, long) {
    if (long status = nmtlib::InjectedStatus("IwPolyBrep::Sew"); status != IW_SUCCESS)
        return status;
    if (tolerance < 0.0)
        return IW_ERR_GENERAL;
    verticesJoined = JoinVertices(tolerance);
    edgesJoined = JoinEdges();
    JoinShells();
    return IW_SUCCESS;
}

unsigned long IwPolyBrep::JoinVertices(double tolerance) {
    const std::size_t count = m_vertices.GetSize();
    // Indices are sorted instead of the vertices, so m_vertices keeps its order and the sets can
    // be numbered by it.
    std::vector<std::size_t> byX(count);
    std::iota(byX.begin(), byX.end(), std::size_t{0});
    auto x = [this](std::size_t i) { return m_vertices[i]->GetPoint().x; };
    std::sort(byX.begin(), byX.end(), [&x](std::size_t a, std::size_t b) { return x(a) < x(b); });
    LowestRoots sets(count);
    // Two points are at least as far apart as their x values, so the inner loop can stop at the
    // first x gap above the tolerance. With x at 0, 0.05 and 3 and tolerance 0.1, the first vertex
    // is measured against the second only. Joins chain: points at 0, 0.08 and 0.16 become one
    // vertex although the outer two are 0.16 apart.
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = i + 1; j < count && x(byX[j]) - x(byX[i]) <= tolerance; ++j)
            if (m_vertices[byX[i]]->GetPoint().DistanceBetween(m_vertices[byX[j]]->GetPoint()) <=
                tolerance)
                sets.Join(byX[i], byX[j]);

    // Leads from each old vertex to the one that stays. The edges have to be redirected before
    // KeepOnly deletes the rest. The surviving vertex keeps its own point; nothing is averaged.
    std::unordered_map<const IwPolyVertex*, IwPolyVertex*> kept;
    for (std::size_t i = 0; i < count; ++i)
        kept[m_vertices[i]] = m_vertices[sets.Root(i)];
    for (unsigned long e = 0; e < m_edges.GetSize(); ++e) {
        IwPolyEdge& edge = *m_edges[e];
        edge.m_pStart = kept[edge.m_pStart];
        edge.m_pEnd = kept[edge.m_pEnd];
    }
    return KeepOnly(m_vertices, [&sets](unsigned long i) { return sets.Root(i) == i; });
}

unsigned long IwPolyBrep::JoinEdges() {
    std::map<std::pair<const IwPolyVertex*, const IwPolyVertex*>, IwPolyEdge*> byEnds;
    std::unordered_map<const IwPolyEdge*, IwPolyEdge*> kept;
    for (unsigned long e = 0; e < m_edges.GetSize(); ++e) {
        IwPolyEdge* edge = m_edges[e];
        const auto ends = std::minmax<const IwPolyVertex*>(edge->m_pStart, edge->m_pEnd);
        // emplace leaves an existing entry alone, so the edge stored first under a key is the one
        // kept, and it maps to itself.
        kept[edge] = byEnds.emplace(ends, edge).first->second;
    }
    for (IwPolyFace* face = m_pFirstFace; face != nullptr; face = face->m_pNext)
        for (unsigned long l = 0; l < face->m_loops.GetSize(); ++l) {
            IwTA<IwPolyLoop::Use>& uses = face->m_loops[l]->m_uses;
            for (unsigned long u = 0; u < uses.GetSize(); ++u) {
                IwPolyEdge* edge = kept[uses[u].edge];
                // When the kept edge starts at another vertex than the old one, the flag is
                // flipped so that StartOf gives the same vertex as before. A forward use of B to
                // A, moved to the kept edge A to B, becomes a backward use that still starts at B.
                // The test needs the old edge, so it precedes the assignment.
                if (edge->m_pStart != uses[u].edge->m_pStart)
                    uses[u].forward = !uses[u].forward;
                uses[u].edge = edge;
            }
        }
    return KeepOnly(m_edges,
                    [this, &kept](unsigned long i) { return kept[m_edges[i]] == m_edges[i]; });
}

void IwPolyBrep::JoinShells() {
    std::vector<IwPolyShell*> shells;
    std::unordered_map<const IwPolyShell*, std::size_t> indexOf;
    for (IwPolyShell* shell = m_pFirstShell; shell != nullptr; shell = shell->m_pNext) {
        // Numbers the shells in list order, so that sets can work on indices.
        indexOf[shell] = shells.size();
        shells.push_back(shell);
    }
    LowestRoots sets(shells.size());
    std::unordered_map<const IwPolyEdge*, std::size_t> shellOfEdge;
    for (IwPolyFace* face = m_pFirstFace; face != nullptr; face = face->m_pNext) {
        // A face whose constructor failed may have no shell.
        if (face->m_pShell == nullptr)
            continue;
        const std::size_t shell = indexOf[face->m_pShell];
        for (unsigned long l = 0; l < face->m_loops.GetSize(); ++l) {
            const IwTA<IwPolyLoop::Use>& uses = face->m_loops[l]->m_uses;
            // emplace returns the shell that first used this edge, or this shell itself at the
            // first sighting. If shells 0 and 1 share an edge, the second face gets 0 back and
            // joins 1 with 0. This relies on JoinEdges having left both faces with the same edge
            // pointer.
            for (unsigned long u = 0; u < uses.GetSize(); ++u)
                sets.Join(shell, shellOfEdge.emplace(uses[u].edge, shell).first->second);
        }
    }
    // Faces move to the surviving shell before the loop below deletes the others.
    for (IwPolyFace* face = m_pFirstFace; face != nullptr; face = face->m_pNext)
        if (face->m_pShell != nullptr)
            face->m_pShell = shells[sets.Root(indexOf[face->m_pShell])];
    // The list is linked afresh from the vector, in the old order. Each survivor's m_pNext is
    // cleared because it may still point to a deleted shell. A shell without faces is joined to
    // nothing and stays.
    m_pFirstShell = m_pLastShell = nullptr;
    for (std::size_t i = 0; i < shells.size(); ++i) {
        if (sets.Root(i) != i) {
            delete shells[i];
            continue;
        }
        shells[i]->m_pNext = nullptr;
        (m_pLastShell != nullptr ? m_pLastShell->m_pNext : m_pFirstShell) = shells[i];
        m_pLastShell = shells[i];
    }
}
