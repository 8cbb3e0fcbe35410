// B-spline basis functions: locating the knot span of a parameter, with the
// side flags that choose the one-sided limit at a knot, and the values and
// derivatives of the basis functions that are non-zero in that span.
#pragma once

#include "record_check.h"
#include "small_array.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

namespace nlib {

// Pulls t onto the range [knots[p], knots[n + 1]] when it lies within a
// rounding margin of it and finds its span: the index k with
// knots[k] < knots[k + 1] that holds t (from below for side 1, from above for
// side 2; at the ends the only span there is). A status when t is not finite,
// lies outside the range or the side is neither 1 nor 2. Always inline: every evaluation
// locates its parameters, and the call would cost as much as the search.
[[gnu::always_inline]] inline short locateParameter(const double* knots, long n, short p,
                                                    short side, double& t, long& span) {
    if (side != 1 && side != 2)
        return NLIB_BAD_ARGUMENT;
    if (!std::isfinite(t))
        return NLIB_BAD_ARGUMENT;
    const double start = knots[p];
    const double end = knots[n + 1];
    // Only a parameter outside the range needs the margin and the pull onto the range.
    if (t < start || t > end) {
        const double margin = 1e-12 * std::max({1.0, std::fabs(start), std::fabs(end)});
        if (t < start - margin || t > end + margin)
            return NLIB_OUT_OF_RANGE;
        t = std::clamp(t, start, end);
    }
    // The knots are non-decreasing and knots[p] <= t <= knots[n + 1]: a short range is walked
    // from its start, a long one halved, and both find the same knot.
    constexpr long walked = 8;
    const bool shortRange = n + 1 - p <= walked;
    const double* first = knots + p;
    const double* last = knots + n + 1;
    if (side == 2) {
        // The last span whose start is at or below t: the span before the first knot above t.
        long above = p + 1;
        if (shortRange)
            while (above <= n && !(t < knots[above]))
                ++above;
        else
            above = std::upper_bound(first, last, t) - knots;
        span = above - 1;
        while (span > p && knots[span] == knots[span + 1])
            --span;
    } else {
        // The first span whose end is at or above t: the span before the first knot at or
        // above t that ends one.
        long atOrAbove = p + 1;
        if (shortRange)
            while (atOrAbove <= n + 1 && knots[atOrAbove] < t)
                ++atOrAbove;
        else
            atOrAbove = std::lower_bound(first + 1, last + 1, t) - knots;
        span = atOrAbove - 1;
        while (span < n && knots[span] == knots[span + 1])
            ++span;
    }
    return NLIB_OK;
}

// ders[k * (p + 1) + j], k = 0..order, j = 0..p: the k-th derivative at t of
// the basis function span - p + j. Orders above p are zero. ders holds
// (order + 1) * (p + 1) values.
void basisDerivatives(const double* knots, long span, short p, double t, int order, double* ders);

// values[j], j = 0..p: the basis function span - p + j at t (order 0 of basisDerivatives without
// the derivative scheme).
void basisValues(const double* knots, long span, short p, double t, double* values);

// Calls f with n as std::integral_constant<int, N> when n is one of Fixed, else with n as an int.
// Code that runs per basis function or per derivative order takes such a count as a template
// parameter, so that one body serves the common counts with fixed loop bounds and any other.
template <int First, int... Rest, class F> decltype(auto) withFixed(int n, F&& f) {
    if (n == First)
        return f(std::integral_constant<int, First>{});
    if constexpr (sizeof...(Rest) > 0)
        return withFixed<Rest...>(n, f);
    else
        return f(n);
}

// withFixed for a degree: 1 to 3 carry nearly all evaluations.
template <class F> decltype(auto) withDegree(int p, F&& f) {
    return withFixed<1, 2, 3>(p, f);
}

// The basis functions' values by the triangular scheme of Cox-de Boor and, when slopes is given,
// their first derivatives from the functions of degree p - 1 that the last step of the scheme
// divides by the same knot differences. The knot distances of t are taken once each.
template <class Degree>
void basisValuesAndSlopes(const double* knots, long span, Degree p, double t, double* values,
                          double* slopes) {
    double left[maxDegree + 1];
    double right[maxDegree + 1];
    for (int j = 1; j <= p; ++j) {
        left[j] = t - knots[span + 1 - j];
        right[j] = knots[span + j] - t;
    }
    values[0] = 1.0;
    for (int j = 1; j <= p; ++j) {
        const bool lastStep = j == p && slopes != nullptr;
        double saved = 0.0;
        double previous = 0.0;
        for (int r = 0; r < j; ++r) {
            const double temp = values[r] / (right[r + 1] + left[j - r]);
            values[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
            if (lastStep) {
                slopes[r] = p * (previous - temp);
                previous = temp;
            }
        }
        values[j] = saved;
        if (lastStep)
            slopes[p] = p * previous;
    }
}

// Orders 2 and above of basisDerivatives, by the full triangle of every degree's functions, for a
// degree given as withDegree gives it.
template <class Degree>
void higherBasisDerivatives(const double* knots, long span, Degree p, double t, int order,
                            double* ders) {
    const int width = p + 1;
    std::fill_n(ders, (order + 1) * width, 0.0);
    // ndu holds the basis functions of every degree (upper triangle) and the
    // knot differences (lower triangle).
    SmallArray<double, 64> ndu(static_cast<std::size_t>(width * width), Unfilled{});
    SmallArray<double, 8> left(width, Unfilled{});
    SmallArray<double, 8> right(width, Unfilled{});
    auto at = [width](SmallArray<double, 64>& m, int i, int j) -> double& {
        return m[i * width + j];
    };
    at(ndu, 0, 0) = 1.0;
    for (int j = 1; j <= p; ++j) {
        left[j] = t - knots[span + 1 - j];
        right[j] = knots[span + j] - t;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            at(ndu, j, r) = right[r + 1] + left[j - r];
            const double temp = at(ndu, r, j - 1) / at(ndu, j, r);
            at(ndu, r, j) = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        at(ndu, j, j) = saved;
    }
    for (int j = 0; j <= p; ++j)
        ders[j] = at(ndu, j, p);
    const int top = std::min<int>(order, p);
    SmallArray<double, 64> a(2 * static_cast<std::size_t>(width));
    for (int r = 0; r <= p; ++r) {
        int s1 = 0;
        int s2 = 1;
        at(a, 0, 0) = 1.0;
        for (int k = 1; k <= top; ++k) {
            double d = 0.0;
            const int rk = r - k;
            const int pk = p - k;
            if (r >= k) {
                at(a, s2, 0) = at(a, s1, 0) / at(ndu, pk + 1, rk);
                d = at(a, s2, 0) * at(ndu, rk, pk);
            }
            const int j1 = rk >= -1 ? 1 : -rk;
            const int j2 = r - 1 <= pk ? k - 1 : p - r;
            for (int j = j1; j <= j2; ++j) {
                at(a, s2, j) = (at(a, s1, j) - at(a, s1, j - 1)) / at(ndu, pk + 1, rk + j);
                d += at(a, s2, j) * at(ndu, rk + j, pk);
            }
            if (r <= pk) {
                at(a, s2, k) = -at(a, s1, k - 1) / at(ndu, pk + 1, r);
                d += at(a, s2, k) * at(ndu, r, pk);
            }
            ders[k * width + r] = d;
            std::swap(s1, s2);
        }
    }
    double factor = p;
    for (int k = 1; k <= top; ++k) {
        for (int j = 0; j <= p; ++j)
            ders[k * width + j] *= factor;
        factor *= p - k;
    }
}

// basisDerivatives for a degree given as withDegree gives it.
template <class Degree>
void basisDerivativesOfDegree(const double* knots, long span, Degree p, double t, int order,
                              double* ders) {
    if (order <= 1)
        basisValuesAndSlopes(knots, span, p, t, ders, order == 1 ? ders + p + 1 : nullptr);
    else
        higherBasisDerivatives(knots, span, p, t, order, ders);
}

} // namespace nlib
