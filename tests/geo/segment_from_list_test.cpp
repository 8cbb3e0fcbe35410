/*
 * Checks which segment each form of geolist gives, and what is left behind when a list fails. Each
 * case builds a list with operator & and assigns it to a segment preset to a known value; the test
 * then compares the returned flag, the GeoError code and both ends in order. Piece prepares source
 * segments without disturbing that code. A last test reuses one segment for two forms to see that
 * its flags follow the new ends.
 */
#include "list_fixture.h"
#include "shape_expect.h"

#include <cmath>
#include <functional>

namespace {

// Half of sqrt(2) is also the sine and cosine of 45 degrees: the x and y of a point at distance 1
// along a line of slope 1.
const double kRootHalf = std::sqrt(0.5);

// One construction: the list is built and assigned inside run; the segment starts as
// (9, 9)-(9, 9) so that what a form leaves alone shows.
struct SegmentCase {
    const char* name;
    std::function<char(segment&)> run;
    // The order matters: a segment with the right ends swapped fails the case.
    double x0, y0, x1, y1;
    // The expected GeoError code, 0 on success. A failing case may still expect new ends, since
    // some forms set the segment before they report the error.
    char error;
};

// Gives the readable name when GoogleTest prints the parameter. It must stay in the namespace of
// SegmentCase to be found.
void PrintTo(const SegmentCase& c, std::ostream* os) {
    *os << c.name;
}

class SegmentFromList : public ::testing::TestWithParam<SegmentCase> {
protected:
    void SetUp() override { GeoError() = 0; }
    void TearDown() override { GeoError() = 0; }
};

TEST_P(SegmentFromList, GivesTheEndsOrTheErrorCode) {
    const SegmentCase& c = GetParam();
    segment s;
    // The fields are written directly because equal ends are no proper segment; a list of two
    // coincident points reports an error.
    s.from = s.to = G_POINT{9, 9};
    char ok = c.run(s);
    EXPECT_EQ(ok != 0, c.error == 0);
    EXPECT_EQ(GeoError(), c.error);
    ExpectEnds(s, c.x0, c.y0, c.x1, c.y1, 1e-9);
}

// Builds the segment from (x0, y0) to (x1, y1), keeping GeoError as the test set it.
segment Piece(double x0, double y0, double x1, double y1) {
    // Building a very short source segment may itself set GeoError. Saving the code and putting it
    // back leaves the assignment under test as the one whose code is compared.
    char kept = GeoError();
    segment s(g_point(x0, y0), g_point(x1, y1));
    GeoError() = kept;
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentFromList,
    ::testing::Values(SegmentCase{"BetweenTwoPoints",
                                  [](segment& s) {
                                      g_point a(0, 0), b(3, 4);
                                      geolist list = a & b;
                                      return s = list;
                                  },
                                  0, 0, 3, 4, 0},
                      SegmentCase{"CoincidentPointsAreSetAndFail",
                                  [](segment& s) {
                                      // The points are 0.005 apart and count as coincident. The
                                      // ends are taken over all the same, but the assignment
                                      // returns zero with code 1, so a changed segment is no proof
                                      // of success.
                                      g_point a(1, 1), b(1.005, 1);
                                      geolist list = a & b;
                                      return s = list;
                                  },
                                  1, 1, 1.005, 1, 1},
                      SegmentCase{"MovedToStartAtAPoint",
                                  [](segment& s) {
                                      segment o = Piece(0, 0, 3, 4);
                                      g_point p(1, 1);
                                      // The whole segment is shifted so that its start falls on p:
                                      // adding (1, 1) to (0, 0)-(3, 4) gives (1, 1)-(4, 5).
                                      geolist list = o & p;
                                      return s = list;
                                  },
                                  1, 1, 4, 5, 0},
                      SegmentCase{"ParallelToTheRight",
                                  [](segment& s) {
                                      segment o = Piece(0, 0, 10, 0);
                                      // A distance alone goes to the right of the running
                                      // direction. The segment runs towards +x, so its right side
                                      // is -y and the result lies at y = -2.
                                      geolist list = o & 2.0;
                                      return s = list;
                                  },
                                  0, -2, 10, -2, 0},
                      SegmentCase{"ParallelWithRight",
                                  [](segment& s) {
                                      segment o = Piece(0, 0, 10, 0);
                                      // With this keyword the result lies at y = 2, on the other
                                      // side from the same list without a keyword. The two forms
                                      // choose their sides separately, so a change to one must not
                                      // be carried over to the other.
                                      geolist list = o & 2.0 & "RIGHT";
                                      return s = list;
                                  },
                                  0, 2, 10, 2, 0},
                      SegmentCase{"ParallelTowardsAPoint",
                                  [](segment& s) {
                                      segment o = Piece(0, 0, 10, 0);
                                      g_point p(5, 3);
                                      // The point chooses the side and the number gives the
                                      // distance. With p above the segment the result lies at y =
                                      // 2, not at the height 3 of the point.
                                      geolist list = o & p & 2.0;
                                      return s = list;
                                  },
                                  0, 2, 10, 2, 0},
                      SegmentCase{"DirectionlessSegmentIsCopiedAndFails",
                                  [](segment& s) {
                                      // A length of 0.001 is too short to give a direction, so
                                      // there is no side to move to. The source is copied unmoved
                                      // and code 2 is set.
                                      segment o = Piece(2, 2, 2.001, 2);
                                      geolist list = o & 2.0;
                                      return s = list;
                                  },
                                  2, 2, 2.001, 2, 2},
                      SegmentCase{"SegmentAndKeywordIsCopiedAndFails",
                                  [](segment& s) {
                                      segment o = Piece(0, 0, 1, 1);
                                      // A side without a distance is no complete form. The source
                                      // segment is copied nevertheless, unlike the refused polygon
                                      // lists below, which leave the target alone.
                                      geolist list = o & "LEFT";
                                      return s = list;
                                  },
                                  0, 0, 1, 1, 3},
                      SegmentCase{"PieceOfALineAroundAPoint",
                                  [](segment& s) {
                                      line l(1.0, 0.0);
                                      g_point p(0, 0);
                                      // The number is the whole length, centred on the point: 1 to
                                      // either side of (0, 0). The result starts at the upper
                                      // right end and runs down to the lower left one.
                                      geolist list = l & p & 2.0;
                                      return s = list;
                                  },
                                  kRootHalf, kRootHalf, -kRootHalf, -kRootHalf, 0},
                      SegmentCase{"ShortPolarPieceFails",
                                  [](segment& s) {
                                      g_point p(1, 1);
                                      angle a(0.0, 'r');
                                      // A length of 0.005 is refused with code 2 before the target
                                      // is touched, whereas two points equally close together are
                                      // stored and give code 1.
                                      geolist list = p & a & 0.005;
                                      return s = list;
                                  },
                                  9, 9, 9, 9, 2},
                      SegmentCase{"PolarPiece",
                                  [](segment& s) {
                                      g_point p(1, 1);
                                      // The inverse cosine of -1 is pi, so the angle is pi / 2 and
                                      // a length of 3 leads straight up from (1, 1) to (1, 4).
                                      angle a(std::acos(-1.0) / 2, 'r');
                                      geolist list = p & a & 3.0;
                                      return s = list;
                                  },
                                  1, 1, 1, 4, 0},
                      SegmentCase{"TangentFromAPointNearAnother",
                                  [](segment& s) {
                                      circle c(g_point(0, 0), 1);
                                      g_point p(2, 0), x(0, 5);
                                      // The tangents from (2, 0) touch the unit circle where x = 1
                                      // / 2, that is at y = sqrt(0.75) or -sqrt(0.75). The point x
                                      // lies above and selects the upper one. The result runs from
                                      // p to the point of contact.
                                      geolist list = c & p & x;
                                      return s = list;
                                  },
                                  2, 0, 0.5, std::sqrt(0.75), 0},
                      SegmentCase{"TangentFromAPointOnTheLeft",
                                  [](segment& s) {
                                      circle c(g_point(0, 0), 1);
                                      g_point p(2, 0);
                                      // The side is seen from p looking towards the circle. That
                                      // view runs towards -x, so left is -y and the lower point of
                                      // contact is chosen.
                                      geolist list = c & p & "LEFT";
                                      return s = list;
                                  },
                                  2, 0, 0.5, -std::sqrt(0.75), 0},
                      SegmentCase{"NoTangentFromThePerimeter",
                                  [](segment& s) {
                                      circle c(g_point(0, 0), 1);
                                      // From a point on the circle the point of contact would be p
                                      // itself and the tangent would have no length, so the form
                                      // fails with code 1.
                                      g_point p(1, 0), x(0, 5);
                                      geolist list = c & p & x;
                                      return s = list;
                                  },
                                  9, 9, 9, 9, 1},
                      SegmentCase{"OuterTangentNearAPoint",
                                  [](segment& s) {
                                      circle a(g_point(0, 0), 1), b(g_point(10, 0), 1);
                                      g_point p(5, 4);
                                      // A point after two circles asks for the outer tangent on
                                      // its side, here y = 1 for a point at y = 4. The ends are
                                      // the points of contact, in the order of the circles in the
                                      // list.
                                      geolist list = a & b & p;
                                      return s = list;
                                  },
                                  0, 1, 10, 1, 0},
                      SegmentCase{"OuterTangentOnTheRight",
                                  [](segment& s) {
                                      circle a(g_point(0, 0), 1), b(g_point(10, 0), 1);
                                      // Seen from the first circle towards the second, right is
                                      // -y. Swapping the circles would therefore swap the sides.
                                      geolist list = a & b & "OUTSIDE" & "RIGHT";
                                      return s = list;
                                  },
                                  0, -1, 10, -1, 0},
                      SegmentCase{"InnerTangentsNeedCirclesApart",
                                  [](segment& s) {
                                      // The radii add up to 4 but the centres are 3 apart. The
                                      // circles overlap, so no tangent passes between them.
                                      circle a(g_point(0, 0), 2), b(g_point(3, 0), 2);
                                      geolist list = a & b & "INSIDE" & "LEFT";
                                      return s = list;
                                  },
                                  9, 9, 9, 9, 1},
                      SegmentCase{"CirclesAndTwoNumbersSetNothing",
                                  [](segment& s) {
                                      circle a(g_point(0, 0), 1), b(g_point(10, 0), 1);
                                      // This list is accepted without an error although the
                                      // segment stays as it was. Code 0 therefore doesn't prove
                                      // that the ends were set.
                                      geolist list = a & b & 1.0 & 2.0;
                                      return s = list;
                                  },
                                  9, 9, 9, 9, 0},
                      SegmentCase{"PolygonEdgeNearestAPoint",
                                  [](segment& s) {
                                      g_point lo(0, 0), hi(4, 3), q(5, 1);
                                      polygon r(lo, hi);
                                      // The nearest edge to (5, 1) is the right one at x = 4. It
                                      // keeps the running order of the polygon, from (4, 3) down
                                      // to (4, 0).
                                      geolist list = r & q;
                                      return s = list;
                                  },
                                  4, 3, 4, 0, 0},
                      SegmentCase{"PolygonEdgeByNumber",
                                  [](segment& s) {
                                      g_point lo(0, 0), hi(4, 3);
                                      polygon r(lo, hi);
                                      // Edges are counted from 0. The rectangle runs (0, 0), (0,
                                      // 3), (4, 3), (4, 0), so edge 1 is the top one.
                                      geolist list = r & 1.0;
                                      return s = list;
                                  },
                                  0, 3, 4, 3, 0},
                      SegmentCase{"PolygonEdgeNumberTruncated",
                                  [](segment& s) {
                                      g_point lo(0, 0), hi(4, 3);
                                      polygon r(lo, hi);
                                      // The fraction is cut off, not rounded: 3.9 gives edge 3,
                                      // which closes the outline from (4, 0) back to (0, 0).
                                      // Rounding would give 4, which is refused.
                                      geolist list = r & 3.9;
                                      return s = list;
                                  },
                                  4, 0, 0, 0, 0},
                      SegmentCase{"PolygonEdgeAfterTheLastVertexIsRefused",
                                  [](segment& s) {
                                      g_point lo(0, 0), hi(4, 3);
                                      polygon r(lo, hi);
                                      // The rectangle has edges 0 to 3, so 4 is the first number
                                      // past the end. It is refused rather than wrapped round to
                                      // edge 0.
                                      geolist list = r & 4.0;
                                      return s = list;
                                  },
                                  9, 9, 9, 9, 3},
                      SegmentCase{"PolygonEdgeNegativeIsRefused",
                                  [](segment& s) {
                                      g_point lo(0, 0), hi(4, 3);
                                      polygon r(lo, hi);
                                      // The lower limit is checked too; counting backwards from
                                      // the last edge is not supported.
                                      geolist list = r & -1.0;
                                      return s = list;
                                  },
                                  9, 9, 9, 9, 3},
                      SegmentCase{"PolygonAndAngleFail",
                                  [](segment& s) {
                                      g_point lo(0, 0), hi(4, 3);
                                      polygon r(lo, hi);
                                      angle a(0.5, 'r');
                                      // An angle is a cell type of its own and is not taken as an
                                      // edge number, even though its value 0.5 would be cut to a
                                      // valid 0.
                                      geolist list = r & a;
                                      return s = list;
                                  },
                                  9, 9, 9, 9, 3},
                      SegmentCase{"FiveCellsFail",
                                  [](segment& s) {
                                      g_point a(0, 0), b(1, 1);
                                      // The first two points alone would make a valid segment, so
                                      // the length of the list is what makes it fail.
                                      geolist list = a & b & 1.0 & 2.0 & 3.0;
                                      return s = list;
                                  },
                                  9, 9, 9, 9, 3}),
    [](const ::testing::TestParamInfo<SegmentCase>& info) { return std::string(info.param.name); });

class SegmentFromListFlags : public GeoShapeTest {};

TEST_F(SegmentFromListFlags, FollowTheEndsAfterEveryCase) {
    g_point a(0, 0), b(0, 4);
    geolist points = a & b;
    segment s(points);
    ExpectEnds(s, 0, 0, 0, 4);
    // The segment is upright, which sets the first flag.
    ExpectFlags(s, 1, 0);
    circle c(g_point(0, 0), 1), d(g_point(10, 0), 1);
    // The centres are 10 apart and the radii add up to 2, so inner tangents exist. The left one
    // leaves the first circle above the centre line, near (0.2, 0.98), and reaches the second one
    // below it, near (9.8, -0.98).
    geolist inner = c & d & "INSIDE" & "LEFT";
    // The single = is intended: it assigns the list and tests the flag that comes back. Reusing s
    // matters, because a flag left over from the upright segment would show in the next check.
    ASSERT_TRUE(s = inner);
    ExpectFlags(s, 0, 0);
    EXPECT_GT(s.from.y, 0.0);
    EXPECT_LT(s.to.y, 0.0);
}

} // namespace
