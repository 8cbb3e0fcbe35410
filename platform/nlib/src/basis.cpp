// Knot spans and basis function derivatives (the triangular scheme of
// Cox-de Boor with the derivative recurrence on its differences).
#include "basis.h"
#include "nlib/errors.h"
#include "status.h"

void nlib::basisValues(const double* knots, long span, short p, double t, double* values) {
    withDegree(p,
               [&](auto degree) { basisValuesAndSlopes(knots, span, degree, t, values, nullptr); });
}

void nlib::basisDerivatives(const double* knots, long span, short p, double t, int order,
                            double* ders) {
    withDegree(p,
               [&](auto degree) { basisDerivativesOfDegree(knots, span, degree, t, order, ders); });
}
