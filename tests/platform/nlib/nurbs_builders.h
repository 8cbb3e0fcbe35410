// Work areas and small curves and surfaces with known closed forms, built
// through the library's own sizing and access routines, and point checks.
#pragma once

#include "nlib/nlib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace nlib_test {

// A work area open for the scope of a test.
class Workspace {
public:
    Workspace() { N_inurbs(&ws_); }
    ~Workspace() { N_enurbs(&ws_); }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
    stacks* operator()() { return &ws_; }

private:
    stacks ws_{};
};

inline hpoint weighted(double x, double y, double z, double w) {
    return hpoint{w * x, w * y, w * z, w};
}

// A curve of the given degree, homogeneous control points and knots; null
// when the library refuses the sizes.
inline curve* makeCurve(stacks* ws, short degree, const std::vector<hpoint>& points,
                        const std::vector<double>& knots) {
    curve* c = S_getcus(ws);
    const long n = static_cast<long>(points.size()) - 1;
    const long m = static_cast<long>(knots.size()) - 1;
    if (c == nullptr || U_curchk(c, degree, n, m, "makeCurve", ws) != NLIB_OK)
        return nullptr;
    hpoint* cp = nullptr;
    double* kv = nullptr;
    U_curbre(c, nullptr, &cp, nullptr, nullptr, &kv);
    for (long i = 0; i <= n; ++i)
        cp[i] = points[i];
    for (long i = 0; i <= m; ++i)
        kv[i] = knots[i];
    return c;
}

// A surface; net[i][j] with i along u.
inline surface* makeSurface(stacks* ws, short p, short q,
                            const std::vector<std::vector<hpoint>>& net,
                            const std::vector<double>& knotsU, const std::vector<double>& knotsV) {
    surface* s = S_getsus(ws);
    const long n = static_cast<long>(net.size()) - 1;
    const long m = static_cast<long>(net[0].size()) - 1;
    const long r = static_cast<long>(knotsU.size()) - 1;
    const long sv = static_cast<long>(knotsV.size()) - 1;
    if (s == nullptr || U_surchk(s, p, q, n, m, r, sv, "makeSurface", ws) != NLIB_OK)
        return nullptr;
    hpoint** cp = nullptr;
    double* ku = nullptr;
    double* kv = nullptr;
    U_surbre(s, nullptr, nullptr, &cp, nullptr, nullptr, nullptr, nullptr, &ku, &kv);
    for (long i = 0; i <= n; ++i)
        for (long j = 0; j <= m; ++j)
            cp[i][j] = net[i][j];
    for (long i = 0; i <= r; ++i)
        ku[i] = knotsU[i];
    for (long j = 0; j <= sv; ++j)
        kv[j] = knotsV[j];
    return s;
}

// Control points and weights of the full unit circle in the xy-plane as nine
// rational quadratic points over the knots of circleKnots().
inline std::vector<hpoint> unitCircle() {
    const double h = std::sqrt(0.5);
    const double xy[9][2] = {{1, 0},   {1, 1},  {0, 1},  {-1, 1}, {-1, 0},
                             {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
    std::vector<hpoint> points;
    for (int i = 0; i < 9; ++i)
        points.push_back(weighted(xy[i][0], xy[i][1], 0, i % 2 == 1 ? h : 1.0));
    return points;
}

inline std::vector<double> circleKnots() {
    return {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1};
}

// The full circle of radius r about (cx, cy, cz) in a plane parallel to xy.
inline curve* makeCircle(stacks* ws, double r, double cx = 0, double cy = 0, double cz = 0) {
    std::vector<hpoint> points;
    for (const hpoint& p : unitCircle())
        points.push_back(weighted(cx + r * p.x / p.w, cy + r * p.y / p.w, cz + r * p.z / p.w, p.w));
    return makeCurve(ws, 2, points, circleKnots());
}

// The sphere of radius r about the origin: the unit circle along u, the
// meridian half circle from the south to the north pole along v.
inline surface* makeSphere(stacks* ws, double r) {
    const double h = std::sqrt(0.5);
    // Meridian in the (radius, z) half plane: south pole, ..., north pole.
    const double meridian[5][3] = {{0, -1, 1}, {1, -1, h}, {1, 0, 1}, {1, 1, h}, {0, 1, 1}};
    std::vector<std::vector<hpoint>> net;
    for (const hpoint& c : unitCircle()) {
        std::vector<hpoint> row;
        for (const auto& m : meridian)
            row.push_back(
                weighted(r * m[0] * c.x / c.w, r * m[0] * c.y / c.w, r * m[1], m[2] * c.w));
        net.push_back(row);
    }
    return makeSurface(ws, 2, 2, net, circleKnots(), {0, 0, 0, 0.5, 0.5, 1, 1, 1});
}

// A bicubic-by-quadratic rational surface with interior knots in both directions.
inline surface* makeWavySurface(stacks* ws) {
    std::vector<std::vector<hpoint>> net;
    for (int i = 0; i < 5; ++i) {
        std::vector<hpoint> row;
        for (int j = 0; j < 4; ++j)
            row.push_back(weighted(i, j, std::sin(i + 2.0 * j), 1.0 + 0.25 * ((i + j) % 3)));
        net.push_back(row);
    }
    return makeSurface(ws, 3, 2, net, {0, 0, 0, 0, 0.4, 2, 2, 2, 2}, {1, 1, 1, 1.5, 3, 3, 3});
}

// The point of s at (u, v), evaluated from inside at the upper ends of its rectangle.
inline point surfaceAt(const surface* s, double u, double v) {
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    U_surpar(s, &u0, &u1, &v0, &v1);
    point p{};
    EXPECT_EQ(N_surevn(s, u, v, u < u1 ? 1 : 2, v < v1 ? 1 : 2, &p), NLIB_OK);
    return p;
}

inline double distance(const point& a, const point& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

inline void expectNear(const point& a, const point& b, double tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The point at t, from below except at the end of the range.
inline point pointAt(const curve* c, double t) {
    double s = 0, e = 0;
    U_curpar(c, &s, &e);
    point p{};
    EXPECT_EQ(N_curevn(c, t, t < e ? 1 : 2, &p), NLIB_OK);
    return p;
}

inline double norm(const point& a) {
    return distance(a, point{0, 0, 0});
}

} // namespace nlib_test
