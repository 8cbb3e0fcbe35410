#pragma once

// The paths in the parameters of a sphere's written NURBS form that the IGES B-rep writer gives
// the uses of a face's loops, so that a reader that works in those parameters finds each loop
// closed there as the edges run, near the poles too, where the parameters turn fast.

#include "CvNlibCollectionSolidComponents.h"
#include "CvStdVector.h"

#include "nlib/records.h"

#include <cstdint>

// Each use's path as points (x: u, y: v), the uses of the loops in the order written.
struct CvIgesUsePaths {
    CvStdVector<point> points;
    // Where each use's points end in points.
    CvStdVector<unsigned> pointEnds;

    unsigned FirstPoint(unsigned use) const { return use == 0 ? 0 : pointEnds[use - 1]; }
};

// The paths of the loops (in order, each taken backwards where the face is written against its
// sense) of a face on a sphere, in the parameters of nurbs, the sphere's NURBS form as written.
// placed is false, and paths hold nothing of use, where the surface is not a sphere or its form
// not the sphere turned about its axis, where a loop is a lone vertex, meets a pole or runs
// across the form's seam, or where every loop keeps well away from the poles (its edges dropped
// onto the form then close it as well).
long CvPlaceSphereLoopPaths(const CvNlibSolidComponents& store, const CvNlibSolidFace& face,
                            const CvStdVector<std::uint32_t>& order, bool sense,
                            const surface* nurbs, CvIgesUsePaths& paths, bool& placed);
