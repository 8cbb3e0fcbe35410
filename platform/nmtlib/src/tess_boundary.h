#pragma once

// The boundary of a face for its tessellation: edges sampled once for every face that runs
// along them, and the face's loops traced through those samples in its parameter plane.

#include "tess_state.h"

#include <vector>

class IwEdge;
class IwFace;

namespace nmtlib {

// Samples edge within the driver's bounds, from its start vertex to its end vertex. 1001 for
// an edge without a curve or with an empty interval; the curve's failure is passed on.
long SampleEdge(const IwEdge& edge, const IwCurveTessDriver& driver, EdgeSamples& samples);

// The upward loops of face as closed polygons in its surface's parameter plane, running as the
// loops do: each edge use through its edge's samples (edges holds every edge of the face) put
// into the plane by its trim curve (its mate's, or the edge dropped when neither has one). A
// vertex use (a collapsed side) is the straight join of its neighbours. Normals are left
// unset. 1001 for a face without a surface, an edge without samples or one that cannot be put
// into the plane, and for loops that do not close in the plane (as one running round a closed
// surface); failure then receives the step that failed, in words.
long TraceFaceLoops(const IwFace& face, const std::unordered_map<const IwEdge*, EdgeSamples>& edges,
                    std::vector<std::vector<TessVertex>>& loops, const char*& failure);

} // namespace nmtlib
