#pragma once

// Gauss-Legendre quadrature rules on [-1, 1].

#include <vector>

namespace nmtlib {

struct QuadratureRule {
    std::vector<double> nodes;
    std::vector<double> weights;
};

// The n-point rule (n at least 1).
QuadratureRule GaussLegendre(unsigned n);

} // namespace nmtlib
