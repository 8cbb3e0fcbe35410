// The handle-backed growable array in host memory: growth, the count word,
// clamped indexes, removal and its limits.
#include "HandleArray.h"
#include "HostBoundFixture.h"
#include "RecordMemory.h"

#include <vector>

namespace {

using HandleArrayTest = HostBoundFixture<>;

// Reads the first two bytes of the block, so it only suits arrays built with their count word at
// offset 0. The biased array below keeps its word at offset 2 and is read directly instead.
int16_t CountWord(const HandleArray& array) {
    return LoadAt<int16_t>(HandleBytes(array.Handle()));
}

// The address is loaded without a null check, so the array must hold at least one element; an
// empty one returns nullptr from ElementAddress.
int32_t Element(const HandleArray& array, int16_t index) {
    return LoadAt<int32_t>(array.ElementAddress(index));
}

// The range is half open: 10 to 14 appends 10, 11, 12 and 13. Starting from 0 makes each value
// equal its index, which later checks rely on. A failed ASSERT_TRUE leaves only this helper, and
// the calling test goes on.
void AppendNumbers(HandleArray& array, int from, int to) {
    for (int32_t i = from; i < to; ++i)
        ASSERT_TRUE(array.Add(i));
}

struct GrowthCase {
    const char* name;
    int16_t initialCapacity;
    bool doubling;
    int appends;
    int16_t capacity;
};

TEST_F(HandleArrayTest, GrowsInTensOrByDoubling) {
    // Without doubling, capacity moves in steps of ten: the eleventh append takes it from 10 to
    // 20. With doubling, the ninth append takes 8 to 16, but a capacity of 0 cannot be doubled and
    // starts at 10.
    const GrowthCase cases[] = {
        {"first append of an empty array", 0, false, 1, 10},
        {"eleventh append", 0, false, 11, 20},
        {"room left", 5, false, 5, 5},
        {"doubling past 8", 8, true, 9, 16},
        {"doubling from nothing grows in tens", 0, true, 1, 10},
    };
    for (const GrowthCase& c : cases) {
        HandleArray array(4, 2, 0, false, c.initialCapacity, c.doubling);
        AppendNumbers(array, 0, c.appends);
        EXPECT_EQ(array.Capacity(), c.capacity) << c.name;
        EXPECT_EQ(array.Count(), c.appends) << c.name;
        // The block follows the capacity, not the count: two header bytes plus four per slot, so
        // 20 slots take 82 bytes even with eleven elements in use.
        EXPECT_EQ(HandleSize(array.Handle()), 2u + 4u * c.capacity) << c.name;
        EXPECT_EQ(Element(array, static_cast<int16_t>(c.appends - 1)), c.appends - 1);
    }
}

TEST_F(HandleArrayTest, DoublingMakesRoomForALargeGrowth) {
    HandleArray array(4, 2, 0, false, 8, true);
    // Grow raises the count as well as the capacity. One doubling gives 16, still short of 20, so
    // the capacity has to double again to 32.
    ASSERT_TRUE(array.Grow(20));
    EXPECT_EQ(array.Capacity(), 32);
    EXPECT_EQ(array.Count(), 20);
}

TEST_F(HandleArrayTest, CountWordCarriesTheBias) {
    // Elements of 24 bytes behind a 4-byte header, with the count word at offset 2. The bias
    // stores the count less one: -1 when empty, 2 for three elements, while Count() still reports
    // 3.
    HandleArray biased(24, 4, 2, true, 0, false);
    EXPECT_EQ(LoadAt<int16_t>(HandleBytes(biased.Handle()) + 2), -1);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(biased.Grow(1));
    EXPECT_EQ(LoadAt<int16_t>(HandleBytes(biased.Handle()) + 2), 2);
    EXPECT_EQ(biased.Count(), 3);
    HandleArray plain(4, 2, 0, false, 0, false);
    AppendNumbers(plain, 0, 3);
    EXPECT_EQ(CountWord(plain), 3);
}

TEST_F(HandleArrayTest, IndexesAreClampedAndAnEmptyArrayHasNoElement) {
    HandleArray array(4, 2, 0, false, 0, false);
    EXPECT_EQ(array.ElementAddress(0), nullptr);
    EXPECT_EQ(array.At(-1), nullptr);
    AppendNumbers(array, 10, 14);
    // The elements are 10 to 13, so -5 is clamped to index 0 and 99 to index 3.
    EXPECT_EQ(Element(array, -5), 10);
    EXPECT_EQ(Element(array, 2), 12);
    EXPECT_EQ(Element(array, 99), 13);
}

struct RemovalCase {
    const char* name;
    int16_t start, n;
    int16_t count, capacity;
    std::vector<int32_t> kept;
};

TEST_F(HandleArrayTest, RemovesRangesAndShrinksAcrossTens) {
    // Removal from twelve elements in 20 slots. Nine left shrink the block to 10 slots, while ten
    // or eleven left keep 20, and an emptied array still keeps 10. A range that does not fit is
    // refused whole: start 10 with count 3 does not remove the two elements that exist.
    const RemovalCase cases[] = {
        {"three of twelve", 2, 3, 9, 10, {0, 1, 5, 6, 7, 8, 9, 10, 11}},
        {"one of twelve", 0, 1, 11, 20, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"the tail", 10, 2, 10, 20, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"everything", 0, 12, 0, 10, {}},
        {"negative count", 0, -1, 12, 20, {}},
        {"negative start", -1, 1, 12, 20, {}},
        {"start past the end", 12, 0, 12, 20, {}},
        {"more than remain", 10, 3, 12, 20, {}},
    };
    for (const RemovalCase& c : cases) {
        // Twenty slots from the start hold the twelve elements without growth, so a different
        // capacity afterwards comes from the removal.
        HandleArray array(4, 2, 0, false, 20, false);
        AppendNumbers(array, 0, 12);
        array.RemoveRange(c.start, c.n);
        EXPECT_EQ(array.Count(), c.count) << c.name;
        EXPECT_EQ(CountWord(array), c.count) << c.name;
        EXPECT_EQ(array.Capacity(), c.capacity) << c.name;
        EXPECT_EQ(HandleSize(array.Handle()), 2u + 4u * c.capacity) << c.name;
        for (size_t i = 0; i < c.kept.size(); ++i)
            EXPECT_EQ(Element(array, static_cast<int16_t>(i)), c.kept[i]) << c.name;
    }
    HandleArray array(4, 2, 0, false, 0, false);
    AppendNumbers(array, 0, 5);
    array.RemoveAll();
    EXPECT_EQ(array.Count(), 0);
}

TEST_F(HandleArrayTest, RefusesGrowthItCannotHold) {
    HandleArray array(1, 2, 0, false, 0, false);
    // One-byte elements keep the block small near the limit. 32760 + 10 would pass 32767 and is
    // refused without changing the count, so adding 7 still lands exactly on kMaxCount.
    ASSERT_TRUE(array.Grow(32760));
    EXPECT_FALSE(array.Grow(10));
    EXPECT_TRUE(array.Grow(7));
    EXPECT_EQ(array.Count(), HandleArray::kMaxCount);
    EXPECT_FALSE(array.Grow(1));

    HandleArray small(4, 2, 0, false, 0, false);
    AppendNumbers(small, 0, 10);
    // Ten elements fill the ten slots, so the next append needs a larger block. The routine is
    // replaced only after those appends, so its failure can touch nothing but the eleventh. Count,
    // capacity and the stored word must then all still say 10.
    host_.Routines().Set<379>(+[](intptr_t, intptr_t) { return false; });
    const int32_t value = 99;
    EXPECT_FALSE(small.Append(&value));
    EXPECT_EQ(small.Count(), 10);
    EXPECT_EQ(small.Capacity(), 10);
    EXPECT_EQ(CountWord(small), 10);
}

TEST_F(HandleArrayTest, WithoutABlockStaysEmpty) {
    // Makes the constructor's own allocation fail. With no handle there is no count word to write,
    // so SetCount must leave the count at 0.
    host_.Memory().FailAllocation(1);
    HandleArray failed(4, 2, 0, false, 4, false);
    EXPECT_EQ(failed.Handle(), 0);
    failed.SetCount(3);
    EXPECT_EQ(failed.Count(), 0);
    EXPECT_FALSE(failed.Grow(1));
    // A two-byte count at offset 1 would cover bytes 1 and 2, but the header ends after byte 1.
    // The constructor takes no block rather than overlap the first element.
    HandleArray countOutsideHeader(4, 2, 1, false, 4, false);
    EXPECT_EQ(countOutsideHeader.Handle(), 0);
}

} // namespace
