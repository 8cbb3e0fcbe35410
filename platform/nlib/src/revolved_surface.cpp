// Surfaces of revolution: every control point of the profile turned along the arc layout.
#include "arc_layout.h"
#include "curve_data.h"
#include "nlib/surfaces.h"
#include "record_check.h"
#include "status.h"
#include "vec.h"

#include <algorithm>
#include <cmath>

short N_cmsrev(const curve* c, const point* o, const point* axis, double angle, short form,
               surface* s, stacks* ws) {
    if (s == nullptr || o == nullptr || axis == nullptr || form != 2 || !nlib::finitePoint(*o) ||
        !nlib::finitePoint(*axis))
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_CMSREV");
    if (short status = nlib::checkCurve(c))
        return nlib::fail(status, "N_CMSREV");
    const double size = nlib::length(*axis);
    if (size <= nlib::nullLength)
        return nlib::fail(NLIB_DEGENERATE, "N_CMSREV");
    nlib::ArcLayout layout;
    if (!nlib::makeArcLayout(0.0, angle, layout))
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_CMSREV");
    const point a = nlib::scale(*axis, 1.0 / size);
    const nlib::CurveData profile = nlib::readCurve(c);
    for (const hpoint& h : profile.points) {
        if (!(h.w > 0.0))
            return nlib::fail(NLIB_BAD_WEIGHT, "N_CMSREV");
    }
    const long n = static_cast<long>(layout.angles.size()) - 1;
    const long m = static_cast<long>(profile.points.size()) - 1;
    if (short status = nlib::sizeSurface(s, 2, profile.degree, n, m, ws))
        return nlib::fail(status, "N_CMSREV");
    for (long j = 0; j <= m; ++j) {
        const hpoint& h = profile.points[j];
        const point p{h.x / h.w, h.y / h.w, h.z / h.w};
        const point centre = nlib::add(*o, nlib::scale(a, nlib::dot(nlib::sub(p, *o), a)));
        const point radial = nlib::sub(p, centre);
        const point normal = nlib::cross(a, radial);
        for (long i = 0; i <= n; ++i) {
            const double f = layout.radii[i];
            const point q =
                nlib::add(centre, nlib::add(nlib::scale(radial, f * std::cos(layout.angles[i])),
                                            nlib::scale(normal, f * std::sin(layout.angles[i]))));
            const double w = h.w * layout.weights[i];
            s->net[i][j] = {q.x * w, q.y * w, q.z * w, w};
        }
    }
    std::copy(layout.knots.begin(), layout.knots.end(), s->knotsU);
    std::copy(profile.knots.begin(), profile.knots.end(), s->knotsV);
    return NLIB_OK;
}
