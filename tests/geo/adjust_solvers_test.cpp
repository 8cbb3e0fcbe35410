/*
 * Tests the solvers that place a point from two conditions: distances to two centres, a seen angle
 * on a line or circle, or a radius combined with a move onto a line. Table tests find the answer a
 * second way, by walking the curve in small steps and noting where the condition changes sign,
 * then match those points with the solver's in any order. Candidates are also put back into the
 * conditions under tighter tolerances. Touching and straight-angle cases have fixed answers,
 * because a function that reaches zero without crossing it does not show in the scan.
 */
#include "geo/Geo.h"
#include "vertical_slope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

const double kDegree = std::numbers::pi / 180;

double Distance(const G_POINT& a, const G_POINT& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The angle at x between x->p and x->q, in radians.
double SeenAngle(const G_POINT& p, const G_POINT& x, const G_POINT& q) {
    double c =
        ((p.x - x.x) * (q.x - x.x) + (p.y - x.y) * (q.y - x.y)) / (Distance(p, x) * Distance(q, x));
    // Rounding can carry the cosine just past 1 or -1, where acos gives NaN. If x coincides with p
    // or q the quotient is 0/0; fmin then returns its other argument and the angle comes out as 0.
    return std::acos(std::fmax(-1.0, std::fmin(1.0, c)));
}

// Brute force: the points of a curve x(s), s in [lo, hi), where f changes sign.
std::vector<G_POINT> SignChanges(double lo, double hi, const std::function<G_POINT(double)>& x,
                                 const std::function<double(const G_POINT&)>& f) {
    std::vector<G_POINT> found;
    // A crossing is reported at the middle of its step. On the track scan a step is 400 / 400000 =
    // 0.001 long, on a circle of radius 5 about 0.00008, and the callers' tolerances of 1e-2 and
    // 1e-3 leave room for that. Two crossings within one step cancel out and go unseen.
    const int steps = 400000;
    double prev = f(x(lo));
    for (int i = 1; i <= steps; ++i) {
        double s = lo + (hi - lo) * i / steps;
        double now = f(x(s));
        // Zero counts as not negative, so a crossing that falls exactly on a sample is still
        // reported once.
        if ((prev < 0) != (now < 0))
            found.push_back(x(s - (hi - lo) / steps / 2));
        prev = now;
    }
    return found;
}

// A failed count leaves only this helper; the calling test goes on with its own checks.
void ExpectSameSets(g_point* out, int n, const std::vector<G_POINT>& expected, double tol) {
    ASSERT_EQ(n, static_cast<int>(expected.size()));
    for (const G_POINT& e : expected) {
        bool hit = false;
        for (int i = 0; i < n; ++i)
            hit = hit || Distance(out[i].rec, e) < tol;
        EXPECT_TRUE(hit) << "missing (" << e.x << ", " << e.y << ")";
    }
}

TEST(AdjustDoubleRotateRotate, LevelCentres) {
    g_point a(0, 0);
    g_point out[2];
    g_point b(4, 0);
    // Equal circles 4 apart cross halfway, at x = 2 and y = +-sqrt(9 - 4), and the upper crossing
    // is expected first.
    ASSERT_EQ(AdjustDoubleRotateRotate(a, b, 3, 3, out), 2);
    EXPECT_NEAR(out[0].x(), 2, 1e-12);
    EXPECT_NEAR(out[0].y(), std::sqrt(5.0), 1e-12);
    EXPECT_NEAR(out[1].y(), -std::sqrt(5.0), 1e-12);

    // Touching circles give the touching point twice.
    g_point touching(5, 0.0005);
    // The second centre lies 0.0005 off the level, which puts the centres a hair more than 3 + 2
    // apart. The exact comparisons require the solver to treat them as level and touching.
    ASSERT_EQ(AdjustDoubleRotateRotate(a, touching, 3, 2, out), 2);
    EXPECT_EQ(out[0].x(), 3);
    EXPECT_EQ(out[0].y(), 0);
    EXPECT_EQ(out[1].y(), 0);

    g_point left(-4, 0);
    ASSERT_EQ(AdjustDoubleRotateRotate(a, left, 3, 3, out), 2);
    EXPECT_NEAR(out[0].x(), -2, 1e-12);
}

TEST(AdjustDoubleRotateRotate, CirclesThatDoNotMeetGiveNone) {
    g_point a(0, 0);
    // The marker -7 shows at the end whether a failing call wrote to the first entry. The centres
    // are too far apart for the radii, except for inside, where the small circle lies wholly
    // within the large one (1 + 1 < 5).
    g_point out[2] = {g_point(-7, -7), g_point(-7, -7)};
    g_point apart(6, 0);
    g_point inside(1, 0);
    g_point far_left(-10, 0);
    g_point high(3, 20);
    EXPECT_EQ(AdjustDoubleRotateRotate(a, apart, 3, 2, out), 0);
    EXPECT_EQ(AdjustDoubleRotateRotate(a, inside, 5, 1, out), 0);
    EXPECT_EQ(AdjustDoubleRotateRotate(a, far_left, 3, 3, out), 0);
    EXPECT_EQ(AdjustDoubleRotateRotate(a, high, 3, 3, out), 0);
    EXPECT_EQ(out[0].x(), -7);
}

TEST(AdjustDoubleRotateRotate, TheCrossingsOfTwoCircles) {
    g_point a(1, 1);
    g_point b(4, 5);
    g_point out[2];
    ASSERT_EQ(AdjustDoubleRotateRotate(a, b, 3, 4, out), 2);
    for (g_point& x : out) {
        EXPECT_NEAR(Distance(x.rec, a.rec), 3, 1e-9);
        EXPECT_NEAR(Distance(x.rec, b.rec), 4, 1e-9);
    }
    // With centres 5 apart and radii 3 and 4 the crossings are 2 * 3 * 4 / 5 = 4.8 apart, so this
    // catches one crossing returned twice.
    EXPECT_GT(Distance(out[0].rec, out[1].rec), 1);
}

struct TrackAngleCase {
    G_POINT p1;
    G_POINT p2;
    LINE track;
    double degrees;
    int expected;
};

class AdjustDoubleRotateAngle_ : public ::testing::TestWithParam<TrackAngleCase> {};

TEST_P(AdjustDoubleRotateAngle_, PointsOfTheTrackThatSeeBothUnderTheAngle) {
    const TrackAngleCase& c = GetParam();
    g_point p1(c.p1);
    g_point p2(c.p2);
    line track(c.track.ltan, c.track.laxe);
    g_point out[4];
    int n = AdjustDoubleRotateAngle(p1, p2, track, c.degrees, out);
    const bool vertical = c.track.ltan == kVertical;
    auto along = [&](double t) {
        if (vertical)
            return G_POINT{c.track.laxe, t};
        // Scales the direction (1, ltan) to unit length, so t is a length along the track whatever
        // its slope.
        double f = 1 / std::sqrt(1 + c.track.ltan * c.track.ltan);
        return G_POINT{t * f, c.track.laxe + t * f * c.track.ltan};
    };
    auto off = [&](const G_POINT& x) { return SeenAngle(c.p1, x, c.p2) - c.degrees * kDegree; };
    ASSERT_EQ(n, c.expected);
    ExpectSameSets(out, n, SignChanges(-200, 200, along, off), 1e-2);
    for (int i = 0; i < n; ++i) {
        if (vertical)
            EXPECT_NEAR(out[i].x(), c.track.laxe, 1e-9);
        else
            EXPECT_NEAR(c.track.ltan * out[i].x() + c.track.laxe, out[i].y(), 1e-9);
        EXPECT_NEAR(SeenAngle(c.p1, out[i].rec, c.p2), c.degrees * kDegree, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, AdjustDoubleRotateAngle_,
                         ::testing::Values(TrackAngleCase{{0, 1}, {0, 3}, {0, 0}, 20, 4},
                                           TrackAngleCase{{1, 2}, {4, 3}, {0.5, -1}, 35, 2},
                                           TrackAngleCase{{-2, 1}, {3, 2}, {-0.25, 0}, 60, 2},
                                           TrackAngleCase{{-2, 1}, {3, 2}, {-0.25, 0}, 120, 2},
                                           // The second point lies back along the track from
                                           // the first, on a level, a sloped and a vertical track.
                                           TrackAngleCase{{8, 14}, {-8, 10}, {0, 0}, 60, 2},
                                           TrackAngleCase{{4, 3}, {1, 2}, {0.5, -1}, 35, 2},
                                           TrackAngleCase{{14, 8}, {10, -8}, {kVertical, 0}, 60, 2},
                                           TrackAngleCase{
                                               {14, -8}, {10, 8}, {kVertical, 0}, 60, 2}));

// The points of the track circle (centre c, radius r) that see p1 and p2 under the angle, by
// brute force over the circle.
std::vector<G_POINT> OnCircleSolutions(const CIRCLE& c, const G_POINT& p1, const G_POINT& p2,
                                       double degrees) {
    auto at = [&](double phi) {
        return G_POINT{c.center.x + c.radius * std::cos(phi),
                       c.center.y + c.radius * std::sin(phi)};
    };
    // Folds the angle into 0 to pi, the range SeenAngle can return: 240 and -120 degrees become
    // 120, and 270 becomes 90.
    double a = std::acos(std::cos(degrees * kDegree));
    // The scan covers one full turn. Starting at 0.1234 keeps a crossing at phi = 0 inside the
    // range instead of at its seam.
    return SignChanges(0.1234, 0.1234 + 2 * std::numbers::pi, at,
                       [&](const G_POINT& x) { return SeenAngle(p1, x, p2) - a; });
}

struct CircleAngleCase {
    CIRCLE track;
    G_POINT p1;
    G_POINT p2;
    double degrees;
    int expected;
};

class AdjustDoubleRotateAngleOnCircle_ : public ::testing::TestWithParam<CircleAngleCase> {};

TEST_P(AdjustDoubleRotateAngleOnCircle_, PointsOfTheCircleThatSeeBothUnderTheAngle) {
    const CircleAngleCase& c = GetParam();
    circle track(c.track);
    g_point p1(c.p1);
    g_point p2(c.p2);
    g_point out[4];
    int n = AdjustDoubleRotateAngleOnCircle(track, p1, p2, c.degrees, out);
    ExpectSameSets(out, n, OnCircleSolutions(c.track, c.p1, c.p2, c.degrees), 1e-3);
    ASSERT_EQ(n, c.expected);
    double a = std::acos(std::cos(c.degrees * kDegree));
    bool seen_right = false;
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(Distance(out[i].rec, c.track.center), c.track.radius, 1e-9);
        EXPECT_NEAR(SeenAngle(c.p1, out[i].rec, c.p2), a, 1e-5);
        // Candidates left of the direction from p1 to p2 come first.
        double side =
            (c.p2.x - c.p1.x) * (out[i].y() - c.p1.y) - (c.p2.y - c.p1.y) * (out[i].x() - c.p1.x);
        // A positive side means left of the direction: from (-6, 0) to (6, 1), the point (0, 5)
        // gives 12 * 5 - 1 * 6 = 54. Once a right-hand candidate has come, a later left-hand one
        // fails. At 90 degrees the order is not checked; the points that see a segment under a
        // right angle lie on one circle for both sides.
        if (c.degrees != 90 && side < 0) {
            seen_right = true;
        } else if (c.degrees != 90 && side > 0) {
            EXPECT_FALSE(seen_right);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, AdjustDoubleRotateAngleOnCircle_,
                         ::testing::Values(CircleAngleCase{{{0, 0}, 5}, {-7, 0}, {1, 6}, 90, 2},
                                           CircleAngleCase{{{1, 2}, 4}, {-1, 7}, {3, 5}, 90, 2},
                                           CircleAngleCase{{{0, 0}, 5}, {-1, 0}, {2, 1}, 30, 4},
                                           CircleAngleCase{{{0, 0}, 5}, {-7, 0}, {1, 6}, 60, 2},
                                           CircleAngleCase{{{0, 0}, 5}, {-6, 0}, {6, 1}, 120, 4},
                                           CircleAngleCase{{{0, 0}, 5}, {-6, 0}, {6, 1}, -120, 4},
                                           CircleAngleCase{{{0, 0}, 5}, {-6, 0}, {6, 1}, 240, 4},
                                           CircleAngleCase{{{0, 0}, 5}, {-7, 0}, {1, 6}, 270, 2}));

// On the line through both points the seen angle is 0 outside the segment and 180 degrees between
// them. The circle is met at x = 5 and x = -5, both outside -1 to 1, so 180 degrees has no answer
// until the second point moves out to x = 7.
TEST(AdjustDoubleRotateAngleOnCircle, StraightAnglesTakeTheLineThroughBoth) {
    circle track(g_point(0, 0), 5);
    g_point p1(-1, 0);
    g_point p2(1, 0);
    g_point out[4];
    ASSERT_EQ(AdjustDoubleRotateAngleOnCircle(track, p1, p2, 0, out), 2);
    EXPECT_NEAR(std::fabs(out[0].x()), 5, 1e-9);
    EXPECT_NEAR(out[0].x(), -out[1].x(), 1e-9);
    EXPECT_EQ(AdjustDoubleRotateAngleOnCircle(track, p1, p2, 180, out), 0);
    g_point outside(7, 0);
    ASSERT_EQ(AdjustDoubleRotateAngleOnCircle(track, p1, outside, 180, out), 1);
    EXPECT_NEAR(out[0].x(), 5, 1e-9);
}

// The points are about 0.007 apart, which the solver must already take as one position, for right
// and oblique angles alike.
TEST(AdjustDoubleRotateAngleOnCircle, CoincidentPointsGiveNone) {
    circle track(g_point(0, 0), 5);
    g_point p1(1, 1);
    g_point p2(1.005, 0.995);
    g_point out[4];
    EXPECT_EQ(AdjustDoubleRotateAngleOnCircle(track, p1, p2, 90, out), 0);
    EXPECT_EQ(AdjustDoubleRotateAngleOnCircle(track, p1, p2, 30, out), 0);
}

struct MoveCase {
    LINE direction;
    LINE track;
    G_POINT pivot;
    double radius;
    double offset;
    int expected;
};

class AdjustDoubleRotateMove_ : public ::testing::TestWithParam<MoveCase> {};

// Every candidate lies at the radius from the pivot and lands on the track when moved by the
// offset one way or the other along the direction line; together they are every such point.
TEST_P(AdjustDoubleRotateMove_, PointsAtTheRadiusThatTheMoveTakesOntoTheTrack) {
    const MoveCase& c = GetParam();
    line direction(c.direction.ltan, c.direction.laxe);
    line track(c.track.ltan, c.track.laxe);
    g_point pivot(c.pivot);
    g_point out[4];
    int n = AdjustDoubleRotateMove(direction, track, pivot, c.radius, c.offset, out);
    // Unit vector of the move. Only the slope of the direction line counts here, not its position;
    // slope 0.5 gives about (0.894, 0.447).
    G_POINT u{0, 1};
    if (c.direction.ltan != kVertical) {
        double f = 1 / std::sqrt(1 + c.direction.ltan * c.direction.ltan);
        u = G_POINT{f, f * c.direction.ltan};
    }
    // Zero on the track, with opposite signs on its two sides; for a sloped track this is the
    // vertical gap, not the perpendicular distance.
    auto side = [&](const G_POINT& x) {
        return c.track.ltan == kVertical ? x.x - c.track.laxe
                                         : x.y - c.track.ltan * x.x - c.track.laxe;
    };
    std::vector<G_POINT> expected;
    for (double sense : {1.0, -1.0}) {
        auto at = [&](double psi) {
            return G_POINT{c.pivot.x + c.radius * std::cos(psi),
                           c.pivot.y + c.radius * std::sin(psi)};
        };
        auto moved = [&](const G_POINT& x) {
            return side(G_POINT{x.x + sense * c.offset * u.x, x.y + sense * c.offset * u.y});
        };
        for (const G_POINT& x : SignChanges(0.1234, 0.1234 + 2 * std::numbers::pi, at, moved))
            expected.push_back(x);
    }
    ExpectSameSets(out, n, expected, 1e-3);
    ASSERT_EQ(n, c.expected);
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(Distance(out[i].rec, c.pivot), c.radius, 1e-9);
        const G_POINT& x = out[i].rec;
        double plus = side(G_POINT{x.x + c.offset * u.x, x.y + c.offset * u.y});
        double minus = side(G_POINT{x.x - c.offset * u.x, x.y - c.offset * u.y});
        // A candidate does not tell which way it moves, so only the smaller of the two gaps has to
        // vanish.
        EXPECT_LT(std::fmin(std::fabs(plus), std::fabs(minus)), 1e-7);
    }
}

// In the first case a level move of 2 ends on y = 2x + 1 when the point starts on y = 2x + 5 or y
// = 2x - 3. These lines pass 2.68 and 0.89 from the pivot, within the radius 3, so the circle
// meets each twice: four points. In the rows that expect two, one shifted line is out of reach.
INSTANTIATE_TEST_SUITE_P(Table, AdjustDoubleRotateMove_,
                         ::testing::Values(MoveCase{{0, 5}, {2, 1}, {1, 1}, 3, 2, 4},
                                           MoveCase{{kVertical, 5}, {-0.5, 4}, {0, 0}, 5, 1.5, 4},
                                           MoveCase{{0.5, 0}, {-2, 6}, {1, 0}, 4, 1, 4},
                                           MoveCase{{0.5, 0}, {-2, 6}, {1, 0}, 2.5, 3, 2},
                                           MoveCase{{1, 0}, {kVertical, 4}, {0, 0}, 6, 2, 4},
                                           MoveCase{{1, 0}, {kVertical, 4}, {0, 0}, 3, 2, 2},
                                           MoveCase{{-3, 2}, {0.2, -1}, {2, 2}, 6, 2.5, 4}));

TEST(AdjustDoubleRotateMove, PointStraightAboveThePivot) {
    // Radius 5 about the origin, moved 3 upwards onto y = 8: only (0, 5), straight above the
    // pivot, where the slope equation loses its square term.
    line direction(kVertical, 0);
    line track(0, 8);
    g_point pivot(0, 0);
    g_point out[4];
    // For the downward move the point would have to start at y = 11, beyond the radius. The
    // touching point is expected once here, not twice as for two touching circles.
    ASSERT_EQ(AdjustDoubleRotateMove(direction, track, pivot, 5, 3, out), 1);
    EXPECT_NEAR(out[0].x(), 0, 1e-9);
    EXPECT_NEAR(out[0].y(), 5, 1e-9);
}

TEST(AdjustDoubleRotateMove, TrackOutOfReachGivesNone) {
    line direction(0, 0);
    line track(kVertical, 20);
    g_point pivot(0, 0);
    g_point out[4];
    // A candidate would need x = 18 or x = 22, but the circle reaches only to x = 3.
    EXPECT_EQ(AdjustDoubleRotateMove(direction, track, pivot, 3, 2, out), 0);
}

} // namespace
