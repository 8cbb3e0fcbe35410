#include "geo/Geo.h"
#include "vertical_slope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

void ExpectPoint(g_point& p, double x, double y, double tol = 1e-9) {
    EXPECT_NEAR(p.x(), x, tol);
    EXPECT_NEAR(p.y(), y, tol);
}

// Where the line through a and b meets l (l given by slope and intercept, a vertical l by x).
G_POINT Meet(const G_POINT& a, const G_POINT& b, const LINE& l) {
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    double t = l.ltan == kVertical ? (l.laxe - a.x) / dx
                                   : (l.ltan * a.x + l.laxe - a.y) / (dy - l.ltan * dx);
    return G_POINT{a.x + t * dx, a.y + t * dy};
}

double Distance(const G_POINT& a, const G_POINT& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool OnLine(const G_POINT& p, const LINE& l, double tol = 1e-7) {
    if (l.ltan == kVertical)
        return std::fabs(p.x - l.laxe) < tol;
    return std::fabs(l.ltan * p.x + l.laxe - p.y) < tol;
}

TEST(FindClosestAngle, TheOnlyCandidateOnTheRequestedSide) {
    g_point c[3] = {g_point(0, 1), g_point(0, -1), g_point(0, -2)};
    g_point reference(5, 0);
    EXPECT_EQ(FindClosestAngle(c, &reference, true, 3), 0);
    EXPECT_EQ(FindClosestAngle(c, &reference, false, 2), 1);
    // Two below: ambiguous at once.
    EXPECT_EQ(FindClosestAngle(c, &reference, false, 3), -1);
    g_point high(0, 10);
    EXPECT_EQ(FindClosestAngle(c, &high, true, 3), 0);
    g_point low(0, -1);
    EXPECT_EQ(FindClosestAngle(c, &low, false, 3), 2);
    // Level with the reference counts on neither side.
    g_point level[2] = {g_point(3, 0), g_point(4, 0)};
    EXPECT_EQ(FindClosestAngle(level, &reference, true, 2), 0);
}

TEST(FindClosestAngleSelfAffect, DirectionNearestTheReference) {
    g_point centres[3] = {g_point(0, 0), g_point(10, 10), g_point(0, 0)};
    g_point c[3] = {g_point(1, 0), g_point(10, 11), g_point(-1, 0.2)};
    EXPECT_EQ(FindClosestAngleSelfAffect(c, centres, 0.0, 1.0, 3), 1);
    EXPECT_EQ(FindClosestAngleSelfAffect(c, centres, 1.0, -0.1, 3), 0);
    // Across the half turn: -179 degrees is nearer 175 than 0 degrees is.
    EXPECT_EQ(FindClosestAngleSelfAffect(c, centres, -1.0, -0.01, 3), 2);
    // Equal distances: the first wins.
    g_point origins[2];
    g_point twins[2] = {g_point(1, 1), g_point(1, -1)};
    EXPECT_EQ(FindClosestAngleSelfAffect(twins, origins, 1.0, 0.0, 2), 0);
    EXPECT_EQ(FindClosestAngleSelfAffect(twins, origins, 0.0, 0.0, 1), 0);
}

struct DirectionCase {
    double dx;
    double dy;
    bool up;
};

class DirectionFlag_ : public ::testing::TestWithParam<DirectionCase> {};

// The turn of the ray that a line and its flag name, counted from a level ray to the right.
double ReadBack(line& l, bool up) {
    line level(0, 1);
    return angle(level, 0, l, up ? 1 : 0).rad();
}

// The flag of a ray, from the two points or as the flag of a turn by nothing: the upper
// half-plane, with a ray within GeoDif of the horizontal counted by the way it points. Of two
// opposite rays exactly one has the flag. The line a turn writes, read with its flag, is the ray
// it was turned to.
TEST_P(DirectionFlag_, UpperHalfPlaneAndTheTurnAgree) {
    const DirectionCase& c = GetParam();
    g_point o(1, 1);
    g_point to(1 + c.dx, 1 + c.dy);
    g_point away(1 - c.dx, 1 - c.dy);
    EXPECT_EQ(GetDirectionFlag(o, to), c.up);
    EXPECT_EQ(GetDirectionFlag(o, away), !c.up);
    double ray = std::atan2(c.dy, c.dx);
    bool turned = !c.up;
    line out(5, 5);
    ASSERT_TRUE(AdjustRotateAngle(o, to, false, 0, &turned, &out));
    EXPECT_EQ(turned, c.up);
    EXPECT_NEAR(std::remainder(ReadBack(out, turned) - ray, 2 * std::numbers::pi), 0, 1e-9);
    turned = !c.up;
    out = line(5, 5);
    ASSERT_TRUE(AdjustRotateAngle(o, away, true, 180, &turned, &out));
    EXPECT_EQ(turned, c.up);
    EXPECT_NEAR(std::remainder(ReadBack(out, turned) - ray, 2 * std::numbers::pi), 0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DirectionFlag_,
    ::testing::Values(DirectionCase{4, 0, false}, DirectionCase{4, -0.002, false},
                      DirectionCase{4, 0.002, false}, DirectionCase{-4, 0, true},
                      DirectionCase{-4, -0.002, true}, DirectionCase{-4, 0.002, true},
                      DirectionCase{4, 4, true}, DirectionCase{0, 4, true},
                      DirectionCase{4, -4, false}, DirectionCase{-4, -0.1, false},
                      DirectionCase{4, 0.006, true}, DirectionCase{4, -0.006, false},
                      DirectionCase{-4, 0.006, true}, DirectionCase{-4, -0.006, false}));

// A level line read in the direction its flag names: a ray to the right gives 0, to the left pi.
TEST(GetDirectionFlag, ReadsBackOnALevelLine) {
    g_point o(1, 1);
    g_point right(5, 1);
    g_point left(-3, 1);
    line level(0, 1);
    line upright(kVertical, 1);
    angle from_up_to_right(upright, 1, level, GetDirectionFlag(o, right) ? 1 : 0);
    angle from_up_to_left(upright, 1, level, GetDirectionFlag(o, left) ? 1 : 0);
    EXPECT_NEAR(from_up_to_right.rad(), 3 * std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(from_up_to_left.rad(), std::numbers::pi / 2, 1e-12);
}

struct SlideCase {
    double slope;
    double ux;
    double uy;
};

class Slide_ : public ::testing::TestWithParam<SlideCase> {};

TEST_P(Slide_, BothWaysAlongTheTrack) {
    const SlideCase& c = GetParam();
    g_point p(2, 3);
    line track(c.slope, 7);
    g_point out[2];
    ASSERT_EQ(Slide(p, track, 5, out), 2);
    ExpectPoint(out[0], 2 + 5 * c.ux, 3 + 5 * c.uy);
    ExpectPoint(out[1], 2 - 5 * c.ux, 3 - 5 * c.uy);
}

INSTANTIATE_TEST_SUITE_P(Table, Slide_,
                         ::testing::Values(SlideCase{0.0, 1, 0}, SlideCase{kVertical, 0, 1},
                                           SlideCase{-1.0, std::sqrt(0.5), -std::sqrt(0.5)},
                                           SlideCase{0.75, 0.8, 0.6}));

TEST(AdjustRotateLinear, PointOnTheTrackGivesThePointsAtTheDistanceAlongIt) {
    g_point pivot(0, 0);
    line track(0.75, 2);
    g_point q(4, 5);
    g_point out[2];
    ASSERT_EQ(AdjustRotateLinear(track, pivot, q, 5, out), 2);
    ExpectPoint(out[0], 8, 8);
    ExpectPoint(out[1], 0, 2);

    line vertical(kVertical, 3);
    g_point v(3, 1);
    ASSERT_EQ(AdjustRotateLinear(vertical, pivot, v, 2, out), 2);
    ExpectPoint(out[0], 3, 3);
    ExpectPoint(out[1], 3, -1);
}

TEST(AdjustRotateLinear, VerticalAndDegenerateSlopes) {
    g_point out[2] = {g_point(-7, -7), g_point(-7, -7)};
    g_point pivot(1, 1);
    line vertical(kVertical, 3);
    g_point above(1, 9);
    EXPECT_EQ(AdjustRotateLinear(vertical, pivot, above, 2, out), 0);
    ExpectPoint(out[0], -7, -7);

    // The first slope is vertical: the candidate is the track's point straight above the pivot.
    line level(0, 4);
    g_point q(-1, 4);
    ASSERT_EQ(AdjustRotateLinear(level, pivot, q, 2, out), 2);
    ExpectPoint(out[0], 1, 4);
    ExpectPoint(out[1], -3, 4);
}

TEST(AdjustRotateAngle, TurnsTheDirectionAndWraps) {
    g_point p(1, 2);
    g_point q(3, 2);
    bool up = false;
    line out(5, 5);
    ASSERT_TRUE(AdjustRotateAngle(p, q, false, 90, &up, &out));
    EXPECT_TRUE(up);
    EXPECT_EQ(out.ltan(), kVertical);
    EXPECT_EQ(out.laxe(), 1);

    ASSERT_TRUE(AdjustRotateAngle(p, q, true, 45, &up, &out));
    EXPECT_FALSE(up);
    EXPECT_NEAR(out.ltan(), -1, 1e-12);
    EXPECT_NEAR(out.laxe(), 3, 1e-12);

    // A turn that lands on pi exactly stays pi, which counts as up.
    ASSERT_TRUE(AdjustRotateAngle(p, q, false, 180, &up, &out));
    EXPECT_TRUE(up);
    EXPECT_NEAR(out.ltan(), 0, 1e-12);

    g_point back(0, 2.1);
    ASSERT_TRUE(AdjustRotateAngle(p, back, false, 20, &up, &out));
    EXPECT_FALSE(up);
}

TEST(AdjustRotateAngle, CoincidentPointsLeaveTheOutputs) {
    g_point p(1, 2);
    g_point q(1 + 5e-7, 2 + 5e-7);
    bool up = true;
    line out(5, 5);
    EXPECT_FALSE(AdjustRotateAngle(p, q, false, 90, &up, &out));
    EXPECT_TRUE(up);
    EXPECT_EQ(out.ltan(), 5);
    EXPECT_EQ(out.laxe(), 5);
}

// Brute force for the line turning about a pivot: the directions psi in [0, pi) at which the
// piece between the two lines has length d, as the points where such a line meets the first.
std::vector<G_POINT> TurningSolutions(const G_POINT& pivot, const LINE& first, const LINE& second,
                                      double d) {
    std::vector<G_POINT> found;
    const int steps = 200000;
    auto f = [&](double psi) {
        G_POINT b{pivot.x + std::cos(psi), pivot.y + std::sin(psi)};
        return Distance(Meet(pivot, b, first), Meet(pivot, b, second)) - d;
    };
    for (int i = 0; i < steps; ++i) {
        double a = std::numbers::pi * i / steps;
        double b = std::numbers::pi * (i + 1) / steps;
        if ((f(a) < 0) == (f(b) < 0) || std::fabs(f(a) - f(b)) > 1)
            continue;
        double psi = (a + b) / 2;
        found.push_back(
            Meet(pivot, G_POINT{pivot.x + std::cos(psi), pivot.y + std::sin(psi)}, first));
    }
    return found;
}

void ExpectSameSets(g_point* out, int n, const std::vector<G_POINT>& expected, double tol) {
    ASSERT_EQ(n, static_cast<int>(expected.size()));
    for (const G_POINT& e : expected) {
        bool hit = false;
        for (int i = 0; i < n; ++i)
            hit = hit || Distance(out[i].rec, e) < tol;
        EXPECT_TRUE(hit) << "missing (" << e.x << ", " << e.y << ")";
    }
}

struct QuarticCase {
    G_POINT pivot;
    LINE first;
    LINE second;
    double d;
};

class RotateQuartic_ : public ::testing::TestWithParam<QuarticCase> {};

TEST_P(RotateQuartic_, PointsOnTheFirstLineWhoseLineThroughThePivotCutsTheLength) {
    QuarticCase c = GetParam();
    g_point pivot(c.pivot);
    line first(c.first);
    line second(c.second);
    g_point out[4];
    int n = RotateQuartic(pivot, first, second, c.d, out);
    for (int i = 0; i < n; ++i) {
        EXPECT_TRUE(OnLine(out[i].rec, c.first));
        EXPECT_NEAR(Distance(out[i].rec, Meet(c.pivot, out[i].rec, c.second)), c.d, 1e-6);
    }
    ExpectSameSets(out, n, TurningSolutions(c.pivot, c.first, c.second, c.d), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RotateQuartic_,
    ::testing::Values(QuarticCase{{0, 0}, {2, 1}, {-0.5, 3}, 4},
                      QuarticCase{{1, -1}, {1, 3}, {-1, 5}, 3},
                      QuarticCase{{1, -1}, {1, 3}, {-1, 5}, 12},
                      // A level first or second line.
                      QuarticCase{{0, 0}, {0, 1}, {1, 3}, 5},
                      QuarticCase{{0, 0}, {1, 3}, {0, 1}, 5},
                      // The vertical line through the pivot is one of the answers.
                      QuarticCase{{0, 0}, {2, 1}, {-0.5, 3}, 2}));

TEST(RotateQuartic, ParallelLevelLinesGiveNone) {
    g_point pivot(0, 0);
    line first(0, 1);
    line second(0, 3);
    g_point out[4];
    EXPECT_EQ(RotateQuartic(pivot, first, second, 4, out), 0);
}

TEST(MoveSelfAffect, MovedLineCutsTheLengthBetweenTheOtherTwo) {
    line first(1, 0);
    line second(-1, 4);
    struct {
        LINE moving;
    } cases[] = {{{0, 10}}, {{0.5, -3}}, {{kVertical, 5}}, {{kVertical, -5}}};
    for (auto& c : cases) {
        line moving(c.moving);
        g_point out[2];
        ASSERT_EQ(MoveSelfAffect(moving, first, second, 3, out), 2);
        for (g_point& x : out) {
            EXPECT_TRUE(OnLine(x.rec, first.rec));
            G_POINT along = c.moving.ltan == kVertical ? G_POINT{x.x(), x.y() + 1}
                                                       : G_POINT{x.x() + 1, x.y() + c.moving.ltan};
            EXPECT_NEAR(Distance(x.rec, Meet(x.rec, along, second.rec)), 3, 1e-9);
        }
    }
    // A vertical moving line gives first the candidate on its own side of the crossing (2, 2).
    line right(kVertical, 5);
    line left(kVertical, -5);
    g_point out[2];
    MoveSelfAffect(right, first, second, 3, out);
    EXPECT_GT(out[0].x(), 2);
    MoveSelfAffect(left, first, second, 3, out);
    EXPECT_LT(out[0].x(), 2);
}

TEST(MoveSelfAffect, NoneForACoincidentOrParallelSetting) {
    line first(1, 0);
    line second(-1, 4);
    line parallel(1, 4);
    line moving(0, 10);
    g_point out[2];
    EXPECT_EQ(MoveSelfAffect(first, first, second, 3, out), 0);
    EXPECT_EQ(MoveSelfAffect(second, first, second, 3, out), 0);
    EXPECT_EQ(MoveSelfAffect(moving, first, parallel, 3, out), 0);
}

} // namespace
