// Non-rational approximations of circular arcs, planar offsets and curves
// given by a routine.
#include "derivatives.h"
#include "hermite_fit.h"
#include "nlib/approximation.h"
#include "nlib/conics.h"
#include "record_check.h"
#include "status.h"
#include "vec.h"

#include <cmath>

namespace {

// Approximates three kinds of curve by one route: each routine wraps its curve as a CurveSampler
// over a parameter range and lets fitHermite write the result within the given tolerance. N_appcir
// supplies exact slopes, while N_apppca and N_appocs supply points only and get their sampler from
// differencedSampler. The option arguments are accepted only at the fixed values tested at the top
// of each routine. This factor turns the arc's angles from degrees to radians.
constexpr double kDegree = 3.14159265358979323846 / 180.0;

} // namespace

short N_appcir(const point* centre, const point* x, const point* y, double r, double a0, double a1,
               short option1, short option2, short option3, double tolerance, short option4,
               curve* c, stacks* ws) {
    // The sweep must be positive and at most a full turn; the extra 1e-9 lets a turn that rounding
    // left slightly above 360 degrees through.
    if (c == nullptr || centre == nullptr || x == nullptr || y == nullptr || option1 != 0 ||
        option2 != 0 || option3 != 4 || option4 != 1 || !(r > 0.0) || !nlib::finite(r) ||
        !nlib::finitePoint(*centre) || !nlib::finitePoint(*x) || !nlib::finitePoint(*y) ||
        !nlib::finite(a0) || !nlib::finite(a1) || !(a1 > a0) || a1 - a0 > 360.0 + 1e-9)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_APPCIR");
    point ux{};
    point uy{};
    if (!nlib::unitAxes(*x, *y, ux, uy))
        return nlib::fail(NLIB_DEGENERATE, "N_APPCIR");
    const double start = a0 * kDegree;
    const double span = (a1 - a0) * kDegree;
    // s runs over [0, 1]; the angle is start + s span.
    const nlib::CurvePoint arcPoint = [&](double s, point& p) {
        const double angle = start + s * span;
        p = nlib::add(*centre, nlib::add(nlib::scale(ux, r * std::cos(angle)),
                                         nlib::scale(uy, r * std::sin(angle))));
        return true;
    };
    // The slope is taken with respect to s, not the angle, hence the factor span. For r = 2 over
    // 90 degrees, span is 1.5708 and the slope has length 3.1416 at every s.
    const nlib::CurveSlope arcSlope = [&](double s, const point&, point& d) {
        const double angle = start + s * span;
        d = nlib::add(nlib::scale(ux, -r * span * std::sin(angle)),
                      nlib::scale(uy, r * span * std::cos(angle)));
        return true;
    };
    const nlib::CurveSampler arc{arcPoint, arcSlope};
    return nlib::fail(nlib::fitHermite(arc, 0.0, 1.0, tolerance, c, ws), "N_APPCIR");
}

short N_apppca(nlib_curve_routine routine, double a, double b, short option1, short option2,
               short degree, short continuity, const double* parameters, double tolerance,
               double factor, double step, curve* out, stacks* ws) {
    if (routine == nullptr || out == nullptr || option1 != 0 || option2 != 0 || degree != 3 ||
        continuity != 2 || parameters != nullptr || factor != 1.0 || !(step > 0.0))
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_APPPCA");
    // The caller's routine signals success with 0 whereas a sampler signals it with true, so the
    // lambda translates between the two.
    const nlib::CurveSampler sampler = nlib::differencedSampler(
        [routine](double t, point& p) { return routine(t, &p) == 0; }, a, b);
    return nlib::fail(nlib::fitHermite(sampler, a, b, tolerance, out, ws), "N_APPPCA");
}

short N_appocs(const curve* c, const point* normal, double distance, short degree, short option1,
               short option2, double tolerance, curve* out, stacks* ws) {
    if (out == nullptr || normal == nullptr || !nlib::finitePoint(*normal) ||
        !nlib::finite(distance) || degree < 1 || option1 != 1 || option2 != 1)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_APPOCS");
    if (short status = nlib::checkCurve(c))
        return nlib::fail(status, "N_APPOCS");
    // The normal may have any usable length; it is scaled to 1 below, and one too short to give a
    // direction is refused.
    const double nl = nlib::length(*normal);
    if (nl <= nlib::nullLength)
        return nlib::fail(NLIB_DEGENERATE, "N_APPOCS");
    const point n = nlib::scale(*normal, 1.0 / nl);
    const double a = c->knots[c->degree];
    const double b = c->knots[c->maxPoint + 1];
    // Returns false where no offset direction exists, that is, where the curve's derivative
    // vanishes or runs along the normal.
    const auto offsetPoint = [c, n, distance, b](double t, point& p) {
        point ders[2];
        if (nlib::curveDerivatives(c, t, t < b ? 1 : 2, 1, ders) != NLIB_OK)
            return false;
        // With n = (0,0,1) and a tangent along +x, side points along +y, so a positive distance
        // moves to the left of travel as seen from the tip of the normal and a negative one to the
        // right.
        const point side = nlib::cross(n, ders[1]);
        const double sl = nlib::length(side);
        if (sl <= nlib::nullLength)
            return false;
        // Dividing by sl makes the shift exactly the distance, whatever the speed of the
        // parametrization: with distance 0.5 and sl = 4 the factor is 0.125 and the shift has
        // length 0.5.
        p = nlib::add(ders[0], nlib::scale(side, distance / sl));
        return true;
    };
    const nlib::CurveSampler sampler = nlib::differencedSampler(offsetPoint, a, b);
    return nlib::fail(nlib::fitHermite(sampler, a, b, tolerance, out, ws), "N_APPOCS");
}
