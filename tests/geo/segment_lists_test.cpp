/*
 * Checks how a segment combines with other shapes: % gives the crossing points, << the pieces
 * inside a shape, >> the pieces outside it, while < and > ask whether the segment lies wholly
 * inside or outside. The fixture holds the shapes to cut with, and ExpectPieces compares a result
 * list with expected ends. Results come in order along the segment's line, by x or, for a vertical
 * segment, by y, so expected pieces are listed that way and not in the segment's own direction.
 */
#include "list_fixture.h"
#include "vertical_slope.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Half the height of the unit circle's chord at x = 0.5: sqrt(1 - 0.5 * 0.5) = sqrt(0.75), about
// 0.866.
const double kH = std::sqrt(0.75);

using Types = std::vector<int>;

// The unit circle, the square of half-side 1 about the origin, and the U.
class SegmentCut : public ListTest {
protected:
    circle unit_{1.0};
    polygon square_ = SquareAbout(1.0);
    // At y = 2 the arms span x from 0 to 1 and from 2 to 3, with the notch between them; the
    // expected cuts depend on these figures.
    polygon u_ = UShape();
};

// Each piece as its two ends, in order along the segment's line.
void ExpectPieces(const geolist_ref& pieces, const std::vector<std::vector<double>>& ends) {
    // A wrong count ends this helper before ends is indexed past its size; the calling test itself
    // goes on.
    ASSERT_EQ(pieces.count(), static_cast<short>(ends.size()));
    for (short i = 0; i < pieces.count(); ++i) {
        // Pieces carry the negated type code, as do the points that % returns.
        ASSERT_EQ(pieces[i].cell->type, -GEO_SEGMENT) << i;
        const std::vector<double>& e = ends[static_cast<size_t>(i)];
        ExpectValues(pieces[i], {e[0], e[1], e[2], e[3]}, 1e-9);
    }
}

TEST_F(SegmentCut, ACircleCutsTheSegmentIntoPiecesInsideAndOutside) {
    segment across(g_point(-2, 0), g_point(2, 0));
    geolist_ref points = across % unit_;
    ASSERT_EQ(CellTypes(points), (Types{-GEO_POINT, -GEO_POINT}));
    ExpectValues(points[0], {-1, 0});
    ExpectValues(points[1], {1, 0});
    ExpectPieces(across << unit_, {{-1, 0, 1, 0}});
    ExpectPieces(across >> unit_, {{-2, 0, -1, 0}, {1, 0, 2, 0}});

    // The pieces run along the line whichever way the segment points.
    segment back(g_point(2, 0), g_point(-2, 0));
    ExpectPieces(back >> unit_, {{-2, 0, -1, 0}, {1, 0, 2, 0}});

    // Starting inside, the segment crosses the outline once, at x = 1, so here the first piece is
    // the inside one.
    segment from_centre(g_point(0, 0), g_point(2, 0));
    ExpectPieces(from_centre << unit_, {{0, 0, 1, 0}});
    ExpectPieces(from_centre >> unit_, {{1, 0, 2, 0}});

    // A vertical segment is ordered by y.
    segment upright(g_point(0.5, 2), g_point(0.5, -2));
    ExpectPieces(upright << unit_, {{0.5, -kH, 0.5, kH}});
    ExpectPieces(upright >> unit_, {{0.5, -2, 0.5, -kH}, {0.5, kH, 0.5, 2}});
}

TEST_F(SegmentCut, APolygonCutsTheSegmentAtEachEdge) {
    segment across(g_point(-2, 0.5), g_point(2, 0.5));
    ExpectPieces(across << square_, {{-1, 0.5, 1, 0.5}});
    ExpectPieces(across >> square_, {{-2, 0.5, -1, 0.5}, {1, 0.5, 2, 0.5}});

    // The line y = 2 meets the U at x = 0, 1, 2 and 3. Four crossings give five pieces,
    // alternately outside and inside.
    segment through_u(g_point(-1, 2), g_point(4, 2));
    EXPECT_EQ((through_u % u_).count(), 4);
    ExpectPieces(through_u << u_, {{0, 2, 1, 2}, {2, 2, 3, 2}});
    ExpectPieces(through_u >> u_, {{-1, 2, 0, 2}, {1, 2, 2, 2}, {3, 2, 4, 2}});

    // A segment that starts in the notch: its first piece lies outside.
    segment from_notch(g_point(1.5, 2), g_point(4, 2));
    ExpectPieces(from_notch << u_, {{2, 2, 3, 2}});
    ExpectPieces(from_notch >> u_, {{1.5, 2, 2, 2}, {3, 2, 4, 2}});
}

// A segment that only touches the circle lies outside it whole: the touching point is reported
// as a crossing but cuts nothing.
TEST_F(SegmentCut, ASegmentThatOnlyTouchesACircleStaysWholeOutsideIt) {
    segment tangent(g_point(-2, 1), g_point(2, 1));
    geolist_ref points = tangent % unit_;
    ASSERT_EQ(points.count(), 1);
    ExpectValues(points[0], {0, 1});
    EXPECT_EQ((tangent << unit_).count(), 0);
    ExpectPieces(tangent >> unit_, {{-2, 1, 2, 1}});

    // With no crossing at all the segment is not dropped: it goes whole to the outside list.
    segment apart(g_point(2, 0), g_point(3, 0));
    EXPECT_EQ((apart << unit_).count(), 0);
    ExpectPieces(apart >> unit_, {{2, 0, 3, 0}});
}

TEST_F(SegmentCut, OnlyShapesThatEncloseSomethingCutIntoPieces) {
    segment across(g_point(-2, 0), g_point(2, 0));
    line upright(kVertical, 0.5);
    g_point p(0, 0);
    // A line encloses nothing, so even >> gives an empty list, unlike a circle that the segment
    // misses.
    EXPECT_EQ((across << upright).count(), 0);
    EXPECT_EQ((across >> upright).count(), 0);
    // The point lies on the segment, yet it yields no crossing.
    EXPECT_EQ((across % p).count(), 0);
    segment point_like(g_point(1, 1), g_point(1, 1));
    // Building a segment with coinciding ends has set GeoError to 1, so it is put back to 0 before
    // the cut.
    GeoError() = 0;
    EXPECT_EQ((point_like << unit_).count(), 0);
}

TEST_F(SegmentCut, IntersectionPointsWithEachKindOfShape) {
    segment across(g_point(-2, 0), g_point(2, 0));
    line upright(kVertical, 0.5);
    geolist both;
    both + unit_ + upright;
    // The crossings of the list's members are merged along the segment: the line's 0.5 comes
    // between the circle's -1 and 1.
    geolist_ref points = across % both;
    ASSERT_EQ(points.count(), 3);
    ExpectValues(points[0], {-1, 0});
    ExpectValues(points[1], {0.5, 0});
    ExpectValues(points[2], {1, 0});

    ARC upper_half{{{0, 0}, 1}, 0, std::numbers::pi};
    arc upper(upper_half);
    segment vertical(g_point(0, -2), g_point(0, 2));
    // The full circle would be met at (0, -1) and (0, 1); only the second lies on the arc from 0
    // to pi.
    points = vertical % upper;
    ASSERT_EQ(points.count(), 1);
    ExpectValues(points[0], {0, 1});

    g_point below(0, -1);
    // Both rays start at (0, -1), below the segment: the upward one meets it at the origin, the
    // downward one leads away.
    ray up(std::numbers::pi / 2, below);
    ray down(-std::numbers::pi / 2, below);
    segment short_one(g_point(-1, 0), g_point(1, 0));
    points = short_one % up;
    ASSERT_EQ(points.count(), 1);
    ExpectValues(points[0], {0, 0});
    EXPECT_EQ((short_one % down).count(), 0);
}

// The two flags are not opposites: a segment that crosses the outline has both false.
struct ContainmentCase {
    const char* name;
    double x1, y1, x2, y2;
    bool inside;
    bool outside;
};

class SegmentContainment : public SegmentCut,
                           public ::testing::WithParamInterface<ContainmentCase> {};

TEST_P(SegmentContainment, AgainstTheUnitCircle) {
    const ContainmentCase& c = GetParam();
    segment s(g_point(c.x1, c.y1), g_point(c.x2, c.y2));
    EXPECT_EQ(s < unit_, c.inside);
    EXPECT_EQ(s > unit_, c.outside);
}

INSTANTIATE_TEST_SUITE_P(
    Segment, SegmentContainment,
    ::testing::Values(ContainmentCase{"Within", -0.5, 0, 0.5, 0, true, false},
                      // A touch at an end is no crossing in a containment test.
                      ContainmentCase{"ReachingTheOutline", 0, 0, 1, 0, true, false},
                      ContainmentCase{"Apart", 2, 0, 3, 0, false, true},
                      ContainmentCase{"ApartAndUpright", 2, -1, 2, 1, false, true},
                      ContainmentCase{"Crossing", 0, 0, 2, 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SegmentCut, ContainmentInPolygonsSegmentsAndShapesThatHoldNothing) {
    segment inner(g_point(-0.5, 0.5), g_point(0.5, 0.5));
    EXPECT_TRUE(inner < square_);
    EXPECT_FALSE(inner > square_);
    // Between the arms counts as outside, although the arms lie on both sides of it.
    segment notch(g_point(1.2, 2), g_point(1.8, 2));
    EXPECT_TRUE(notch > u_);
    EXPECT_FALSE(notch < u_);

    segment part(g_point(1, 0), g_point(2, 0));
    segment whole(g_point(0, 0), g_point(3, 0));
    EXPECT_TRUE(part < whole);
    EXPECT_FALSE(whole < part);

    // The line is y = 5 and the ray runs along the x axis, so neither touches inner, and nor does
    // the point. Being clear of such a shape still does not count as outside it.
    line axis(0.0, 5.0);
    g_point origin(0, 0);
    ray r(0.0, origin);
    for (geobject* o : std::vector<geobject*>{&axis, &r, &origin}) {
        EXPECT_FALSE(inner < *o);
        EXPECT_FALSE(inner > *o);
    }
}

} // namespace
