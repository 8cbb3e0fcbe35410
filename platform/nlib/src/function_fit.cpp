// Scalar B-spline functions: the monotone cubic fit and evaluation.
#include "function_eval.h"

#include "basis.h"
#include "nlib/approximation.h"
#include "status.h"
#include "workspace_alloc.h"

#include <vector>

short nlib::evaluateFunction(const cfunction* f, double s, short side, double& value,
                             double& slope) {
    if (f == nullptr || f->maxPoint < f->degree || f->degree < 1 || f->values == nullptr ||
        f->knots == nullptr)
        return NLIB_EMPTY;
    long span = 0;
    if (short status = locateParameter(f->knots, f->maxPoint, f->degree, side, s, span))
        return status;
    std::vector<double> ders(2 * static_cast<std::size_t>(f->degree + 1));
    basisDerivatives(f->knots, span, f->degree, s, 1, ders.data());
    value = 0.0;
    slope = 0.0;
    for (int j = 0; j <= f->degree; ++j) {
        value += ders[j] * f->values[span - f->degree + j];
        slope += ders[f->degree + 1 + j] * f->values[span - f->degree + j];
    }
    return NLIB_OK;
}

short U_inicfn(cfunction* f) {
    if (f == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "U_INICFN");
    *f = cfunction{0, -1, nullptr, nullptr};
    return NLIB_OK;
}

short N_fitgfi(const double* values, long n, short degree, short kind, cfunction* f, stacks* ws) {
    if (values == nullptr || f == nullptr || n < 1 || n > nlib::maxFunctionSpans || degree != 3 ||
        kind != 2)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_FITGFI");
    for (long i = 0; i <= n; ++i) {
        if (!nlib::finite(values[i]))
            return nlib::fail(NLIB_BAD_ARGUMENT, "N_FITGFI");
    }
    const double h = 1.0 / static_cast<double>(n);
    // Slopes: the secants at the ends, the harmonic mean of the neighbouring
    // secants inside (0 where they differ in sign), which keeps every piece
    // monotone where the values are.
    std::vector<double> secant(static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i)
        secant[i] = (values[i + 1] - values[i]) / h;
    std::vector<double> slope(static_cast<std::size_t>(n) + 1);
    slope[0] = secant[0];
    slope[n] = secant[n - 1];
    for (long i = 1; i < n; ++i) {
        const double a = secant[i - 1];
        const double b = secant[i];
        slope[i] = a * b > 0.0 ? 2.0 * a * b / (a + b) : 0.0;
    }
    const long maxPoint = 2 * n + 1;
    double* control = nlib::allocateArray<double>(ws, maxPoint + 1);
    double* knots = nlib::allocateArray<double>(ws, maxPoint + 5);
    if (control == nullptr || knots == nullptr)
        return nlib::fail(NLIB_NO_MEMORY, "N_FITGFI");
    // Each value with the inner Bezier values on either side of it; the
    // values inside are the midpoints of their neighbours, which the double
    // knots leave implicit.
    control[0] = values[0];
    control[1] = values[0] + h * slope[0] / 3.0;
    for (long i = 1; i <= n; ++i) {
        control[2 * i] = values[i] - h * slope[i] / 3.0;
        if (i < n)
            control[2 * i + 1] = values[i] + h * slope[i] / 3.0;
    }
    control[maxPoint] = values[n];
    long k = 0;
    for (int j = 0; j < 4; ++j)
        knots[k++] = 0.0;
    for (long i = 1; i < n; ++i) {
        knots[k++] = static_cast<double>(i) * h;
        knots[k++] = static_cast<double>(i) * h;
    }
    for (int j = 0; j < 4; ++j)
        knots[k++] = 1.0;
    *f = cfunction{3, maxPoint, control, knots};
    return NLIB_OK;
}
