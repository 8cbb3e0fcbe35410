/*
 * Exercises the growable array template: element order under edits, refusals at bad positions, and
 * behaviour when memory runs out. A helper turns the array into a vector, so that each check
 * compares the whole contents and order at once. The failure tests arm a single refused allocation
 * just before the call under test, then check the array again afterwards.
 */
#include "kit_test.h"

#include "IwTA.h"

#include <vector>

namespace {

using ArrayTest = KitTest;

std::vector<int> Contents(const IwTA<int>& array) {
    return std::vector<int>(array.GetData(), array.GetData() + array.GetSize());
}

TEST_F(ArrayTest, KeepsInsertionOrderThroughInsertsRemovalsAndSwaps) {
    IwTA<int> array;
    for (const int value : {3, 1, 2})
        ASSERT_EQ(array.Add(value), IW_SUCCESS);
    // Index 0 puts 9 in front. Index 4 equals the size by then, so the next insert appends 8.
    ASSERT_EQ(array.InsertAt(0, 9), IW_SUCCESS);
    ASSERT_EQ(array.InsertAt(4, 8), IW_SUCCESS);
    EXPECT_EQ(Contents(array), (std::vector<int>{9, 3, 1, 2, 8}));
    // Dropping index 1 removes the 3 and leaves 9, 1, 2, 8 for the swap.
    ASSERT_EQ(array.RemoveAt(1), IW_SUCCESS);
    ASSERT_EQ(array.Swap(0, 1), IW_SUCCESS);
    EXPECT_EQ(Contents(array), (std::vector<int>{1, 9, 2, 8}));
    unsigned long index = 0;
    ASSERT_TRUE(array.FindElement(2, index));
    EXPECT_EQ(index, 2u);
    EXPECT_FALSE(array.FindElement(7, index));
    array.ReverseOrder();
    EXPECT_EQ(Contents(array), (std::vector<int>{8, 2, 9, 1}));

    // Positions past the end are refused and change nothing.
    EXPECT_EQ(array.InsertAt(5, 0), IW_ERR_GENERAL);
    EXPECT_EQ(array.RemoveAt(4), IW_ERR_GENERAL);
    EXPECT_EQ(array.Swap(0, 4), IW_ERR_GENERAL);
    EXPECT_EQ(array.GetSize(), 4u);
}

TEST_F(ArrayTest, RefusedGrowthLeavesTheArrayAsItWas) {
    IwTA<int> array;
    array.Add(1);
    sx::test::AllocationFailure::FailNth(1);
    EXPECT_EQ(array.ReSize(100), IW_ERR_OUT_OF_MEMORY);
    EXPECT_EQ(Contents(array), (std::vector<int>{1}));
    IwTA<int> other;
    for (int i = 0; i < 50; ++i)
        other.Add(i);
    // Armed only after other is filled, since its own Add calls allocate too.
    sx::test::AllocationFailure::FailNth(1);
    EXPECT_EQ(array.Copy(other), IW_ERR_OUT_OF_MEMORY);
    EXPECT_EQ(Contents(array), (std::vector<int>{1}));
    ASSERT_EQ(array.Copy(other), IW_SUCCESS);
    EXPECT_EQ(Contents(array), Contents(other));
}

TEST_F(ArrayTest, ArraysAllocatedInAContextFailLikeOtherKitAllocations) {
    sx::test::AllocationFailure::FailNth(1);
    // Failure shows as a null pointer, not an exception.
    EXPECT_EQ(new (m_context) IwTA<unsigned long>, nullptr);
    auto* list = new (m_context) IwTA<unsigned long>;
    ASSERT_NE(list, nullptr);
    list->Add(4);
    delete list;
}

} // namespace
