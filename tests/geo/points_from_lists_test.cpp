/*
 * Checks how a point is built by assigning it a list: & collects the operands from left to right,
 * and the assignment picks the construction from their kinds and number, sets the point and
 * returns whether it worked. Each table case runs one such assignment on a point at (9, 9), and
 * the shared test compares the returned value, the code in GeoError and the coordinates. That code
 * outlives a test, so both fixtures clear it before and after. The last tests assign result lists
 * instead, where the point's own position decides which listed point it takes.
 */
#include "list_fixture.h"

#include <cmath>
#include <functional>

namespace {

const double kRootHalf = std::sqrt(0.5);

// One construction: the list is built and assigned inside run, so its objects live as long as
// the assignment; the point starts at (9, 9) so that an unchanged point shows.
struct PointCase {
    // Also becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::function<bool(g_point&)> run;
    double x;
    double y;
    // Zero stands for success, and run must then return true. In the table, 1 goes with operands
    // that fit but have no answer, such as parallel lines, and 3 with a combination or vertex
    // number that is not accepted.
    char error;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const PointCase& c, std::ostream* os) {
    *os << c.name;
}

class PointFromList : public ::testing::TestWithParam<PointCase> {
protected:
    // A code left by an earlier test would otherwise show up in the cases that expect 0.
    void SetUp() override { GeoError() = 0; }
    void TearDown() override { GeoError() = 0; }
};

TEST_P(PointFromList, GivesThePointOrTheErrorCode) {
    const PointCase& c = GetParam();
    g_point p(9.0, 9.0);
    bool ok = c.run(p);
    EXPECT_EQ(ok, c.error == 0);
    EXPECT_EQ(GeoError(), c.error);
    // Failing cases list (9, 9) here, so these two checks also prove that a refused list leaves
    // the point untouched.
    EXPECT_NEAR(p.rec.x, c.x, 1e-9);
    EXPECT_NEAR(p.rec.y, c.y, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointFromList,
    ::testing::Values(PointCase{"MidpointInEitherOrder",
                                [](g_point& p) {
                                    // The midpoint is ((0 + 4) / 2, (0 + 2) / 2), whichever point
                                    // comes first in the list.
                                    g_point a(0, 0), b(4, 2);
                                    return p = (b & a);
                                },
                                2, 1, 0},
                      PointCase{"OwnedPointAlone",
                                [](g_point& p) { return p = OwnedBody().Point(3, 4).List(); }, 3, 4,
                                0},
                      PointCase{"ParallelLinesFail",
                                [](g_point& p) {
                                    // Slopes 0.0005 apart count as parallel, although the exact
                                    // lines would meet at x -6000.
                                    line a(1.0, 0.0), b(1.0005, 3.0);
                                    return p = (a & b);
                                },
                                9, 9, 1},
                      PointCase{"VerticalMeetsHorizontal",
                                [](g_point& p) {
                                    line v(100001.0, 2.0), h(0.0, 5.0);
                                    return p = (v & h);
                                },
                                2, 5, 0},
                      PointCase{"FootOnLine",
                                [](g_point& p) {
                                    line l(0.0, 1.0);
                                    g_point q(3, 7);
                                    return p = (q & l);
                                },
                                3, 1, 0},
                      PointCase{"SegmentAndLineJustBeyondTheEnd",
                                [](g_point& p) {
                                    // The line stands 0.005 beyond the segment's end and is still
                                    // accepted. The result keeps x 10.005 and is not pulled back
                                    // to the end at 10.
                                    segment s(g_point(0, 0), g_point(10, 0));
                                    line l(100001.0, 10.005);
                                    return p = (s & l);
                                },
                                10.005, 0, 0},
                      PointCase{"SegmentAtParameterTwo",
                                [](g_point& p) {
                                    // The number is a fraction of the way from the first end and
                                    // may exceed 1: (1, 1) + 2 * (3, 4) = (7, 9).
                                    segment s(g_point(1, 1), g_point(4, 5));
                                    return p = (s & 2.0);
                                },
                                7, 9, 0},
                      PointCase{"DegenerateSegmentFails",
                                [](g_point& p) {
                                    // Ends 0.001 apart are too close to give a direction. Clearing
                                    // the code after construction makes sure that the 1 expected
                                    // here comes from the assignment.
                                    segment s(g_point(1, 1), g_point(1.001, 1));
                                    GeoError() = 0;
                                    return p = (s & 0.5);
                                },
                                9, 9, 1},
                      PointCase{"SegmentCrossingACircleNearerItsStart",
                                [](g_point& p) {
                                    // The circle is crossed at x -2 and 2; with no reference point
                                    // the crossing nearer the first end, x -5, is taken.
                                    segment s(g_point(-5, 0), g_point(5, 0));
                                    circle c(g_point(0, 0), 2);
                                    return p = (s & c);
                                },
                                -2, 0, 0},
                      PointCase{"SegmentCrossingACircleNearerAPoint",
                                [](g_point& p) {
                                    segment s(g_point(0, -5), g_point(0, 5));
                                    circle c(g_point(0, 0), 2);
                                    // The third operand replaces the segment's start as the
                                    // reference: of (0, -2) and (0, 2) the start would pick the
                                    // lower, while (0, 3) picks the upper.
                                    g_point r(0, 3);
                                    return p = (s & c & r);
                                },
                                0, 2, 0},
                      PointCase{"CircleAtAnAngle",
                                [](g_point& p) {
                                    // A quarter turn on radius 2 leads from the centre (1, 1)
                                    // straight up to (1, 1 + 2).
                                    circle c(g_point(1, 1), 2);
                                    angle a(std::acos(-1.0) / 2, 'r');
                                    return p = (c & a);
                                },
                                1, 3, 0},
                      PointCase{"ArcMidpointOfASweepBeyondPi",
                                [](g_point& p) {
                                    arc a;
                                    a.rec = ARC{{{0, 0}, 1}, 0.0, 3 * std::acos(-1.0) / 2};
                                    return p = (a & "MIDPOINT");
                                },
                                kRootHalf, -kRootHalf, 0},
                      PointCase{"ArcWithAnotherKeywordKeepsThePoint",
                                [](g_point& p) {
                                    // A keyword that an arc has no construction for is no error:
                                    // the assignment returns true with code 0, yet the point does
                                    // not change.
                                    arc a;
                                    a.rec = ARC{{{0, 0}, 1}, 0.0, 1.0};
                                    return p = (a & "TANGENT");
                                },
                                9, 9, 0},
                      PointCase{"ArcAtAFraction",
                                [](g_point& p) {
                                    // The number is a share of the sweep, so half of 0 to pi is pi
                                    // / 2, and radius 2 gives (0, 2).
                                    arc a;
                                    a.rec = ARC{{{0, 0}, 2}, 0.0, std::acos(-1.0)};
                                    return p = (a & 0.5);
                                },
                                0, 2, 0},
                      PointCase{"RayOfDirectionZeroRejectsCrossingsAhead",
                                [](g_point& p) {
                                    ray r;
                                    r.origin = G_POINT{0, 0};
                                    r.direction = 0.0;
                                    line l(100001.0, 3.0);
                                    return p = (r & l);
                                },
                                9, 9, 1},
                      PointCase{"RayAtADistance",
                                [](g_point& p) {
                                    // For a ray the number is a length, not a fraction: 3 units up
                                    // from (1, 1) end at (1, 4).
                                    ray r;
                                    r.origin = G_POINT{1, 1};
                                    r.direction = std::acos(-1.0) / 2;
                                    return p = (r & 3.0);
                                },
                                1, 4, 0},
                      PointCase{"NearestOnTheEdgesFromVertexIToJ",
                                [](g_point& p) {
                                    // The two numbers limit the search to the edges between those
                                    // vertices. The right side, x 4, is among them, and the
                                    // nearest point to (5, 1) there is (4, 1).
                                    g_point lo(0, 0), hi(4, 3), q(5, 1);
                                    polygon r(lo, hi);
                                    return p = (r & q & 1.0 & 3.0);
                                },
                                4, 1, 0},
                      PointCase{"EdgesAfterVertexJAreLeftOutAndNumbersTruncated",
                                [](g_point& p) {
                                    // The numbers are cut down to 1 and 3. The bottom side is not
                                    // among the edges between those vertices, so (2, -1) gets the
                                    // corner (4, 0) and not (2, 0) just above it.
                                    g_point lo(0, 0), hi(4, 3), q(2, -1);
                                    polygon r(lo, hi);
                                    return p = (r & q & 1.7 & 3.9);
                                },
                                4, 0, 0},
                      PointCase{"EdgesUpToTheLastVertex",
                                [](g_point& p) {
                                    // Vertices 0 to 4 take in the whole outline, the bottom side
                                    // included, so the same query point now gets (2, 0).
                                    g_point lo(0, 0), hi(4, 3), q(2, -1);
                                    polygon r(lo, hi);
                                    return p = (r & q & 0.0 & 4.0);
                                },
                                2, 0, 0},
                      PointCase{"VertexBeyondTheLastIsRefused",
                                [](g_point& p) {
                                    // Vertex 4 is the last one accepted for a rectangle; 5 is
                                    // refused with code 3 and not clamped.
                                    g_point lo(0, 0), hi(4, 3), q(2, -1);
                                    polygon r(lo, hi);
                                    return p = (r & q & 0.0 & 5.0);
                                },
                                9, 9, 3},
                      PointCase{"NoEdgeFromIToIIsRefused",
                                [](g_point& p) {
                                    g_point lo(0, 0), hi(4, 3), q(2, -1);
                                    polygon r(lo, hi);
                                    return p = (r & q & 2.0 & 2.0);
                                },
                                9, 9, 3},
                      PointCase{"NegativeVertexIsRefused",
                                [](g_point& p) {
                                    g_point lo(0, 0), hi(4, 3), q(2, -1);
                                    polygon r(lo, hi);
                                    return p = (r & q & -1.0 & 2.0);
                                },
                                9, 9, 3},
                      PointCase{"PointOffsetByTwoNumbers",
                                [](g_point& p) {
                                    // Two numbers after a point are added to x and y: (1 + 3, 2 -
                                    // 1).
                                    g_point a(1, 2);
                                    return p = (a & 3.0 & -1.0);
                                },
                                4, 1, 0},
                      PointCase{"FractionTowardsAPoint",
                                [](g_point& p) {
                                    // The number 0.5 is read as a fraction of the way to b, here
                                    // 0.5 * 4 = 2, while the 3.0 of the next case is read as a
                                    // length.
                                    g_point a(0, 0), b(4, 0);
                                    return p = (a & b & 0.5);
                                },
                                2, 0, 0},
                      PointCase{"DistanceTowardsAPoint",
                                [](g_point& p) {
                                    g_point a(0, 0), b(4, 0);
                                    return p = (a & b & 3.0);
                                },
                                3, 0, 0},
                      PointCase{"DistanceKeywordMakesASmallNumberADistance",
                                [](g_point& p) {
                                    // Without the keyword 0.5 would be a fraction and give (0, 2);
                                    // as a distance it gives (0, 0.5).
                                    g_point a(0, 0), b(0, 4);
                                    return p = (a & b & 0.5 & "DISTANCE");
                                },
                                0, 0.5, 0},
                      PointCase{"Circumcentre",
                                [](g_point& p) {
                                    // The point (1, 1) lies sqrt(2) from each of the three.
                                    g_point a(0, 0), b(2, 0), c(0, 2);
                                    return p = (a & b & c);
                                },
                                1, 1, 0},
                      PointCase{"TangentPointOnTheLeft",
                                [](g_point& p) {
                                    // From distance 2 the tangents touch a unit circle at x 1 / 2
                                    // and y plus or minus sqrt(1 - 1 / 4). Left is seen from q
                                    // looking at the centre, which makes it the lower point.
                                    circle c(g_point(0, 0), 1);
                                    g_point q(2, 0);
                                    return p = (c & q & "LEFT");
                                },
                                0.5, -std::sqrt(0.75), 0},
                      PointCase{"TangentPointNearAPoint",
                                [](g_point& p) {
                                    circle c(g_point(0, 0), 1);
                                    // A third point in place of the keyword picks the touching
                                    // point nearer to it, here the upper one.
                                    g_point q(2, 0), r(0, 5);
                                    return p = (c & q & r);
                                },
                                0.5, std::sqrt(0.75), 0},
                      PointCase{"NoTangentFromInside",
                                [](g_point& p) {
                                    circle c(g_point(0, 0), 1);
                                    // At 0.2 from the centre q is inside the circle and no tangent
                                    // exists, so the code is 1 and the reference point plays no
                                    // part.
                                    g_point q(0.2, 0), r(0, 5);
                                    return p = (c & q & r);
                                },
                                9, 9, 1},
                      PointCase{"CirclesCrossingOnTheRight",
                                [](g_point& p) {
                                    // The circles cross at (1, sqrt(3)) and (1, -sqrt(3)). Right
                                    // is seen along the way from the first centre to the second,
                                    // so swapping a and b would swap the sides.
                                    circle a(g_point(0, 0), 2), b(g_point(2, 0), 2);
                                    return p = (a & b & "RIGHT");
                                },
                                1, -std::sqrt(3.0), 0},
                      PointCase{"LineAndCircleWithAKeywordFail",
                                [](g_point& p) {
                                    // The line does cross the circle, but a keyword is not
                                    // accepted as the way to choose between the crossings, hence
                                    // code 3 and not 1.
                                    circle c(g_point(0, 0), 2);
                                    line l(0.0, 0.0);
                                    return p = (c & l & "LEFT");
                                },
                                9, 9, 3},
                      PointCase{"AlongALineNearerTheReference",
                                [](g_point& p) {
                                    line l(0.0, 0.0);
                                    // Two units along the line from a lead to x 3 or x -1, and r
                                    // on the left selects -1.
                                    g_point a(1, 0), r(-5, 1);
                                    return p = (l & a & r & 2.0);
                                },
                                -1, 0, 0},
                      PointCase{"FiveCellsFail",
                                [](g_point& p) {
                                    // The constructions above use at most four operands; a fifth
                                    // is refused as a whole and none of the earlier ones is
                                    // applied.
                                    g_point a(0, 0), b(1, 1);
                                    return p = (a & b & 1.0 & 2.0 & 3.0);
                                },
                                9, 9, 3},
                      PointCase{"UnsupportedPairFails",
                                [](g_point& p) {
                                    line l(0.0, 0.0);
                                    return p = (l & "LEFT");
                                },
                                9, 9, 3}),
    [](const ::testing::TestParamInfo<PointCase>& info) { return std::string(info.param.name); });

class PointFromResultList : public ListTest {};

// Unlike the table cases, these lists hold owned cells. The temporary list ends with its
// statement, so the tests rely on r keeping the body alive.
TEST_F(PointFromResultList, TwoPointsTakeTheNearerAndTheSecondOnATie) {
    g_point p(0, 0);
    geolist_ref r(OwnedBody().Point(-1, 0).Point(1, 0).List().body);
    EXPECT_TRUE(p = r);
    EXPECT_EQ(p.rec.x, 1.0);
    // Now the distances are 0.1 and 1.9, so the first point wins; in the tie above both were 1.
    p = g_point(-0.9, 0);
    EXPECT_TRUE(p = r);
    EXPECT_EQ(p.rec.x, -1.0);
}

TEST_F(PointFromResultList, ManyCellsTakeTheFirstNearestPointWithinAMillion) {
    g_point p(0, 0);
    // The segment cell is skipped. (3, 0) and (0, 3) are equally near, and here the earlier one
    // wins, the reverse of the two-point rule.
    geolist_ref r(OwnedBody().Segment(0, 0, 1, 1).Point(3, 0).Point(0, 3).Point(5, 5).List().body);
    EXPECT_TRUE(p = r);
    EXPECT_EQ(p.rec.x, 3.0);
    EXPECT_EQ(p.rec.y, 0.0);

    g_point far(0, 0);
    // The nearest candidate is 2,000,000 away, beyond the search limit, so nothing is chosen and
    // the point stays.
    geolist_ref distant(OwnedBody().Point(2e6, 0).Point(0, 2e6).Point(3e6, 0).List().body);
    EXPECT_FALSE(far = distant);
    EXPECT_EQ(far.rec.x, 0.0);
}

TEST_F(PointFromResultList, EmptyOrPointlessListsLeaveThePoint) {
    g_point p(7, 7);
    geolist_ref empty;
    EXPECT_FALSE(p = empty);
    geolist_ref segments(OwnedBody().Segment(0, 0, 1, 1).List().body);
    EXPECT_FALSE(p = segments);
    EXPECT_EQ(p.rec.x, 7.0);
    // Finding no point in a result list is reported by the false return alone; no error code is
    // set.
    EXPECT_EQ(GeoError(), 0);
}

} // namespace
