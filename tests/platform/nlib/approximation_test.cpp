/*
 * Checks fitting a function of one variable to a table of values, finding the parameter at a given
 * share of a curve's length, and composing a curve with such a function. The last test chains the
 * three: lengths of a circle give a table of parameters, the table is fitted, and the circle is
 * run through the fit so that equal parameter steps cover equal angles. Results are judged by
 * evaluating at sample parameters, not by comparing control points.
 */
#include "nurbs_builders.h"

#include <cmath>
#include <vector>

namespace {

using namespace nlib_test;

// The value of f at s.
double valueAt(const cfunction* f, double s) {
    // A function is a curve of one coordinate: evaluate it as one.
    Workspace ws;
    // Each value becomes the x of a control point with weight 1, so the x of the evaluated point
    // is the value of f.
    std::vector<hpoint> points;
    for (long i = 0; i <= f->maxPoint; ++i)
        points.push_back(weighted(f->values[i], 0, 0, 1));
    // The knot count is maxPoint + degree + 2: for maxPoint 6 and degree 3 that is 11 knots, with
    // 10 as the last index.
    std::vector<double> knots(f->knots, f->knots + f->maxPoint + f->degree + 2);
    curve* c = makeCurve(ws(), f->degree, points, knots);
    point p{};
    EXPECT_EQ(N_curevn(c, s, 1, &p), NLIB_OK);
    return p.x;
}

TEST(Approximation, FittedFunctionRunsThroughTheValuesAndStaysMonotone) {
    Workspace ws;
    // Steep then flat: a plain cubic spline would overshoot here.
    const std::vector<double> values = {0, 0.9, 0.95, 0.96, 0.97, 1.0, 3.0};
    cfunction f{};
    ASSERT_EQ(U_inicfn(&f), NLIB_OK);
    EXPECT_EQ(f.maxPoint, -1);
    // Counts are passed as the highest index, so 6 stands for seven values, and value i belongs to
    // parameter i / 6.
    ASSERT_EQ(N_fitgfi(values.data(), 6, 3, 2, &f, ws()), NLIB_OK);
    EXPECT_EQ(f.degree, 3);
    for (int i = 0; i <= 6; ++i)
        EXPECT_NEAR(valueAt(&f, i / 6.0), values[i], 1e-14);
    // Starting below the first value, 0, lets the first sample pass.
    double previous = -1;
    for (int i = 0; i <= 600; ++i) {
        const double v = valueAt(&f, i / 600.0);
        EXPECT_GE(v, previous);
        previous = v;
    }
}

TEST(Approximation, BadFitsAreRefused) {
    Workspace ws;
    const double values[3] = {0, 1, 2};
    const double broken[3] = {0, NAN, 2};
    cfunction f{};
    U_inicfn(&f);
    // Refused in turn: a single value, a third argument other than 3, a fourth other than 2, a
    // value that is not a number, and no function to fill.
    EXPECT_NE(N_fitgfi(values, 0, 3, 2, &f, ws()), NLIB_OK);
    EXPECT_NE(N_fitgfi(values, 2, 2, 2, &f, ws()), NLIB_OK);
    EXPECT_NE(N_fitgfi(values, 2, 3, 1, &f, ws()), NLIB_OK);
    EXPECT_NE(N_fitgfi(broken, 2, 3, 2, &f, ws()), NLIB_OK);
    EXPECT_NE(N_fitgfi(values, 2, 3, 2, nullptr, ws()), NLIB_OK);
    EXPECT_NE(U_inicfn(nullptr), NLIB_OK);
}

TEST(Approximation, ArcLengthParametersOfAnUnevenlyRunLine) {
    Workspace ws;
    // A straight cubic from x = 0 to x = 3 that runs slowly at first.
    curve* c = makeCurve(ws(), 3,
                         {weighted(0, 0, 0, 1), weighted(0.1, 0, 0, 1), weighted(0.2, 0, 0, 1),
                          weighted(3, 0, 0, 1)},
                         {0, 0, 0, 0, 1, 1, 1, 1});
    // A length of -1 goes in before each new curve and the measured length comes out; further
    // calls on the same curve pass that length back in.
    double length = -1;
    double t = 0;
    ASSERT_EQ(N_gprpal(c, 0.0, 0.005, 1e-9, 2, &length, &t), NLIB_OK);
    EXPECT_NEAR(length, 3.0, 1e-12);
    EXPECT_EQ(t, 0.0);
    for (double share : {0.1, 0.5, 0.9, 1.0}) {
        ASSERT_EQ(N_gprpal(c, share, 0.005, 1e-9, 2, &length, &t), NLIB_OK);
        point p{};
        ASSERT_EQ(N_curevn(c, t, 1, &p), NLIB_OK);
        // The line starts at x = 0 and runs along x, so x is the length covered. Parameter 0.5
        // itself would only reach x = 0.4875, not 1.5.
        EXPECT_NEAR(p.x, 3.0 * share, 1e-9);
    }
    // The length of a circle.
    length = -1;
    ASSERT_EQ(N_gprpal(makeCircle(ws(), 2), 0.25, 0.005, 1e-9, 2, &length, &t), NLIB_OK);
    EXPECT_NEAR(length, 4 * M_PI, 1e-9);
    EXPECT_NEAR(t, 0.25, 1e-9);

    EXPECT_NE(N_gprpal(c, 1.5, 0.005, 1e-9, 2, &length, &t), NLIB_OK);
    EXPECT_NE(N_gprpal(c, 0.5, 0.005, 1e-9, 1, &length, &t), NLIB_OK);
    EXPECT_NE(N_gprpal(c, 0.5, 0.0, 1e-9, 2, &length, &t), NLIB_OK);
    // Both ends coincide, so there is no length to take a share of.
    curve* point = makeCurve(ws(), 1, {weighted(1, 1, 1, 1), weighted(1, 1, 1, 1)}, {0, 0, 1, 1});
    length = -1;
    EXPECT_NE(N_gprpal(point, 0.5, 0.005, 1e-9, 2, &length, &t), NLIB_OK);
}

TEST(Approximation, ComposedCurveFollowsTheCurveAtTheFunctionsValues) {
    Workspace ws;
    curve* circle = makeCircle(ws(), 2);
    // The parameters of every hundredth of the circle's length.
    std::vector<double> values;
    double length = -1;
    for (int i = 0; i <= 100; ++i) {
        double t = 0;
        ASSERT_EQ(N_gprpal(circle, i / 100.0, 0.005, 1e-9, 2, &length, &t), NLIB_OK);
        values.push_back(t);
    }
    cfunction f{};
    U_inicfn(&f);
    ASSERT_EQ(N_fitgfi(values.data(), 100, 3, 2, &f, ws()), NLIB_OK);
    curve* composed = S_getcus(ws());
    // The circle is rational but the composed curve is not, so it can only approximate the circle;
    // hence the tolerances below.
    ASSERT_EQ(N_gprcrp(circle, &f, composed, ws(), ws()), NLIB_OK);
    EXPECT_EQ(U_iscurr(composed), 0);
    double start = 0, end = 0;
    ASSERT_EQ(U_curpar(composed, &start, &end), NLIB_OK);
    EXPECT_EQ(start, 0.0);
    EXPECT_EQ(end, 1.0);
    for (int i = 0; i <= 40; ++i) {
        point p{};
        ASSERT_EQ(N_curevn(composed, i / 40.0, 1, &p), NLIB_OK);
        EXPECT_NEAR(norm(p), 2.0, 1e-9);
        const double angle = std::atan2(p.y, p.x);
        // The remainder drops whole turns: at i = 30 atan2 gives about -90 degrees where 270 is
        // expected, and the difference of 360 counts as 0.
        EXPECT_NEAR(std::remainder(angle - 2 * M_PI * i / 40.0, 2 * M_PI), 0.0, 1e-5);
    }

    cfunction empty{};
    U_inicfn(&empty);
    EXPECT_NE(N_gprcrp(circle, &empty, composed, ws(), ws()), NLIB_OK);
}

} // namespace
