/*
 * Finds the roots of the Legendre polynomial as nodes, derives the weights from its slope there,
 * and keeps each rule in static storage, so a returned reference stays valid.
 */
#include "gauss_legendre.h"

#include <array>
#include <cmath>
#include <mutex>
#include <numbers>

namespace {

nmtlib::QuadratureRule Rule(unsigned n) {
    nmtlib::QuadratureRule rule{std::vector<double>(n), std::vector<double>(n)};
    for (unsigned i = 0; i < n; ++i) {
        // Newton's method on the Legendre polynomial from the Chebyshev-like first guess.
        double x = std::cos(std::numbers::pi * (i + 0.75) / (n + 0.5));
        double derivative = 1.0;
        for (int iteration = 0; iteration < 100; ++iteration) {
            double p0 = 1.0;
            double p1 = x;
            // The recurrence leaves the n-th polynomial in p1 and the one before it in p0, which
            // the slope formula needs.
            for (unsigned k = 2; k <= n; ++k) {
                const double p2 = ((2.0 * k - 1.0) * x * p1 - (k - 1.0) * p0) / k;
                p0 = p1;
                p1 = p2;
            }
            derivative = n * (x * p1 - p0) / (x * x - 1.0);
            const double step = p1 / derivative;
            x -= step;
            if (std::abs(step) < 1e-16)
                break;
        }
        rule.nodes[i] = x;
        // For n = 1 the node is 0 and the slope 1, giving weight 2, the length of [-1, 1].
        rule.weights[i] = 2.0 / ((1.0 - x * x) * derivative * derivative);
    }
    return rule;
}

} // namespace

namespace nmtlib {

const QuadratureRule& GaussLegendre(unsigned n) {
    static std::array<QuadratureRule, kMaxQuadraturePoints> rules;
    static std::array<std::once_flag, kMaxQuadraturePoints> made;
    // Concurrent first callers wait for one computation; if Rule throws, the flag stays unset and
    // a later call retries.
    std::call_once(made[n - 1], [n] { rules[n - 1] = Rule(n); });
    return rules[n - 1];
}

} // namespace nmtlib
