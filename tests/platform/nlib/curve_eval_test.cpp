// Curve evaluation against closed forms, finite differences and one-sided
// limits at knots.
#include "nurbs_builders.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nlib_test;

namespace {

// Absolute tolerance where a closed form gives the expected value; the finite-difference test
// needs looser bounds of its own, since a difference quotient carries truncation and rounding
// error.
constexpr double exact = 1e-12;

// Divides by h as given, so a central difference has to pass the whole distance between its two
// samples, 2 * h, and not the step.
point difference(const point& a, const point& b, double h) {
    return point{(a.x - b.x) / h, (a.y - b.y) / h, (a.z - b.z) / h};
}

} // namespace

TEST(CurveEvaluation, RationalQuadraticArcLiesOnItsCircle) {
    Workspace ws;
    curve* circle = makeCircle(ws(), 2.5, 1, -2, 3);
    ASSERT_NE(circle, nullptr);
    for (int i = 0; i <= 400; ++i) {
        const double t = i / 400.0;
        point ders[2];
        ASSERT_EQ(N_curder(circle, t, 2, 1, ders), 0) << t;
        // The vector from the centre (1, -2, 3) to the point; its length must be the radius 2.5 at
        // each sample, which a non-rational quadratic could not achieve.
        const point radial{ders[0].x - 1, ders[0].y + 2, ders[0].z - 3};
        EXPECT_NEAR(norm(radial), 2.5, exact) << t;
        EXPECT_NEAR(radial.z, 0.0, exact);
        // The tangent of a circle is perpendicular to its radius.
        const double cosine =
            (radial.x * ders[1].x + radial.y * ders[1].y) / (norm(radial) * norm(ders[1]));
        // Dividing by both lengths keeps the bound independent of how fast the parameter runs
        // along the arc. The z product is left out of the dot product because radial.z has just
        // been checked to be zero.
        EXPECT_NEAR(cosine, 0.0, exact) << t;
    }
    point start{};
    point quarter{};
    ASSERT_EQ(N_curevn(circle, 0.0, 2, &start), 0);
    ASSERT_EQ(N_curevn(circle, 0.25, 1, &quarter), 0);
    // Distance to the centre cannot show where the circle starts or which way it turns, so two
    // points fix that: (1 + 2.5, -2, 3) at 0 and (1, -2 + 2.5, 3) at a quarter.
    expectNear(start, point{3.5, -2, 3}, exact);
    expectNear(quarter, point{1, 0.5, 3}, exact);
}

TEST(CurveEvaluation, CubicBezierMatchesBernsteinForm) {
    Workspace ws;
    const point p[4] = {{0, 0, 0}, {1, 3, -1}, {4, 2, 5}, {6, -1, 2}};
    curve* c = makeCurve(
        ws(), 3,
        {weighted(0, 0, 0, 1), weighted(1, 3, -1, 1), weighted(4, 2, 5, 1), weighted(6, -1, 2, 1)},
        {2, 2, 2, 2, 4, 4, 4, 4});
    ASSERT_NE(c, nullptr);
    for (int i = 0; i <= 20; ++i) {
        // The Bernstein form is written in the local parameter s in [0, 1], while the curve is
        // evaluated at 2 + 2s; for example s = 0.25 is t = 2.5.
        const double s = i / 20.0;
        const double r = 1 - s;
        point ders[4];
        ASSERT_EQ(N_curder(c, 2 + 2 * s, 1, 3, ders), 0);
        for (int axis = 0; axis < 3; ++axis) {
            // Picks one coordinate of control point k, and the next lambda picks the same
            // coordinate of a result, so the formulas below are written once for all three axes.
            auto at = [&](int k) { return axis == 0 ? p[k].x : axis == 1 ? p[k].y : p[k].z; };
            auto of = [axis](const point& q) { return axis == 0 ? q.x : axis == 1 ? q.y : q.z; };
            const double value = r * r * r * at(0) + 3 * s * r * r * at(1) + 3 * s * s * r * at(2) +
                                 s * s * s * at(3);
            // The parameter runs over [2, 4]: each derivative carries 1/2.
            const double first =
                0.5 * 3 *
                (r * r * (at(1) - at(0)) + 2 * s * r * (at(2) - at(1)) + s * s * (at(3) - at(2)));
            const double second =
                0.25 * 6 * (r * (at(2) - 2 * at(1) + at(0)) + s * (at(3) - 2 * at(2) + at(1)));
            // The third derivative of a cubic is constant, so the same value is expected at each
            // s. The factor 6 is 3 * 2 * 1, and 0.125 is the chain factor 1/2 applied three times.
            const double third = 0.125 * 6 * (at(3) - 3 * at(2) + 3 * at(1) - at(0));
            EXPECT_NEAR(of(ders[0]), value, exact);
            EXPECT_NEAR(of(ders[1]), first, exact);
            EXPECT_NEAR(of(ders[2]), second, exact);
            EXPECT_NEAR(of(ders[3]), third, exact);
        }
    }
}

TEST(CurveEvaluation, RationalDerivativesMatchFiniteDifferences) {
    Workspace ws;
    curve* c = makeCurve(ws(), 3,
                         {weighted(0, 0, 0, 1), weighted(1, 2, 0, 0.5), weighted(3, 3, 1, 2),
                          weighted(4, 0, 2, 0.7), weighted(6, 1, -1, 1.3), weighted(7, 4, 0, 1)},
                         {0, 0, 0, 0, 0.3, 1.1, 2, 2, 2, 2});
    ASSERT_NE(c, nullptr);
    const double h = 1e-5;
    // The samples keep clear of the knots 0.3 and 1.1 by far more than h (0.35 is 0.05 away), so t
    // - h, t and t + h lie on one smooth piece. A sample within h of a knot would mix two pieces.
    for (double t : {0.1, 0.35, 0.5, 0.9, 1.5, 1.9}) {
        point ders[3];
        point below[3];
        point above[3];
        ASSERT_EQ(N_curder(c, t, 2, 2, ders), 0);
        ASSERT_EQ(N_curder(c, t - h, 2, 2, below), 0);
        ASSERT_EQ(N_curder(c, t + h, 2, 2, above), 0);
        expectNear(ders[1], difference(above[0], below[0], 2 * h), 1e-7);
        // The second derivative is compared with a difference of first derivatives. A second
        // difference of points would divide their rounding error by h squared, about 1e-16 / 1e-10
        // = 1e-6, which would use up the whole tolerance.
        expectNear(ders[2], difference(above[1], below[1], 2 * h), 1e-6);
    }
}

TEST(CurveEvaluation, SideFlagsGiveTheOneSidedTangentsAtAKink) {
    Workspace ws;
    // A polyline with a right-angle corner at t = 1, and a quadratic whose
    // double knot at t = 1 makes a corner between two parabolic arcs.
    curve* polyline =
        makeCurve(ws(), 1, {weighted(0, 0, 0, 1), weighted(2, 0, 0, 1), weighted(2, 3, 0, 1)},
                  {0, 0, 1, 2, 2});
    curve* quadratic = makeCurve(ws(), 2,
                                 {weighted(0, 0, 0, 1), weighted(1, 0, 0, 2), weighted(2, 0, 0, 1),
                                  weighted(2, 1, 1, 1), weighted(2, 2, 0, 1)},
                                 {0, 0, 0, 1, 1, 2, 2, 2});
    ASSERT_NE(polyline, nullptr);
    ASSERT_NE(quadratic, nullptr);
    // Side 1 fills from, the limit from below the knot, and side 2 fills to, the limit from above.
    // The points must agree because both curves are continuous there; only the tangents differ.
    point from[2];
    point to[2];
    ASSERT_EQ(N_curder(polyline, 1.0, 1, 1, from), 0);
    ASSERT_EQ(N_curder(polyline, 1.0, 2, 1, to), 0);
    expectNear(from[0], point{2, 0, 0}, exact);
    expectNear(to[0], point{2, 0, 0}, exact);
    // Each leg takes a knot span of length 1, so the tangent is simply the difference of its end
    // points: (2, 0) - (0, 0) before the corner and (2, 3) - (2, 0) after it.
    expectNear(from[1], point{2, 0, 0}, exact);
    expectNear(to[1], point{0, 3, 0}, exact);

    ASSERT_EQ(N_curder(quadratic, 1.0, 1, 1, from), 0);
    ASSERT_EQ(N_curder(quadratic, 1.0, 2, 1, to), 0);
    expectNear(from[0], point{2, 0, 0}, exact);
    expectNear(to[0], point{2, 0, 0}, exact);
    // At the ends of a rational quadratic piece the tangent runs along the end
    // leg of the control polygon, 2 (w_inner / w_end) times as long.
    expectNear(from[1], point{2 * 2 * 1, 0, 0}, exact);
    // After the knot the end leg is (0, 1, 1) and both of its weights are 1, so the factor is 2
    // and the tangent (0, 2, 2).
    expectNear(to[1], point{0, 2, 2}, exact);
}

TEST(CurveEvaluation, EndsUseTheOnlySpanThereWhateverTheSide) {
    Workspace ws;
    curve* polyline =
        makeCurve(ws(), 1, {weighted(0, 0, 0, 1), weighted(2, 0, 0, 1), weighted(2, 3, 0, 1)},
                  {0, 0, 1, 2, 2});
    point ders[2];
    // Side 1 asks for the span below t = 0, but the range begins here, so the tangent of the first
    // leg is expected. Side 2 at t = 2 is the mirror case and takes the last leg.
    ASSERT_EQ(N_curder(polyline, 0.0, 1, 1, ders), 0);
    expectNear(ders[1], point{2, 0, 0}, exact);
    ASSERT_EQ(N_curder(polyline, 2.0, 2, 1, ders), 0);
    expectNear(ders[0], point{2, 3, 0}, exact);
    expectNear(ders[1], point{0, 3, 0}, exact);
}

TEST(CurveEvaluation, UnclampedUniformCubicMatchesItsBasis) {
    Workspace ws;
    // Uniform knots: the range is [3, 5] and each end lies where three
    // uniform cubic basis functions are 1/6, 4/6 and 1/6.
    const point p[5] = {{0, 0, 0}, {6, 0, 0}, {6, 6, 0}, {0, 6, 6}, {-6, 0, 6}};
    std::vector<hpoint> points;
    for (const point& q : p)
        points.push_back(weighted(q.x, q.y, q.z, 1));
    // Five points of degree 3 need 5 + 3 + 1 = 9 knots. The range runs from the knot at index 3 to
    // the one at index 5; the knots outside it only shape the basis functions.
    curve* c = makeCurve(ws(), 3, points, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_NE(c, nullptr);
    double start = 0;
    double end = 0;
    ASSERT_EQ(U_curpar(c, &start, &end), 0);
    // Compared without a tolerance because the limits are knot values, and these small integers
    // are held exactly.
    EXPECT_EQ(start, 3.0);
    EXPECT_EQ(end, 5.0);
    // Combines three neighbouring points from index i, so i may be at most 2. For example blend(0,
    // 1, 4, 1) has x = (0 + 24 + 6) / 6 = 5 and y = (0 + 0 + 6) / 6 = 1.
    auto blend = [&](int i, double a, double b, double d) {
        return point{(a * p[i].x + b * p[i + 1].x + d * p[i + 2].x) / 6,
                     (a * p[i].y + b * p[i + 1].y + d * p[i + 2].y) / 6,
                     (a * p[i].z + b * p[i + 1].z + d * p[i + 2].z) / 6};
    };
    point ders[2];
    ASSERT_EQ(N_curder(c, 3.0, 1, 1, ders), 0);
    expectNear(ders[0], blend(0, 1, 4, 1), exact);
    // The first derivative there is (P2 - P0) / 2.
    expectNear(ders[1], point{3, 3, 0}, exact);
    ASSERT_EQ(N_curder(c, 4.0, 1, 1, ders), 0);
    expectNear(ders[0], blend(1, 1, 4, 1), exact);
    // The knots go on to 8, yet 5 ends the range; side 2 must still succeed there and give the end
    // point.
    ASSERT_EQ(N_curder(c, 5.0, 2, 1, ders), 0);
    expectNear(ders[0], blend(2, 1, 4, 1), exact);
}

TEST(CurveEvaluation, RefusesBadParametersAndFlags) {
    Workspace ws;
    curve* c = makeCircle(ws(), 1);
    point p{};
    // Large enough for the highest order requested below, since order 17 would fill 18 entries.
    point ders[20];
    EXPECT_EQ(N_curevn(c, 1.0 + 1e-14, 1, &p), 0) << "rounding past the end is pulled back";
    EXPECT_NEAR(p.x, 1.0, exact);
    // Each row breaks a single rule and keeps its other arguments valid, so the status can be
    // traced to that rule. Sides 0 and 3 lie just outside the accepted 1 and 2, and NaN counts as
    // a bad argument, not as out of range.
    struct Case {
        double t;
        short side;
        short order;
        int status;
    } cases[] = {
        {1.1, 1, 0, NLIB_OUT_OF_RANGE},  {-0.001, 2, 0, NLIB_OUT_OF_RANGE},
        {NAN, 1, 0, NLIB_BAD_ARGUMENT},  {0.5, 0, 0, NLIB_BAD_ARGUMENT},
        {0.5, 3, 0, NLIB_BAD_ARGUMENT},  {0.5, 1, -1, NLIB_BAD_ARGUMENT},
        {0.5, 1, 17, NLIB_BAD_ARGUMENT},
    };
    ASSERT_EQ(nlib_check_curve(c), 0);
    for (const Case& k : cases) {
        EXPECT_EQ(N_curder(c, k.t, k.side, k.order, ders), k.status) << k.t << " " << k.side;
        // The forms for checked records still refuse every parameter that N_curder refuses.
        EXPECT_EQ(nlib_checked_curder(c, k.t, k.side, k.order, ders), k.status) << k.t;
        EXPECT_EQ(nlib_verified_curder(c, k.t, k.side, k.order, ders), k.status) << k.t;
    }
    EXPECT_EQ(nlib_verified_curder(c, 0.5, 1, 0, nullptr), NLIB_BAD_ARGUMENT);
    EXPECT_EQ(N_curevn(c, 0.5, 1, nullptr), NLIB_BAD_ARGUMENT);
    EXPECT_EQ(N_curevn(nullptr, 0.5, 1, &p), NLIB_BAD_ARGUMENT);
    // The code and routine name expected here belong to the refused N_curevn calls just above, so
    // the query has to stay next to them.
    short code = 0;
    const char* routine = nullptr;
    E_geterr(&code, &routine);
    EXPECT_EQ(code, NLIB_BAD_ARGUMENT);
    EXPECT_STREQ(routine, "N_CUREVN");
}

TEST(CurveEvaluation, ZeroDenominatorIsRefused) {
    Workspace ws;
    // Weights 1 and -1 cancel in the middle of the segment.
    curve* c = makeCurve(ws(), 1, {weighted(0, 0, 0, 1), weighted(1, 0, 0, -1)}, {0, 0, 1, 1});
    point p{};
    // The denominator is (1 - t) - t = 1 - 2t: zero at 0.5, but 0.5 at t = 0.25, where the same
    // curve must still evaluate. A negative weight alone is therefore no reason to refuse.
    EXPECT_EQ(N_curevn(c, 0.5, 1, &p), NLIB_BAD_WEIGHT);
    EXPECT_EQ(N_curevn(c, 0.25, 1, &p), 0);
}

TEST(CurveEvaluation, FormsForCheckedRecordsGiveTheDerivativesOfNCurder) {
    Workspace ws;
    // A rational quadratic, a cubic with a double knot, and a quintic (no fixed-degree code).
    curve* curves[] = {
        makeCircle(ws(), 2),
        makeCurve(ws(), 3,
                  {weighted(0, 0, 0, 1), weighted(1, 2, 0, 1), weighted(2, -1, 1, 1),
                   weighted(3, 0, 2, 1), weighted(4, 1, 0, 1), weighted(5, 3, 1, 1)},
                  {0, 0, 0, 0, 1, 1, 2, 2, 2, 2}),
        makeCurve(ws(), 5,
                  {weighted(0, 0, 0, 1), weighted(1, 2, 0, 2), weighted(2, -1, 1, 1),
                   weighted(3, 0, 2, 1), weighted(4, 1, 0, 1), weighted(5, 3, 1, 1)},
                  {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1}),
    };
    for (curve* c : curves) {
        ASSERT_EQ(nlib_check_curve(c), 0);
        double start = 0;
        double end = 0;
        ASSERT_EQ(U_curpar(c, &start, &end), 0);
        for (int i = 0; i <= 8; ++i)
            for (short side : {1, 2})
                for (short order : {0, 1, 2}) {
                    // Nine samples include both ends and, for the cubic on [0, 2], exactly its
                    // double knot: 2 * 4 / 8 = 1, where the two sides use different spans.
                    const double t = start + (end - start) * i / 8;
                    point want[3];
                    point checked[3];
                    point verified[3];
                    ASSERT_EQ(N_curder(c, t, side, order, want), 0);
                    ASSERT_EQ(nlib_checked_curder(c, t, side, order, checked), 0);
                    ASSERT_EQ(nlib_verified_curder(c, t, side, order, verified), 0);
                    for (int k = 0; k <= order; ++k) {
                        // Plain equality instead of a tolerance: the three forms must agree to the
                        // last digit, so merely reordering the arithmetic in one of them can fail
                        // this test.
                        EXPECT_TRUE(want[k].x == checked[k].x && want[k].y == checked[k].y &&
                                    want[k].z == checked[k].z);
                        EXPECT_TRUE(want[k].x == verified[k].x && want[k].y == verified[k].y &&
                                    want[k].z == verified[k].z)
                            << "degree " << c->degree << " t " << t << " order " << k;
                    }
                }
    }
}
