// Reworking a surface within a tolerance: lowering its degrees and removing its knots.
#include "nurbs_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace nlib_test;

namespace {

using Shape = std::function<point(double u, double v)>;

// The knot averages of a clamped knot vector of degree p.
std::vector<double> averages(const std::vector<double>& knots, int p) {
    std::vector<double> a;
    for (std::size_t i = 0; i + p + 1 < knots.size(); ++i) {
        double sum = 0;
        for (int j = 1; j <= p; ++j)
            sum += knots[i + j];
        a.push_back(sum / p);
    }
    return a;
}

// A bicubic whose net samples the shape at the knot averages: exact for shapes linear in each
// parameter, close for smooth ones.
surface* bicubicOf(stacks* ws, const Shape& shape) {
    const std::vector<double> us = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    const std::vector<double> vs = {-1, -1, -1, -1, 0, 1, 2, 2, 2, 2};
    std::vector<std::vector<hpoint>> net;
    for (double u : averages(us, 3)) {
        net.emplace_back();
        for (double v : averages(vs, 3)) {
            const point p = shape(u, v);
            net.back().push_back(weighted(p.x, p.y, p.z, 1.0));
        }
    }
    return makeSurface(ws, 3, 3, net, us, vs);
}

point bilinear(double u, double v) {
    return {u, v, 1 + 2 * u - v + 3 * u * v};
}

void expectDegrees(const surface* s, short p, short q) {
    short a = 0, b = 0;
    ASSERT_EQ(U_surdeg(s, &a, &b), NLIB_OK);
    EXPECT_EQ(a, p);
    EXPECT_EQ(b, q);
}

// The largest distance between the two surfaces on a grid over the rectangle of a.
double worstDeparture(const surface* a, const surface* b) {
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    U_surpar(a, &u0, &u1, &v0, &v1);
    double worst = 0.0;
    for (int i = 0; i <= 24; ++i)
        for (int j = 0; j <= 24; ++j) {
            const double u = u0 + (u1 - u0) * i / 24;
            const double v = v0 + (v1 - v0) * j / 24;
            worst = std::max(worst, distance(surfaceAt(a, u, v), surfaceAt(b, u, v)));
        }
    return worst;
}

} // namespace

TEST(SurfaceRework, ABilinearShapeCarriedAsABicubicComesDownToOnePatchOfDegreeOne) {
    Workspace ws;
    surface* s = bicubicOf(ws(), bilinear);
    // Only u, then both, in place.
    ASSERT_EQ(N_toordp(s, 1e-9, 1, s, ws()), NLIB_OK);
    expectDegrees(s, 1, 3);
    ASSERT_EQ(N_toordp(s, 1e-9, 3, s, ws()), NLIB_OK);
    expectDegrees(s, 1, 1);
    EXPECT_EQ(s->maxPointU, 1);
    EXPECT_EQ(s->maxPointV, 1);
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    ASSERT_EQ(U_surpar(s, &u0, &u1, &v0, &v1), NLIB_OK);
    EXPECT_EQ(u0, 0.0);
    EXPECT_EQ(u1, 1.0);
    EXPECT_EQ(v0, -1.0);
    EXPECT_EQ(v1, 2.0);
    for (double u : {0.0, 0.3, 0.5, 1.0})
        for (double v : {-1.0, 0.2, 1.5, 2.0})
            expectNear(surfaceAt(s, u, v), bilinear(u, v), 1e-9);
}

TEST(SurfaceRework, DegreesComeDownOnlyAsFarAsTheShapeAllows) {
    Workspace ws;
    // Along u the parabola of the quadratic Bezier (0, 0), (0.5, 1), (1, 0) in x and z, raised to
    // a cubic; along v a straight run carried as a cubic.
    const double raised[4][2] = {{0, 0}, {1.0 / 3, 2.0 / 3}, {2.0 / 3, 2.0 / 3}, {1, 0}};
    const std::vector<double> vs = {-1, -1, -1, -1, 0, 1, 2, 2, 2, 2};
    std::vector<std::vector<hpoint>> net;
    for (const auto& q : raised) {
        net.emplace_back();
        for (double v : averages(vs, 3))
            net.back().push_back(weighted(q[0], v, q[1], 1.0));
    }
    surface* original = makeSurface(ws(), 3, 3, net, {0, 0, 0, 0, 1, 1, 1, 1}, vs);
    surface* s = S_getsus(ws());
    ASSERT_EQ(N_toordp(original, 1e-9, 3, s, ws()), NLIB_OK);
    expectDegrees(s, 2, 1);
    EXPECT_LE(worstDeparture(original, s), 1e-9);
}

// A half cylinder whose half circle is one rational cubic span (weights 1, 1/3, 1/3, 1): lowered
// to a quadratic it would follow the circle only with a middle weight of nought, a control point
// at infinity. The circle keeps its degree and every weight stays clearly positive; the straight
// direction still comes down.
TEST(SurfaceRework, AHalfCircleInOneRationalCubicSpanKeepsItsDegree) {
    Workspace ws;
    const double arc[4][3] = {{1, 0, 1}, {1, 2, 1.0 / 3}, {-1, 2, 1.0 / 3}, {-1, 0, 1}};
    const std::vector<double> vs = {0, 0, 0, 0, 1, 1, 1, 1};
    std::vector<std::vector<hpoint>> net;
    for (const auto& a : arc) {
        net.emplace_back();
        for (double v : averages(vs, 3))
            net.back().push_back(weighted(a[0], a[1], v, a[2]));
    }
    surface* original = makeSurface(ws(), 3, 3, net, {0, 0, 0, 0, 1, 1, 1, 1}, vs);
    surface* s = S_getsus(ws());
    ASSERT_EQ(N_toordp(original, 1e-6, 3, s, ws()), NLIB_OK);
    expectDegrees(s, 3, 1);
    for (long i = 0; i <= s->maxPointU; ++i)
        for (long j = 0; j <= s->maxPointV; ++j)
            EXPECT_GT(s->net[i][j].w, 0.1) << i << ", " << j;
    EXPECT_LE(worstDeparture(original, s), 1e-6);
}

TEST(SurfaceRework, CurvedSurfacesMoveByAtMostTheTolerance) {
    Workspace ws;
    struct Case {
        const char* what;
        surface* original;
        double tolerance;
    } cases[] = {
        {"wavy rational", makeWavySurface(ws()), 0.05},
        {"sphere", makeSphere(ws(), 3.0), 1e-6},
        {"smooth bicubic",
         bicubicOf(ws(),
                   [](double u, double v) {
                       return point{u, v, std::sin(u + v)};
                   }),
         1e-3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        surface* s = S_getsus(ws());
        ASSERT_EQ(N_toordp(k.original, k.tolerance, 3, s, ws()), NLIB_OK);
        EXPECT_LE(worstDeparture(k.original, s), k.tolerance);
    }
}

TEST(SurfaceRework, BadInputIsRefusedUnderTheRoutinesName) {
    Workspace ws;
    surface* s = makeWavySurface(ws());
    surface empty{};
    U_inisur(&empty);
    struct Case {
        const char* what;
        std::function<short()> rework;
    } cases[] = {
        {"negative tolerance", [&] { return N_toordp(s, -1.0, 3, s, ws()); }},
        {"tolerance not finite", [&] { return N_toordp(s, NAN, 3, s, ws()); }},
        {"directions 0", [&] { return N_toordp(s, 0.1, 0, s, ws()); }},
        {"directions 4", [&] { return N_toordp(s, 0.1, 4, s, ws()); }},
        {"no result", [&] { return N_toordp(s, 0.1, 3, nullptr, ws()); }},
        {"no surface", [&] { return N_toordp(nullptr, 0.1, 3, s, ws()); }},
        {"empty surface", [&] { return N_toordp(&empty, 0.1, 3, s, ws()); }},
        {"decreasing knots",
         [&] {
             surface* bad = makeWavySurface(ws());
             bad->knotsU[5] = 0.1;
             return N_toordp(bad, 0.1, 3, bad, ws());
         }},
    };
    for (const Case& k : cases) {
        E_seterr(0, "");
        EXPECT_NE(k.rework(), NLIB_OK) << k.what;
        short code = 0;
        const char* name = nullptr;
        E_geterr(&code, &name);
        EXPECT_EQ(std::string(name), "N_TOORDP") << k.what;
    }
}
