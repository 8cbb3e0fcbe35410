#pragma once

// Turning loose faces and shells of unknown role into the shapes the B-rep builders take, and
// copying the vertices and edges of one store into another. Every output is appended to; what was
// appended stays there when a later step fails.

#include "CvNlibCollectionBrep.h"
#include "CvStdMap.h"

// One new shell (owned by the caller) per edge-connected group of faces, in the order of the
// groups' smallest face; within a shell the faces ascend, each once, with the sense of its last
// listing.
long SortFacesIntoShells(const CvNlibSolidComponents& components, const CvNlibShellFaces& faces,
                         CvStdVector<CvNlibShell*>& shells);

// Each shell, not copied, into closed (manifold and closed), open (manifold, not closed) or, with
// the flag true, notManifold.
long SortShellsIntoClasses(const CvStdVector<CvNlibShell*>& shells,
                           CvStdVector<CvNlibShell*>& closed, CvStdVector<CvNlibShell*>& open,
                           CvNlibShellPairs& notManifold);

// One new open-shell B-rep (owned by the caller) per face use of solid, with the solid's
// attributes.
long MakeOpenFaces(const CvNlibAbstractSolid* solid, CvStdVector<CvNlibBrep*>& breps);

// Appends every vertex and edge (curve copied) of source to destination, as they are, and maps
// each source index to its new index.
long AddVerticesAndEdges(CvNlibSolidComponents& destination, const CvNlibSolidComponents& source,
                         CvStdMap<unsigned, unsigned>& vertexMap,
                         CvStdMap<unsigned, unsigned>& edgeMap);
