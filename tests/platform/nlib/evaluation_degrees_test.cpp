// Curve and surface evaluation at each degree the evaluators treat apart (the small degrees with
// fixed loop bounds and the general one) against a plain reference: the recursive Cox-de Boor
// definition of the basis and of its derivatives, over the span the side flag chooses, on
// rational records with a kink (a knot of full multiplicity) and unclamped ends.
#include "nurbs_builders.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using namespace nlib_test;

namespace {

using Knots = std::vector<double>;

// The d-th derivative of N_{i,k} at t; the spans are closed above when fromBelow, else below.
double basisDerivative(const Knots& u, int i, int k, int d, double t, bool fromBelow) {
    if (k == 0) {
        if (d > 0)
            return 0.0;
        return fromBelow ? (u[i] < t && t <= u[i + 1]) : (u[i] <= t && t < u[i + 1]);
    }
    double value = 0.0;
    const double lower = u[i + k] - u[i];
    const double upper = u[i + k + 1] - u[i + 1];
    if (d == 0) {
        if (lower > 0)
            value += (t - u[i]) / lower * basisDerivative(u, i, k - 1, 0, t, fromBelow);
        if (upper > 0)
            value += (u[i + k + 1] - t) / upper * basisDerivative(u, i + 1, k - 1, 0, t, fromBelow);
        return value;
    }
    if (lower > 0)
        value += k / lower * basisDerivative(u, i, k - 1, d - 1, t, fromBelow);
    if (upper > 0)
        value -= k / upper * basisDerivative(u, i + 1, k - 1, d - 1, t, fromBelow);
    return value;
}

// Whether the reference takes t from below: side 1 does, except at the start of the range, and
// side 2 does at its end, where there is only one span.
bool takenFromBelow(const Knots& u, int p, double t, short side) {
    const double start = u[p];
    const double end = u[u.size() - p - 1];
    return side == 1 ? t > start : t >= end;
}

struct Homogeneous {
    double x = 0, y = 0, z = 0, w = 0;
};

// The derivatives of order 0..derivatives of the rational form from the homogeneous ones, by
// the Leibniz rule applied to A = w C.
std::vector<point> rationalDerivatives(const std::vector<Homogeneous>& a) {
    std::vector<point> c(a.size());
    for (std::size_t k = 0; k < a.size(); ++k) {
        point v{a[k].x, a[k].y, a[k].z};
        double choose = 1.0;
        for (std::size_t j = 1; j <= k; ++j) {
            choose = choose * static_cast<double>(k - j + 1) / static_cast<double>(j);
            v.x -= choose * a[j].w * c[k - j].x;
            v.y -= choose * a[j].w * c[k - j].y;
            v.z -= choose * a[j].w * c[k - j].z;
        }
        c[k] = point{v.x / a[0].w, v.y / a[0].w, v.z / a[0].w};
    }
    return c;
}

// Knots of degree p with n + 1 control points: unclamped uniform at the ends, a knot of full
// multiplicity p in the middle (a kink) and a simple interior knot.
Knots kinkedKnots(int p, int n) {
    Knots u;
    for (int i = 0; i <= p; ++i)
        u.push_back(i - p);
    for (int i = 0; i < p; ++i)
        u.push_back(1.5);
    u.push_back(2.25);
    for (int i = 0; static_cast<int>(u.size()) < n + p + 2; ++i)
        u.push_back(3.0 + i);
    return u;
}

// Parameters across the range: inside spans, on every knot of the range and at both ends.
std::vector<double> parameters(const Knots& u, int p) {
    const double start = u[p];
    const double end = u[u.size() - p - 1];
    std::vector<double> ts;
    for (int i = 0; i <= 12; ++i)
        ts.push_back(start + (end - start) * i / 12.0);
    for (std::size_t i = p; i < u.size() - p; ++i)
        ts.push_back(u[i]);
    return ts;
}

void expectClose(const point& got, const point& want, const char* what) {
    const double tolerance =
        1e-9 * (1.0 + std::fabs(want.x) + std::fabs(want.y) + std::fabs(want.z));
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

Homogeneous controlPoint(int i, int j) {
    const double w = 0.6 + 0.15 * ((3 * i + j) % 5);
    return Homogeneous{w * (i + 0.3 * std::cos(j)), w * (j - 0.2 * std::sin(i)),
                       w * std::sin(0.7 * i + 1.3 * j), w};
}

} // namespace

TEST(EvaluationByDegree, CurveDerivativesMatchTheRecursiveBasisFromEitherSide) {
    constexpr int highestOrder = 3;
    // Ranges of a few spans and of many: the span of a parameter is found by walking the one
    // and by halving the other.
    for (int p = 1; p <= 6; ++p)
        for (int n : {p + 5, p + 14}) {
            Workspace ws;
            const Knots u = kinkedKnots(p, n);
            std::vector<hpoint> points;
            for (int i = 0; i <= n; ++i) {
                const Homogeneous h = controlPoint(i, 2);
                points.push_back(hpoint{h.x, h.y, h.z, h.w});
            }
            curve* c = makeCurve(ws(), static_cast<short>(p), points, u);
            ASSERT_NE(c, nullptr) << p;
            for (double t : parameters(u, p))
                for (short side : {1, 2}) {
                    const bool fromBelow = takenFromBelow(u, p, t, side);
                    std::vector<Homogeneous> a(highestOrder + 1);
                    for (int d = 0; d <= highestOrder; ++d)
                        for (int i = 0; i <= n; ++i) {
                            const double f = basisDerivative(u, i, p, d, t, fromBelow);
                            a[d].x += f * points[i].x;
                            a[d].y += f * points[i].y;
                            a[d].z += f * points[i].z;
                            a[d].w += f * points[i].w;
                        }
                    const std::vector<point> want = rationalDerivatives(a);
                    for (short order = 0; order <= highestOrder; ++order) {
                        point got[highestOrder + 1];
                        ASSERT_EQ(N_curder(c, t, side, order, got), 0);
                        for (int d = 0; d <= order; ++d)
                            expectClose(got[d], want[d],
                                        ("degree " + std::to_string(p) + " t " + std::to_string(t) +
                                         " side " + std::to_string(side) + " order " +
                                         std::to_string(order) + " derivative " + std::to_string(d))
                                            .c_str());
                    }
                }
        }
}

TEST(EvaluationByDegree, SurfacePointsAndFirstDerivativesMatchTheRecursiveBasisFromEitherSide) {
    const std::array<std::array<int, 2>, 7> degrees = {
        {{1, 1}, {2, 2}, {3, 3}, {3, 1}, {2, 4}, {4, 3}, {5, 5}}};
    for (const auto& [p, q] : degrees) {
        Workspace ws;
        const int n = p + 4;
        const int m = q + 4;
        const Knots ku = kinkedKnots(p, n);
        const Knots kv = kinkedKnots(q, m);
        std::vector<std::vector<hpoint>> net(n + 1);
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= m; ++j) {
                const Homogeneous h = controlPoint(i, j);
                net[i].push_back(hpoint{h.x, h.y, h.z, h.w});
            }
        surface* s = makeSurface(ws(), static_cast<short>(p), static_cast<short>(q), net, ku, kv);
        ASSERT_NE(s, nullptr);
        for (double u : parameters(ku, p))
            for (double v : parameters(kv, q))
                for (short side : {1, 2}) {
                    const bool uBelow = takenFromBelow(ku, p, u, side);
                    const bool vBelow = takenFromBelow(kv, q, v, side);
                    // a[du][dv]: the homogeneous partial derivatives.
                    Homogeneous a[2][2];
                    for (int du = 0; du <= 1; ++du)
                        for (int dv = 0; dv <= 1; ++dv)
                            for (int i = 0; i <= n; ++i) {
                                const double fu = basisDerivative(ku, i, p, du, u, uBelow);
                                for (int j = 0; j <= m && fu != 0.0; ++j) {
                                    const double f = fu * basisDerivative(kv, j, q, dv, v, vBelow);
                                    a[du][dv].x += f * net[i][j].x;
                                    a[du][dv].y += f * net[i][j].y;
                                    a[du][dv].z += f * net[i][j].z;
                                    a[du][dv].w += f * net[i][j].w;
                                }
                            }
                    const point along = rationalDerivatives({a[0][0], a[1][0]})[1];
                    const std::vector<point> across = rationalDerivatives({a[0][0], a[0][1]});
                    const point& at = across[0];
                    // Suv from A_uv = (w S)_uv.
                    const Homogeneous& h = a[1][1];
                    const point mixed{
                        (h.x - a[1][1].w * at.x - a[1][0].w * across[1].x - a[0][1].w * along.x) /
                            a[0][0].w,
                        (h.y - a[1][1].w * at.y - a[1][0].w * across[1].y - a[0][1].w * along.y) /
                            a[0][0].w,
                        (h.z - a[1][1].w * at.z - a[1][0].w * across[1].z - a[0][1].w * along.z) /
                            a[0][0].w};
                    const std::string where = "degrees " + std::to_string(p) + "," +
                                              std::to_string(q) + " at " + std::to_string(u) + "," +
                                              std::to_string(v) + " side " + std::to_string(side);
                    point only{};
                    ASSERT_EQ(N_surevn(s, u, v, side, side, &only), 0) << where;
                    expectClose(only, at, where.c_str());
                    point cells[4];
                    ASSERT_EQ(nlib_checked_surder(s, u, v, side, side, 1, 1, cells), 0) << where;
                    expectClose(cells[0], at, where.c_str());
                    expectClose(cells[1], across[1], where.c_str());
                    expectClose(cells[2], along, where.c_str());
                    expectClose(cells[3], mixed, where.c_str());
                }
    }
}
