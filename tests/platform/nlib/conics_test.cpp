/*
 * Checks the construction of circular, elliptic and hyperbolic arcs, the splitting of a conic
 * segment, the non-rational approximation of an arc, and ruled surfaces between two curves. Most
 * tests build a curve in a Workspace, sample it through at(), and hold the points against the
 * equation of the shape. Layout checks on control points, weights and knots are added where the
 * segment count matters. Bad input has to give a status other than NLIB_OK, and for open conics
 * the recorded error also has to name the routine that failed.
 */
#include "nurbs_builders.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

using namespace nlib_test;

// A failed evaluation is reported but still returns p, since a fatal ASSERT cannot be used in a
// function that returns a value. The third argument changes from 1 to 2 at the end of the range,
// so curves passed here are expected to run from 0 to 1.
point at(const curve* c, double t) {
    point p{};
    EXPECT_EQ(N_curevn(c, t, t < 1.0 ? 1 : 2, &p), NLIB_OK);
    return p;
}

// Every sampled point of c lies at distance r from centre in the plane z = centre.z.
void expectOnCircle(const curve* c, const point& centre, double r) {
    for (int i = 0; i <= 40; ++i) {
        const point p = at(c, i / 40.0);
        EXPECT_NEAR(distance(p, centre), r, 1e-12);
        EXPECT_NEAR(p.z, centre.z, 1e-12);
    }
}

// Angles are in degrees. An arc of k sectors has 2k + 1 control points, because neighbouring
// sectors share an end point.
struct ArcCase {
    double a0, a1;
    long controlPoints;
};

class CircularArc : public ::testing::TestWithParam<ArcCase> {};

TEST_P(CircularArc, FollowsTheArcLayout) {
    const ArcCase arc = GetParam();
    Workspace ws;
    curve* c = S_getcus(ws());
    // The axes have lengths 2 and 5 on purpose: they give directions only, and the radius is the
    // separate argument 2.0.
    const point centre{1, 2, 3}, x{2, 0, 0}, y{0, 5, 0};
    ASSERT_EQ(N_concir(&centre, &x, &y, 2.0, arc.a0, arc.a1, 2, c, ws()), NLIB_OK);
    long n = 0, m = 0;
    short degree = 0;
    hpoint* cp = nullptr;
    double* knots = nullptr;
    ASSERT_EQ(U_curbre(c, &n, &cp, &degree, &m, &knots), NLIB_OK);
    EXPECT_EQ(degree, 2);
    EXPECT_EQ(n + 1, arc.controlPoints);
    // n is the highest index, so it is twice the sector count. The arc from -30 to 120 has n = 4,
    // giving two sectors of 75 degrees; s is that angle in radians.
    const long sectors = (n) / 2;
    const double s = (arc.a1 - arc.a0) / sectors * std::numbers::pi / 180.0;
    for (long k = 0; k < sectors; ++k) {
        // The middle control point of a sector carries the cosine of half its angle, about 0.793
        // for 75 degrees, while the points on the arc keep weight 1.
        EXPECT_NEAR(cp[2 * k + 1].w, std::cos(s / 2), 1e-15);
        EXPECT_EQ(cp[2 * k].w, 1.0);
        // Each inner joint is a double knot, found after the three knots at the start. With three
        // sectors, knots 3 and 4 are 1/3 and knots 5 and 6 are 2/3.
        if (k > 0) {
            EXPECT_DOUBLE_EQ(knots[2 * k + 1], static_cast<double>(k) / sectors);
            EXPECT_DOUBLE_EQ(knots[2 * k + 2], static_cast<double>(k) / sectors);
        }
    }
    expectOnCircle(c, centre, 2.0);
    const double a0 = arc.a0 * std::numbers::pi / 180, a1 = arc.a1 * std::numbers::pi / 180;
    expectNear(at(c, 0.0), point{1 + 2 * std::cos(a0), 2 + 2 * std::sin(a0), 3}, 1e-12);
    expectNear(at(c, 1.0), point{1 + 2 * std::cos(a1), 2 + 2 * std::sin(a1), 3}, 1e-12);
    // The middle of the first sector is the point at the middle angle.
    const double mid = a0 + s / 2;
    expectNear(at(c, 0.5 / sectors), point{1 + 2 * std::cos(mid), 2 + 2 * std::sin(mid), 3}, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Spans, CircularArc,
                         ::testing::Values(ArcCase{0, 90, 3}, ArcCase{10, 100 + 1e-10, 3},
                                           ArcCase{-30, 120, 5}, ArcCase{0, 270, 7},
                                           ArcCase{45, 315.5, 9}, ArcCase{0, 360, 9}));

TEST(CircularArc, BadInputIsRefused) {
    Workspace ws;
    curve* c = S_getcus(ws());
    const point o{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0}, zero{0, 0, 0};
    // Refused in turn: an empty span, more than a full turn, radius 0, a 3 where the accepted
    // calls pass 2, an axis without direction, an angle that is not a number, and no curve to
    // fill.
    EXPECT_NE(N_concir(&o, &x, &y, 1, 10, 10, 2, c, ws()), NLIB_OK);
    EXPECT_NE(N_concir(&o, &x, &y, 1, 0, 361, 2, c, ws()), NLIB_OK);
    EXPECT_NE(N_concir(&o, &x, &y, 0, 0, 90, 2, c, ws()), NLIB_OK);
    EXPECT_NE(N_concir(&o, &x, &y, 1, 0, 90, 3, c, ws()), NLIB_OK);
    EXPECT_NE(N_concir(&o, &zero, &y, 1, 0, 90, 2, c, ws()), NLIB_OK);
    EXPECT_NE(N_concir(&o, &x, &y, 1, 0, NAN, 2, c, ws()), NLIB_OK);
    EXPECT_NE(N_concir(&o, &x, &y, 1, 0, 90, 2, nullptr, ws()), NLIB_OK);
}

TEST(ConicSplit, HalvesKeepTheArc) {
    // A quarter of the unit circle: p1 = (1, 1) with weight cos 45.
    const double w = std::sqrt(0.5);
    // Coordinates are stored multiplied by the weight, so (w, w, 0, w) is the point (1, 1).
    const hpoint p0{1, 0, 0, 1}, p1{w, w, 0, w}, p2{0, 1, 0, 1};
    hpoint q{}, s{}, r{};
    // s receives the point shared by the halves; q and r receive the middle control points of the
    // first and second half.
    ASSERT_EQ(B_splcon(&p0, &p1, &p2, &q, &s, &r), NLIB_OK);
    EXPECT_DOUBLE_EQ(s.w, 1.0);
    EXPECT_NEAR(s.x, std::cos(std::numbers::pi / 4), 1e-15);
    EXPECT_NEAR(s.y, std::sin(std::numbers::pi / 4), 1e-15);
    // The halves are eighth arcs: middle weight cos(22.5 degrees).
    EXPECT_NEAR(q.w, std::cos(std::numbers::pi / 8), 1e-15);
    EXPECT_NEAR(r.w, std::cos(std::numbers::pi / 8), 1e-15);
    // Dividing by the weight gives the real position. The tangents at the ends of a 45 degree arc
    // meet at distance 1 / cos(22.5 degrees), about 1.082, from the centre.
    EXPECT_NEAR(std::hypot(q.x / q.w, q.y / q.w), 1 / std::cos(std::numbers::pi / 8), 1e-14);
    const hpoint bad{w, w, 0, -1};
    EXPECT_NE(B_splcon(&p0, &bad, &p2, &q, &s, &r), NLIB_OK);
}

// Points of x^2 - y^2 = 1 (right branch) at s, with tangents.
point hyperbola(double s) {
    return {std::cosh(s), std::sinh(s), 0};
}
// This is the derivative of hyperbola() with respect to s.
point hyperbolaTangent(double s) {
    return {std::sinh(s), std::cosh(s), 0};
}

TEST(OpenConic, HyperbolicArcStaysOnTheHyperbola) {
    // One range is symmetric about the vertex and the other lies to one side of it.
    for (const auto& range : {std::pair{-1.0, 1.0}, std::pair{0.2, 3.0}}) {
        Workspace ws;
        curve* c = S_getcus(ws());
        const point p0 = hyperbola(range.first), t0 = hyperbolaTangent(range.first);
        const point p2 = hyperbola(range.second), t2 = hyperbolaTangent(range.second);
        const point p = hyperbola((range.first + range.second) / 2);
        ASSERT_EQ(N_conarc(&p0, &t0, &p2, &t2, &p, c, ws()), NLIB_OK);
        expectNear(at(c, 0.0), p0, 1e-12);
        expectNear(at(c, 1.0), p2, 1e-12);
        for (int i = 0; i <= 20; ++i) {
            const point q = at(c, i / 20.0);
            EXPECT_NEAR(q.x * q.x - q.y * q.y, 1.0, 1e-11);
            // The left branch satisfies the same equation, so the sign of x has to be checked too.
            EXPECT_GT(q.x, 0.0);
        }
        // The shoulder point is on the curve.
        double best = 1;
        // No parameter is assumed for the shoulder point: the nearest of 2001 samples is taken,
        // and the 1e-3 below allows for the gaps between them.
        for (int i = 0; i <= 2000; ++i)
            best = std::min(best, distance(at(c, i / 2000.0), p));
        EXPECT_LT(best, 1e-3);
    }
}

TEST(OpenConic, WideEllipticArcUsesFourSegments) {
    // 300 degrees of the unit circle: the tangents meet behind the centre (negative weight).
    Workspace ws;
    curve* c = S_getcus(ws());
    const double a1 = 300 * std::numbers::pi / 180, am = 150 * std::numbers::pi / 180;
    const point p0{1, 0, 0}, t0{0, 1, 0};
    const point p2{std::cos(a1), std::sin(a1), 0}, t2{-std::sin(a1), std::cos(a1), 0};
    const point p{std::cos(am), std::sin(am), 0};
    ASSERT_EQ(N_conarc(&p0, &t0, &p2, &t2, &p, c, ws()), NLIB_OK);
    // Nine control points are four segments of three points each, with the joints shared.
    EXPECT_EQ(c->maxPoint, 8);
    expectOnCircle(c, point{0, 0, 0}, 1.0);
}

TEST(OpenConic, HalfCircleWithParallelTangentsUsesInfiniteMiddlePoint) {
    Workspace ws;
    curve* c = S_getcus(ws());
    const point p0{1, 0, 0}, t0{0, 1, 0}, p2{-1, 0, 0}, t2{0, -1, 0}, p{0, 1, 0};
    // The tangent lines x = 1 and x = -1 never meet, so there is no finite middle control point.
    // The arc is split at the shoulder point instead, which is why p is found at parameter 0.5.
    ASSERT_EQ(N_conarc(&p0, &t0, &p2, &t2, &p, c, ws()), NLIB_OK);
    EXPECT_EQ(c->maxPoint, 4);
    expectOnCircle(c, point{0, 0, 0}, 1.0);
    expectNear(at(c, 0.5), p, 1e-12);
}

TEST(OpenConic, BadConstructionsAreRecorded) {
    Workspace ws;
    curve* c = S_getcus(ws());
    // The first tangent line stays at z = 0 and the second at z = 1, so they pass each other
    // without meeting. The error names the line intersection routine, not N_CONARC.
    const point p0{0, 0, 0}, t0{1, 0, 0}, p2{2, 0, 1}, t2{0, 1, 0}, p{1, 0.2, 0.5};
    EXPECT_NE(N_conarc(&p0, &t0, &p2, &t2, &p, c, ws()), NLIB_OK);
    short code = 0;
    const char* name = nullptr;
    E_geterr(&code, &name);
    EXPECT_STREQ(name, "G_INTLNL");
    // A shoulder point whose line from the tangents' meeting point misses the chord.
    const point q0{1, 0, 0}, s0{0, 1, 0}, q2{0, 1, 0}, s2{-1, 0, 0}, off{1.5, 0.2, 0};
    // The tangents meet at (1, 1). The line from there through (1.5, 0.2) crosses x + y = 1 near
    // (2.67, -1.67), outside the chord from (1, 0) to (0, 1).
    EXPECT_NE(N_conarc(&q0, &s0, &q2, &s2, &off, c, ws()), NLIB_OK);
    E_geterr(&code, &name);
    EXPECT_STREQ(name, "B_MAKCON");
    // A shoulder point beyond the tangents' meeting point needs a weight below -1.
    const point far{5, 5, 0};
    // With the chord's middle at (0.5, 0.5), a weight w puts the shoulder at (0.5 + w) / (1 + w)
    // in x and y. Reaching 5 takes w = -1.125.
    EXPECT_NE(N_conarc(&q0, &s0, &q2, &s2, &far, c, ws()), NLIB_OK);
    E_geterr(&code, &name);
    EXPECT_EQ(code, 5);
    EXPECT_STREQ(name, "N_CONARC");
    const point zero{0, 0, 0};
    EXPECT_NE(N_conarc(&q0, &zero, &q2, &s2, &far, c, ws()), NLIB_OK);
}

TEST(ArcApproximation, NonRationalWithinTolerance) {
    for (double tolerance : {1e-3, 1e-7}) {
        Workspace ws;
        curve* c = S_getcus(ws());
        const point o{0, 0, 1}, x{1, 0, 0}, y{0, 1, 0};
        ASSERT_EQ(N_appcir(&o, &x, &y, 3.0, 30, 250, 0, 0, 4, tolerance, 1, c, ws()), NLIB_OK);
        // A curve without weights cannot be an exact circle, so the radius is only held to the
        // requested tolerance, while the start point is checked to 1e-12.
        EXPECT_EQ(U_iscurr(c), 0);
        double s = 0, e = 0;
        U_curpar(c, &s, &e);
        EXPECT_EQ(s, 0.0);
        EXPECT_EQ(e, 1.0);
        expectNear(at(c, 0.0),
                   point{3 * std::cos(std::numbers::pi / 6), 3 * std::sin(std::numbers::pi / 6), 1},
                   1e-12);
        for (int i = 0; i <= 200; ++i) {
            const point q = at(c, i / 200.0);
            EXPECT_NEAR(std::hypot(q.x, q.y), 3.0, tolerance);
        }
    }
    Workspace ws;
    curve* c = S_getcus(ws());
    const point o{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0};
    EXPECT_NE(N_appcir(&o, &x, &y, 1, 0, 90, 0, 0, 4, 0.0, 1, c, ws()), NLIB_OK);
    // The seventh argument is 1 here, where the accepted calls pass 0.
    EXPECT_NE(N_appcir(&o, &x, &y, 1, 0, 90, 1, 0, 4, 1e-3, 1, c, ws()), NLIB_OK);
}

} // namespace

namespace {

TEST(EllipticArc, SquashedCircleFollowsTheEllipse) {
    Workspace ws;
    curve* c = S_getcus(ws());
    const point centre{1, 1, 1}, x{0, 2, 0}, y{0, 0, 1};
    ASSERT_EQ(N_conell(&centre, &x, &y, 3.0, 1.5, 30, 300, 2, c, ws()), NLIB_OK);
    for (int i = 0; i <= 40; ++i) {
        const point p = at(c, i / 40.0);
        EXPECT_NEAR(p.x, 1.0, 1e-12);
        // Dividing by the half axes 3 and 1.5 turns the ellipse into the unit circle; the length 2
        // of the x axis vector must not enter.
        const double u = (p.y - 1) / 3.0, v = (p.z - 1) / 1.5;
        EXPECT_NEAR(u * u + v * v, 1.0, 1e-12);
    }
    // The 30 degrees are the angle before squashing. The start is (1, 3.598, 1.75), which seen
    // from the centre lies at only about 16 degrees.
    expectNear(
        at(c, 0.0),
        point{1, 1 + 3 * std::cos(std::numbers::pi / 6), 1 + 1.5 * std::sin(std::numbers::pi / 6)},
        1e-12);
    EXPECT_NE(N_conell(&centre, &x, &y, 0.0, 1.5, 0, 90, 2, c, ws()), NLIB_OK);
    EXPECT_NE(N_conell(&centre, &x, &y, 1.0, NAN, 0, 90, 2, c, ws()), NLIB_OK);
}

TEST(RuledSurface, LinesBetweenTwoArcs) {
    Workspace ws;
    curve* bottom = S_getcus(ws());
    curve* top = S_getcus(ws());
    const point o0{0, 0, 0}, o1{0, 0, 4}, x{1, 0, 0}, y{0, 1, 0};
    ASSERT_EQ(N_concir(&o0, &x, &y, 2, 0, 200, 2, bottom, ws()), NLIB_OK);
    ASSERT_EQ(N_concir(&o1, &x, &y, 2, 0, 200, 2, top, ws()), NLIB_OK);
    U_curkts(top, 5, 7); // another labelling: mapped onto the first's range
    surface* s = S_getsus(ws());
    ASSERT_EQ(N_cmsrls(bottom, top, 2, s, ws(), ws()), NLIB_OK);
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    U_surpar(s, &u0, &u1, &v0, &v1);
    // The top curve now runs from 5 to 7, so an end of 1 shows that the surface took its range
    // from the bottom curve.
    EXPECT_EQ(u1, 1.0);
    EXPECT_EQ(v1, 1.0);
    for (double u : {0.0, 0.3, 0.7, 1.0})
        for (double v : {0.0, 0.25, 1.0}) {
            point p{};
            ASSERT_EQ(N_surevn(s, u, v, u < 1 ? 1 : 2, v < 1 ? 1 : 2, &p), NLIB_OK);
            EXPECT_NEAR(std::hypot(p.x, p.y), 2.0, 1e-12);
            EXPECT_NEAR(p.z, 4 * v, 1e-12);
            point q = at(bottom, u);
            // Both arcs have the same layout, so the lines between them are vertical and x does
            // not depend on v.
            EXPECT_NEAR(p.x, q.x, 1e-12);
        }
    // Curves of different degrees or a bad form are refused.
    curve* line = S_getcus(ws());
    ASSERT_EQ(N_igs110(0, 0, 0, 1, 0, 0, line, ws()), NLIB_OK);
    EXPECT_NE(N_cmsrls(bottom, line, 2, s, ws(), ws()), NLIB_OK);
    EXPECT_NE(N_cmsrls(bottom, top, 1, s, ws(), ws()), NLIB_OK);
}

TEST(RuledSurface, CurvesWithDifferentKnotsAreMerged) {
    Workspace ws;
    curve* a =
        makeCurve(ws(), 1, {weighted(0, 0, 0, 1), weighted(1, 0, 0, 1), weighted(2, 0, 0, 1)},
                  {0, 0, 0.5, 1, 1});
    curve* b = makeCurve(ws(), 1, {weighted(0, 1, 0, 1), weighted(2, 1, 1, 1)}, {0, 0, 1, 1});
    surface* s = S_getsus(ws());
    // Only the first curve has a knot at 0.5. At u = 0.5 the curves are at (1, 0, 0) and (1, 1,
    // 0.5), and halfway between them is (1, 0.5, 0.25).
    ASSERT_EQ(N_cmsrls(a, b, 2, s, ws(), ws()), NLIB_OK);
    point p{};
    ASSERT_EQ(N_surevn(s, 0.5, 0.5, 1, 1, &p), NLIB_OK);
    expectNear(p, point{1, 0.5, 0.25}, 1e-15);
}

} // namespace
