/*
 * Checks N_gprgcp, the search for the point of a curve nearest to a given point, on a rational
 * circle and a cubic with an interior knot. Most tests go through a helper that resets the record,
 * runs the search and leaves parameter, foot and found flag in one struct. The test of refused
 * input calls N_gprgcp directly, so that it can spoil one argument at a time.
 */
#include "nurbs_builders.h"

#include <cmath>

namespace {

using namespace nlib_test;

// The conditions run in order and stop at the first failure; the caller must check for the null
// returned then.
curve* makeUnitCircle(stacks* ws) {
    curve* c = S_getcus(ws);
    const point centre{0, 0, 0};
    const point x{1, 0, 0};
    const point y{0, 1, 0};
    if (c == nullptr || U_inicur(c) != NLIB_OK ||
        N_concir(&centre, &x, &y, 1.0, 0.0, 360.0, 2, c, ws) != NLIB_OK)
        return nullptr;
    return c;
}

struct Search {
    double t = 0.0;
    point foot{};
    // Starts at a value that is neither of the expected results 0 and 1, so a flag left unset
    // shows up.
    short found = -1;
    gcprecord record{};
};

short search(const curve* c, const point& p, double radius, Search& s, stacks* ws) {
    // Reset on each call, so a Search can be reused for a second query.
    EXPECT_EQ(U_inigcp(&s.record), NLIB_OK);
    return N_gprgcp(c, &p, radius, 1e-6, 1e-5, &s.record, &s.t, &s.foot, &s.found, ws);
}

TEST(CurveClosestPoint, FindsTheFootOnARationalCircle) {
    Workspace ws;
    curve* circle = makeUnitCircle(ws());
    ASSERT_NE(circle, nullptr);
    const double angle = 200.0 * M_PI / 180.0;
    const point p{2.0 * std::cos(angle), 2.0 * std::sin(angle), 0.5};
    Search s;
    ASSERT_EQ(search(circle, p, -1.0, s, ws()), NLIB_OK);
    EXPECT_EQ(s.found, 1);
    EXPECT_NEAR(s.foot.x, std::cos(angle), 1e-9);
    EXPECT_NEAR(s.foot.y, std::sin(angle), 1e-9);
    // The point is 2 - 1 = 1 away in the plane and 0.5 above it, hence sqrt(1 + 0.25).
    EXPECT_NEAR(s.record.distance, std::sqrt(1.25), 1e-9);
    point atT{};
    ASSERT_EQ(N_curevn(circle, s.t, 2, &atT), NLIB_OK);
    EXPECT_NEAR(atT.x, s.foot.x, 1e-12);
    EXPECT_NEAR(atT.y, s.foot.y, 1e-12);
}

TEST(CurveClosestPoint, RadiusDecidesWhetherThePointCountsAsFound) {
    Workspace ws;
    curve* circle = makeUnitCircle(ws());
    ASSERT_NE(circle, nullptr);
    Search s;
    // The distance is 3 - 1 = 2, beyond radius 0.5 but within 2.5. A miss is still NLIB_OK and
    // still delivers the foot.
    ASSERT_EQ(search(circle, point{0, 3, 0}, 0.5, s, ws()), NLIB_OK);
    EXPECT_EQ(s.found, 0);
    EXPECT_NEAR(s.foot.y, 1.0, 1e-9);
    ASSERT_EQ(search(circle, point{0, 3, 0}, 2.5, s, ws()), NLIB_OK);
    EXPECT_EQ(s.found, 1);
}

TEST(CurveClosestPoint, NearestPointBeyondAnEndIsThatEnd) {
    Workspace ws;
    curve* wave = makeCurve(ws(), 3,
                            {weighted(0, 0, 0, 1), weighted(1, 2, 0, 1), weighted(2, -2, 0, 1),
                             weighted(3, 2, 0, 1), weighted(4, 0, 0, 1)},
                            {0, 0, 0, 0, 0.5, 1, 1, 1, 1});
    ASSERT_NE(wave, nullptr);
    Search s;
    ASSERT_EQ(search(wave, point{6, 0, 0}, -1.0, s, ws()), NLIB_OK);
    EXPECT_DOUBLE_EQ(s.t, 1.0);
    EXPECT_NEAR(s.foot.x, 4.0, 1e-12);
    // A point on the curve between the knots is found where it lies.
    point on{};
    ASSERT_EQ(N_curevn(wave, 0.37, 2, &on), NLIB_OK);
    ASSERT_EQ(search(wave, on, -1.0, s, ws()), NLIB_OK);
    EXPECT_NEAR(s.t, 0.37, 1e-8);
    EXPECT_GT(s.record.starts, 0);
}

TEST(CurveClosestPoint, BadInputIsRefused) {
    Workspace ws;
    curve* circle = makeUnitCircle(ws());
    ASSERT_NE(circle, nullptr);
    const point p{1, 1, 0};
    Search s;
    EXPECT_NE(N_gprgcp(circle, &p, -1.0, 0.0, 1e-5, &s.record, &s.t, &s.foot, &s.found, ws()),
              NLIB_OK);
    EXPECT_NE(N_gprgcp(circle, &p, -1.0, 1e-6, 1e-5, nullptr, &s.t, &s.foot, &s.found, ws()),
              NLIB_OK);
    const point nan{std::nan(""), 0, 0};
    EXPECT_NE(N_gprgcp(circle, &nan, -1.0, 1e-6, 1e-5, &s.record, &s.t, &s.foot, &s.found, ws()),
              NLIB_OK);
    // Initialised but given no curve data, so the search has nothing to evaluate.
    curve empty{};
    ASSERT_EQ(U_inicur(&empty), NLIB_OK);
    EXPECT_NE(N_gprgcp(&empty, &p, -1.0, 1e-6, 1e-5, &s.record, &s.t, &s.foot, &s.found, ws()),
              NLIB_OK);
    EXPECT_NE(U_inigcp(nullptr), NLIB_OK);
}

} // namespace
