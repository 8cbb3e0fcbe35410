/*
 * Checks the angles, seen from the arc's centre, at which lines, circles, segments, arcs and rays
 * cross an arc. GeoArcCrossings takes the shape itself and CellArcCrossings a list cell; both get
 * the scratch array by reference with the number of angles it already holds, and return how many
 * they added. A table runs one shape per row against the same upper half circle, and two further
 * tests cover an array that is already partly filled and the kinds of cell.
 */
#include "arc_crossings.h"
#include "geo/arc.h"
#include "geo/circle.h"
#include "geo/g_point.h"
#include "geo/line.h"
#include "geo/ray.h"
#include "geo/segment.h"
#include "kernel_fixture.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// The upper half of the unit circle.
const ARC kUpper{{{0, 0}, 1}, 0, std::numbers::pi};

class ArcCrossings : public ScratchAngles {
protected:
    // n angles were added; the array from its start holds the expected ones.
    void ExpectAngles(short n, const std::vector<double>& expected) {
        // A wrong count leaves this helper at once, so the loop does not read angles that were
        // never added.
        ASSERT_EQ(n, static_cast<short>(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(scratch[i], expected[i], 1e-9) << "angle " << i;
    }
};

// The function hides the shape's type, which lets one table mix lines, circles, segments, arcs,
// rays and points. The angles are listed in the order they must stand in the array.
struct ShapeCase {
    const char* name;
    std::function<short(double*&)> cross;
    std::vector<double> angles;
};

class ArcCrossesShape : public ArcCrossings, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ArcCrossesShape, InsertsTheDirectionsFromItsCentre) {
    const ShapeCase& c = GetParam();
    ExpectAngles(c.cross(scratch), c.angles);
}

// Crosses the upper half of the unit circle with a shape built for the call.
template <typename Shape> std::function<short(double*&)> Crossing(std::function<Shape()> make) {
    // The lambda keeps its own copy of make, so it stays valid after the table row's temporaries
    // are gone, and it builds a new shape on each call.
    return [make](double*& scratch) {
        Shape shape = make();
        return GeoArcCrossings(kUpper, shape, scratch, 0);
    };
}

ray RayFrom(double x, double y, double direction) {
    g_point o(x, y);
    return ray(o, direction);
}

// The height 0.5 meets the unit circle where the sine is 0.5, at 30 and 150 degrees. The line
// gives them counter-clockwise, while the segment gives them from its start at x = -2, so 150
// comes first. A touch counts for a circle and a ray but not for a line. The row names become part
// of the test names, where gtest allows no spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, ArcCrossesShape,
    ::testing::Values(
        ShapeCase{"lineThroughTheRange",
                  Crossing<line>([] { return line(0, 0.5); }),
                  {std::numbers::pi / 6, 5 * std::numbers::pi / 6}},
        ShapeCase{"lineOutsideTheRange", Crossing<line>([] { return line(0, -0.5); }), {}},
        // A line that touches the arc gives nothing.
        ShapeCase{"touchingLine", Crossing<line>([] { return line(0, 1); }), {}},
        ShapeCase{"circleOnceInTheRange",
                  Crossing<circle>([] { return circle(1, g_point(1, 0)); }),
                  {std::numbers::pi / 3}},
        ShapeCase{"touchingCircle",
                  Crossing<circle>([] { return circle(1, g_point(0, 2)); }),
                  {std::numbers::pi / 2}},
        ShapeCase{"segmentAcross",
                  Crossing<segment>([] { return segment(g_point(-2, 0.5), g_point(2, 0.5)); }),
                  {5 * std::numbers::pi / 6, std::numbers::pi / 6}},
        ShapeCase{"segmentFromInside",
                  Crossing<segment>([] { return segment(g_point(0, 0.5), g_point(2, 0.5)); }),
                  {std::numbers::pi / 6}},
        ShapeCase{"arcAcross",
                  Crossing<arc>([] {
                      // The lower half of the circle about (0, 1) dips into the unit circle and
                      // crosses it at height 0.5, on both sides.
                      ARC lower{{{0, 1}, 1}, -std::numbers::pi, 0};
                      return arc(lower);
                  }),
                  {std::numbers::pi / 6, 5 * std::numbers::pi / 6}},
        ShapeCase{"rayFromInside",
                  Crossing<ray>([] { return RayFrom(0, 0.5, 0); }),
                  {std::numbers::pi / 6}},
        ShapeCase{
            "touchingRay", Crossing<ray>([] { return RayFrom(-2, 1, 0); }), {std::numbers::pi / 2}},
        // Behind the origin nothing counts, even where the directions to the points share the
        // sign of the ray's direction.
        ShapeCase{"rayPointingAway", Crossing<ray>([] { return RayFrom(2, 0.5, 0.1); }), {}},
        ShapeCase{"point", Crossing<g_point>([] { return g_point(1, 0); }), {}}),
    [](const auto& info) { return std::string(info.param.name); });

// With the arc's start and end in place, the crossings land between them in counter-clockwise
// order, as the clipping of an arc expects.
TEST_F(ArcCrossings, CrossingsLandBetweenStartAndEnd) {
    // Three blocks of 16 bytes hold six doubles, enough for the two ends and the two crossings.
    // The scratch count is set to the same 3 so that it agrees with the array.
    scratch = static_cast<double*>(std::malloc(3 * 16));
    ASSERT_NE(scratch, nullptr);
    GeoScratchCount() = 3;
    scratch[0] = kUpper.start;
    scratch[1] = kUpper.end;
    line level(0, 0.5);
    // The result counts the two new angles alone, though the array then holds four: 0, 30, 150 and
    // 180 degrees.
    ASSERT_EQ(GeoArcCrossings(kUpper, level, scratch, 2), 2);
    std::vector<double> expected{0, std::numbers::pi / 6, 5 * std::numbers::pi / 6,
                                 std::numbers::pi};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(scratch[i], expected[i], 1e-9) << "angle " << i;
}

TEST_F(ArcCrossings, CellsCrossTheirObjectsOrTheirOwnedValues) {
    line level(0, 0.5);
    list_item object{};
    object.type = GEO_LINE;
    object.data.obj = &level;
    // Typed as a line but given no object, this cell must add nothing.
    list_item empty_object{};
    empty_object.type = GEO_LINE;
    list_item number{};
    number.type = 2;
    number.data.number = 1.0;
    std::vector<G_POINT> units{{0, 0.5}, {2, 0.5}};
    list_item owned{};
    owned.type = -GEO_SEGMENT;
    owned.data.pool = units.data();

    EXPECT_EQ(CellArcCrossings(kUpper, number, scratch, 0), 0);
    EXPECT_EQ(CellArcCrossings(kUpper, empty_object, scratch, 0), 0);
    // The segment starts inside the circle at (0, 0.5), so it leaves the arc once, at 30 degrees.
    // The next call passes 0 again and therefore writes from the start of the array.
    ExpectAngles(CellArcCrossings(kUpper, owned, scratch, 0), {std::numbers::pi / 6});
    ExpectAngles(CellArcCrossings(kUpper, object, scratch, 0),
                 {std::numbers::pi / 6, 5 * std::numbers::pi / 6});
}

} // namespace
