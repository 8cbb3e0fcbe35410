#pragma once

// IwTopologyIntersector: the elements of two B-reps that a merge (IwMerge.h) is to treat as one:
// pairs of edges, or of vertices, one of each B-rep.

#include "IwTA.h"

class IwBrep;
class IwTopology;

class IwTopologyIntersector {
public:
    // A related pair, the element of the first B-rep first.
    struct Relation {
        IwTopology* first = nullptr;
        IwTopology* second = nullptr;
    };

    IwTopologyIntersector(IwBrep* first, IwBrep* second, double tolerance)
        : m_pFirst(first), m_pSecond(second), m_tolerance(tolerance) {}
    IwTopologyIntersector(const IwTopologyIntersector&) = delete;
    IwTopologyIntersector& operator=(const IwTopologyIntersector&) = delete;

    // Relates an element of one B-rep with one of the other, given in either order: two
    // vertices within the tolerance of each other (beyond their own tolerances), or two edges
    // whose ends lie so, either way round. 1001 for anything else: null, elements of other
    // B-reps or of one B-rep, an edge with a vertex, an element related already; 1002 when the
    // list cannot grow.
    long Relate(IwTopology* one, IwTopology* other);

    const IwTA<Relation>& GetRelations() const { return m_relations; }
    // Forgets every relation.
    void Clear() { m_relations.RemoveAll(); }

private:
    bool IsRelated(const IwTopology* element) const;

    IwBrep* m_pFirst;
    IwBrep* m_pSecond;
    double m_tolerance;
    IwTA<Relation> m_relations;
};
