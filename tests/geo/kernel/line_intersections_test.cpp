/*
 * Checks how LineIntersections collects the points where a line meets a list, an arc or a circle.
 * The last argument is the number of points already in the array, and the answer counts only the
 * points added. Two library-wide settings change the result: whether duplicates are kept and
 * whether end points and tangencies count.
 */
#include "../list_fixture.h"
#include "geo_constants.h"
#include "kernel_fixture.h"
#include "line_intersections.h"
#include "scratch_array.h"

namespace {

class LineIntersectionsTest : public KernelTest {
protected:
    void TearDown() override {
        // The array must be freed before the base class resets the shared state.
        FreeScratch(array_);
        KernelTest::TearDown();
    }

    G_POINT* array_ = nullptr;
    LINE axis_{0.0, 0.0};
};

// Walking a list keeps the duplicates of its members, and puts the earlier setting back.
TEST_F(LineIntersectionsTest, ListsKeepSharedPointsOnlyWhileTheyAreWalked) {
    line vertical(kVerticalSlope, 2.0);
    line diagonal(1.0, -2.0);
    geolist both;
    both + vertical + diagonal;
    // Both members meet the axis at (2, 0), and both crossings are counted.
    EXPECT_EQ(LineIntersections(axis_, both, array_, 0), 2);
    EXPECT_EQ(GeoScratchKeepDuplicates(), 0);
    // With two points already stored, the same crossing is now a duplicate and adds nothing.
    EXPECT_EQ(LineIntersections(axis_, vertical, array_, 2), 0);
    ExpectPoint(array_[1], 2, 0);
}

TEST_F(LineIntersectionsTest, ATouchingArcCountsOnlyUnderInclusiveEnds) {
    geolist upper = OwnedBody().Arc(0, 0, 1, 0, 3.141592653589793).List();
    LINE top{0.0, 1.0};
    LINE through{0.0, 0.5};
    EXPECT_EQ(LineIntersections(top, upper, array_, 0), 1);
    GeoInclusiveEnds() = 0;
    EXPECT_EQ(LineIntersections(top, upper, array_, 1), 0);
    // The line y = 0.5 crosses at x = ±0.866, well inside the arc, so the stricter rule keeps
    // both.
    EXPECT_EQ(LineIntersections(through, upper, array_, 1), 2);
}

TEST_F(LineIntersectionsTest, ATangentCircleCountsOnlyUnderInclusiveEnds) {
    circle unit(1.0);
    LINE top{0.0, 1.0};
    EXPECT_EQ(LineIntersections(top, unit, array_, 0), 1);
    ExpectPoint(array_[0], 0, 1);
    GeoInclusiveEnds() = 0;
    EXPECT_EQ(LineIntersections(top, unit, array_, 1), 0);
    FreeScratch(array_);
    LINE upright{kVerticalSlope, 0.0};
    EXPECT_EQ(LineIntersections(upright, unit, array_, 0), 2);
    ExpectPoint(array_[0], 0, -1);
    ExpectPoint(array_[1], 0, 1);
}

TEST_F(LineIntersectionsTest, TheListOperatorsFreeTheScratchArray) {
    line vertical(kVerticalSlope, 2.0);
    line diagonal(1.0, -2.0);
    geolist both;
    both + vertical + diagonal;
    line axis(0.0, 0.0);
    // Two crossings leave one piece for << and two for >>.
    EXPECT_EQ((axis % both).count(), 2);
    EXPECT_EQ(GeoScratchCount(), 0);
    EXPECT_EQ((axis << both).count(), 1);
    EXPECT_EQ(GeoScratchCount(), 0);
    EXPECT_EQ((axis >> both).count(), 2);
    EXPECT_EQ(GeoScratchCount(), 0);
}

} // namespace
