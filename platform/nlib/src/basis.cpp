// Knot spans and basis function derivatives (the triangular scheme of
// Cox-de Boor with the derivative recurrence on its differences).
#include "basis.h"
#include "nlib/errors.h"
#include "small_array.h"
#include "status.h"

#include <algorithm>

void nlib::basisValues(const double* knots, long span, short p, double t, double* values) {
    withDegree(p,
               [&](auto degree) { basisValuesAndSlopes(knots, span, degree, t, values, nullptr); });
}

void nlib::basisDerivatives(const double* knots, long span, short p, double t, int order,
                            double* ders) {
    withDegree(p,
               [&](auto degree) { basisDerivativesOfDegree(knots, span, degree, t, order, ders); });
}

void nlib::higherBasisDerivatives(const double* knots, long span, short p, double t, int order,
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
