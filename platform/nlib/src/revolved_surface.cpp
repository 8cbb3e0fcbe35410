// Surfaces of revolution: every control point of the profile turned along the arc layout.
#include "arc_layout.h"
#include "curve_data.h"
#include "nlib/access.h"
#include "nlib/builders.h"
#include "nlib/surfaces.h"
#include "record_check.h"
#include "status.h"
#include "vec.h"

#include <algorithm>
#include <cmath>

namespace {

// The surface of c turned from a0 to a1 degrees about the axis (u angular over [0, 1], v along
// c); a status, recorded under name.
short revolve(const curve* c, const point* o, const point* axis, double a0, double a1, surface* s,
              stacks* ws, const char* name) {
    if (s == nullptr || o == nullptr || axis == nullptr || !nlib::finitePoint(*o) ||
        !nlib::finitePoint(*axis))
        return nlib::fail(NLIB_BAD_ARGUMENT, name);
    if (short status = nlib::checkCurve(c))
        return nlib::fail(status, name);
    const double size = nlib::length(*axis);
    if (size <= nlib::nullLength)
        return nlib::fail(NLIB_DEGENERATE, name);
    nlib::ArcLayout layout;
    if (!nlib::makeArcLayout(a0, a1, layout))
        return nlib::fail(NLIB_BAD_ARGUMENT, name);
    const point a = nlib::scale(*axis, 1.0 / size);
    const nlib::CurveData profile = nlib::readCurve(c);
    // The weights divide the points below, and testing them before sizeSurface leaves s untouched
    // when one is refused.
    for (const hpoint& h : profile.points) {
        if (!(h.w > 0.0))
            return nlib::fail(NLIB_BAD_WEIGHT, name);
    }
    const long n = static_cast<long>(layout.angles.size()) - 1;
    const long m = static_cast<long>(profile.points.size()) - 1;
    // The angular direction has degree 2, so layout.knots must hold n + 4 values to fill knotsU
    // exactly.
    if (short status = nlib::sizeSurface(s, 2, profile.degree, n, m, ws))
        return nlib::fail(status, name);
    for (long j = 0; j <= m; ++j) {
        const hpoint& h = profile.points[j];
        const point p{h.x / h.w, h.y / h.w, h.z / h.w};
        // centre is the foot of the perpendicular from p to the axis. As a has unit length, radial
        // and normal are equally long and at right angles: for the z axis and p = (2, 0, 5) they
        // are (2, 0, 0) and (0, 2, 0) about (0, 0, 5). A point on the axis gives zero for both, so
        // its whole arc falls on centre.
        const point centre = nlib::add(*o, nlib::scale(a, nlib::dot(nlib::sub(p, *o), a)));
        const point radial = nlib::sub(p, centre);
        const point normal = nlib::cross(a, radial);
        for (long i = 0; i <= n; ++i) {
            const double f = layout.radii[i];
            const point q =
                nlib::add(centre, nlib::add(nlib::scale(radial, f * std::cos(layout.angles[i])),
                                            nlib::scale(normal, f * std::sin(layout.angles[i]))));
            // The arc weight multiplies the profile's own, and the net stores coordinates already
            // multiplied by the product.
            const double w = h.w * layout.weights[i];
            s->net[i][j] = {q.x * w, q.y * w, q.z * w, w};
        }
    }
    std::copy(layout.knots.begin(), layout.knots.end(), s->knotsU);
    std::copy(profile.knots.begin(), profile.knots.end(), s->knotsV);
    return NLIB_OK;
}

} // namespace

short N_cmsrev(const curve* c, const point* o, const point* axis, double angle, short form,
               surface* s, stacks* ws) {
    if (form != 2)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_CMSREV");
    return revolve(c, o, axis, 0.0, angle, s, ws, "N_CMSREV");
}

short N_igs120(const point* a, const point* a2, const curve* c, double start, double end,
               surface* s, stacks* ws) {
    if (a == nullptr || a2 == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_IGS120");
    // Coinciding points give an axis of zero length, which revolve refuses with NLIB_DEGENERATE.
    const point axis = nlib::sub(*a2, *a);
    if (short status = revolve(c, a, &axis, start, end, s, ws, "N_IGS120"))
        return status;
    // revolve puts the angle along u; after the exchange u follows the curve and v the angle.
    if (short status = U_swapuv(s, ws))
        return nlib::fail(status, "N_IGS120");
    const double u0 = s->knotsU[s->degreeU];
    const double u1 = s->knotsU[s->maxPointU + 1];
    // Direction 2 relabels v alone, from [0, 1] to the angles in degrees, and leaves u as the
    // curve's parameter.
    return nlib::fail(U_surkts(s, u0, u1, start, end, 2), "N_IGS120");
}
