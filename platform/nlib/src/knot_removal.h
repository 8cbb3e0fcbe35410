// Removing one knot from a curve's data, the step of the knot-removal reworks of curves and
// surfaces.
#pragma once

#include "curve_data.h"

#include <algorithm>
#include <vector>

namespace nlib {

// The data with the knot whose last occurrence is at index r (multiplicity s) removed once: the
// affected control points are solved from both sides and meet in the middle, so the result
// moves the curve unless the knot was removable.
CurveData removeKnot(const CurveData& data, long r, int s);

// data with every interior knot removed, as often as it can be, while the curve stays within
// tolerance of original (sampled on the spans of original).
CurveData removeKnotsWithin(const CurveData& original, CurveData data, double tolerance);

// Offers every interior knot of a direction of degree p, as often as it can go, to tryRemoval(r,
// s, from, to): the knot's last occurrence at index r of knots() (multiplicity s) and the
// parameters [from, to] that its removal can move. tryRemoval answers whether it removed the knot
// (after which knots() is the reduced vector); the knot before r is then tried again, which is
// the same knot while any of it is left.
template <class CurrentKnots, class TryRemoval>
void removeInteriorKnots(int p, const CurrentKnots& knots, const TryRemoval& tryRemoval) {
    const double start = knots()[p];
    const double end = knots()[knots().size() - p - 1];
    for (long r = p + 1; r < static_cast<long>(knots().size()) - p - 1; ++r) {
        const std::vector<double>& U = knots();
        const double u = U[r];
        if (!(u > start && u < end) || U[r + 1] == u)
            continue;
        const int s = knotMultiplicity(U, u);
        const double from = U[std::max(0L, r - p - 1)];
        const double to = U[std::min<long>(r + p + 1, static_cast<long>(U.size()) - 1)];
        if (tryRemoval(r, s, from, to))
            r = std::max<long>(p, r - 2);
    }
}

} // namespace nlib
