// Surfaces moved along their normal: classification, derivative estimates and the bicubic
// approximation of the offset.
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

struct Rectangle {
    double u0 = 0.0;
    double u1 = 0.0;
    double v0 = 0.0;
    double v1 = 0.0;
};

Rectangle rectangleOf(const surface* s) {
    Rectangle r;
    U_surpar(s, &r.u0, &r.u1, &r.v0, &r.v1);
    return r;
}

short sideAt(double t, double end) {
    return t < end ? 1 : 2;
}

// The point of s at (u, v) moved by d along the unit normal. Where the normal vanishes it is
// taken from points ever closer to the middle of the rectangle.
short offsetPoint(const surface* s, const Rectangle& r, double d, double u, double v, point& out) {
    point p{};
    if (short status = N_surevn(s, u, v, sideAt(u, r.u1), sideAt(v, r.v1), &p))
        return status;
    point normal{};
    point unused{};
    const double uc = (r.u0 + r.u1) / 2.0;
    const double vc = (r.v0 + r.v1) / 2.0;
    short status = N_surnor(s, u, v, sideAt(u, r.u1), sideAt(v, r.v1), &unused, &normal);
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
    std::vector<point> points;
    for (long i = 0; i <= s->maxPointU; ++i) {
        for (long j = 0; j <= s->maxPointV; ++j) {
            const hpoint& h = s->net[i][j];
            points.push_back(point{h.x / h.w, h.y / h.w, h.z / h.w});
        }
    }
    return points;
}

// The offset and its differenced derivatives at the nodes of an even grid.
struct OffsetNode {
    point p, du, dv, duv;
};

} // namespace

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
    const std::vector<point> points = controlPoints(s);
    const point first = points.front();
    const auto distanceFromFirst = [&first](const point& p) {
        return nlib::length(nlib::sub(p, first));
    };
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
    for (const point& p : points) {
        const point across = nlib::cross(axis, nlib::sub(p, first));
        if (nlib::length(across) > largest) {
            largest = nlib::length(across);
            normal = across;
        }
    }
    *type = NLIB_SURFACE_GENERAL;
    if (largest <= nlib::nullLength) {
        return NLIB_OK;
    }
    normal = nlib::scale(normal, 1.0 / largest);
    const bool flat = std::all_of(points.begin(), points.end(), [&](const point& p) {
        return std::fabs(nlib::dot(nlib::sub(p, first), normal)) <= tolerance;
    });
    if (flat)
        *type = NLIB_SURFACE_PLANAR;
    return NLIB_OK;
}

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

namespace {

// The offset and its derivatives at the nodes of an nu by nv grid, derivatives by differences
// over a small step kept inside the rectangle.
short sampleGrid(const surface* s, const Rectangle& r, double d, int nu, int nv,
                 std::vector<OffsetNode>& nodes) {
    const double stepU = (r.u1 - r.u0) * 1e-6;
    const double stepV = (r.v1 - r.v0) * 1e-6;
    nodes.assign(static_cast<std::size_t>(nu + 1) * (nv + 1), OffsetNode{});
    for (int i = 0; i <= nu; ++i) {
        for (int j = 0; j <= nv; ++j) {
            const double u = i == nu ? r.u1 : r.u0 + (r.u1 - r.u0) * i / nu;
            const double v = j == nv ? r.v1 : r.v0 + (r.v1 - r.v0) * j / nv;
            const double ua = std::max(r.u0, u - stepU);
            const double ub = std::min(r.u1, u + stepU);
            const double va = std::max(r.v0, v - stepV);
            const double vb = std::min(r.v1, v + stepV);
            point corners[2][2];
            OffsetNode& node = nodes[static_cast<std::size_t>(i) * (nv + 1) + j];
            short status = offsetPoint(s, r, d, u, v, node.p);
            for (int k = 0; k < 4 && status == NLIB_OK; ++k)
                status = offsetPoint(s, r, d, k & 1 ? ub : ua, k & 2 ? vb : va,
                                     corners[k & 1][(k >> 1) & 1]);
            point uLow{};
            point uHigh{};
            point vLow{};
            point vHigh{};
            if (status == NLIB_OK)
                status = offsetPoint(s, r, d, ua, v, uLow);
            if (status == NLIB_OK)
                status = offsetPoint(s, r, d, ub, v, uHigh);
            if (status == NLIB_OK)
                status = offsetPoint(s, r, d, u, va, vLow);
            if (status == NLIB_OK)
                status = offsetPoint(s, r, d, u, vb, vHigh);
            if (status != NLIB_OK)
                return status;
            node.du = nlib::scale(nlib::sub(uHigh, uLow), 1.0 / (ub - ua));
            node.dv = nlib::scale(nlib::sub(vHigh, vLow), 1.0 / (vb - va));
            const point mixed = nlib::sub(nlib::add(corners[1][1], corners[0][0]),
                                          nlib::add(corners[1][0], corners[0][1]));
            node.duv = nlib::scale(mixed, 1.0 / ((ub - ua) * (vb - va)));
        }
    }
    return NLIB_OK;
}

// The bicubic surface of Bezier cells whose corners interpolate the nodes with their
// derivatives; cells meet with triple knots.
short buildHermite(const Rectangle& r, int nu, int nv, const std::vector<OffsetNode>& nodes,
                   surface* out, stacks* ws) {
    const long maxU = 3L * nu;
    const long maxV = 3L * nv;
    if (short status = nlib::sizeSurface(out, 3, 3, maxU, maxV, ws))
        return status;
    const double hu = (r.u1 - r.u0) / nu;
    const double hv = (r.v1 - r.v0) / nv;
    const auto node = [&](int i, int j) -> const OffsetNode& {
        return nodes[static_cast<std::size_t>(i) * (nv + 1) + j];
    };
    for (long a = 0; a <= maxU; ++a) {
        for (long b = 0; b <= maxV; ++b) {
            // The control point lies next to the node nearest to it, a third of a cell along.
            const int i = static_cast<int>((a + 1) / 3);
            const int j = static_cast<int>((b + 1) / 3);
            const int su = static_cast<int>(a - 3L * i);
            const int sv = static_cast<int>(b - 3L * j);
            const OffsetNode& n = node(i, j);
            const double fu = su * hu / 3.0;
            const double fv = sv * hv / 3.0;
            const point q =
                nlib::add(nlib::add(n.p, nlib::add(nlib::scale(n.du, fu), nlib::scale(n.dv, fv))),
                          nlib::scale(n.duv, fu * fv));
            out->net[a][b] = hpoint{q.x, q.y, q.z, 1.0};
        }
    }
    const auto fillKnots = [](double* knots, int cells, double t0, double t1) {
        long k = 0;
        for (int c = 0; c <= cells; ++c) {
            const double t = c == cells ? t1 : t0 + (t1 - t0) * c / cells;
            const int times = c == 0 || c == cells ? 4 : 3;
            for (int x = 0; x < times; ++x)
                knots[k++] = t;
        }
    };
    fillKnots(out->knotsU, nu, r.u0, r.u1);
    fillKnots(out->knotsV, nv, r.v0, r.v1);
    return NLIB_OK;
}

// The largest distance of out from the offset at the middles of the cell edges running along u
// (errorU), along v (errorV) and at the cell centres (errorCentre).
short measure(const surface* s, const Rectangle& r, double d, int nu, int nv, const surface* out,
              double& errorU, double& errorV, double& errorCentre) {
    errorU = errorV = errorCentre = 0.0;
    for (int i = 0; i <= 2 * nu; ++i) {
        for (int j = 0; j <= 2 * nv; ++j) {
            if (i % 2 == 0 && j % 2 == 0)
                continue;
            const double u = i == 2 * nu ? r.u1 : r.u0 + (r.u1 - r.u0) * i / (2 * nu);
            const double v = j == 2 * nv ? r.v1 : r.v0 + (r.v1 - r.v0) * j / (2 * nv);
            point exact{};
            point made{};
            if (short status = offsetPoint(s, r, d, u, v, exact))
                return status;
            if (short status = N_surevn(out, u, v, sideAt(u, r.u1), sideAt(v, r.v1), &made))
                return status;
            const double error = nlib::length(nlib::sub(exact, made));
            double& slot = i % 2 == 1 && j % 2 == 1 ? errorCentre : i % 2 == 1 ? errorU : errorV;
            slot = std::max(slot, error);
        }
    }
    return NLIB_OK;
}

} // namespace

short N_apposs(const surface* s, double d, short p, short q, short form, double tolerance, double,
               surface* out, stacks* ws) {
    if (out == nullptr || form != 4 || !nlib::finite(d) || !(tolerance > 0.0) || p < 2 || q < 2 ||
        p > nlib::maxDegree || q > nlib::maxDegree)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_APPOSS");
    if (short status = nlib::checkSurface(s))
        return nlib::fail(status, "N_APPOSS");
    constexpr int maxCells = 256;
    const Rectangle r = rectangleOf(s);
    int nu = 1;
    int nv = 1;
    std::vector<OffsetNode> nodes;
    for (;;) {
        if (short status = sampleGrid(s, r, d, nu, nv, nodes))
            return nlib::fail(status, "N_APPOSS");
        if (short status = buildHermite(r, nu, nv, nodes, out, ws))
            return nlib::fail(status, "N_APPOSS");
        double errorU = 0.0;
        double errorV = 0.0;
        double errorCentre = 0.0;
        if (short status = measure(s, r, d, nu, nv, out, errorU, errorV, errorCentre))
            return nlib::fail(status, "N_APPOSS");
        if (errorU <= tolerance && errorV <= tolerance && errorCentre <= tolerance)
            return NLIB_OK;
        const bool refineU = errorU > tolerance || (errorCentre > tolerance && errorV <= tolerance);
        const bool refineV = errorV > tolerance || (errorCentre > tolerance && errorU <= tolerance);
        if ((refineU && nu >= maxCells) || (refineV && nv >= maxCells))
            return nlib::fail(NLIB_DEGENERATE, "N_APPOSS");
        nu *= refineU ? 2 : 1;
        nv *= refineV ? 2 : 1;
    }
}
