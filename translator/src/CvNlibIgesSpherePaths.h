#pragma once

// The paths in the parameters of a sphere's written NURBS form that the IGES B-rep writer gives
// the uses of a face's loops, so that a reader that works in those parameters finds each loop
// closed there as the edges run, near the poles too, where the parameters turn fast, and through
// them, where a loop runs along the pole's side of the parameters from where it comes in to
// where it leaves.

#include "CvNlibCollectionSolidComponents.h"
#include "CvStdVector.h"

#include "nlib/records.h"

#include <cstdint>

// Each written use's path as points (x: u, y: v), the uses of the loops in the order written:
// the loop's own uses in their order, with a vertex use wherever a loop passes a pole at a vertex.
struct CvIgesUsePaths {
    // The entry of pole for a written use that is one of the loop's own uses.
    static constexpr unsigned kOwnUse = 0xffffffffu;

    CvStdVector<point> points;
    // Where each written use's points end in points.
    CvStdVector<unsigned> pointEnds;
    // For each written use, the vertex at a pole where it is a vertex use along that pole, else
    // kOwnUse.
    CvStdVector<unsigned> pole;
    // Where each loop's written uses end.
    CvStdVector<unsigned> loopEnds;

    unsigned FirstPoint(unsigned use) const { return use == 0 ? 0 : pointEnds[use - 1]; }
    unsigned FirstUse(unsigned loop) const { return loop == 0 ? 0 : loopEnds[loop - 1]; }
};

// The paths of the loops (in order, each taken backwards where the face is written against its
// sense) of a face on a sphere, in the parameters of nurbs, the sphere's NURBS form as written;
// outerFirst tells that the first loop bounds the face from outside, the others being holes.
// placed is false, and paths hold nothing of use, where the surface is not a sphere or its form
// not the sphere turned about its axis, where a loop is a lone vertex, lies all at a pole, meets
// or runs across the form's seam, or passes a pole and would then not hold the face on its side
// in the parameters, or where every loop keeps well away from the poles (its edges dropped onto
// the form then close it as well).
long CvPlaceSphereLoopPaths(const CvNlibSolidComponents& store, const CvNlibSolidFace& face,
                            const CvStdVector<std::uint32_t>& order, bool sense, bool outerFirst,
                            const surface* nurbs, CvIgesUsePaths& paths, bool& placed);
