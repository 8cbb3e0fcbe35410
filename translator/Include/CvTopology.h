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

// Lists of values under small index keys (edge or vertex numbers): the nodes of every list in
// one vector, linked by position, and the newest node of each key in a vector indexed by key, so
// that building many short lists allocates only as the two vectors grow. A list may hold a value
// more than once; its readers take its values as a set.
class CvIndexLists {
public:
    // Adds value to the list of key; 1002 when memory runs out.
    long Append(unsigned key, unsigned value);
    // Forgets every list (a list in its error state stays so).
    void Clear();
    // Inserts every value of the list of key (none when key has none) into set.
    long Collect(unsigned key, CvStdSet<unsigned>& set) const;
    // One past the largest key that may have a list.
    unsigned KeyLimit() const { return m_newest.size(); }
    bool HasList(unsigned key) const { return key < m_newest.size() && m_newest[key] != 0; }

private:
    // The position + 1 of each key's newest node; 0 for a key without a list.
    CvStdVector<unsigned> m_newest;
    // (value, position + 1 of the key's node before it, or 0).
    CvStdVector<CvStdPair<unsigned, unsigned>> m_nodes;
};

// Adjacency maps over a set of faces, built once; then components and solidity over them.
class CvTopologyAnalyzer {
public:
    using FaceList = CvStdVector<unsigned>;
    // Faces with the sense in which they are used: true as stored, false reversed.
    using SensedFaceList = CvStdVector<CvStdPair<unsigned, bool>>;
    using ComponentMap = CvStdMap<unsigned, unsigned>;

    explicit CvTopologyAnalyzer(const CvAbstractTopology& topology) : m_topology(topology) {}
    CvTopologyAnalyzer(const CvTopologyAnalyzer&) = delete;
    CvTopologyAnalyzer& operator=(const CvTopologyAnalyzer&) = delete;

    // Maps edges to the faces that use them; to be called once, with the faces that are later
    // sorted. The vertex maps (vertices to their faces and edges) are made from the same faces
    // when Dump asks for them: nothing else reads them.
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
    // Adds face to edgeToFaces and, when given, to the two vertex maps.
    long AddToMaps(unsigned face, CvIndexLists& edgeToFaces, CvIndexLists* vertexToFaces,
                   CvIndexLists* vertexToEdges) const;
    long AddNeighboringFaces(unsigned face, unsigned component, CvStdVector<unsigned>& stack,
                             ComponentMap& components) const;

    const CvAbstractTopology& m_topology;
    // Whether BuildMaps has run, and the faces it mapped.
    bool m_built = false;
    FaceList m_faces;
    CvIndexLists m_edgeToFaces;
};
