/*
 * Checks the growing array that keeps crossings sorted along a line. Tests insert through Add and
 * carry the running count themselves, while direction, duplicate handling and start index come
 * from settings outside the fixture. Those settings outlive a test, so teardown puts them back to
 * zero after releasing the array.
 */
#include "geo_constants.h"
#include "kernel_fixture.h"
#include "scratch_array.h"

#include <cstdlib>

namespace {

class ScratchArray : public KernelTest {
protected:
    void TearDown() override {
        FreeScratch(array_);
        GeoScratchDescending() = 0;
        GeoScratchKeepDuplicates() = 0;
        GeoScratchStart() = 0;
        KernelTest::TearDown();
    }

    // Returns the new total, not the number added; a dropped point leaves n as it was.
    short Add(double x, double y, short n, double m = 0.0) {
        return static_cast<short>(n + AddCrossings(G_POINT{x, y}, G_POINT{x, y}, 1, array_, n, m));
    }

    G_POINT* array_ = nullptr;
};

TEST_F(ScratchArray, KeepsPointsInOrderAlongTheLine) {
    short n = 0;
    for (double x : {3.0, -1.0, 2.0, 5.0})
        n = Add(x, 10 - x, n);
    ASSERT_EQ(n, 4);
    ExpectPoint(array_[0], -1, 11);
    ExpectPoint(array_[1], 2, 8);
    ExpectPoint(array_[2], 3, 7);
    ExpectPoint(array_[3], 5, 5);
    EXPECT_GE(GeoScratchCount(), 4);
}

TEST_F(ScratchArray, AVerticalLineOrdersByY) {
    short n = 0;
    n = Add(0, 3, n, kVerticalSlope);
    n = Add(0, -2, n, kVerticalSlope);
    ASSERT_EQ(n, 2);
    ExpectPoint(array_[0], 0, -2);
}

TEST_F(ScratchArray, DescendingRunsAndTheStartIndex) {
    GeoScratchDescending() = 1;
    short n = 0;
    for (double x : {1.0, 3.0, 2.0})
        n = Add(x, 0, n);
    ExpectPoint(array_[0], 3, 0);
    ExpectPoint(array_[2], 1, 0);
    // Cells before the start belong to an earlier run and are not scanned.
    GeoScratchDescending() = 0;
    // Three cells are in use, so the new run begins at index 3; a scan from 0 would put x = 0
    // ahead of them.
    GeoScratchStart() = 3;
    n = Add(0, 0, n);
    ExpectPoint(array_[3], 0, 0);
}

TEST_F(ScratchArray, ACoincidingPointIsDroppedUnlessDuplicatesAreKept) {
    short n = Add(1, 1, 0);
    EXPECT_EQ(Add(0.995, 1.005, n), 1);
    GeoScratchKeepDuplicates() = 1;
    EXPECT_EQ(Add(0.995, 1.005, n), 2);
}

TEST_F(ScratchArray, TwoPointsAtOnceAndGrowth) {
    short n = 0;
    // Round i adds 100 - i and 200 + i, so the last round, i = 49, supplies both ends, 51 and 249.
    for (int i = 0; i < 50; ++i)
        n = static_cast<short>(
            n + AddCrossings(G_POINT{100.0 - i, 0}, G_POINT{i + 200.0, 0}, 2, array_, n, 0.0));
    ASSERT_EQ(n, 100);
    ExpectPoint(array_[0], 51, 0);
    ExpectPoint(array_[99], 249, 0);
    FreeScratch(array_);
    EXPECT_EQ(array_, nullptr);
    EXPECT_EQ(GeoScratchCount(), 0);
}

} // namespace
