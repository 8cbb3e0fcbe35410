#pragma once

// Gauss-Legendre quadrature rules on [-1, 1].

#include <vector>

namespace nmtlib {

struct QuadratureRule {
    std::vector<double> nodes;
    std::vector<double> weights;
};

// The most points a rule has.
constexpr unsigned kMaxQuadraturePoints = 64;

// The n-point rule (n from 1 to kMaxQuadraturePoints), worked out on first use.
const QuadratureRule& GaussLegendre(unsigned n);

} // namespace nmtlib
