/*
 * Checks the angles at which lines, circles and list cells cross a whole circle, seen from that
 * circle's centre. A cell either points to an object or has a negative type and points to G_POINT
 * units, whose layout depends on the type. The crossings go into the scratch array behind those
 * the caller says are already there, and the call returns the number added. The tests pass 0 to
 * start the array over and a larger count to keep what it holds.
 */
#include "circle_crossings.h"
#include "geo/circle.h"
#include "geo/g_point.h"
#include "geo/line.h"
#include "kernel_fixture.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace {

const CIRCLE kUnit{{0, 0}, 1};

class CircleCrossings : public ScratchAngles {
protected:
    // A list cell owning a value laid out in pool units.
    static list_item Owned(GeoType t, std::vector<G_POINT>& units) {
        list_item cell{};
        cell.type = -t;
        // The cell borrows the vector's storage, so the vector must stay alive and unresized until
        // the call is done. Taking it by non-const reference keeps temporaries out.
        cell.data.pool = units.data();
        return cell;
    }

    static list_item Object(geobject& o) {
        list_item cell{};
        cell.type = o.type;
        cell.data.obj = &o;
        return cell;
    }

    // n angles were added; the array from its start holds the expected ones.
    void ExpectAngles(short n, const std::vector<double>& expected, short before = 0) {
        // The angles from earlier calls are compared too: with one before and two new ones, three
        // are expected.
        ASSERT_EQ(n + before, static_cast<short>(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(scratch[i], expected[i], 1e-9) << "angle " << i;
    }
};

TEST_F(CircleCrossings, LinesAndCirclesGiveTheirCrossingAngles) {
    line level(0, 0);
    // The crossing on the left is expected as -pi, not pi, so it comes first.
    ExpectAngles(GeoCircleCrossings(kUnit, level, scratch, 0), {-std::numbers::pi, 0});
    // The array, the pointer and the count are reset together; a count left over would describe
    // memory that is already freed.
    std::free(scratch);
    scratch = nullptr;
    GeoScratchCount() = 0;

    line tangent(0, 1);
    ExpectAngles(GeoCircleCrossings(kUnit, tangent, scratch, 0), {std::numbers::pi / 2});
    circle right(1, g_point(1, 0));
    // Passing 1 keeps the tangent's angle in front. The two circles cross at x = 0.5, which is 60
    // degrees to either side.
    ExpectAngles(GeoCircleCrossings(kUnit, right, scratch, 1),
                 {std::numbers::pi / 2, -std::numbers::pi / 3, std::numbers::pi / 3}, 1);
    circle far(1, g_point(5, 0));
    EXPECT_EQ(GeoCircleCrossings(kUnit, far, scratch, 3), 0);
    // The point lies on the circle, yet a point gives no crossings.
    g_point p(1, 0);
    EXPECT_EQ(GeoCircleCrossings(kUnit, p, scratch, 3), 0);
}

TEST_F(CircleCrossings, ObjectCellsCrossTheirObjects) {
    line level(0, 0.5);
    g_point p(1, 0);
    list_item line_cell = Object(level);
    list_item point_cell = Object(p);
    list_item number{};
    number.type = 2;
    number.data.number = 1.0;
    EXPECT_EQ(CellCircleCrossings(kUnit, point_cell, scratch, 0), 0);
    EXPECT_EQ(CellCircleCrossings(kUnit, number, scratch, 0), 0);
    ExpectAngles(CellCircleCrossings(kUnit, line_cell, scratch, 0),
                 {std::numbers::pi / 6, 5 * std::numbers::pi / 6});
}

TEST_F(CircleCrossings, OwnedSegmentKeepsCrossingsWithinIt) {
    std::vector<G_POINT> through{{-2, 0.5}, {2, 0.5}};
    // The order follows the segment from its start on the left, so 150 degrees comes before 30.
    ExpectAngles(CellCircleCrossings(kUnit, Owned(GEO_SEGMENT, through), scratch, 0),
                 {5 * std::numbers::pi / 6, std::numbers::pi / 6});
    std::vector<G_POINT> half{{0, 0.5}, {2, 0.5}};
    ExpectAngles(CellCircleCrossings(kUnit, Owned(GEO_SEGMENT, half), scratch, 0),
                 {std::numbers::pi / 6});
}

struct RayCase {
    const char* name;
    G_POINT origin;
    double direction;
    std::vector<double> angles;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of RayCase;
// without it a failing row would not show its name.
void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name;
}

class OwnedRay : public CircleCrossings, public ::testing::WithParamInterface<RayCase> {};

TEST_P(OwnedRay, CountsCrossingsAheadOfTheOrigin) {
    const RayCase& c = GetParam();
    // Origin, then the direction in the x of the second unit.
    std::vector<G_POINT> units{c.origin, {c.direction, 0}};
    ExpectAngles(CellCircleCrossings(kUnit, Owned(GEO_RAY, units), scratch, 0), c.angles);
}

// Both rays that pass through give 150 degrees first, so the order does not follow the ray's
// direction. The tangent ray touches the circle at (0, 1) ahead of its origin but is expected to
// add nothing, unlike the tangent line above. No name generator is passed, so gtest numbers the
// rows and their names may contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, OwnedRay,
    ::testing::Values(
        RayCase{"along 0 through", {-2, 0.5}, 0, {5 * std::numbers::pi / 6, std::numbers::pi / 6}},
        RayCase{"along pi through",
                {2, 0.5},
                std::numbers::pi,
                {5 * std::numbers::pi / 6, std::numbers::pi / 6}},
        RayCase{"from inside", {0, 0.5}, 0, {std::numbers::pi / 6}},
        RayCase{"pointing away", {2, 0.5}, 0, {}}, RayCase{"tangent", {-2, 1}, 0, {}}));

// The crossings with the arc's circle count only where they lie in the arc's range as seen from
// the arc's own centre.
TEST_F(CircleCrossings, OwnedArcJudgesItsRangeFromItsOwnCentre) {
    auto arc_units = [](double start, double end) {
        // Centre (1, 0), radius 1, then the start and end angles.
        return std::vector<G_POINT>{{1, 0}, {1, start}, {end, 0}};
    };
    // From 90 to -90 degrees counter-clockwise is the left half. Seen from (1, 0) the crossings
    // lie at 120 and -120 degrees, inside it; seen from the origin they lie at 60 and -60, which
    // would wrongly fit the right half.
    std::vector<G_POINT> left = arc_units(std::numbers::pi / 2, -std::numbers::pi / 2);
    ExpectAngles(CellCircleCrossings(kUnit, Owned(GEO_ARC, left), scratch, 0),
                 {-std::numbers::pi / 3, std::numbers::pi / 3});
    std::vector<G_POINT> right = arc_units(-std::numbers::pi / 2, std::numbers::pi / 2);
    EXPECT_EQ(CellCircleCrossings(kUnit, Owned(GEO_ARC, right), scratch, 2), 0);
    std::vector<G_POINT> upper = arc_units(0, std::numbers::pi);
    // Of the two crossings only the one at 120 degrees lies between 0 and 180, so the upper one
    // remains.
    ExpectAngles(CellCircleCrossings(kUnit, Owned(GEO_ARC, upper), scratch, 0),
                 {std::numbers::pi / 3});
}

TEST_F(CircleCrossings, OwnedPolygonGivesItsCrossingsInAngularOrder) {
    // Unit 0 holds the vertex count; a closed band across the circle.
    std::vector<G_POINT> band{{5, 0}, {-2, -0.5}, {2, -0.5}, {2, 0.5}, {-2, 0.5}, {-2, -0.5}};
    short n = CellCircleCrossings(kUnit, Owned(GEO_POLYGON, band), scratch, 0);
    ASSERT_EQ(n, 4);
    std::vector<double> angles = Angles(n);
    // Counter-clockwise order: at most one step goes backwards, where the order wraps.
    int backwards = 0;
    // The modulo also compares the last angle with the first. For -150, -30, 30, 150 the one step
    // back is from 150 to -150, and this holds whichever angle comes first.
    for (int i = 0; i < n; ++i)
        backwards += angles[(i + 1) % n] < angles[i];
    EXPECT_EQ(backwards, 1);
    // The starting angle is left open, so each expected angle is looked for anywhere. With exactly
    // four results and four distinct angles, no stray crossing can slip in.
    for (double a : {-5 * std::numbers::pi / 6, -std::numbers::pi / 6, std::numbers::pi / 6,
                     5 * std::numbers::pi / 6}) {
        bool found = false;
        for (double g : angles)
            found = found || std::fabs(g - a) < 1e-9;
        EXPECT_TRUE(found) << a;
    }
}

} // namespace
