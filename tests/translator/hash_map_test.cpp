#include "alloc_failure.h"
#include "cv_test.h"

#include "CvHashMap.h"

#include <map>
#include <vector>

using sx::test::AllocationFailure;

namespace {

using HashMapTest = CvTest;

// Keys in runs, strides and at the top of the index range, through several doublings of the
// table, checked against a reference map after every change.
TEST_F(HashMapTest, FindsWhatWasSetAndNothingElse) {
    CvHashMap<unsigned> map;
    std::map<unsigned, unsigned> reference;
    const auto set = [&](unsigned key, unsigned value) {
        ASSERT_EQ(map.Set(key, value), 1000) << key;
        reference[key] = value;
    };
    for (unsigned key = 0; key < 300; ++key)
        set(key, key * 3);
    for (unsigned key = 1u << 20; key < (1u << 20) + 300 * 4096; key += 4096)
        set(key, key + 1);
    for (unsigned key : {2147483647u, 2147483646u, 1u << 30, 0u, 17u})
        set(key, 7);
    EXPECT_EQ(map.size(), reference.size());
    for (const auto& [key, value] : reference) {
        unsigned found = 0;
        ASSERT_TRUE(map.Find(key, found)) << key;
        EXPECT_EQ(found, value) << key;
    }
    for (unsigned key : {300u, 301u, (1u << 20) + 1, 2147483645u, 1u << 31}) {
        unsigned found = 99;
        EXPECT_FALSE(map.Find(key, found)) << key;
        EXPECT_EQ(found, 99u);
    }
    unsigned found = 0;
    EXPECT_FALSE(CvHashMap<unsigned>().Find(0, found));
}

// Addresses as keys: Add enters a new key with the value offered and gives back the value of a
// key already held, through several doublings of the table.
TEST_F(HashMapTest, AddKeepsTheFirstValueOfAnAddress) {
    std::vector<int> objects(200);
    CvHashMap<const int*> map;
    for (unsigned i = 0; i < objects.size(); ++i) {
        unsigned value = i;
        ASSERT_EQ(map.Add(&objects[i], value), 1000);
        EXPECT_EQ(value, i);
    }
    for (unsigned i = 0; i < objects.size(); ++i) {
        unsigned value = 1000 + i;
        ASSERT_EQ(map.Add(&objects[i], value), 1000);
        EXPECT_EQ(value, i);
    }
    EXPECT_EQ(map.size(), objects.size());
    unsigned found = 0;
    const int outside = 0;
    EXPECT_FALSE(map.Find(&outside, found));
}

// A table that cannot grow refuses the new key and keeps every earlier one.
TEST_F(HashMapTest, AFailedGrowthKeepsTheEntries) {
    CvHashMap<unsigned> map;
    for (unsigned key = 0; key < 8; ++key)
        ASSERT_EQ(map.Set(key, key + 10), 1000);
    AllocationFailure::FailNth(1);
    EXPECT_EQ(map.Set(8, 18), 1002);
    EXPECT_TRUE(AllocationFailure::Fired());
    AllocationFailure::Disarm();
    EXPECT_EQ(map.size(), 8u);
    for (unsigned key = 0; key < 8; ++key) {
        unsigned found = 0;
        ASSERT_TRUE(map.Find(key, found));
        EXPECT_EQ(found, key + 10);
    }
    unsigned found = 0;
    EXPECT_FALSE(map.Find(8, found));
    EXPECT_EQ(map.Set(8, 18), 1000);
    EXPECT_TRUE(map.Find(8, found));
}

// Room made ahead, before any key, among keys or less than held, changes nothing a lookup sees;
// room that cannot be had is refused with the map kept whole.
TEST_F(HashMapTest, ReservedRoomKeepsEveryEntry) {
    const struct {
        unsigned before;
        unsigned reserved;
    } cases[] = {{0, 0}, {0, 1000}, {5, 1000}, {100, 50}, {7, 9}, {300, 1u << 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " keys, room for " << c.reserved);
        CvHashMap<unsigned> map;
        const auto key = [](unsigned i) { return i * 7919u + 3u; };
        for (unsigned i = 0; i < c.before; ++i)
            ASSERT_EQ(map.Set(key(i), i), 1000);
        ASSERT_EQ(map.Reserve(c.reserved), 1000);
        const unsigned all = c.before + c.reserved;
        for (unsigned i = c.before; i < all; ++i)
            ASSERT_EQ(map.Set(key(i), i), 1000);
        EXPECT_EQ(map.size(), all);
        for (unsigned i = 0; i < all; ++i) {
            unsigned found = ~0u;
            ASSERT_TRUE(map.Find(key(i), found)) << i;
            EXPECT_EQ(found, i);
        }
        unsigned found = 0;
        EXPECT_FALSE(map.Find(key(all), found));
    }

    CvHashMap<unsigned> map;
    ASSERT_EQ(map.Set(1, 10), 1000);
    EXPECT_EQ(map.Reserve(0x80000000u), 1002);
    AllocationFailure::FailNth(1);
    EXPECT_EQ(map.Reserve(100), 1002);
    EXPECT_TRUE(AllocationFailure::Fired());
    AllocationFailure::Disarm();
    unsigned found = 0;
    EXPECT_TRUE(map.Find(1, found));
    EXPECT_EQ(found, 10u);
    EXPECT_EQ(map.size(), 1u);
}

} // namespace
