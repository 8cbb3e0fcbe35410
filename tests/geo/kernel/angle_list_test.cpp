/*
 * Checks how a short list of cells becomes a single angle in AngleFromCells. Small builders turn
 * an object, a number or an array of values into a cell, and Solve passes the cells on as an array
 * and a count. The code is 0 when an angle comes out, 1 when the cells are of accepted kinds but
 * give no direction, and 3 when no form takes their kinds or number.
 */
#include "angle_list.h"
#include "geo/Geo.h"
#include "kernel_fixture.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Rounded to about 4e-13 above two pi, so even two turns stay within the 1e-12 tolerance used
// below.
const double kTurn = 6.28318530718;
const double kDegree = std::numbers::pi / 180;

list_item ObjectCell(geobject& o) {
    list_item c{};
    c.type = o.type;
    c.data.obj = &o;
    return c;
}

list_item NumberCell(double x) {
    list_item c{};
    c.type = 2;
    c.data.number = x;
    return c;
}

// A negative type marks values held in pool units; the cell keeps just the pointer, so the array
// must outlive the call.
list_item OwnedCell(int type, G_POINT* pool) {
    list_item c{};
    c.type = -type;
    c.data.pool = pool;
    return c;
}

class AngleFromList : public KernelTest {
protected:
    // The code of the outcome; the angle in out (which starts at 99 so that an untouched value
    // shows).
    char Solve(const std::vector<list_item>& cells) {
        out = 99.0;
        return AngleFromCells(cells.data(), static_cast<int>(cells.size()), out);
    }
    double out = 0.0;
};

TEST_F(AngleFromList, OneCell) {
    line diagonal(1, 0);
    angle raw(6.0, 'r');
    raw /= 0.5;
    g_point p(1, 2);
    ASSERT_EQ(Solve({ObjectCell(diagonal)}), 0);
    EXPECT_NEAR(out, std::numbers::pi / 4, 1e-15);
    ASSERT_EQ(Solve({ObjectCell(raw)}), 0);
    // The raw angle of 12 radians exceeds a turn and comes back as 12 - 12.566, about -0.566.
    EXPECT_NEAR(out, 12.0 - 2 * kTurn, 1e-12);
    EXPECT_EQ(Solve({ObjectCell(p)}), 3);
    EXPECT_EQ(out, 99.0);
}

TEST_F(AngleFromList, TwoPointsOrLines) {
    g_point a(1, 1);
    g_point b(1, -3);
    G_POINT owned[1] = {{4, 4}};
    ASSERT_EQ(Solve({ObjectCell(a), ObjectCell(b)}), 0);
    EXPECT_NEAR(out, -std::numbers::pi / 2, 1e-15);
    ASSERT_EQ(Solve({ObjectCell(a), OwnedCell(GEO_POINT, owned)}), 0);
    EXPECT_NEAR(out, std::numbers::pi / 4, 1e-15);
    // Only 0.005 away from a in x and in y, which counts as the same point, so there is no
    // direction between them.
    g_point near_a(1.005, 0.995);
    EXPECT_EQ(Solve({ObjectCell(a), ObjectCell(near_a)}), 1);
    EXPECT_EQ(out, 99.0);

    line diagonal(1, 0);
    line falling(-1, 0);
    line level(0, 5);
    ASSERT_EQ(Solve({ObjectCell(diagonal), ObjectCell(falling)}), 0);
    EXPECT_NEAR(out, std::numbers::pi / 2, 1e-15);
    // From the point towards its foot on the line.
    ASSERT_EQ(Solve({ObjectCell(level), ObjectCell(a)}), 0);
    // Adding a turn before fmod lets -3 pi / 2 pass as pi / 2, since both point straight up from
    // (1, 1) to (1, 5).
    EXPECT_NEAR(std::fmod(out + kTurn, kTurn), std::numbers::pi / 2, 1e-12);
    // The point lies on the line, so it is its own foot and no direction is left.
    EXPECT_EQ(Solve({ObjectCell(diagonal), ObjectCell(a)}), 1);
    circle c(g_point(0, 0), 1);
    EXPECT_EQ(Solve({ObjectCell(diagonal), ObjectCell(c)}), 3);
    EXPECT_EQ(Solve({ObjectCell(b), ObjectCell(diagonal)}), 3);
}

TEST_F(AngleFromList, BisectorOfTwoAnglesTakesTheShortWay) {
    angle a(350.0);
    angle b(10.0);
    ASSERT_EQ(Solve({ObjectCell(a), ObjectCell(b)}), 0);
    EXPECT_NEAR(out, 0.0, 1e-12);
    // The fraction runs from the first angle: 350 degrees is -10, and a quarter of the 20 degrees
    // to 10 gives -5.
    ASSERT_EQ(Solve({ObjectCell(a), ObjectCell(b), NumberCell(0.25)}), 0);
    EXPECT_NEAR(out, -5 * kDegree, 1e-12);
}

TEST_F(AngleFromList, DirectionAtAFractionOfAnArc) {
    // Owned arc: centre, radius and start, end, one unused double.
    G_POINT pool[3] = {{0, 0}, {2, 3 * std::numbers::pi / 2}, {std::numbers::pi / 2, 0}};
    // The arc runs counter-clockwise from 270 to 90 degrees through 0, a sweep of 180: half of it
    // ends at 0, a quarter at -45.
    ASSERT_EQ(Solve({OwnedCell(GEO_ARC, pool), NumberCell(0.5)}), 0);
    EXPECT_NEAR(out, 0.0, 1e-12);
    ASSERT_EQ(Solve({OwnedCell(GEO_ARC, pool), NumberCell(0.25)}), 0);
    EXPECT_NEAR(out, -std::numbers::pi / 4, 1e-12);
    EXPECT_EQ(Solve({OwnedCell(GEO_ARC, pool), OwnedCell(GEO_ARC, pool)}), 3);
}

TEST_F(AngleFromList, ThreeCells) {
    g_point a(2, 0);
    g_point b(0, 0);
    g_point c(0, 5);
    ASSERT_EQ(Solve({ObjectCell(a), ObjectCell(b), ObjectCell(c)}), 0);
    EXPECT_NEAR(out, std::numbers::pi / 2, 1e-12);

    // The circle's arc from the point nearest a to the point nearest c, counter-clockwise.
    circle around(g_point(0, 0), 1);
    ASSERT_EQ(Solve({ObjectCell(around), ObjectCell(a), ObjectCell(c)}), 0);
    EXPECT_NEAR(out, std::numbers::pi / 2, 1e-12);
    // Swapping the points takes the rest of the circle, three quarters of a turn, so the result is
    // not reduced to -pi / 2.
    ASSERT_EQ(Solve({ObjectCell(around), ObjectCell(c), ObjectCell(a)}), 0);
    EXPECT_NEAR(out, kTurn - std::numbers::pi / 2, 1e-12);

    line l(1, 0);
    EXPECT_EQ(Solve({ObjectCell(l), ObjectCell(a), ObjectCell(c)}), 3);
}

TEST_F(AngleFromList, CountsNoFormTakes) {
    g_point a(2, 0);
    EXPECT_EQ(Solve({}), 3);
    EXPECT_EQ(Solve({ObjectCell(a), ObjectCell(a), ObjectCell(a), ObjectCell(a)}), 3);
}

} // namespace
