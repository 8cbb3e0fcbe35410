// Consistency checks of curve and surface records, and the sizing of their
// storage. Checks return 0 or the status that describes the first fault.
#pragma once

#include "nlib/records.h"

namespace nlib {

// Highest degree the library accepts; it bounds every work array.
constexpr short maxDegree = 64;
// Highest control point index the library accepts in one direction.
constexpr long maxIndex = 1L << 24;

// The counts of one direction: degree p in range, highest control index
// n >= p and highest knot index m = n + p + 1.
short checkCounts(short p, long n, long m);

// Sizes and storage agree: degree in range, n >= degree, m = n + degree + 1.
short checkCurveShape(const curve* c);
short checkSurfaceShape(const surface* s);

// The shape, and knot vectors that are finite, non-decreasing and span a
// non-empty parameter range.
short checkCurve(const curve* c);
short checkSurface(const surface* s);

short checkKnots(const double* knots, long maxKnot, short degree, long maxPoint);

// Gives the record room for the sizes (reusing storage that is large enough)
// and sets them; the record is unchanged when memory runs out.
short sizeCurve(curve* c, short degree, long maxPoint, stacks* ws);
short sizeSurface(surface* s, short degreeU, short degreeV, long maxPointU, long maxPointV,
                  stacks* ws);

} // namespace nlib
