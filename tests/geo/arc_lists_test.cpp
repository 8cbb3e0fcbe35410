#include "list_fixture.h"
#include "shape_expect.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

const double kH = std::sqrt(0.75);

// The upper half of the unit circle, from 0 to pi.
class ArcCut : public ListTest {
protected:
    ARC upper_rec_{{{0, 0}, 1}, 0, std::numbers::pi};
    arc upper_{upper_rec_};
};

// The points of a result list, ordered by x.
std::vector<G_POINT> PointsByX(const geolist_ref& points) {
    std::vector<G_POINT> out;
    for (short i = 0; i < points.count(); ++i) {
        EXPECT_EQ(points[i].cell->type, -GEO_POINT);
        out.push_back(points[i].cell->data.pool[0]);
    }
    std::sort(out.begin(), out.end(), [](const G_POINT& a, const G_POINT& b) { return a.x < b.x; });
    return out;
}

TEST_F(ArcCut, IntersectionPointsLieOnTheArc) {
    line high(0.0, 0.5);
    std::vector<G_POINT> points = PointsByX(upper_ % high);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].x, -kH, 1e-9);
    EXPECT_NEAR(points[1].x, kH, 1e-9);
    EXPECT_NEAR(points[1].y, 0.5, 1e-9);

    // A line that touches the arc, and one that cuts only the rest of its circle, give nothing.
    line top(0.0, 1.0);
    line low(0.0, -0.5);
    EXPECT_EQ((upper_ % top).count(), 0);
    EXPECT_EQ((upper_ % low).count(), 0);

    // Two arcs that cross twice, and an arc and a circle that touch.
    arc right = ArcOf(0, 0, 1, -std::numbers::pi / 2, std::numbers::pi / 2);
    arc left = ArcOf(1, 0, 1, std::numbers::pi / 2, 3 * std::numbers::pi / 2);
    points = PointsByX(right % left);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].x, 0.5, 1e-9);
    EXPECT_NEAR(std::fabs(points[0].y), kH, 1e-9);
    EXPECT_NEAR(points[0].y, -points[1].y, 1e-9);
    circle above(1.0, g_point(0, 2));
    points = PointsByX(upper_ % above);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0].x, 0.0, 1e-9);
    EXPECT_NEAR(points[0].y, 1.0, 1e-9);

    g_point p(0, 1);
    EXPECT_EQ((upper_ % p).count(), 0);
}

TEST_F(ArcCut, ACircleThatCrossesOnceSplitsTheArcInTwo) {
    circle right(1.0, g_point(1, 0));
    geolist_ref inside = upper_ << right;
    ASSERT_EQ(inside.count(), 1);
    ExpectArc(inside[0], 0, 0, 1, 0, std::numbers::pi / 3);
    geolist_ref outside = upper_ >> right;
    ASSERT_EQ(outside.count(), 1);
    ExpectArc(outside[0], 0, 0, 1, std::numbers::pi / 3, std::numbers::pi);
}

TEST_F(ArcCut, APolygonCutsTheArcAtEachEdge) {
    // The band 0.25 < x < 0.75 below y = 2 crosses the upper half circle twice.
    polygon band = PolygonOf({{0.25, 0}, {0.25, 2}, {0.75, 2}, {0.75, 0}, {0.25, 0}});
    double a1 = std::acos(0.75);
    double a2 = std::acos(0.25);
    geolist_ref inside = upper_ << band;
    ASSERT_EQ(inside.count(), 1);
    ExpectArc(inside[0], 0, 0, 1, a1, a2);
    geolist_ref outside = upper_ >> band;
    ASSERT_EQ(outside.count(), 2);
    ExpectArc(outside[0], 0, 0, 1, 0, a1);
    ExpectArc(outside[1], 0, 0, 1, a2, std::numbers::pi);
}

// The three-quarter arc from 0 round to -pi/2 lies in a square with a notch cut at its gap; the
// middle of its own span, not the short way between its ends, decides where it lies.
TEST_F(ArcCut, AnArcOfMoreThanHalfATurnIsJudgedOnItself) {
    arc three_quarters = ArcOf(0, 0, 1, 0, -std::numbers::pi / 2);
    polygon notched =
        PolygonOf({{-2, -2}, {-2, 2}, {2, 2}, {2, -0.3}, {0.3, -0.3}, {0.3, -2}, {-2, -2}});
    geolist_ref inside = three_quarters << notched;
    ASSERT_EQ(inside.count(), 1);
    ExpectArc(inside[0], 0, 0, 1, 0, -std::numbers::pi / 2);
    EXPECT_EQ((three_quarters >> notched).count(), 0);
    EXPECT_TRUE(three_quarters < notched);
}

TEST_F(ArcCut, OnlyShapesThatEncloseSomethingCutIntoPieces) {
    line high(0.0, 0.5);
    EXPECT_EQ((upper_ << high).count(), 0);
    EXPECT_EQ((upper_ >> high).count(), 0);
    circle far(1.0, g_point(5, 0));
    geolist_ref whole = upper_ >> far;
    ASSERT_EQ(whole.count(), 1);
    ExpectArc(whole[0], 0, 0, 1, 0, std::numbers::pi);
    EXPECT_EQ((upper_ << far).count(), 0);
}

TEST_F(ArcCut, Containment) {
    circle big(2.0);
    circle far(1.0, g_point(5, 0));
    circle right(1.0, g_point(1, 0));
    EXPECT_TRUE(upper_ < big);
    EXPECT_FALSE(upper_ > big);
    EXPECT_TRUE(upper_ > far);
    EXPECT_FALSE(upper_ < far);
    EXPECT_FALSE(upper_ < right);
    EXPECT_FALSE(upper_ > right);
    // Lines and rays hold nothing.
    line low(0.0, -5.0);
    g_point origin(0, 0);
    ray r(0.0, origin);
    EXPECT_FALSE(upper_ > low);
    EXPECT_FALSE(upper_ < r);
    EXPECT_FALSE(upper_ > r);
}

} // namespace
