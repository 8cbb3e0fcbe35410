#pragma once

// Checks of a solid-components store that change none of its topology: edges against their
// vertices, loops closing up and running head to tail, planar faces holding their vertices,
// infinite faces, and face tolerances from the distance of the loops to their surfaces. A check
// sets its problem flag when it finds one; its status says only whether it could be carried out.

#include "CvNlibCollectionSolidComponents.h"

// The edge's curve ends within tolerance of its vertices; 1001 for a vertex index outside the
// store.
long CheckEdgeIntegrity(const CvNlibSolidComponents& store, unsigned edge, double tolerance,
                        bool& problem);
// Every edge, in index order; the first failing status is returned at once.
long CheckEdgeIntegrity(const CvNlibSolidComponents& store, double tolerance, bool& problem);
// In every loop each use starts within tolerance of where the use before it (the last one before
// the first) ends.
long CheckLoopIntegrity(const CvNlibSolidComponents& store, double tolerance, bool& problem);
// The edges of the loop's edge uses.
long CheckLoopEdgeIntegrity(const CvNlibSolidComponents& store, unsigned loop, double tolerance,
                            bool& problem);
// No use of the loop starts nearer to where the use before it starts than to half the distance to
// where that use ends.
long CheckLoopForEdgeOrientation(const CvNlibSolidComponents& store, unsigned loop, bool& problem);
// The vertices of every face on a plane (not an inverted one) lie within tolerance of it.
long CheckPlanarFaceIntegrity(const CvNlibSolidComponents& store, double tolerance, bool& problem);
// The edge, loop and planarity checks in turn; a problem is reported as a continuing assertion
// and gives 1005.
long AssertIntegrity(const CvNlibSolidComponents& store, double tolerance);
// The edge and loop checks in turn, reported the same way.
long AssertEdgeAndLoopIntegrity(const CvNlibSolidComponents& store, double tolerance);
// Whether some face's surface is infinite.
bool CheckForInfiniteFace(const CvNlibSolidComponents& store);
// Sets the tolerance of every face whose surface measures distances to twice the largest distance
// of its loops' sample points from it, when that exceeds 1e-6. distance is 0 on success.
long FindMaxLoopDistanceToFace(CvNlibSolidComponents& store, double& distance);
