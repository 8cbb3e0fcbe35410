/*
 * Checks how a line is worked out from a list that the & operator builds out of points, lines,
 * circles, segments, numbers and keywords. Assigning the list to a line solves it: the result
 * tells success, the slope and intercept land in the line's record, and a failure leaves its code
 * in GeoError. Most forms are rows of one table, run from the same starting line. Lists inside
 * lists and the inner tangents of two circles have tests of their own, since they compare several
 * assignments.
 */
#include "list_fixture.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// One construction: the list is built and assigned inside run; the line starts as
// y = 3x + 7 so that what a form leaves alone shows.
struct LineCase {
    // Becomes part of the GoogleTest test name, so it must be unique and hold no spaces or
    // punctuation.
    const char* name;
    // Builds the operands as locals and assigns within the same call, so the list is used while
    // they still exist.
    std::function<char(line&)> run;
    double slope;
    double intercept;
    // Zero means the assignment must succeed; other values are the exact code expected in
    // GeoError.
    char error;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class LineFromList : public ::testing::TestWithParam<LineCase> {
protected:
    // The error code outlives a test, so it is cleared on both sides: an old code would fail a row
    // that expects 0.
    void SetUp() override { GeoError() = 0; }
    void TearDown() override { GeoError() = 0; }
};

TEST_P(LineFromList, GivesTheLineOrTheErrorCode) {
    const LineCase& c = GetParam();
    line l(3.0, 7.0);
    char ok = c.run(l);
    EXPECT_EQ(ok != 0, c.error == 0);
    EXPECT_EQ(GeoError(), c.error);
    // Checked after failures too: the failing rows expect slope 1, and the intercept shows whether
    // the starting 7 was overwritten.
    EXPECT_NEAR(l.rec.ltan, c.slope, 1e-9);
    EXPECT_NEAR(l.rec.laxe, c.intercept, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineFromList,
    ::testing::Values(LineCase{"VerticalThroughTwoPoints",
                               [](line& l) {
                                   // A vertical line is written as slope 100001 with its x in the
                                   // intercept, here 0.
                                   g_point a(0, 0), b(0, 5);
                                   return l = (a & b);
                               },
                               100001.0, 0, 0},
                      LineCase{"CoincidentPointsFailWithSlopeOne",
                               [](line& l) {
                                   // The points differ by 0.005 in x and y, which counts as
                                   // coincident. Unlike the other failing rows, this one expects
                                   // intercept 0 instead of 7.
                                   g_point a(1, 1), b(1.005, 1.005);
                                   return l = (a & b);
                               },
                               1, 0, 1},
                      LineCase{"ParallelAtADistance",
                               [](line& l) {
                                   line x(0.0, 0.0);
                                   return l = (x & 2.0);
                               },
                               0, 2, 0},
                      LineCase{"ParallelTowardsAPoint",
                               [](line& l) {
                                   line x(0.0, 0.0);
                                   g_point p(0, 5);
                                   return l = (x & p & 2.0);
                               },
                               0, 2, 0},
                      LineCase{"ParallelAwayFromAPoint",
                               [](line& l) {
                                   line x(0.0, 0.0);
                                   g_point p(0, 5);
                                   // The sign is relative to p, which lies above the line at y =
                                   // 5: 2 moves towards it to y = 2, and -2 moves away to y = -2.
                                   return l = (x & p & -2.0);
                               },
                               0, -2, 0},
                      LineCase{"ThroughAPointAtAnAngle",
                               [](line& l) {
                                   g_point p(0, 0);
                                   return l = (p & (std::numbers::pi / 4));
                               },
                               1, 0, 0},
                      LineCase{"TangentFromAPoint",
                               [](line& l) {
                                   circle c(g_point(0, 0), 1);
                                   // The tangents from (2, 0) touch the unit circle at (1/2,
                                   // sqrt(3)/2) and its mirror image below. The upper one is
                                   // expected, with slope (sqrt(3)/2) / (1/2 - 2) = -1/sqrt(3).
                                   g_point p(2, 0);
                                   return l = (c & p);
                               },
                               -1 / std::sqrt(3.0), 2 / std::sqrt(3.0), 0},
                      LineCase{"TangentFromInsideFails",
                               [](line& l) {
                                   circle c(g_point(0, 0), 1);
                                   // At 0.5 from the centre the point is inside radius 1, so no
                                   // tangent passes through it.
                                   g_point p(0.5, 0);
                                   return l = (c & p);
                               },
                               1, 7, 1},
                      LineCase{"LineAndKeywordKeepsTheIntercept",
                               [](line& l) {
                                   line x(0.0, 0.0);
                                   return l = (x & "LEFT");
                               },
                               1, 7, 0},
                      LineCase{"SegmentParallelOnTheRight",
                               [](line& l) {
                                   segment s(g_point(0, 0), g_point(10, 0));
                                   // For a segment running towards +x, RIGHT means y = 1. The
                                   // circle tangents below use LEFT for that side, so the keywords
                                   // cannot be swapped between the two forms.
                                   return l = (s & 1.0 & "RIGHT");
                               },
                               0, 1, 0},
                      LineCase{"SegmentParallelOnTheLeft",
                               [](line& l) {
                                   segment s(g_point(0, 0), g_point(10, 0));
                                   return l = (s & 1.0 & "LEFT");
                               },
                               0, -1, 0},
                      LineCase{"BisectorOfTwoLinesNearAPoint",
                               [](line& l) {
                                   line x(0.0, 0.0), y(100001.0, 0.0);
                                   // The axes have two bisectors, y = x and y = -x; the point lies
                                   // on the first and so selects it.
                                   g_point p(1, 1);
                                   return l = (x & y & p);
                               },
                               1, 0, 0},
                      LineCase{"BisectorOfAVertexAngle",
                               [](line& l) {
                                   // The vertex is the middle operand; the arms point along +x and
                                   // +y, so the bisector rises at 45 degrees.
                                   g_point a(2, 0), v(0, 0), b(0, 2);
                                   return l = (a & v & b);
                               },
                               1, 0, 0},
                      LineCase{"PerpendicularBisectorOfTwoCentres",
                               [](line& l) {
                                   // The radii differ on purpose of the check: x = 5 is midway
                                   // between the centres, so they have no influence.
                                   circle a(g_point(0, 0), 1), b(g_point(10, 0), 2);
                                   return l = (a & b);
                               },
                               100001.0, 5, 0},
                      LineCase{"OuterTangentOnTheLeft",
                               [](line& l) {
                                   circle a(g_point(0, 0), 1), b(g_point(10, 0), 1);
                                   return l = (a & b & "OUTSIDE" & "LEFT");
                               },
                               0, 1, 0},
                      LineCase{"OuterTangentOnTheRight",
                               [](line& l) {
                                   circle a(g_point(0, 0), 1), b(g_point(10, 0), 1);
                                   // The side comes before OUTSIDE here and after it in the row
                                   // above; both orders must work.
                                   return l = (a & b & "RIGHT" & "OUTSIDE");
                               },
                               0, -1, 0},
                      LineCase{"OuterTangentNearAPoint",
                               [](line& l) {
                                   circle a(g_point(0, 0), 1), b(g_point(10, 0), 1);
                                   // The outer tangents are y = 1 and y = -1; a point at y = -3
                                   // picks the lower.
                                   g_point p(5, -3);
                                   return l = (a & b & p & "OUTSIDE");
                               },
                               0, -1, 0},
                      LineCase{"OverlappingCirclesHaveNoInnerTangent",
                               [](line& l) {
                                   // The centres are 3 apart and the radii add up to 4, so the
                                   // circles overlap and no line can pass between them.
                                   circle a(g_point(0, 0), 2), b(g_point(3, 0), 2);
                                   g_point p(5, -3);
                                   return l = (a & b & p & "INSIDE");
                               },
                               1, 7, 1},
                      LineCase{"CirclesWithoutCommonTangentFail",
                               [](line& l) {
                                   // The centres are 1 apart, less than the radius difference of
                                   // 4, so the small circle lies wholly inside the large one.
                                   circle a(g_point(0, 0), 5), b(g_point(1, 0), 1);
                                   return l = (a & b & "LEFT" & "OUTSIDE");
                               },
                               1, 7, 1},
                      LineCase{"TangentKeywordsWithoutASide",
                               [](line& l) {
                                   circle a(g_point(0, 0), 1), b(g_point(10, 0), 1);
                                   // BIG names no side, which gives code 3, not the code 1 of a
                                   // construction without a solution.
                                   return l = (a & b & "OUTSIDE" & "BIG");
                               },
                               1, 7, 3},
                      LineCase{"OneLineIsCopied",
                               [](line& l) {
                                   line x(2.0, -1.0);
                                   geolist one(x);
                                   return l = one;
                               },
                               2, -1, 0},
                      LineCase{"OnePointFails",
                               [](line& l) {
                                   g_point p(1, 1);
                                   geolist one(p);
                                   return l = one;
                               },
                               1, 7, 1},
                      LineCase{"FiveCellsFail",
                               [](line& l) {
                                   g_point a(0, 0), b(1, 1);
                                   // The first two points alone would give y = x; the three extra
                                   // numbers make the list fail with code 3.
                                   return l = (a & b & 1.0 & 2.0 & 3.0);
                               },
                               1, 7, 3}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

class LineFromNestedList : public ListTest {};

TEST_F(LineFromNestedList, ANestedListIsSolvedAndKeepsItsError) {
    g_point a(0, 0), b(2, 2);
    geolist inner = a & b;
    geolist outer;
    // The result of + is not used: the operator adds the inner list to outer itself.
    outer + inner;
    line l;
    EXPECT_TRUE(l = outer);
    EXPECT_NEAR(l.rec.ltan, 1.0, 1e-12);

    // Within 0.001 of a in x and y, so the inner list fails as coincident, and its code 1 must
    // come through the wrapper.
    g_point c(0.001, 0.001);
    geolist bad = a & c;
    geolist wrapper;
    wrapper + bad;
    EXPECT_FALSE(l = wrapper);
    EXPECT_EQ(GeoError(), 1);
}

TEST_F(LineFromNestedList, InnerTangentsCrossBetweenTheCircles) {
    circle a(g_point(0, 0), 1), b(g_point(10, 0), 1);
    // One point is near the top of the left circle and the other near the bottom of the right one,
    // which selects the falling tangent.
    g_point p(0.3, 0.9), q(9.7, -0.9);
    line l;
    ASSERT_TRUE(l = (a & b & p & q));
    EXPECT_LT(l.rec.ltan, 0.0);
    // With equal radii both inner tangents pass midway between the centres, so the height at x = 5
    // is 0.
    EXPECT_NEAR(l.rec.ltan * 5 + l.rec.laxe, 0.0, 1e-9);

    line left;
    // The keywords must find the same tangent as the two points did: the one touching the first
    // circle on its upper side.
    ASSERT_TRUE(left = (a & b & "INSIDE" & "LEFT"));
    EXPECT_NEAR(left.rec.ltan, l.rec.ltan, 1e-9);
    EXPECT_NEAR(left.rec.laxe, l.rec.laxe, 1e-9);
}

} // namespace
