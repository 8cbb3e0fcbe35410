// B-spline basis functions: locating the knot span of a parameter, with the
// side flags that choose the one-sided limit at a knot, and the values and
// derivatives of the basis functions that are non-zero in that span.
#pragma once

namespace nlib {

// Pulls t onto the range [knots[p], knots[n + 1]] when it lies within a
// rounding margin of it and finds its span: the index k with
// knots[k] < knots[k + 1] that holds t (from below for side 1, from above for
// side 2; at the ends the only span there is). A status when t is not finite,
// lies outside the range or the side is neither 1 nor 2.
short locateParameter(const double* knots, long n, short p, short side, double& t, long& span);

// ders[k * (p + 1) + j], k = 0..order, j = 0..p: the k-th derivative at t of
// the basis function span - p + j. Orders above p are zero. ders holds
// (order + 1) * (p + 1) values.
void basisDerivatives(const double* knots, long span, short p, double t, int order, double* ders);

// values[j], j = 0..p: the basis function span - p + j at t (order 0 of basisDerivatives without
// the derivative scheme).
void basisValues(const double* knots, long span, short p, double t, double* values);

inline double binomial(int n, int k) {
    double value = 1.0;
    for (int i = 1; i <= k; ++i)
        value = value * (n - k + i) / i;
    return value;
}

} // namespace nlib
