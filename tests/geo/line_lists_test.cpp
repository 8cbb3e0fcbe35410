/*
 * Checks a line against another object or a list: % gives the crossing points, << the pieces
 * between paired crossings, >> the pieces outside them. Cutters refills the fixture's line storage
 * and returns a list over it, so one axis can be cut at chosen x values, and some results go back
 * in as the right operand of %. Result pieces are read as owned cells, whose type is the negated
 * kind.
 */
#include "list_fixture.h"
#include "vertical_slope.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using Types = std::vector<int>;

// The count is asserted first, so a length mismatch leaves this helper before expected is indexed
// past its end; the calling test still goes on.
void ExpectPoints(const geolist_ref& r, std::vector<G_POINT> expected) {
    ASSERT_EQ(r.count(), static_cast<short>(expected.size()));
    for (short i = 0; i < r.count(); ++i) {
        EXPECT_EQ(r[i].cell->type, -GEO_POINT);
        ExpectValues(r[i], {expected[i].x, expected[i].y});
    }
}

// The horizontal axis cut by vertical lines at the given x, kept in a list.
class LineCut : public ListTest {
protected:
    geolist Cutters(std::vector<double> xs) {
        cutters_.clear();
        // Reserving the full size keeps emplace_back from moving lines that list was already
        // given. The next call clears them, so a test finishes with one list before it asks for
        // another.
        cutters_.reserve(xs.size());
        geolist list;
        for (double x : xs) {
            cutters_.emplace_back(kVertical, x);
            list + cutters_.back();
        }
        return list;
    }

    line axis_{0.0, 0.0};
    std::vector<line> cutters_;
};

TEST_F(LineCut, IntersectionWithALineIsOneOwnedPoint) {
    line vertical(kVertical, 2.0);
    ExpectPoints(axis_ % vertical, {{2, 0}});
    line parallel(0.0, 3.0);
    EXPECT_EQ((axis_ % parallel).count(), 0);
    g_point p;
    EXPECT_EQ((axis_ % p).count(), 0);
}

TEST_F(LineCut, CrossingsComeInOrderAlongTheLine) {
    // The cutters go in as 3, -1, 1 and the crossings come out sorted by x.
    geolist cut = Cutters({3, -1, 1});
    ExpectPoints(axis_ % cut, {{-1, 0}, {1, 0}, {3, 0}});
    line upright(kVertical, 0.0);
    line rising(1.0, -2.0);
    line falling(-1.0, 5.0);
    geolist across;
    across + rising + falling;
    ExpectPoints(upright % across, {{0, -2}, {0, 5}});
}

// Members of a list that meet the line at one point count once each.
TEST_F(LineCut, APointSharedByTwoMembersCountsTwice) {
    line vertical(kVertical, 2.0);
    line diagonal(1.0, -2.0);
    geolist both;
    both + vertical + diagonal;
    ExpectPoints(axis_ % both, {{2, 0}, {2, 0}});
}

TEST_F(LineCut, InsideGivesTheChordsBetweenPairsOfCrossings) {
    // Crossings pair up as 1-3 and 5-7; 9 has no partner and gives nothing, just as a single
    // cutter does.
    geolist cut = Cutters({1, 3, 5, 7, 9});
    geolist_ref inside = axis_ << cut;
    ASSERT_EQ(CellTypes(inside), (Types{-GEO_SEGMENT, -GEO_SEGMENT}));
    ExpectValues(inside[0], {1, 0, 3, 0});
    ExpectValues(inside[1], {5, 0, 7, 0});
    line one(kVertical, 1.0);
    EXPECT_EQ((axis_ << one).count(), 0);
}

TEST_F(LineCut, OutsideGivesRaysAtBothEndsAndSegmentsBetween) {
    // Pairs 1-3 and 5-7 are cut out, which leaves a ray from 1 towards pi, the gap 3-5 and a ray
    // from 7 towards 0.
    geolist cut = Cutters({1, 3, 5, 7});
    geolist_ref outside = axis_ >> cut;
    ASSERT_EQ(CellTypes(outside), (Types{-GEO_RAY, -GEO_SEGMENT, -GEO_RAY}));
    ExpectValues(outside[0], {1, 0, std::numbers::pi});
    ExpectValues(outside[1], {3, 0, 5, 0});
    ExpectValues(outside[2], {7, 0, 0});

    geolist pair = Cutters({1, 3});
    geolist_ref two = axis_ >> pair;
    ASSERT_EQ(CellTypes(two), (Types{-GEO_RAY, -GEO_RAY}));
    ExpectValues(two[0], {1, 0, std::numbers::pi});
    ExpectValues(two[1], {3, 0, 0});

    // With an odd count the last crossing starts no piece.
    geolist three = Cutters({1, 3, 5});
    geolist_ref odd = axis_ >> three;
    ASSERT_EQ(CellTypes(odd), (Types{-GEO_RAY, -GEO_RAY}));
    ExpectValues(odd[1], {3, 0, 0});
}

TEST_F(LineCut, OutsideOfAVerticalLineRunsUpAndDown) {
    line upright(kVertical, 0.0);
    line low(0.0, -1.0);
    line high(0.0, 4.0);
    geolist cut;
    // The higher line is added first, yet the ray down from y -1 leads the result: crossings of a
    // vertical line are ordered by y.
    cut + high + low;
    geolist_ref outside = upright >> cut;
    ASSERT_EQ(outside.count(), 2);
    ExpectValues(outside[0], {0, -1, -std::numbers::pi / 2});
    ExpectValues(outside[1], {0, 4, std::numbers::pi / 2});
}

TEST_F(LineCut, OutsideWithoutTwoCrossingsIsTheWholeLine) {
    line one(kVertical, 1.0);
    g_point p;
    // One crossing or none cuts nothing off. The cell then has the positive type and holds the
    // address of axis_, so it refers to the line instead of owning a copy.
    for (geobject* o : std::vector<geobject*>{&one, &p}) {
        geolist_ref whole = axis_ >> *o;
        ASSERT_EQ(CellTypes(whole), (Types{GEO_LINE}));
        EXPECT_EQ(whole[0].cell->data.obj, &axis_);
    }
}

// Owned pieces of a result list are crossed through their values.
TEST_F(LineCut, ResultListsAreCrossedThroughTheirOwnedPieces) {
    geolist cut = Cutters({1, 3});
    geolist_ref outside = axis_ >> cut;
    geolist_ref inside = axis_ << cut;
    line at2(kVertical, 2.0);
    line at5(kVertical, 5.0);
    line at_minus5(kVertical, -5.0);
    ExpectPoints(at2 % inside, {{2, 0}});
    EXPECT_EQ((at5 % inside).count(), 0);
    // Rays along 0 and pi meet what lies ahead of their origins, nothing behind.
    ExpectPoints(at5 % outside, {{5, 0}});
    ExpectPoints(at_minus5 % outside, {{-5, 0}});
    EXPECT_EQ((at2 % outside).count(), 0);
}

TEST_F(LineCut, OwnedArcsGiveCrossingsInTheirRange) {
    // The full circle meets the axis at angles 0 and pi, and only 0 lies within -1 to 1.
    geolist arcs = OwnedBody().Arc(0, 0, 1, -1, 1).List();
    ExpectPoints(axis_ % arcs, {{1, 0}});
    // A tangent touching the top of an upper half circle.
    line top(0.0, 1.0);
    geolist upper = OwnedBody().Arc(0, 0, 1, 0, std::numbers::pi).List();
    ExpectPoints(top % upper, {{0, 1}});
    geolist segments = OwnedBody().Segment(2, -1, 2, 1).Number(4).Point(7, 0).List();
    ExpectPoints(axis_ % segments, {{2, 0}});
}

TEST_F(LineCut, PointsCrossAndCutNothing) {
    g_point p(1, 1);
    EXPECT_EQ((p % axis_).count(), 0);
    EXPECT_EQ((p << axis_).count(), 0);
    EXPECT_EQ((p >> axis_).count(), 0);
}

} // namespace
