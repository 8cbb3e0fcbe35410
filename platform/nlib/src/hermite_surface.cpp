// Bicubic approximation of a surface known only by its points: Hermite cells on an even grid
// with derivatives by differences, refined until the cells' mid-points are within tolerance.
#include "hermite_surface.h"

#include "nlib/errors.h"
#include "nlib/evaluation.h"
#include "record_check.h"
#include "vec.h"

#include <algorithm>
#include <vector>

namespace {

short sideAt(double t, double end) {
    return t < end ? 1 : 2;
}

// A point of the surface and its differenced derivatives at a node of the grid.
struct SampleNode {
    point p, du, dv, duv;
};

// The offset and its derivatives at the nodes of an nu by nv grid, derivatives by differences
// over a small step kept inside the rectangle.
short sampleGrid(const nlib::SurfaceSampler& f, const nlib::ParameterRectangle& r, int nu, int nv,
                 std::vector<SampleNode>& nodes) {
    const double stepU = (r.u1 - r.u0) * 1e-6;
    const double stepV = (r.v1 - r.v0) * 1e-6;
    nodes.assign(static_cast<std::size_t>(nu + 1) * (nv + 1), SampleNode{});
    for (int i = 0; i <= nu; ++i) {
        for (int j = 0; j <= nv; ++j) {
            const double u = i == nu ? r.u1 : r.u0 + (r.u1 - r.u0) * i / nu;
            const double v = j == nv ? r.v1 : r.v0 + (r.v1 - r.v0) * j / nv;
            const double ua = std::max(r.u0, u - stepU);
            const double ub = std::min(r.u1, u + stepU);
            const double va = std::max(r.v0, v - stepV);
            const double vb = std::min(r.v1, v + stepV);
            point corners[2][2];
            SampleNode& node = nodes[static_cast<std::size_t>(i) * (nv + 1) + j];
            short status = f(u, v, node.p);
            for (int k = 0; k < 4 && status == NLIB_OK; ++k)
                status = f(k & 1 ? ub : ua, k & 2 ? vb : va, corners[k & 1][(k >> 1) & 1]);
            point uLow{};
            point uHigh{};
            point vLow{};
            point vHigh{};
            if (status == NLIB_OK)
                status = f(ua, v, uLow);
            if (status == NLIB_OK)
                status = f(ub, v, uHigh);
            if (status == NLIB_OK)
                status = f(u, va, vLow);
            if (status == NLIB_OK)
                status = f(u, vb, vHigh);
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
short buildHermite(const nlib::ParameterRectangle& r, int nu, int nv,
                   const std::vector<SampleNode>& nodes, surface* out, stacks* ws) {
    const long maxU = 3L * nu;
    const long maxV = 3L * nv;
    if (short status = nlib::sizeSurface(out, 3, 3, maxU, maxV, ws))
        return status;
    const double hu = (r.u1 - r.u0) / nu;
    const double hv = (r.v1 - r.v0) / nv;
    const auto node = [&](int i, int j) -> const SampleNode& {
        return nodes[static_cast<std::size_t>(i) * (nv + 1) + j];
    };
    for (long a = 0; a <= maxU; ++a) {
        for (long b = 0; b <= maxV; ++b) {
            // The control point lies next to the node nearest to it, a third of a cell along.
            const int i = static_cast<int>((a + 1) / 3);
            const int j = static_cast<int>((b + 1) / 3);
            const int su = static_cast<int>(a - 3L * i);
            const int sv = static_cast<int>(b - 3L * j);
            const SampleNode& n = node(i, j);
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
short measure(const nlib::SurfaceSampler& f, const nlib::ParameterRectangle& r, int nu, int nv,
              const surface* out, double& errorU, double& errorV, double& errorCentre) {
    errorU = errorV = errorCentre = 0.0;
    for (int i = 0; i <= 2 * nu; ++i) {
        for (int j = 0; j <= 2 * nv; ++j) {
            if (i % 2 == 0 && j % 2 == 0)
                continue;
            const double u = i == 2 * nu ? r.u1 : r.u0 + (r.u1 - r.u0) * i / (2 * nu);
            const double v = j == 2 * nv ? r.v1 : r.v0 + (r.v1 - r.v0) * j / (2 * nv);
            point exact{};
            point made{};
            if (short status = f(u, v, exact))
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

short nlib::fitHermiteSurface(const SurfaceSampler& f, const ParameterRectangle& r,
                              double tolerance, surface* out, stacks* ws) {
    constexpr int maxCells = 256;
    int nu = 1;
    int nv = 1;
    std::vector<SampleNode> nodes;
    for (;;) {
        if (short status = sampleGrid(f, r, nu, nv, nodes))
            return status;
        if (short status = buildHermite(r, nu, nv, nodes, out, ws))
            return status;
        double errorU = 0.0;
        double errorV = 0.0;
        double errorCentre = 0.0;
        if (short status = measure(f, r, nu, nv, out, errorU, errorV, errorCentre))
            return status;
        if (errorU <= tolerance && errorV <= tolerance && errorCentre <= tolerance)
            return NLIB_OK;
        const bool refineU = errorU > tolerance || (errorCentre > tolerance && errorV <= tolerance);
        const bool refineV = errorV > tolerance || (errorCentre > tolerance && errorU <= tolerance);
        if ((refineU && nu >= maxCells) || (refineV && nv >= maxCells))
            return NLIB_DEGENERATE;
        nu *= refineU ? 2 : 1;
        nv *= refineV ? 2 : 1;
    }
}
