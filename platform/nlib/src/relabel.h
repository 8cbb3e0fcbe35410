// Linear relabelling of knot vectors.
#pragma once

namespace nlib {

// Maps knots[0..maxKnot] linearly so that `from` and `to` (the parameter
// range) become `start` and `end` exactly. A status for a range that is not
// finite and increasing.
short relabelKnots(double* knots, long maxKnot, double from, double to, double start, double end);

} // namespace nlib
