#pragma once

#include "geo/records.h"

// Library-wide values that only the library's own routines use.

// End-point rule of the incidence routines: 1 counts a point up to GeoSnap beyond an end as on
// a bounded curve, 0 counts a point closer than GeoSnap to an end as off it. The containment
// tests set it to 0 for their run and back to 1.
char& GeoInclusiveEnds();
// Capacity, in 16-byte cells, of the scratch array in which intersection routines collect
// points; whoever takes over or frees the array sets it back to 0.
short& GeoScratchCount();
// Index after which an ordered insertion into the scratch array starts its scan; cells before it
// belong to an earlier run.
short& GeoScratchStart();
// When set, the ordered insert of crossings keeps its run in descending order.
char& GeoScratchDescending();
// When set, the ordered insert of crossings also takes a point that coincides with a stored one.
char& GeoScratchKeepDuplicates();
// The neighbours of the polygon edge a->b whose crossings with a chain are being collected: the
// vertex beyond b and the vertex beyond a. They decide whether a crossing at a shared vertex
// counts; null when no polygon edge is being crossed.
const G_POINT*& GeoPrevVertex();
const G_POINT*& GeoNextVertex();
