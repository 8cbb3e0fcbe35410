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
    const short p = c->degree;
    long span = 0;
    if (short status = locateParameter(c->knots, c->maxPoint, p, side, t, span))
        return status;
    SmallArray<double, 32> basis(static_cast<std::size_t>((order + 1) * (p + 1)), Unfilled{});
    basisDerivatives(c->knots, span, p, t, order, basis.data());
    SmallArray<hpoint, 8> a(static_cast<std::size_t>(order + 1), hpoint{0, 0, 0, 0});
    for (int k = 0; k <= order; ++k) {
        for (int j = 0; j <= p; ++j)
            addScaled(a[k], basis[k * (p + 1) + j], c->points[span - p + j]);
    }
    if (a[0].w == 0.0 || !finite(a[0].w))
        return NLIB_BAD_WEIGHT;
    for (int k = 0; k <= order; ++k) {
        point v{a[k].x, a[k].y, a[k].z};
        for (int i = 1; i <= k; ++i)
            v = sub(v, scale(ders[k - i], binomial(k, i) * a[i].w));
        ders[k] = scale(v, 1.0 / a[0].w);
        if (!finitePoint(ders[k]))
            return NLIB_BAD_WEIGHT;
    }
    return NLIB_OK;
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
