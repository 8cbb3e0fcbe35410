// The handle-backed array with 32-bit counts in host memory: the room each
// growth policy makes, the check of the size the host gives, refused
// resizes and clamped indexes.
#include "HandleArray32.h"
#include "HostBoundFixture.h"
#include "RecordMemory.h"

#include <cstring>

namespace {

using HandleArray32Test = HostBoundFixture<>;

uint32_t CountWord(const HandleArray32& array) {
    uint32_t count = 0;
    std::memcpy(&count, HandleBytes(array.Handle()), sizeof count);
    return count;
}

int32_t Element(const HandleArray32& array, uint32_t index) {
    int32_t value = 0;
    std::memcpy(&value, array.At(index), sizeof value);
    return value;
}

TEST_F(HandleArray32Test, EachPolicyMakesItsRoom) {
    struct Case {
        const char* what;
        int32_t policy;
        uint32_t before; // elements appended first
        uint32_t grow;   // then one growth by this many
        uint32_t capacity;
    };
    const Case cases[] = {
        {"room left", 2, 3, 7, 10},
        {"exact", 0, 10, 1, 11},
        {"tens: 10 to 11", 1, 10, 1, 20},
        {"tens: 20 to 21", 1, 20, 1, 30},
        {"a fifth: count + 10 beats 12", 2, 10, 1, 20},
        {"a fifth never less than asked", 2, 10, 100, 110},
        {"another policy grows exactly", 7, 10, 5, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandleArray32 array(4, c.policy);
        for (int32_t i = 0; i < static_cast<int32_t>(c.before); ++i)
            ASSERT_TRUE(array.Append(&i));
        ASSERT_TRUE(array.Grow(c.grow));
        EXPECT_EQ(array.Count(), c.before + c.grow);
        EXPECT_EQ(CountWord(array), c.before + c.grow);
        EXPECT_EQ(array.Capacity(), c.capacity);
        EXPECT_EQ(host_.Memory().HandleSize(array.Handle()), 4u + 4u * c.capacity);
        if (c.before > 0) {
            EXPECT_EQ(Element(array, c.before - 1), static_cast<int32_t>(c.before - 1));
        }
    }
    // By a fifth from a capacity of 100.
    HandleArray32 large(4, 2);
    ASSERT_TRUE(large.Grow(100));
    ASSERT_EQ(large.Capacity(), 100u);
    ASSERT_TRUE(large.Grow(1));
    EXPECT_EQ(large.Capacity(), 120u);
}

TEST_F(HandleArray32Test, IndexesAreClampedAndAnEmptyArrayHasNoElement) {
    HandleArray32 array(4, 1);
    EXPECT_EQ(array.At(0), nullptr);
    for (int32_t i = 0; i < 3; ++i)
        ASSERT_TRUE(array.Append(&i));
    EXPECT_EQ(Element(array, 1), 1);
    EXPECT_EQ(Element(array, 3), 2);
    EXPECT_EQ(Element(array, 0xFFFFFFFFu), 2);
}

TEST_F(HandleArray32Test, AResizeTheHostRefusesOrCutsShortChangesNothing) {
    HandleArray32 array(4, 1);
    for (int32_t i = 0; i < 10; ++i)
        ASSERT_TRUE(array.Append(&i));
    // The host answers the resize but keeps the old size.
    host_.Routines().Set<379>(+[](intptr_t, intptr_t) { return true; });
    const int32_t value = 99;
    EXPECT_FALSE(array.Append(&value));
    EXPECT_EQ(array.Count(), 10u);
    EXPECT_EQ(CountWord(array), 10u);
    EXPECT_EQ(array.Capacity(), 10u);
    // More elements than a host size can hold are refused before asking.
    HandleArray32 wide(0x10000, 0);
    ASSERT_NE(wide.Handle(), 0);
    EXPECT_FALSE(wide.Grow(0x10000));
    EXPECT_EQ(wide.Count(), 0u);
    EXPECT_FALSE(array.Grow(0xFFFFFFFFu)) << "past 2^32 - 1 elements";
}

TEST_F(HandleArray32Test, WithoutABlockStaysEmpty) {
    host_.Memory().FailAllocation(1);
    HandleArray32 failed(4, 2);
    EXPECT_EQ(failed.Handle(), 0);
    failed.SetCount(3);
    EXPECT_EQ(failed.Count(), 0u);
    EXPECT_FALSE(failed.Grow(1));
    const int32_t value = 1;
    EXPECT_FALSE(failed.Append(&value));
    HandleArray32 noElements(0, 0);
    EXPECT_EQ(noElements.Handle(), 0);
}

} // namespace
