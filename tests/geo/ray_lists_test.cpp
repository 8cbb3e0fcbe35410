#include "list_fixture.h"
#include "vertical_slope.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using Types = std::vector<int>;

// The unit circle and the U.
class RayCut : public ListTest {
protected:
    circle unit_{1.0};
    polygon u_ = UShape();
};

ray RayFrom(double x, double y, double direction) {
    g_point origin(x, y);
    return ray(direction, origin);
}

void ExpectSegment(const geoitem& item, double x1, double y1, double x2, double y2) {
    ASSERT_EQ(item.cell->type, -GEO_SEGMENT);
    ExpectValues(item, {x1, y1, x2, y2}, 1e-9);
}

void ExpectRay(const geoitem& item, double x, double y, double direction) {
    ASSERT_EQ(item.cell->type, -GEO_RAY);
    ExpectValues(item, {x, y, direction}, 1e-9);
}

TEST_F(RayCut, CrossingPointsAheadOfTheOriginInOrderAlongTheLine) {
    geolist_ref points = RayFrom(-3, 0, 0) % unit_;
    ASSERT_EQ(CellTypes(points), (Types{-GEO_POINT, -GEO_POINT}));
    ExpectValues(points[0], {-1, 0});
    ExpectValues(points[1], {1, 0});
    // A ray running the other way lists them in the same order.
    points = RayFrom(3, 0, std::numbers::pi) % unit_;
    ASSERT_EQ(points.count(), 2);
    ExpectValues(points[0], {-1, 0});
    EXPECT_EQ((RayFrom(3, 0, 0) % unit_).count(), 0);
    g_point p(1, 0);
    EXPECT_EQ((RayFrom(0, 0, 0) % p).count(), 0);
}

struct CrossingCase {
    const char* name;
    double direction;
    int expected;
};

class RayCrossesShapes : public RayCut, public ::testing::WithParamInterface<CrossingCase> {};

// From the origin at 45 degrees each shape is met once ahead at (1, 1); backwards nothing is.
TEST_P(RayCrossesShapes, OnlyAhead) {
    ray r = RayFrom(0, 0, GetParam().direction);
    line upright(kVertical, 1.0);
    segment across(g_point(0, 1), g_point(2, 1));
    ray up = RayFrom(1, -3, std::numbers::pi / 2);
    polygon wall = PolygonOf({{1, 0}, {1, 3}});
    for (geobject* o : std::vector<geobject*>{&upright, &across, &up, &wall}) {
        geolist_ref points = r % *o;
        ASSERT_EQ(points.count(), GetParam().expected) << o->type;
        if (points.count() == 1)
            ExpectValues(points[0], {1, 1}, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Ray, RayCrossesShapes,
                         ::testing::Values(CrossingCase{"Forward", std::numbers::pi / 4, 1},
                                           CrossingCase{"Backward", -3 * std::numbers::pi / 4, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every owned shape of a list is crossed; numbers are not.
TEST_F(RayCut, CrossingPointsWithTheOwnedShapesOfAList) {
    geolist list = OwnedBody()
                       .Segment(-3, -1, -3, 1)
                       .Arc(0, 0, 1, -std::numbers::pi / 2, std::numbers::pi / 2)
                       .Polygon({-2, -2, -2, 2, 2, 2, 2, -2, -2, -2})
                       .Ray(4, -1, std::numbers::pi / 2)
                       .Number(2)
                       .List();
    geolist_ref points = RayFrom(-5, 0, 0) % list;
    ASSERT_EQ(points.count(), 5);
    const double xs[5] = {-3, -2, 1, 2, 4};
    for (short i = 0; i < 5; ++i)
        ExpectValues(points[i], {xs[i], 0}, 1e-9);
}

TEST_F(RayCut, PiecesInsideRunFromTheOriginWhenItLiesInside) {
    geolist_ref inside = RayFrom(0, 0, 0) << unit_;
    ASSERT_EQ(inside.count(), 1);
    ExpectSegment(inside[0], 0, 0, 1, 0);
    inside = RayFrom(0, 0, std::numbers::pi) << unit_;
    ASSERT_EQ(inside.count(), 1);
    ExpectSegment(inside[0], -1, 0, 0, 0);
    inside = RayFrom(3, 0, std::numbers::pi) << unit_;
    ASSERT_EQ(inside.count(), 1);
    ExpectSegment(inside[0], -1, 0, 1, 0);

    inside = RayFrom(0.5, 2, 0) << u_;
    ASSERT_EQ(inside.count(), 2);
    ExpectSegment(inside[0], 0.5, 2, 1, 2);
    ExpectSegment(inside[1], 2, 2, 3, 2);

    EXPECT_EQ((RayFrom(-3, 1, 0) << unit_).count(), 0);
    g_point p(0, 0);
    EXPECT_EQ((RayFrom(0, 0, 0) << p).count(), 0);
}

TEST_F(RayCut, PiecesOutsideEndInARayBeyondTheLastCrossing) {
    geolist_ref outside = RayFrom(-3, 0, 0) >> unit_;
    ASSERT_EQ(outside.count(), 2);
    ExpectSegment(outside[0], -3, 0, -1, 0);
    ExpectRay(outside[1], 1, 0, 0);

    outside = RayFrom(3, 0, std::numbers::pi) >> unit_;
    ASSERT_EQ(outside.count(), 2);
    ExpectRay(outside[0], -1, 0, std::numbers::pi);
    ExpectSegment(outside[1], 1, 0, 3, 0);

    outside = RayFrom(0, 0, std::numbers::pi / 2) >> unit_;
    ASSERT_EQ(outside.count(), 1);
    ExpectRay(outside[0], 0, 1, std::numbers::pi / 2);
}

// From inside the U's left arm towards +x the ray leaves, crosses the notch and leaves again:
// the gap over the notch is a segment and the ray goes on from the far arm.
TEST_F(RayCut, PiecesOutsideOfARayLeavingAShapeSeveralTimes) {
    geolist_ref outside = RayFrom(0.5, 2, 0) >> u_;
    ASSERT_EQ(outside.count(), 2);
    ExpectSegment(outside[0], 1, 2, 2, 2);
    ExpectRay(outside[1], 3, 2, 0);

    outside = RayFrom(2.5, 2, std::numbers::pi) >> u_;
    ASSERT_EQ(outside.count(), 2);
    ExpectRay(outside[0], 0, 2, std::numbers::pi);
    ExpectSegment(outside[1], 1, 2, 2, 2);
}

// A ray that misses the shape or only touches it stays whole: the result list's only cell refers
// to the ray itself.
TEST_F(RayCut, ARayThatIsNotCutStaysWhole) {
    const auto expectItself = [](const geolist_ref& outside, ray& r) {
        ASSERT_EQ(outside.count(), 1);
        EXPECT_EQ(outside[0].cell->type, GEO_RAY);
        EXPECT_EQ(outside[0].cell->data.obj, &r);
    };
    for (ray r : {RayFrom(3, 0, 0), RayFrom(-3, 1, 0)})
        expectItself(r >> unit_, r);
    ray r = RayFrom(0, 0, 1.0);
    g_point p(1, 1);
    expectItself(r >> p, r);
}

// The rays of a result list are cut through temporary rays; what they leave whole must outlive
// those temporaries.
TEST_F(RayCut, OwnedRaysOfAResultListAreCutToo) {
    line axis(0.0, 0.0);
    geolist_ref rays = axis >> unit_;
    circle above(1.0, g_point(0, 5));
    geolist_ref outside = rays >> above;
    ASSERT_EQ(outside.count(), 2);
    ExpectRay(outside[0], -1, 0, std::numbers::pi);
    ExpectRay(outside[1], 1, 0, 0);

    circle right(1.0, g_point(4, 0));
    outside = rays >> right;
    ASSERT_EQ(outside.count(), 3);
    ExpectRay(outside[0], -1, 0, std::numbers::pi);
    ExpectSegment(outside[1], 1, 0, 3, 0);
    ExpectRay(outside[2], 5, 0, 0);
}

} // namespace
