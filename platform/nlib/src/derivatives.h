// Points and derivatives of rational curves and surfaces, shared by the
// evaluation routines and the closure tests. They check the record and the
// parameters and return a status; they record no error themselves.
#pragma once

#include "nlib/records.h"

#include <array>

namespace nlib {

// Highest derivative order the library computes.
constexpr int maxDerivativeOrder = 16;

// The binomial coefficients of the quotient rule, n choose k for k <= n <= maxDerivativeOrder,
// made once at compile time.
inline constexpr auto binomials = [] {
    std::array<std::array<double, maxDerivativeOrder + 1>, maxDerivativeOrder + 1> table{};
    for (int n = 0; n <= maxDerivativeOrder; ++n) {
        for (int k = 0; k <= n; ++k) {
            double value = 1.0;
            for (int i = 1; i <= k; ++i)
                value = value * (n - k + i) / i;
            table[n][k] = value;
        }
    }
    return table;
}();

inline double binomial(int n, int k) {
    return binomials[n][k];
}

// ders[0..order] of the curve at t.
short curveDerivatives(const curve* c, double t, short side, int order, point* ders);

// ders[i * (kv + 1) + j] = d^(i+j) S / du^i dv^j, i <= ku, j <= kv; ders holds
// (ku + 1) * (kv + 1) points.
short surfaceDerivatives(const surface* s, double u, double v, short uSide, short vSide, int ku,
                         int kv, point* ders);

// The two above for a record whose knots have passed checkCurve or checkSurface and not changed
// since: the parameters and the record's sizes are checked, the knots are not scanned again.
short checkedCurveDerivatives(const curve* c, double t, short side, int order, point* ders);
short checkedSurfaceDerivatives(const surface* s, double u, double v, short uSide, short vSide,
                                int ku, int kv, point* ders);
// The cells of checkedSurfaceDerivatives whose total order i + j is at most total, each the same
// as there; the cells above it are zero.
short checkedSurfaceDerivatives(const surface* s, double u, double v, short uSide, short vSide,
                                int ku, int kv, int total, point* ders);

// The two above for a record that has passed checkCurve or checkSurface and not changed at all
// since, sizes and storage included: only the parameters are checked.
short verifiedCurveDerivatives(const curve* c, double t, short side, int order, point* ders);
short verifiedSurfaceDerivatives(const surface* s, double u, double v, short uSide, short vSide,
                                 int ku, int kv, int total, point* ders);

// The points of a record that has passed checkSurface at every (us[i], vs[j]) into
// points[i * vCount + j], each the one verifiedSurfaceDerivatives gives at order 0 from the
// sides uSides[i] and vSides[j] (from above where they are null), with the basis of each
// parameter found once. On failure *failed receives the index of the first point refused, and
// the status is its.
short surfacePointGrid(const surface* s, const double* us, const short* uSides, long uCount,
                       const double* vs, const short* vSides, long vCount, point* points,
                       long* failed);

} // namespace nlib
