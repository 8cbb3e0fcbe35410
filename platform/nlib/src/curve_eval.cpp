// Curve evaluation: homogeneous derivatives from the basis, then the
// derivatives of the rational curve by the quotient rule.
#include "basis.h"
#include "derivatives.h"
#include "nlib/evaluation.h"
#include "record_check.h"
#include "small_array.h"
#include "status.h"
#include "vec.h"

#include <cmath>

namespace {

// The derivatives ders[0..order] of the rational curve from those of its homogeneous form,
// a[0..order], by the quotient rule.
template <class Order> short rationalDerivatives(const hpoint* a, Order order, point* ders) {
    if (a[0].w == 0.0 || !nlib::finite(a[0].w))
        return NLIB_BAD_WEIGHT;
    const double inverse = 1.0 / a[0].w;
    for (int k = 0; k <= order; ++k) {
        point v{a[k].x, a[k].y, a[k].z};
        for (int i = 1; i <= k; ++i)
            v = nlib::sub(v, nlib::scale(ders[k - i], nlib::binomial(k, i) * a[i].w));
        ders[k] = nlib::scale(v, inverse);
        if (!nlib::finitePoint(ders[k]))
            return NLIB_BAD_WEIGHT;
    }
    return NLIB_OK;
}

// checkedCurveDerivatives at t in span, for a degree and an order each given as withFixed gives
// it (see basis.h).
template <class Degree, class Order>
short derivativesOf(const curve* c, long span, Degree p, double t, Order order, point* ders) {
    const int width = p + 1;
    nlib::SmallArray<double, 32> basis(static_cast<std::size_t>((order + 1) * width),
                                       nlib::Unfilled{});
    nlib::basisDerivativesOfDegree(c->knots, span, p, t, order, basis.data());
    const hpoint* points = c->points + (span - p);
    nlib::SmallArray<hpoint, 8> a(static_cast<std::size_t>(order + 1), nlib::Unfilled{});
    for (int k = 0; k <= order; ++k) {
        const double* n = basis.data() + k * width;
        nlib::PackedSum sum;
        for (int j = 0; j <= p; ++j)
            sum.add(n[j], points[j]);
        a[k] = sum.value();
    }
    return rationalDerivatives(a.data(), order, ders);
}

} // namespace

short nlib::curveDerivatives(const curve* c, double t, short side, int order, point* ders) {
    if (short status = checkCurve(c))
        return status;
    return checkedCurveDerivatives(c, t, side, order, ders);
}

short nlib::checkedCurveDerivatives(const curve* c, double t, short side, int order, point* ders) {
    if (ders == nullptr || order < 0 || order > maxDerivativeOrder)
        return NLIB_BAD_ARGUMENT;
    if (short status = checkCurveShape(c))
        return status;
    return verifiedCurveDerivatives(c, t, side, order, ders);
}

short nlib::verifiedCurveDerivatives(const curve* c, double t, short side, int order, point* ders) {
    if (ders == nullptr || order < 0 || order > maxDerivativeOrder)
        return NLIB_BAD_ARGUMENT;
    long span = 0;
    if (short status = locateParameter(c->knots, c->maxPoint, c->degree, side, t, span))
        return status;
    // Points and tangents, nearly all the calls, get fixed loop bounds for the order too.
    return withDegree(c->degree, [&](auto degree) {
        return withFixed<0, 1>(order, [&](auto fixedOrder) {
            return derivativesOf(c, span, degree, t, fixedOrder, ders);
        });
    });
}

short N_curevn(const curve* c, double t, short side, point* p) {
    return nlib::fail(nlib::curveDerivatives(c, t, side, 0, p), "N_CUREVN");
}

short N_curder(const curve* c, double t, short side, short k, point* ders) {
    return nlib::fail(nlib::curveDerivatives(c, t, side, k, ders), "N_CURDER");
}

short nlib_check_curve(const curve* c) {
    return nlib::checkCurve(c);
}

short nlib_checked_curder(const curve* c, double t, short side, short k, point* ders) {
    return nlib::fail(nlib::checkedCurveDerivatives(c, t, side, k, ders), "N_CURDER");
}

short nlib_verified_curder(const curve* c, double t, short side, short k, point* ders) {
    return nlib::fail(nlib::verifiedCurveDerivatives(c, t, side, k, ders), "N_CURDER");
}
