// Knot relabelling.
#include "relabel.h"
#include "nlib/errors.h"
#include "status.h"

#include <cmath>

short nlib::relabelKnots(double* knots, long maxKnot, double from, double to, double start,
                         double end) {
    if (!finite(start) || !finite(end) || !(start < end))
        return NLIB_BAD_ARGUMENT;
    const double factor = (end - start) / (to - from);
    // With from 0, to 2, start 10 and end 14 the factor is 2: knot 1 becomes 12 and knot 2 takes
    // end itself. Knots outside the range, as unclamped vectors have, are extended by the same
    // factor.
    for (long i = 0; i <= maxKnot; ++i) {
        const double k = knots[i];
        const double mapped = start + (k - from) * factor;
        // Rounding must not carry a knot across the range ends.
        if (k <= from)
            knots[i] = k == from ? start : std::fmin(mapped, start);
        else if (k >= to)
            knots[i] = k == to ? end : std::fmax(mapped, end);
        else
            knots[i] = std::fmin(std::fmax(mapped, start), end);
    }
    return NLIB_OK;
}
