#pragma once

// Triangle meshes over the vertices of a solid-components store: the facet, a triangle of three
// store vertices whose order is its orientation, and the tools that make the orientations of a
// mesh agree, judge whether the agreed orientation points outward, and turn the triangles into a
// shell of planar faces in which neighbouring triangles share their edges. The tools never add or
// merge vertices; the caller puts them into the store first.

#include "CvNlibCollectionShell.h"
#include "CvNlibCollectionSolidComponents.h"
#include "CvStdVector.h"

#include <cstdint>

class CvFacet {
public:
    CvFacet(std::uint32_t v0, std::uint32_t v1, std::uint32_t v2) : m_vertices{v0, v1, v2} {}
    explicit CvFacet(const std::uint32_t (&vertices)[3])
        : CvFacet(vertices[0], vertices[1], vertices[2]) {}

    // Exchanges vertex 0 and vertex 2; the edge references stay as they are.
    void SwitchOrientation();

    // Store vertex indices; side j runs from vertex j to vertex (j + 1) mod 3.
    std::uint32_t m_vertices[3];
    // Set once the orientation has been made to agree with the mesh's first facet.
    bool m_oriented = false;
    // One per side, written while the shell is built: 0 no edge yet; r > 0 store edge r - 1 run
    // forward; r < 0 store edge -r - 1 run reversed.
    std::int32_t m_edgeReferences[3] = {0, 0, 0};
};

using CvFacets = CvStdVector<CvFacet*>;

class CvFacetTools {
public:
    CvFacetTools() = delete;

    // Orients every facet to agree with facet 0 across their shared sides: 1001 when two oriented
    // facets disagree or some facet cannot be reached from facet 0 (facets flipped so far stay
    // flipped); 1005 for no facets. Facets already marked oriented are only checked.
    static long MakeOrientationsAgree(const CvFacets& facets);
    // Whether the facets' orientation points outward, judged at the facet that touches the
    // mesh's least x most steeply; 1005 for no facets, 1001 for a vertex the store lacks.
    static long IsOrientationCorrect(const CvNlibSolidComponents& store, const CvFacets& facets,
                                     bool& correct);
    // A new shell (owned by the caller) over store with one planar face per facet of [first,
    // end); neighbouring facets share one store edge. 1001 for facets that run a shared side the
    // same way; 2334 for facets in several pieces, the shell then handed out with no faces.
    static long MakeShell(CvNlibSolidComponents& store, const CvFacets& facets, unsigned first,
                          unsigned end, CvNlibShell*& shell);
};
