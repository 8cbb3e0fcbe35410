/*
 * Builds curves from IGES lines, conics and composites, and from offset and routine approximation,
 * then evaluates them at sampled parameters. The samples are compared with closed forms, with an
 * implicit equation or with the input pieces evaluated on their own. Curves and scratch memory
 * come from a Workspace local to each test, so no state passes between tests. Composite tests
 * first build the pieces, give some of them their own parameter ranges and only then join them,
 * because the joined range is derived from those lengths. Refusal cases require only that the
 * result differs from NLIB_OK, not a particular code.
 */
#include "nurbs_builders.h"

#include <cmath>
#include <numbers>

namespace {

using namespace nlib_test;

TEST(IgesLine, DegreeOneOverUnitRange) {
    Workspace ws;
    curve* c = S_getcus(ws());
    ASSERT_EQ(N_igs110(1, 2, 3, 4, 6, 3, c, ws()), NLIB_OK);
    EXPECT_EQ(c->degree, 1);
    // A quarter of the way from (1, 2, 3) to (4, 6, 3): 1 + 0.75, 2 + 1 and 3.
    expectNear(pointAt(c, 0.25), point{1.75, 3, 3}, 1e-15);
    EXPECT_NE(N_igs110(1, 2, NAN, 4, 6, 3, c, ws()), NLIB_OK);
}

TEST(IgesConic, EllipseRunsCounterClockwiseOnTheEllipse) {
    Workspace ws;
    curve* c = S_getcus(ws());
    // x^2 / 4 + y^2 = 1 from (2, 0) to (0, -1): three quarters.
    ASSERT_EQ(N_igs104(0.25, 0, 1, 0, 0, -1, 5, 2, 0, 0, -1, 2, c, ws()), NLIB_OK);
    // The first six arguments are the coefficients of x^2, xy, y^2, x, y and 1; the seventh is the
    // height z of the plane holding the conic, here 5.
    expectNear(pointAt(c, 0), point{2, 0, 5}, 1e-12);
    expectNear(pointAt(c, 1), point{0, -1, 5}, 1e-12);
    for (int i = 0; i <= 30; ++i) {
        const point p = pointAt(c, i / 30.0);
        EXPECT_NEAR(p.x * p.x / 4 + p.y * p.y, 1.0, 1e-12);
    }
    // Both ways round the ellipse satisfy the equation and the end points. Only the
    // counter-clockwise one has its middle at negative x; the short clockwise quarter stays at x
    // >= 0.
    EXPECT_LT(pointAt(c, 0.5).x, 0.0);
    // The same point twice gives the whole ellipse.
    ASSERT_EQ(N_igs104(0.25, 0, 1, 0, 0, -1, 0, 2, 0, 2, 0, 2, c, ws()), NLIB_OK);
    // Half way round from (2, 0) is the opposite vertex, so the curve is a full turn and not a
    // single point.
    expectNear(pointAt(c, 0.5), point{-2, 0, 0}, 1e-12);
}

TEST(IgesConic, HyperbolaAndParabolaFollowTheirEquations) {
    Workspace ws;
    curve* c = S_getcus(ws());
    // x^2 / 4 - y^2 / 9 = 1, left branch, from y = 3 to y = -2.
    const double x1 = -2 * std::sqrt(2.0), x2 = -2 * std::sqrt(1 + 4.0 / 9);
    // The ends are solved from the equation: y = 3 gives x = -2 sqrt(1 + 9/9) and y = -2 gives x =
    // -2 sqrt(1 + 4/9). The negative root selects the left branch.
    ASSERT_EQ(N_igs104(0.25, 0, -1.0 / 9, 0, 0, -1, 1, x1, 3, x2, -2, 2, c, ws()), NLIB_OK);
    expectNear(pointAt(c, 0), point{x1, 3, 1}, 1e-12);
    expectNear(pointAt(c, 1), point{x2, -2, 1}, 1e-12);
    // The equation also holds on the right branch; it is the end points checked above that place
    // the curve on the left one.
    for (int i = 0; i <= 30; ++i) {
        const point p = pointAt(c, i / 30.0);
        EXPECT_NEAR(p.x * p.x / 4 - p.y * p.y / 9, 1.0, 1e-11);
    }
    // y^2 / 4 - x^2 = 1 opens along y.
    ASSERT_EQ(N_igs104(1, 0, -0.25, 0, 0, 1, 0, -1, 2 * std::sqrt(2.0), 2, 2 * std::sqrt(5.0), 2, c,
                       ws()),
              NLIB_OK);
    // The coefficients passed are those of x^2 - y^2 / 4 + 1 = 0, the same conic with its sign
    // turned, so the axis it opens along must be found from the signs of all the terms. At x = -1
    // and x = 2 the upper branch has y = 2 sqrt(2) and y = 2 sqrt(5).
    for (int i = 0; i <= 30; ++i) {
        const point p = pointAt(c, i / 30.0);
        EXPECT_NEAR(p.y * p.y / 4 - p.x * p.x, 1.0, 1e-11);
    }
    // y = 0.5 x^2 (0.5 x^2 - y = 0) from x = -1 to 2, and x = y^2 the other way.
    ASSERT_EQ(N_igs104(0.5, 0, 0, 0, -1, 0, 0, -1, 0.5, 2, 2, 2, c, ws()), NLIB_OK);
    for (int i = 0; i <= 30; ++i) {
        const point p = pointAt(c, i / 30.0);
        EXPECT_NEAR(p.y, 0.5 * p.x * p.x, 1e-12);
    }
    ASSERT_EQ(N_igs104(0, 0, 1, -1, 0, 0, 0, 4, 2, 1, -1, 2, c, ws()), NLIB_OK);
    // The run from (4, 2) to (1, -1) has y decreasing and passes the vertex at the origin, so the
    // direction has to follow the given end points.
    expectNear(pointAt(c, 1), point{1, -1, 0}, 1e-12);
    for (int i = 0; i <= 30; ++i) {
        const point p = pointAt(c, i / 30.0);
        EXPECT_NEAR(p.x, p.y * p.y, 1e-12);
    }
}

TEST(IgesConic, UnsupportedConicsAreRefused) {
    Workspace ws;
    curve* c = S_getcus(ws());
    // Degenerate (no real points), rotated (B not zero), off-centre ellipse, parabola of one
    // point, bad degree.
    EXPECT_NE(N_igs104(1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 2, c, ws()), NLIB_OK);
    // B = 0.5 adds an xy term, which turns the axes of the conic away from x and y.
    EXPECT_NE(N_igs104(1, 0.5, 1, 0, 0, -1, 0, 1, 0, 0, 1, 2, c, ws()), NLIB_OK);
    // D = 1 moves the centre to x = -0.5.
    EXPECT_NE(N_igs104(1, 0, 1, 1, 0, -1, 0, 1, 0, 0, 1, 2, c, ws()), NLIB_OK);
    // Start and end are both (1, 0.5). On an ellipse that means a full turn, but a parabola does
    // not close, so no curve is left.
    EXPECT_NE(N_igs104(0.5, 0, 0, 0, -1, 0, 0, 1, 0.5, 1, 0.5, 2, c, ws()), NLIB_OK);
    EXPECT_NE(N_igs104(1, 0, 1, 0, 0, -1, 0, 1, 0, 0, 1, 3, c, ws()), NLIB_OK);
}

TEST(IgesComposite, JoinsPiecesOfMixedDegreeAndWeights) {
    Workspace ws;
    curve* line = S_getcus(ws());
    ASSERT_EQ(N_igs110(2, 0, 0, 1, 0, 0, line, ws()), NLIB_OK);
    // The pieces follow one another: the line from (2, 0) to (1, 0), the upper half circle to (-1,
    // 0), then the lower half back to (1, 0). A range starting at 5 shows that the join uses the
    // length of a piece's range and not its start.
    U_curkts(line, 5, 7); // its own range: length 2
    curve* arc = S_getcus(ws());
    const point o{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0};
    ASSERT_EQ(N_concir(&o, &x, &y, 1, 0, 180, 2, arc, ws()), NLIB_OK);
    U_curkts(arc, 0, std::numbers::pi); // length pi
    // The circle's other half with its homogeneous points tripled: the same shape, whose
    // weights the join scales to meet the first half's.
    curve* heavy = S_getcus(ws());
    ASSERT_EQ(N_concir(&o, &x, &y, 1, 180, 360, 2, heavy, ws()), NLIB_OK);
    U_curkts(heavy, 0, std::numbers::pi);
    for (long i = 0; i <= heavy->maxPoint; ++i) {
        hpoint& h = heavy->points[i];
        // All four components are scaled, w included, so x/w, y/w and z/w stay as they were and
        // only the weights differ.
        h = hpoint{3 * h.x, 3 * h.y, 3 * h.z, 3 * h.w};
    }
    curve* pieces[3] = {line, arc, heavy};
    curve* out = S_getcus(ws());
    // The first argument is the highest index of the array, so 2 stands for three pieces.
    ASSERT_EQ(N_igs102(2, pieces, 6, 1e-6, out, ws(), ws()), NLIB_OK);
    // The line has degree 1 and the arcs degree 2; the joined curve takes the highest, with the
    // line raised to it.
    EXPECT_EQ(out->degree, 2);
    double s = 0, e = 0;
    U_curpar(out, &s, &e);
    EXPECT_EQ(s, 0.0);
    // The joined range starts at 0 and adds the lengths 2, pi and pi.
    EXPECT_NEAR(e, 2 + 2 * std::numbers::pi, 1e-15);
    for (double t : {0.0, 0.5, 1.0, 2.0}) {
        point expected{};
        // The third argument of N_curevn changes to 2 at the last parameter of the piece, where no
        // further span of the piece follows.
        N_curevn(line, 5 + t, t < 2 ? 1 : 2, &expected);
        expectNear(pointAt(out, t), expected, 1e-12);
    }
    for (double t : {0.3, 1.0, 2.5, std::numbers::pi}) {
        point expected{};
        N_curevn(arc, t, t < std::numbers::pi ? 1 : 2, &expected);
        expectNear(pointAt(out, 2 + t), expected, 1e-12);
        N_curevn(heavy, t, t < std::numbers::pi ? 1 : 2, &expected);
        // The third piece starts after the lengths of the first two, at 2 + pi.
        expectNear(pointAt(out, 2 + std::numbers::pi + t), expected, 1e-12);
    }
}

// Pieces whose control points are their Bezier segments already, pieces with simple interior
// knots and an unclamped piece join into one curve that runs where each of them runs; a piece in
// Bezier form keeps its control points to the bit.
TEST(IgesComposite, JoinsPiecesInAndOutOfBezierForm) {
    Workspace ws;
    // Unclamped: runs over [7, 8] of its knots.
    curve* unclamped = makeCurve(
        ws(), 3,
        {weighted(0, 0, 0, 1), weighted(1, 2, 0, 1), weighted(2, -1, 1, 1), weighted(3, 1, 0, 1)},
        {4, 5, 6, 7, 8, 9, 10, 11});
    point joint{};
    // An unclamped curve need not end at its last control point, (3, 1, 0) here, so the joint is
    // evaluated and then used as the first control point of the clamped piece, which does start
    // there.
    N_curevn(unclamped, 8, 1, &joint);
    // Clamped with simple interior knots, from where the unclamped piece ends.
    curve* simple = makeCurve(ws(), 3,
                              {weighted(joint.x, joint.y, joint.z, 1), weighted(4, 2, 0, 1),
                               weighted(5, 0, 1, 2), weighted(6, 3, 0, 1), weighted(7, 1, 1, 1),
                               weighted(8, 0, 0, 1)},
                              {0, 0, 0, 0, 1, 2, 3, 3, 3, 3});
    // In Bezier form: two segments meeting at a triple knot, from where the last piece ends.
    curve* bezier = makeCurve(ws(), 3,
                              {weighted(8, 0, 0, 1), weighted(9, 1, 0, 1), weighted(10, -1, 2, 3),
                               weighted(11, 0, 0, 1), weighted(12, 2, 1, 1), weighted(13, 1, 0, 2),
                               weighted(14, 0, 0, 1)},
                              {3, 3, 3, 3, 4, 4, 4, 5, 5, 5, 5});
    ASSERT_NE(unclamped, nullptr);
    ASSERT_NE(simple, nullptr);
    ASSERT_NE(bezier, nullptr);
    curve* pieces[3] = {unclamped, simple, bezier};
    curve* out = S_getcus(ws());
    ASSERT_EQ(N_igs102(2, pieces, 6, 1e-9, out, ws(), ws()), NLIB_OK);
    double s = 0, e = 0;
    U_curpar(out, &s, &e);
    EXPECT_EQ(s, 0.0);
    // The lengths 1, 3 and 2 and their sum are whole numbers, so the end of the range is compared
    // exactly.
    EXPECT_EQ(e, 1.0 + 3.0 + 2.0);
    // A piece, its own parameter range and where that range begins in the joined curve. The
    // parameter t of the piece lies at offset + (t - start), so t = 4 of the last piece is found
    // at 4 + (4 - 3) = 5.
    struct Stretch {
        curve* piece;
        double start, end, offset;
    };
    for (const Stretch& k :
         {Stretch{unclamped, 7, 8, 0}, Stretch{simple, 0, 3, 1}, Stretch{bezier, 3, 5, 4}}) {
        for (int i = 0; i <= 20; ++i) {
            const double t = k.start + (k.end - k.start) * i / 20.0;
            point expected{};
            N_curevn(k.piece, t, i < 20 ? 1 : 2, &expected);
            expectNear(pointAt(out, k.offset + (t - k.start)), expected, 1e-12);
        }
    }
    curve* alone = S_getcus(ws());
    // A join of one piece, highest index 0. There is no neighbour whose weights have to be met and
    // no gap to close, so the control points must come through bit for bit.
    ASSERT_EQ(N_igs102(0, &bezier, 6, 1e-9, alone, ws(), ws()), NLIB_OK);
    ASSERT_EQ(alone->maxPoint, bezier->maxPoint);
    for (long i = 0; i <= bezier->maxPoint; ++i) {
        EXPECT_EQ(alone->points[i].x, bezier->points[i].x) << i;
        EXPECT_EQ(alone->points[i].y, bezier->points[i].y) << i;
        EXPECT_EQ(alone->points[i].w, bezier->points[i].w) << i;
    }
}

TEST(IgesComposite, GapsBeyondToleranceAndBadPiecesAreRefused) {
    Workspace ws;
    curve* a = S_getcus(ws());
    curve* b = S_getcus(ws());
    ASSERT_EQ(N_igs110(0, 0, 0, 1, 0, 0, a, ws()), NLIB_OK);
    // This leaves a gap of 0.1 after the end of a, between the two tolerances tried below.
    ASSERT_EQ(N_igs110(1.1, 0, 0, 2, 0, 0, b, ws()), NLIB_OK);
    curve* pieces[2] = {a, b};
    curve* out = S_getcus(ws());
    EXPECT_NE(N_igs102(1, pieces, 6, 0.01, out, ws(), ws()), NLIB_OK);
    ASSERT_EQ(N_igs102(1, pieces, 6, 0.2, out, ws(), ws()), NLIB_OK);
    // Within tolerance the gap closes at the middle of the two ends, (1 + 1.1) / 2 = 1.05.
    expectNear(pointAt(out, 1), point{1.05, 0, 0}, 1e-15);
    // A curve fresh from S_getcus has no control points yet; one such piece makes the whole join
    // fail.
    curve* empty = S_getcus(ws());
    curve* withEmpty[2] = {a, empty};
    EXPECT_NE(N_igs102(1, withEmpty, 6, 0.2, out, ws(), ws()), NLIB_OK);
    EXPECT_NE(N_igs102(1, pieces, 5, 0.2, out, ws(), ws()), NLIB_OK);
}

TEST(OffsetApproximation, ConstantOffsetOfAnArc) {
    Workspace ws;
    curve* arc = S_getcus(ws());
    const point o{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0}, n{0, 0, 1};
    ASSERT_EQ(N_concir(&o, &x, &y, 2, 0, 120, 2, arc, ws()), NLIB_OK);
    curve* out = S_getcus(ws());
    // n x C' points inwards for a counter-clockwise arc: radius 2 - 0.5.
    ASSERT_EQ(N_appocs(arc, &n, 0.5, 2, 1, 1, 1e-6, out, ws()), NLIB_OK);
    // An offset to the other side would give the radius 2.5, so this also checks the sign
    // convention. The bound is the approximation tolerance passed in, since the offset is only
    // approximated.
    for (int i = 0; i <= 50; ++i) {
        const point p = pointAt(out, i / 50.0);
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.5, 1e-6);
    }
    // The zero vector is passed as the normal, which leaves the offset without a direction.
    EXPECT_NE(N_appocs(arc, &o, 0.5, 2, 1, 1, 1e-6, out, ws()), NLIB_OK);
}

// A curve routine writes the point at t through p and returns 0 for success. This one is a
// quadratic, so the degrees given to N_apppca can represent it without error and a tight tolerance
// is reachable.
short parabolaRoutine(double t, point* p) {
    *p = point{t, t * t, 1};
    return 0;
}

// Returns nonzero and leaves the point unwritten; the approximation must stop with an error
// instead of using that point.
short failingRoutine(double, point*) {
    return 1;
}

TEST(RoutineApproximation, FitsTheCurveTheRoutineGives) {
    Workspace ws;
    curve* out = S_getcus(ws());
    ASSERT_EQ(N_apppca(parabolaRoutine, -1, 2, 0, 0, 3, 2, nullptr, 1e-8, 1.0, 1e-6, out, ws()),
              NLIB_OK);
    double s = 0, e = 0;
    U_curpar(out, &s, &e);
    // The result keeps the parameters of the routine and is not moved to [0, 1], so t can be
    // compared directly on both sides.
    EXPECT_EQ(s, -1.0);
    EXPECT_EQ(e, 2.0);
    for (int i = 0; i <= 30; ++i) {
        const double t = -1 + 3 * i / 30.0;
        expectNear(pointAt(out, t), point{t, t * t, 1}, 1e-8);
    }
    EXPECT_NE(N_apppca(failingRoutine, 0, 1, 0, 0, 3, 2, nullptr, 1e-8, 1.0, 1e-6, out, ws()),
              NLIB_OK);
    // Start and end parameter are equal, which leaves nothing to fit.
    EXPECT_NE(N_apppca(parabolaRoutine, 1, 1, 0, 0, 3, 2, nullptr, 1e-8, 1.0, 1e-6, out, ws()),
              NLIB_OK);
}

} // namespace
