// A curve composed with a scalar function, as a piecewise cubic Hermite
// curve.
#include "curve_data.h"
#include "derivatives.h"
#include "function_eval.h"
#include "nlib/approximation.h"
#include "record_check.h"
#include "status.h"
#include "vec.h"

#include <algorithm>

namespace {

// The point and the derivative of c(f(s)), one-sided as the side flag says.
short composed(const curve* c, const cfunction* f, double s, short side, point& p, point& d) {
    double t = 0.0;
    double slope = 0.0;
    if (short status = nlib::evaluateFunction(f, s, side, t, slope))
        return status;
    point ders[2];
    if (short status = nlib::curveDerivatives(c, t, side, 1, ders))
        return status;
    p = ders[0];
    d = nlib::scale(ders[1], slope);
    return NLIB_OK;
}

hpoint control(const point& p) {
    return hpoint{p.x, p.y, p.z, 1.0};
}

} // namespace

short N_gprcrp(const curve* c, const cfunction* f, curve* out, stacks*, stacks* ws) {
    if (f == nullptr || out == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_GPRCRP");
    if (short status = nlib::checkCurve(c))
        return nlib::fail(status, "N_GPRCRP");
    if (f->maxPoint < f->degree || f->degree < 1 || f->values == nullptr || f->knots == nullptr ||
        nlib::checkKnots(f->knots, f->maxPoint + f->degree + 1, f->degree, f->maxPoint) != 0)
        return nlib::fail(NLIB_EMPTY, "N_GPRCRP");
    // Two pieces for every span of f.
    std::vector<double> ends;
    for (long i = f->degree; i <= f->maxPoint; ++i) {
        const double a = f->knots[i];
        const double b = f->knots[i + 1];
        if (b > a) {
            ends.push_back(a);
            ends.push_back(0.5 * (a + b));
        }
    }
    ends.push_back(f->knots[f->maxPoint + 1]);

    // Triple knots between the pieces, so that each piece may follow the
    // one-sided derivatives at its ends.
    nlib::CurveData data;
    data.degree = 3;
    data.dimension = c->dimension;
    data.knots.assign(4, ends.front());
    for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
        const double h = ends[i + 1] - ends[i];
        point p0{}, d0{}, p1{}, d1{};
        if (short status = composed(c, f, ends[i], 2, p0, d0))
            return nlib::fail(status, "N_GPRCRP");
        if (short status = composed(c, f, ends[i + 1], 1, p1, d1))
            return nlib::fail(status, "N_GPRCRP");
        if (i == 0)
            data.points.push_back(control(p0));
        data.points.push_back(control(nlib::add(p0, nlib::scale(d0, h / 3.0))));
        data.points.push_back(control(nlib::sub(p1, nlib::scale(d1, h / 3.0))));
        data.points.push_back(control(p1));
        data.knots.insert(data.knots.end(), i + 2 < ends.size() ? 3 : 4, ends[i + 1]);
    }
    return nlib::fail(nlib::writeCurve(data, out, ws), "N_GPRCRP");
}
