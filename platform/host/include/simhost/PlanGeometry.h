// Plane geometry the host answers plug-ins with: the intersection of two
// lines, the area of a ring, a point in a polygon, distances and lengths of point chains.
#pragma once

#include "simhost/ShapeData.h"

#include <vector>

namespace simhost {

struct LineIntersection {
    bool parallel = false;   // no single crossing: the lines are parallel or degenerate
    bool onSegments = false; // the crossing lies within both segments
    XY point;                // the crossing; meaningless when parallel
};

// The lines through a1-a2 and b1-b2. Lines count as parallel when the sine of
// their angle is below 1e-12; a crossing within 1e-9 of a segment's ends
// counts as on it.
LineIntersection IntersectLines(XY a1, XY a2, XY b1, XY b2);

// Positive for a counter-clockwise ring.
double SignedArea(const std::vector<XY>& ring);

// Even-odd rule; a point on the outline counts as inside.
bool PointInPolygon(XY point, const std::vector<XY>& polygon);

double DistanceToSegment(XY point, XY a, XY b);
// The least distance to the chain's segments (and its closing segment when
// closed); a single point's distance for a one-point chain; -1 when empty.
double DistanceToChain(XY point, const std::vector<XY>& chain, bool closed);
double ChainLength(const std::vector<XY>& chain, bool closed);

// The chain offset to its left by a signed distance, corners mitred.
std::vector<XY> OffsetChain(const std::vector<XY>& chain, bool closed, double distance);
// Drops the points that lie within the tolerance of the simplified chain
// (Douglas-Peucker), keeping both ends.
std::vector<XY> SimplifyChain(const std::vector<XY>& chain, double tolerance);

} // namespace simhost
