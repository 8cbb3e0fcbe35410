#include "list_fixture.h"
#include "vertical_slope.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using Types = std::vector<int>;

// The unit circle about the origin, and the shapes that cut it.
class CircleCut : public ListTest {
protected:
    circle unit_{1.0};
};

TEST_F(CircleCut, ALineCutByACircleGivesTheChordInsideAndTwoRaysOutside) {
    line axis(0.0, 0.0);
    geolist_ref inside = axis << unit_;
    ASSERT_EQ(CellTypes(inside), (Types{-GEO_SEGMENT}));
    ExpectValues(inside[0], {-1, 0, 1, 0});

    geolist_ref outside = axis >> unit_;
    ASSERT_EQ(CellTypes(outside), (Types{-GEO_RAY, -GEO_RAY}));
    ExpectValues(outside[0], {-1, 0, std::numbers::pi});
    ExpectValues(outside[1], {1, 0, 0});

    line upright(kVertical, 0.5);
    double h = std::sqrt(0.75);
    ExpectValues((upright << unit_)[0], {0.5, -h, 0.5, h});
    geolist_ref away = upright >> unit_;
    ASSERT_EQ(CellTypes(away), (Types{-GEO_RAY, -GEO_RAY}));
    ExpectValues(away[0], {0.5, -h, -std::numbers::pi / 2});
    ExpectValues(away[1], {0.5, h, std::numbers::pi / 2});
}

// A tangent line meets the circle once: no chord, and the line stays whole outside it.
TEST_F(CircleCut, ATangentLineIsNotCut) {
    line tangent(0.0, 1.0);
    EXPECT_EQ((tangent << unit_).count(), 0);
    geolist_ref outside = tangent >> unit_;
    ASSERT_EQ(CellTypes(outside), (Types{GEO_LINE}));
    EXPECT_EQ(outside[0].cell->data.obj, &tangent);
    line away(0.0, 2.0);
    EXPECT_EQ((away << unit_).count(), 0);
}

TEST_F(CircleCut, IntersectionPointsWithEachKindOfShape) {
    line axis(0.0, 0.0);
    geolist_ref with_line = unit_ % axis;
    ASSERT_EQ(CellTypes(with_line), (Types{-GEO_POINT, -GEO_POINT}));
    ExpectValues(with_line[0], {-1, 0});
    ExpectValues(with_line[1], {1, 0});

    circle shifted(1.0, g_point(1, 0));
    double h = std::sqrt(0.75);
    geolist_ref with_circle = unit_ % shifted;
    ASSERT_EQ(with_circle.count(), 2);
    ExpectValues(with_circle[0], {0.5, h});
    ExpectValues(with_circle[1], {0.5, -h});

    // Other shapes are crossed through their directions from the centre, in counter-clockwise
    // order.
    line high(0.0, 0.5);
    line low(0.0, -0.5);
    geolist band;
    band + high + low;
    geolist_ref with_list = unit_ % band;
    ASSERT_EQ(with_list.count(), 4);
    ExpectValues(with_list[0], {h, 0.5}, 1e-9);
    ExpectValues(with_list[1], {-h, 0.5}, 1e-9);
    ExpectValues(with_list[2], {-h, -0.5}, 1e-9);
    ExpectValues(with_list[3], {h, -0.5}, 1e-9);

    g_point p(1, 0);
    EXPECT_EQ((unit_ % p).count(), 0);
    line far(0.0, 3.0);
    EXPECT_EQ((unit_ % far).count(), 0);
}

TEST_F(CircleCut, LinesAndPointsDoNotSplitACircle) {
    line axis(0.0, 0.0);
    g_point p(1, 0);
    EXPECT_EQ((unit_ << axis).count(), 0);
    EXPECT_EQ((unit_ >> axis).count(), 0);
    EXPECT_EQ((unit_ << p).count(), 0);
    EXPECT_EQ((unit_ >> p).count(), 0);
}

// Two unit circles a radius apart cross at +-pi/3 seen from the first centre.
TEST_F(CircleCut, ACrossingCircleSplitsItIntoTheArcInsideAndTheArcOutside) {
    circle shifted(1.0, g_point(1, 0));
    geolist_ref inside = unit_ << shifted;
    ASSERT_EQ(inside.count(), 1);
    ExpectArc(inside[0], 0, 0, 1, -std::numbers::pi / 3, std::numbers::pi / 3);
    EXPECT_EQ(inside.body->pool_units, 3);

    geolist_ref outside = unit_ >> shifted;
    ASSERT_EQ(outside.count(), 1);
    ExpectArc(outside[0], 0, 0, 1, std::numbers::pi / 3, -std::numbers::pi / 3);
}

// The band between y = -0.5 and y = 0.5 counts as inside: its crossings with every vertical
// line pair up into that span. The circle leaves it in a cap above and a cap below.
// A small square over the outline cuts off the short arc, whatever order its crossings come in:
// the middle of the counter-clockwise span between them decides which side is which.
TEST_F(CircleCut, TheShortArcInsideASmallSquareOverTheOutline) {
    double a = std::asin(0.2);
    for (const polygon& square :
         {PolygonOf({{0.8, -0.2}, {0.8, 0.2}, {1.2, 0.2}, {1.2, -0.2}, {0.8, -0.2}}),
          PolygonOf({{1.2, 0.2}, {0.8, 0.2}, {0.8, -0.2}, {1.2, -0.2}, {1.2, 0.2}})}) {
        polygon cut = square;
        geolist_ref inside = unit_ << cut;
        ASSERT_EQ(inside.count(), 1);
        ExpectArc(inside[0], 0, 0, 1, -a, a);
        geolist_ref outside = unit_ >> cut;
        ASSERT_EQ(outside.count(), 1);
        ExpectArc(outside[0], 0, 0, 1, a, -a);
    }
}

TEST_F(CircleCut, FourCrossingsPairIntoArcsFromTheEndOfTheList) {
    line high(0.0, 0.5);
    line low(0.0, -0.5);
    geolist band;
    band + high + low;
    geolist_ref outside = unit_ >> band;
    ASSERT_EQ(outside.count(), 2);
    ExpectArc(outside[0], 0, 0, 1, std::numbers::pi / 6, 5 * std::numbers::pi / 6);
    ExpectArc(outside[1], 0, 0, 1, -5 * std::numbers::pi / 6, -std::numbers::pi / 6);
    EXPECT_EQ(outside.body->pool_units, 6);

    geolist_ref inside = unit_ << band;
    ASSERT_EQ(inside.count(), 2);
    ExpectArc(inside[0], 0, 0, 1, 5 * std::numbers::pi / 6, -5 * std::numbers::pi / 6);
    ExpectArc(inside[1], 0, 0, 1, -std::numbers::pi / 6, std::numbers::pi / 6);
}

} // namespace
