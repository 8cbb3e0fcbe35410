/*
 * Checks how an arc is built from a list of shapes, numbers and keywords joined with &. The kinds
 * and order of the cells select the construction, and a trailing keyword selects a variant. In the
 * table each case assigns its list to a prepared arc, and the test compares the returned flag,
 * GeoError() and the arc itself; a failed assignment must leave the arc as it was. Separate tests
 * cover construction directly from a list and tangent arcs that are judged by where they end.
 */
#include "list_fixture.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace {

const double kRoot3 = std::sqrt(3.0);

// One construction with a known arc: the list is built and assigned inside run; the arc starts
// as (9, 9) r 9 from 1 to 2, so that a failure that leaves it alone shows.
struct ArcCase {
    const char* name;
    std::function<char(arc&)> run;
    ARC expected;
    // The expected GeoError(): 0 for success, 1 when the cells fit a form but give no arc, 3 when
    // no form takes such a list.
    char error;
};

// GoogleTest finds this by argument-dependent lookup and names the case in its messages instead of
// dumping the bytes of the struct.
void PrintTo(const ArcCase& c, std::ostream* os) {
    *os << c.name;
}

const ARC kUntouched{{{9, 9}, 9}, 1, 2};

void ExpectArc(const ARC& a, const ARC& e) {
    EXPECT_NEAR(a.cir.center.x, e.cir.center.x, 1e-9);
    EXPECT_NEAR(a.cir.center.y, e.cir.center.y, 1e-9);
    EXPECT_NEAR(a.cir.radius, e.cir.radius, 1e-9);
    // The angles are compared as stored, without taking off whole turns, so an expected -pi/2 does
    // not match 3pi/2.
    EXPECT_NEAR(a.start, e.start, 1e-9);
    EXPECT_NEAR(a.end, e.end, 1e-9);
}

class ArcFromList : public ::testing::TestWithParam<ArcCase> {
protected:
    void SetUp() override { GeoError() = 0; }
    void TearDown() override { GeoError() = 0; }
};

TEST_P(ArcFromList, GivesTheArcOrTheErrorCode) {
    const ArcCase& c = GetParam();
    ARC start = kUntouched;
    arc a(start);
    char ok = c.run(a);
    // The flag returned by the assignment and the error code must agree: nonzero exactly when the
    // code is 0.
    EXPECT_EQ(ok != 0, c.error == 0);
    EXPECT_EQ(GeoError(), c.error);
    ExpectArc(a.rec, c.expected);
}

// Without the 'r' the number would be read as degrees.
angle Radians(double v) {
    return angle(v, 'r');
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArcFromList,
    ::testing::Values(ArcCase{"CommonPartOfTwoCirclesFromRightToLeft",
                              [](arc& a) {
                                  circle c1(g_point(0, 0), 2), c2(g_point(2, 0), 2);
                                  // The circles cross at (1, +-sqrt(3)), which the first centre
                                  // sees at +-pi/3. The arc lies on the first circle and passes
                                  // through angle 0, inside the second.
                                  geolist l = c1 & c2;
                                  return a = l;
                              },
                              {{{0, 0}, 2}, -std::numbers::pi / 3, std::numbers::pi / 3},
                              0},
                      ArcCase{"CirclesThatDoNotMeetFail",
                              [](arc& a) {
                                  circle c1(g_point(0, 0), 2), c2(g_point(10, 0), 2);
                                  geolist l = c1 & c2;
                                  return a = l;
                              },
                              kUntouched, 1},
                      ArcCase{"ArcWithRadiusLessANumber",
                              [](arc& a) {
                                  ARC r{{{1, 1}, 5}, 0, 1};
                                  arc o(r);
                                  // 5 - 7 is -2, and the radius comes out as 2; centre and angles
                                  // stay.
                                  geolist l = o & 7.0;
                                  return a = l;
                              },
                              {{{1, 1}, 2}, 0, 1},
                              0},
                      ArcCase{"CentreAndTwoPoints",
                              [](arc& a) {
                                  g_point c(0, 0), p(2, 0), q(0, 3);
                                  // The first point sets the radius 2 and the start. The second, 3
                                  // away, gives only the end direction.
                                  geolist l = c & p & q;
                                  return a = l;
                              },
                              {{{0, 0}, 2}, 0, std::numbers::pi / 2},
                              0},
                      ArcCase{"CentreOnAPointFails",
                              [](arc& a) {
                                  g_point c(0, 0), p(0, 0), q(1, 0);
                                  geolist l = c & p & q;
                                  return a = l;
                              },
                              kUntouched, 1},
                      ArcCase{"ChordAndPositiveSweepRunsFromTheFirstPoint",
                              [](arc& a) {
                                  g_point p(1, 0), q(-1, 0);
                                  angle s = Radians(std::numbers::pi);
                                  // The chord is 2 long and the sweep is pi, so the radius is 1 /
                                  // sin(pi/2) = 1 and the centre is the middle of the chord.
                                  geolist l = p & q & s;
                                  return a = l;
                              },
                              {{{0, 0}, 1}, 0, std::numbers::pi},
                              0},
                      ArcCase{"ChordAndNegativeSweepRunsFromTheSecondPoint",
                              [](arc& a) {
                                  g_point p(1, 0), q(-1, 0);
                                  angle s = Radians(-std::numbers::pi);
                                  // Going from p by -pi reaches q clockwise; the arc is stored the
                                  // other way round, starting at q with angle pi and ending at p
                                  // with 0.
                                  geolist l = p & q & s;
                                  return a = l;
                              },
                              {{{0, 0}, 1}, std::numbers::pi, 0},
                              0},
                      ArcCase{"TwoPointsAndANumberIsNoForm",
                              [](arc& a) {
                                  g_point p(1, 0), q(-1, 0);
                                  // A number after two points needs a keyword to say what it
                                  // measures; without one the list matches no form.
                                  geolist l = p & q & 2.0;
                                  return a = l;
                              },
                              kUntouched, 3},
                      ArcCase{"CircleBetweenTwoAngles",
                              [](arc& a) {
                                  circle c(g_point(1, 2), 3);
                                  angle s = Radians(0.5), e = Radians(2);
                                  geolist l = c & s & e;
                                  return a = l;
                              },
                              {{{1, 2}, 3}, 0.5, 2},
                              0},
                      ArcCase{"CircleFromAPointBySweep",
                              [](arc& a) {
                                  circle c(g_point(0, 0), 2);
                                  g_point p(0, 5);
                                  angle s = Radians(0.5);
                                  // The point need not lie on the circle: only its direction pi/2
                                  // counts, and the sweep is added to that.
                                  geolist l = c & p & s;
                                  return a = l;
                              },
                              {{{0, 0}, 2}, std::numbers::pi / 2, std::numbers::pi / 2 + 0.5},
                              0},
                      ArcCase{"CircleBetweenTwoPoints",
                              [](arc& a) {
                                  circle c(g_point(0, 0), 1);
                                  g_point p(3, 0), q(0, -4);
                                  geolist l = c & p & q;
                                  return a = l;
                              },
                              {{{0, 0}, 1}, 0, -std::numbers::pi / 2},
                              0},
                      ArcCase{"CircleLineAndPointFromTheTouchingPointWhenTheCentreIsOnTheLeft",
                [](arc& a) {
                    circle c(g_point(0, 0), 1);
                    line m(g_point(0, -3), g_point(1, -3));
                    g_point p(2, -3);
                    // The arc touches the line at p, so its centre is (2, -3 + r), and it touches
                    // the circle from outside, at a centre distance of 1 + r. From 4 + (r - 3)^2 =
                    // (1 + r)^2 follows r = 1.5. The touching point (0.8, -0.6) lies (-1.2, 0.9)
                    // from the centre, which gives the start angle; p is the end.
                    geolist l = c & m & p;
                    return a = l;
                },
                {{{2, -1.5}, 1.5}, std::atan2(0.9, -1.2), -std::numbers::pi / 2},
                0},
        ArcCase{"CentreAnglesAndRadius",
                              [](arc& a) {
                                  g_point c(1, 1);
                                  angle s = Radians(0.1), e = Radians(0.2);
                                  geolist l = c & s & e & 4.0;
                                  return a = l;
                              },
                              {{{1, 1}, 4}, 0.1, 0.2},
                              0},
                      ArcCase{"TwoPointsAndRadiusCentreTowardsTheHint",
                              [](arc& a) {
                                  g_point p(0, 0), q(2, 0);
                                  // Half the chord is 1, so the centre lies sqrt(2 - 1) = 1 off
                                  // its middle, at (1, 1) or (1, -1). The one to the left of the
                                  // way from p to q is expected.
                                  geolist l = p & q & std::sqrt(2.0) & "RADIUS";
                                  return a = l;
                              },
                              {{{1, 1}, std::sqrt(2.0)}, -3 * std::numbers::pi / 4, -std::numbers::pi / 4},
                              0},
                      ArcCase{"RadiusTooSmallForTheChordFails",
                              [](arc& a) {
                                  g_point p(0, 0), q(2, 0);
                                  // A circle through both points needs a radius of at least half
                                  // the chord, here 1.
                                  geolist l = p & q & 0.5 & "RADIUS";
                                  return a = l;
                              },
                              kUntouched, 1},
                      ArcCase{"ChordLengthEqualToTheRadius",
                              [](arc& a) {
                                  g_point p(0, 0), q(2, 0);
                                  geolist l = p & q & 2.0 & "CHORD";
                                  return a = l;
                              },
                              {{{0, 0}, 2}, 0, 0.5},
                              0},
                      ArcCase{"ChordOnCoincidentPointsFails",
                              [](arc& a) {
                                  g_point p(1, 1), q(1, 1);
                                  geolist l = p & q & 2.0 & "CHORD";
                                  return a = l;
                              },
                              kUntouched, 1},
                      ArcCase{"TwoPointsNumberAndAnotherKeywordFail",
                              [](arc& a) {
                                  g_point p(0, 0), q(2, 0);
                                  // The kinds of cells fit a form and only the keyword does not,
                                  // so the code is 1 and not 3.
                                  geolist l = p & q & 2.0 & "LEFT";
                                  return a = l;
                              },
                              kUntouched, 1},
                      ArcCase{"TwoCirclesRadiusOnTheRight",
                              [](arc& a) {
                                  circle c1(g_point(-3, 0), 1), c2(g_point(3, 0), 1);
                                  // The arc's centre must be 4 + 1 = 5 from both centres, which
                                  // leaves (0, 4) and (0, -4). "RIGHT" takes the one to the right
                                  // of the way from c1 to c2, and the arc then runs from the
                                  // second circle to the first; "LEFT" below runs from the first
                                  // to the second.
                                  geolist l = c1 & c2 & 4.0 & "RIGHT";
                                  return a = l;
                              },
                              {{{0, -4}, 4}, std::atan2(3.2, 2.4), std::atan2(3.2, -2.4)},
                              0},
                      ArcCase{"TwoCirclesRadiusOnTheLeft",
                              [](arc& a) {
                                  circle c1(g_point(-3, 0), 1), c2(g_point(3, 0), 1);
                                  geolist l = c1 & c2 & 4.0 & "LEFT";
                                  return a = l;
                              },
                              {{{0, 4}, 4}, std::atan2(-3.2, -2.4), std::atan2(-3.2, 2.4)},
                              0},
                      ArcCase{"CornerOfTwoLinesWithRadius",
                              [](arc& a) {
                                  line x(g_point(0, 0), g_point(1, 0)),
                                      y(g_point(0, 0), g_point(0, 1));
                                  g_point p(1, 1);
                                  // Four circles of radius 1 touch both axes; the expected one is
                                  // in the quadrant of p. The arc is the quarter facing the
                                  // corner, from (0, 1) on the y axis to (1, 0) on the x axis.
                                  geolist l = x & y & p & 1.0;
                                  return a = l;
                              },
                              {{{1, 1}, 1}, std::numbers::pi, -std::numbers::pi / 2},
                              0},
                      ArcCase{"ParallelLinesWithRadiusFail",
                              [](arc& a) {
                                  line x(g_point(0, 0), g_point(1, 0)),
                                      y(g_point(0, 2), g_point(1, 2));
                                  g_point p(1, 1);
                                  // A circle of radius 1 would fit between these lines, which are
                                  // 2 apart, but they have no corner to round, so the form fails.
                                  geolist l = x & y & p & 1.0;
                                  return a = l;
                              },
                              kUntouched, 1},
                      ArcCase{"FiveCellsAreNoForm",
                              [](arc& a) {
                                  g_point p(0, 0), q(2, 0);
                                  // The valid parts do not help: a list with a fifth cell is
                                  // refused as a whole.
                                  geolist l = p & q & 1.0 & 2.0 & "CHORD";
                                  return a = l;
                              },
                              kUntouched, 3}));

TEST(ArcFromListConstructor, StartsFromZeroAndReportsTheForm) {
    GeoError() = 0;
    g_point c(1, 2), p(4, 6), q(1, 7);
    // The point p is (3, 4) away from the centre, hence radius 5 and start atan2(4, 3); q lies
    // straight above the centre.
    geolist l = c & p & q;
    arc a(l);
    EXPECT_EQ(GeoError(), 0);
    ExpectArc(a.rec, {{{1, 2}, 5}, std::atan2(4.0, 3.0), std::numbers::pi / 2});
    // Two points alone are no form, and the new arc keeps its zeros.
    geolist bad = c & p;
    arc b(bad);
    EXPECT_EQ(GeoError(), 3);
    ExpectArc(b.rec, {{{0, 0}, 0}, 0, 0});
    GeoError() = 0;
}

// The tangency forms: where the arc ends matters more than the exact circle the solver picks.
double DistanceFrom(const g_point& p, double x, double y) {
    return std::hypot(p.rec.x - x, p.rec.y - y);
}

TEST(ArcFromListTangent, TwoLinesAndPointRunsBetweenThePointAndTheSecondLine) {
    GeoError() = 0;
    line x(g_point(0, 0), g_point(1, 0)), y(g_point(0, 0), g_point(0, 1));
    g_point p(1, 2);
    // Circles through (1, 2) that touch both axes have their centre at (r, r) with r * r - 6r + 5
    // = 0, so r is 1 or 5. The checks below hold for either.
    geolist l = x & y & p;
    arc a;
    // The assignment is meant here, not a comparison: it returns the success flag.
    ASSERT_TRUE(a = l);
    g_point s = a.start(), e = a.end();
    // The point may be either end of the arc; the opposite end must then lie on the second line, x
    // = 0.
    bool starts_at_p = DistanceFrom(s, 1, 2) < 1e-6;
    EXPECT_TRUE(starts_at_p || DistanceFrom(e, 1, 2) < 1e-6);
    EXPECT_NEAR((starts_at_p ? e : s).rec.x, 0.0, 1e-6);
    EXPECT_NEAR(a.rec.cir.center.x, a.rec.cir.radius, 1e-6);
    EXPECT_NEAR(a.rec.cir.center.y, a.rec.cir.radius, 1e-6);
}

TEST(ArcFromListTangent, CircleLineAndRadiusRunsFromTheLineToTheCircleOnTheRight) {
    GeoError() = 0;
    circle c(g_point(0, 0), 1);
    line m(g_point(0, -3), g_point(1, -3));
    // The side decides the running direction as well: with "RIGHT" the arc starts on the line y =
    // -3 and ends on the circle, with "LEFT" it is the reverse. An end at distance 1 from the
    // origin is on the circle.
    geolist l = c & m & 2.0 & "RIGHT";
    arc a;
    ASSERT_TRUE(a = l);
    EXPECT_NEAR(a.rec.cir.radius, 2.0, 1e-9);
    EXPECT_NEAR(a.start().rec.y, -3.0, 1e-6);
    EXPECT_NEAR(DistanceFrom(a.end(), 0, 0), 1.0, 1e-6);
    geolist left = c & m & 2.0 & "LEFT";
    ASSERT_TRUE(a = left);
    EXPECT_NEAR(DistanceFrom(a.start(), 0, 0), 1.0, 1e-6);
    EXPECT_NEAR(a.end().rec.y, -3.0, 1e-6);
}

} // namespace
