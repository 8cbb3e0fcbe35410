// Surfaces moved along their normal: classification, derivative estimates and the bicubic
// approximation of the offset.
#include "hermite_surface.h"
#include "nlib/access.h"
#include "nlib/approximation.h"
#include "nlib/evaluation.h"
#include "nlib/geometry.h"
#include "nlib/workspace.h"
#include "record_check.h"
#include "status.h"
#include "vec.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The parameter range of a surface, u0 to u1 by v0 to v1.
struct Rectangle {
    double u0 = 0.0;
    double u1 = 0.0;
    double v0 = 0.0;
    double v1 = 0.0;
};

// The status of U_surpar is not passed on, so callers run checkSurface first.
Rectangle rectangleOf(const surface* s) {
    Rectangle r;
    U_surpar(s, &r.u0, &r.u1, &r.v0, &r.v1);
    return r;
}

// The comparison is exact, so a caller that means the end of the range must pass the end value
// itself and not one that may have been rounded just below it.
short sideAt(double t, double end) {
    return t < end ? 1 : 2;
}

// The point of s at (u, v) moved by d along the unit normal. Where the normal vanishes it is
// taken from points ever closer to the middle of the rectangle.
short offsetPoint(const surface* s, const Rectangle& r, double d, double u, double v, point& out) {
    // The position is evaluated at (u, v) itself; only the normal may come from a neighbouring
    // parameter, so the result stays d away from the true surface point.
    point p{};
    if (short status = N_surevn(s, u, v, sideAt(u, r.u1), sideAt(v, r.v1), &p))
        return status;
    point normal{};
    point unused{};
    const double uc = (r.u0 + r.u1) / 2.0;
    const double vc = (r.v0 + r.v1) / 2.0;
    short status = N_surnor(s, u, v, sideAt(u, r.u1), sideAt(v, r.v1), &unused, &normal);
    // The retries start a ten-millionth of the way to the middle and go ten times as far each
    // time. On a range 0 to 1, u = 0 is first moved to 5e-8. A failure of N_surnor for whatever
    // reason leads here, and at the exact middle the shift moves nothing.
    for (double shift = 1e-7; status != NLIB_OK && shift < 1e-2; shift *= 10.0) {
        const double un = u + shift * (uc - u);
        const double vn = v + shift * (vc - v);
        status = N_surnor(s, un, vn, sideAt(un, r.u1), sideAt(vn, r.v1), &unused, &normal);
    }
    if (status != NLIB_OK)
        return status;
    out = nlib::add(p, nlib::scale(normal, d));
    return NLIB_OK;
}

// The Euclidean control points of s.
std::vector<point> controlPoints(const surface* s) {
    // Stored row by row, so the first entry is the corner net[0][0], which N_surtyp takes as its
    // reference point.
    std::vector<point> points;
    for (long i = 0; i <= s->maxPointU; ++i) {
        for (long j = 0; j <= s->maxPointV; ++j) {
            const hpoint& h = s->net[i][j];
            points.push_back(point{h.x / h.w, h.y / h.w, h.z / h.w});
        }
    }
    return points;
}

} // namespace

// The result is an answer, not a status: 1 when the points are farther apart than tolerance, 0
// when they are not or when either is null.
short G_arepos(const point* a, const point* b, double tolerance) {
    if (a == nullptr || b == nullptr)
        return 0;
    return nlib::length(nlib::sub(*a, *b)) > tolerance ? 1 : 0;
}

short N_surtyp(const surface* s, double tolerance, short* type, point* a, point* b) {
    if (type == nullptr || a == nullptr || b == nullptr || !nlib::finite(tolerance) ||
        tolerance < 0.0)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_SURTYP");
    if (short status = nlib::checkSurface(s))
        return nlib::fail(status, "N_SURTYP");
    // The control points are judged instead of samples: with positive weights the surface lies in
    // their convex hull, so if they all stay near a point or a plane, the surface does too.
    const std::vector<point> points = controlPoints(s);
    const point first = points.front();
    const auto distanceFromFirst = [&first](const point& p) {
        return nlib::length(nlib::sub(p, first));
    };
    // The reference corner and the control point farthest from it are handed back as a and b for
    // every type, not just for planar surfaces.
    const point far =
        *std::max_element(points.begin(), points.end(), [&](const point& x, const point& y) {
            return distanceFromFirst(x) < distanceFromFirst(y);
        });
    *a = first;
    *b = far;
    if (distanceFromFirst(far) <= tolerance) {
        *type = NLIB_SURFACE_POINT;
        return NLIB_OK;
    }
    // The plane through first, far and the point farthest from their line.
    const point axis = nlib::sub(far, first);
    point normal{};
    double largest = 0.0;
    // The length of the cross product is the length of axis times the distance of p from the line,
    // so the longest one belongs to the point farthest from the line and gives the
    // best-conditioned normal.
    for (const point& p : points) {
        const point across = nlib::cross(axis, nlib::sub(p, first));
        if (nlib::length(across) > largest) {
            largest = nlib::length(across);
            normal = across;
        }
    }
    *type = NLIB_SURFACE_GENERAL;
    // Control points on one straight line do not fix a plane, so the type stays general.
    if (largest <= nlib::nullLength) {
        return NLIB_OK;
    }
    // At unit length the dot product below is a distance from the plane and can be compared with
    // tolerance.
    normal = nlib::scale(normal, 1.0 / largest);
    const bool flat = std::all_of(points.begin(), points.end(), [&](const point& p) {
        return std::fabs(nlib::dot(nlib::sub(p, first), normal)) <= tolerance;
    });
    if (flat)
        *type = NLIB_SURFACE_PLANAR;
    return NLIB_OK;
}

// Estimates the largest lengths of the second derivatives of the offset surface by u twice, by u
// and v, and by v twice, using differences on a grid of 9 by 9 offset points. The results are
// maxima over the samples, so the surface may exceed them in between.
short N_surbod(const surface* s, double d, double* a, double* b, double* c) {
    if (a == nullptr || b == nullptr || c == nullptr || !nlib::finite(d))
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_SURBOD");
    if (short status = nlib::checkSurface(s))
        return nlib::fail(status, "N_SURBOD");
    constexpr int cells = 8;
    const Rectangle r = rectangleOf(s);
    const double hu = (r.u1 - r.u0) / cells;
    const double hv = (r.v1 - r.v0) / cells;
    std::vector<point> grid((cells + 1) * (cells + 1));
    const auto at = [&grid](int i, int j) -> point& { return grid[i * (cells + 1) + j]; };
    for (int i = 0; i <= cells; ++i) {
        for (int j = 0; j <= cells; ++j) {
            // The last grid line takes the end value directly, because r.u0 + 8 * hu may round to
            // just beside it and sideAt would then choose for the wrong place.
            const double u = i == cells ? r.u1 : r.u0 + i * hu;
            const double v = j == cells ? r.v1 : r.v0 + j * hv;
            if (short status = offsetPoint(s, r, d, u, v, at(i, j)))
                return nlib::fail(status, "N_SURBOD");
        }
    }
    double uu = 0.0;
    double uv = 0.0;
    double vv = 0.0;
    for (int i = 0; i <= cells; ++i) {
        for (int j = 0; j <= cells; ++j) {
            // A central second difference needs a neighbour on both sides, so the border lines are
            // left out in this direction only. For a coordinate that runs as u squared with hu =
            // 0.125, the values 0, 0.015625 and 0.0625 give 0.03125 / 0.015625 = 2, the exact
            // derivative.
            if (i > 0 && i < cells) {
                const point second =
                    nlib::add(nlib::sub(at(i + 1, j), nlib::scale(at(i, j), 2.0)), at(i - 1, j));
                uu = std::max(uu, nlib::length(second) / (hu * hu));
            }
            if (j > 0 && j < cells) {
                const point second =
                    nlib::add(nlib::sub(at(i, j + 1), nlib::scale(at(i, j), 2.0)), at(i, j - 1));
                vv = std::max(vv, nlib::length(second) / (hv * hv));
            }
            // The mixed difference uses the four corners of one cell, so it stops one short in
            // both directions. It is zero when the corners form a parallelogram.
            if (i < cells && j < cells) {
                const point mixed = nlib::sub(nlib::add(at(i + 1, j + 1), at(i, j)),
                                              nlib::add(at(i + 1, j), at(i, j + 1)));
                uv = std::max(uv, nlib::length(mixed) / (hu * hv));
            }
        }
    }
    *a = uu;
    *b = uv;
    *c = vv;
    return NLIB_OK;
}

short N_apposs(const surface* s, double d, short p, short q, short form, double tolerance, double,
               surface* out, stacks* ws) {
    // The tolerance test is negated so that NaN is refused along with zero and negative values.
    if (out == nullptr || form != 4 || !nlib::finite(d) || !(tolerance > 0.0) || p < 2 || q < 2 ||
        p > nlib::maxDegree || q > nlib::maxDegree)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_APPOSS");
    if (short status = nlib::checkSurface(s))
        return nlib::fail(status, "N_APPOSS");
    const Rectangle r = rectangleOf(s);
    // The fit gets the offset as a function of (u, v) and receives offsetPoint's status from it.
    // s, r and d are captured by reference, so the function must not outlive this call.
    const auto offset = [&](double u, double v, point& at) {
        return offsetPoint(s, r, d, u, v, at);
    };
    return nlib::fail(nlib::fitHermiteSurface(offset, {r.u0, r.u1, r.v0, r.v1}, tolerance, out, ws),
                      "N_APPOSS");
}
