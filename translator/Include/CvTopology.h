#pragma once

// Which faces of a boundary representation hang together along edges, and whether a group of
// faces bounds a solid. The analyzer reads any representation through CvAbstractTopology;
// CvNlibTopology is that view over a solid-components store.

#include "CvCommon.h"
#include "CvStdMap.h"
#include "CvStdPair.h"
#include "CvStdSet.h"
#include "CvStdVector.h"

class CvNlibSolidComponents;

// A representation seen by index. The set operations insert into the set they are given, so
// repeated calls build a union. Each returns 1000, or 1002 when a set runs out of memory.
class CvAbstractTopology {
public:
    virtual ~CvAbstractTopology() = default;
    // The uses of the edge in the face along the edge (forward) and against it (reverse).
    virtual long CountEdgeUses(unsigned face, unsigned edge, unsigned& forward,
                               unsigned& reverse) const = 0;
    virtual long GetFaceEdges(unsigned face, CvStdSet<unsigned>& edges) const = 0;
    virtual long GetFaceVertices(unsigned face, CvStdSet<unsigned>& vertices) const = 0;
    virtual long GetEdgeVertices(unsigned edge, CvStdSet<unsigned>& vertices) const = 0;
};

// The view over a store that outlives it.
class CvNlibTopology : public CvAbstractTopology {
public:
    explicit CvNlibTopology(const CvNlibSolidComponents& components) : m_components(&components) {}

    long CountEdgeUses(unsigned face, unsigned edge, unsigned& forward,
                       unsigned& reverse) const override;
    long GetFaceEdges(unsigned face, CvStdSet<unsigned>& edges) const override;
    long GetFaceVertices(unsigned face, CvStdSet<unsigned>& vertices) const override;
    long GetEdgeVertices(unsigned edge, CvStdSet<unsigned>& vertices) const override;

private:
    const CvNlibSolidComponents* m_components;
};

// A node of a singly linked list of values, kept in insertion order; values may repeat.
struct CvListNode : public CvNewDelete {
    unsigned value = 0;
    CvListNode* next = nullptr;

    // Adds a node holding value at the end of the list that starts at head (null for an empty
    // list); 1002 with a report when no node can be had.
    static long Append(CvListNode*& head, unsigned value);
};

// Adjacency maps over a set of faces, built once; then components and solidity over them.
class CvTopologyAnalyzer {
public:
    using FaceList = CvStdVector<unsigned>;
    // Faces with the sense in which they are used: true as stored, false reversed.
    using SensedFaceList = CvStdVector<CvStdPair<unsigned, bool>>;
    using ComponentMap = CvStdMap<unsigned, unsigned>;

    explicit CvTopologyAnalyzer(const CvAbstractTopology& topology) : m_topology(topology) {}
    // Deletes every list node and the maps.
    ~CvTopologyAnalyzer();
    CvTopologyAnalyzer(const CvTopologyAnalyzer&) = delete;
    CvTopologyAnalyzer& operator=(const CvTopologyAnalyzer&) = delete;

    // Maps edges to the faces that use them and vertices to their faces and edges; to be called
    // once, with the faces that are later sorted.
    long BuildMaps(const FaceList& faces);
    long BuildMaps(const SensedFaceList& faces);
    // Numbers the edge-connected components from 1, in the order of their smallest face; 1001
    // for a neighbour outside faces.
    long SortFacesIntoConnectedComponents(const FaceList& faces, ComponentMap& components,
                                          unsigned& count) const;
    long SortFacesIntoConnectedComponents(const SensedFaceList& faces, ComponentMap& components,
                                          unsigned& count) const;
    // Manifold: no edge used twice in one direction (with each face's sense); closed as well:
    // every edge used once in each direction.
    long IsManifoldSolid(const SensedFaceList& faces, bool& manifold, bool& closed) const;
    // Writes the three maps to standard output.
    long Dump() const;

private:
    using ListMap = CvStdMap<unsigned, CvListNode*>;

    long AddToMaps(unsigned face);
    long AddNeighboringFaces(unsigned face, unsigned component, CvStdVector<unsigned>& stack,
                             ComponentMap& components) const;

    const CvAbstractTopology& m_topology;
    ListMap* m_edgeToFaces = nullptr;
    ListMap* m_vertexToFaces = nullptr;
    ListMap* m_vertexToEdges = nullptr;
};
