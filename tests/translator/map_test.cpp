/*
 * Tests an ordered map whose non-const operator[] leaves it unchecked until IsOkay or CvMapIsOkay
 * is called. Using an unchecked map for a lookup, a size or another entry ends the process with an
 * assertion message, so the tests enter values through a helper that checks after each one. Misuse
 * is run in exit tests, and failed allocations are armed to show that the map reports 1002 and
 * stays in that error state.
 */
#include "cv_test.h"

#include "CvStdMap.h"
#include "CvStdString.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using sx::test::AllocationFailure;
using ::testing::ElementsAre;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;
using ::testing::Pair;

namespace {

using NumberMap = CvStdMap<unsigned, unsigned>;

static_assert(!std::is_copy_constructible_v<NumberMap> && !std::is_copy_assignable_v<NumberMap>,
              "a map is never copied");

// Entries of a checked map, in iteration order.
template <class K, class V> std::vector<std::pair<K, V>> Entries(const CvStdMap<K, V>& map) {
    std::vector<std::pair<K, V>> entries;
    // Iteration requires a checked map, as find and size do, so callers pass maps that have just
    // answered IsOkay or been filled through Enter.
    for (const auto& pair : map)
        entries.emplace_back(pair.first, pair.second);
    return entries;
}

// Enters key with value and checks the map, as every owner does.
template <class K, class V> long Enter(CvStdMap<K, V>& map, const K& key, const V& value) {
    // The assignment goes through the reference that operator[] returns, so the check can only
    // come after it. The result is 1000, or 1002 when the entry could not be allocated.
    map[key] = value;
    return CvMapIsOkay(map);
}

class MapTest : public CvTest {};

TEST_F(MapTest, KeepsKeysInAscendingOrderAndFindsThem) {
    NumberMap map;
    // A new map counts as checked: find and size work on it without a prior IsOkay.
    EXPECT_EQ(map.find(4), map.end());
    EXPECT_EQ(map.size(), 0u);
    for (unsigned key : {5u, 1u, 3u})
        ASSERT_EQ(Enter(map, key, key * 10), 1000);
    EXPECT_THAT(Entries(map), ElementsAre(Pair(1, 10), Pair(3, 30), Pair(5, 50)));
    ASSERT_NE(map.find(3), map.end());
    EXPECT_EQ(map.find(3)->second, 30u);
    EXPECT_EQ(map.find(4), map.end());
    // Key 4 is absent, so lower_bound gives the next greater key, 5. Nothing reaches 6, so that
    // search gives end().
    EXPECT_EQ(map.lower_bound(4)->first, 5u);
    EXPECT_EQ(map.lower_bound(6), map.end());
    EXPECT_EQ(map.back().first, 5u);
    // The const reference selects the const operator[], which only looks up. It adds no entry and
    // leaves the map usable without another check.
    const NumberMap& constant = map;
    EXPECT_EQ(constant[1], 10u);

    map.erase(3);
    EXPECT_EQ(map.IsOkay(), 1000);
    EXPECT_THAT(Entries(map), ElementsAre(Pair(1, 10), Pair(5, 50)));
    map.clear();
    EXPECT_EQ(map.size(), 0u);
}

// Keys past the greatest are appended without a search; every arrival order must still end
// ascending, with a repeated key kept once under its latest value.
TEST_F(MapTest, EveryArrivalOrderEndsAscending) {
    const std::vector<std::vector<unsigned>> orders = {
        {1, 2, 3, 4}, {4, 3, 2, 1}, {1, 2, 4, 3}, {2, 4, 4, 1, 3}, {3, 3, 1, 4, 2, 4}};
    for (const std::vector<unsigned>& order : orders) {
        NumberMap map;
        // The value records the arrival position: in {2, 4, 4, 1, 3} key 4 first gets 41 and is
        // then overwritten with 42.
        for (unsigned i = 0; i < order.size(); ++i)
            ASSERT_EQ(Enter(map, order[i], order[i] * 10 + i), 1000);
        std::vector<std::pair<unsigned, unsigned>> expected;
        for (unsigned key = 1; key <= 4; ++key) {
            // Searching backwards finds the last arrival of the key. base() points one past it,
            // hence the extra -1: for key 4 in {2, 4, 4, 1, 3} base() is at index 3, so last is 2
            // and the expected value 42. Each order must contain all keys from 1 to 4, or the
            // index would wrap below zero.
            const unsigned last = static_cast<unsigned>(
                std::find(order.rbegin(), order.rend(), key).base() - order.begin() - 1);
            expected.emplace_back(key, key * 10 + last);
        }
        EXPECT_EQ(Entries(map), expected) << "order starting " << order[0];
        // Keys just outside both ends must not be found, which covers the paths past the greatest
        // and before the smallest key.
        EXPECT_EQ(map.find(5), map.end());
        EXPECT_EQ(map.find(0), map.end());
    }
}

TEST_F(MapTest, MissingKeyGivesAValueInitialisedEntry) {
    NumberMap map;
    EXPECT_EQ(map[7], 0u);
    ASSERT_EQ(map.IsOkay(), 1000);
    CvStdMap<unsigned, const int*> pointers;
    EXPECT_EQ(pointers[2], nullptr);
    ASSERT_EQ(pointers.IsOkay(), 1000);

    // A present key gives its value but still leaves the map to be checked.
    ASSERT_EQ(Enter(map, 7u, 70u), 1000);
    EXPECT_EQ(map[7], 70u);
    // The exit test runs find in a child process. The map in this process therefore stays
    // unchecked, and the IsOkay below makes it usable again.
    EXPECT_EXIT((void)map.find(7), ExitedWithCode(1),
                HasSubstr("Assertation failure in ..\\Include\\CvStdMap, line "));
    EXPECT_EQ(map.IsOkay(), 1000);
    EXPECT_EQ(map.size(), 1u);
}

TEST_F(MapTest, OrdersStringKeysByByteValues) {
    CvStdMap<CvStdString, unsigned> map;
    unsigned value = 0;
    // The order tells byte comparison from alphabetical order: "B" (0x42) sorts before "a" (0x61),
    // and "a" before the longer "ab". Values count arrivals, so "a" holds 2.
    for (const char* text : {"ab", "a", "B", "b"}) {
        const CvStdString key(text);
        // Strings follow the same check protocol as the map: each is checked before it serves as a
        // key.
        ASSERT_EQ(key.IsOkay(), 1000);
        ASSERT_EQ(Enter(map, key, ++value), 1000);
    }
    std::vector<std::string> keys;
    for (const auto& pair : map)
        keys.push_back(pair.first.c_str());
    EXPECT_THAT(keys, ElementsAre("B", "a", "ab", "b"));
    const CvStdString a("a");
    ASSERT_EQ(a.IsOkay(), 1000);
    EXPECT_EQ(map.find(a)->second, 2u);
}

TEST_F(MapTest, PairKeysOrderLeftToRight) {
    using Edge = CvStdPair<unsigned, unsigned>;
    CvStdMap<Edge, unsigned> map;
    // Values spell out their key, 21, 19 and 13 in order of arrival. Sorted by first and then
    // second member they read 13, 19, 21.
    for (const Edge& key : {Edge(2, 1), Edge(1, 9), Edge(1, 3)})
        ASSERT_EQ(Enter(map, key, key.first * 10 + key.second), 1000);
    std::vector<unsigned> values;
    for (const auto& pair : map)
        values.push_back(pair.second);
    EXPECT_THAT(values, ElementsAre(13, 19, 21));
    EXPECT_EQ(map.find(Edge(1, 4)), map.end());
}

TEST_F(MapTest, SwapExchangesEntriesAndFlags) {
    NumberMap a;
    NumberMap b;
    ASSERT_EQ(Enter(a, 1u, 1u), 1000);
    // This entry is deliberately left unchecked. After the swap the pending check belongs to a, so
    // b.size() must work at once while a needs IsOkay before it is read.
    b[2] = 2;
    a.CvSwap(b);
    EXPECT_EQ(b.size(), 1u);
    EXPECT_EQ(a.IsOkay(), 1000);
    EXPECT_THAT(Entries(a), ElementsAre(Pair(2, 2)));
}

TEST_F(MapTest, ProgrammingErrorsEndTheProcess) {
    // Each case builds its own map inside the lambda, so the misuse happens wholly in the child
    // process of the exit test.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"find on an unchecked map",
         [] {
             NumberMap map;
             map[1] = 1;
             (void)map.find(1);
         }},
        {"second entry without a check",
         [] {
             NumberMap map;
             map[1] = 1;
             map[2] = 2;
         }},
        {"erase of an absent key",
         [] {
             // Entering through the helper leaves the map checked, so the assertion comes from the
             // erase and not from a pending check.
             NumberMap map;
             (void)Enter(map, 1u, 1u);
             map.erase(2);
         }},
        {"constant lookup of an absent key",
         [] {
             const NumberMap map;
             (void)map[3];
         }},
        {"size of an unchecked map",
         [] {
             NumberMap map;
             map[1] = 1;
             (void)map.size();
         }},
    };
    for (const auto& [name, run] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EXIT(run(), ExitedWithCode(1),
                    HasSubstr("Assertation failure in ..\\Include\\CvStdMap, line "));
    }
}

TEST_F(MapTest, AllocationFailureLeavesTheMapInItsErrorState) {
    NumberMap map;
    // The first allocation after this call fails, which is the one for the entry of key 4.
    // operator[] must still return something that can be assigned to.
    AllocationFailure::FailNth(1);
    map[4] = 40;
    EXPECT_EQ(CvMapIsOkay(map), 1002);
    EXPECT_EQ(map.size(), 0u);
    // The error state lasts: a later entry is not stored and the status stays 1002. After the
    // check, size and find may still be called and see an empty map.
    map[5] = 50;
    EXPECT_EQ(map.IsOkay(), 1002);
    EXPECT_EQ(map.find(5), map.end());
    // The failure is told by status alone; no error report is filed.
    EXPECT_TRUE(nmtlib::ErrorReports().empty());
}

TEST_F(MapTest, EveryAllocationFailureOfStringKeysEndsInTheErrorState) {
    // The keys are made before the failure is armed, so every counted allocation is the map's.
    std::vector<CvStdString> keys;
    // Keys run from "key19" down to "key0", so the smallest key arrives last, with value 19.
    for (unsigned i = 0; i < 20; ++i)
        keys.emplace_back(("key" + std::to_string(19 - i)).c_str());
    for (const CvStdString& key : keys)
        ASSERT_EQ(key.IsOkay(), 1000);
    const unsigned failures = sx::test::ForEachAllocationFailure([&](unsigned n) {
        SCOPED_TRACE(testing::Message() << "failing allocation " << n);
        CvStdMap<CvStdString, unsigned> names;
        long status = 1000;
        // The loop stops at the first failed entry, so status holds the outcome of the armed
        // allocation.
        for (unsigned i = 0; i < keys.size() && status == 1000; ++i)
            status = Enter(names, keys[i], i);
        // Fired() tells whether the armed allocation was reached. Once n exceeds what the map
        // needs, the run completes and the full contents are checked.
        EXPECT_EQ(status, AllocationFailure::Fired() ? 1002 : 1000);
        if (status != 1000)
            return;
        ASSERT_EQ(names.size(), 20u);
        EXPECT_STREQ(names.begin()->first.c_str(), "key0");
        EXPECT_EQ(names.begin()->second, 19u);
    });
    // More than 20 failures for 20 entries means that entering a string key can take more than one
    // allocation, and that those were made to fail too.
    EXPECT_GT(failures, 20u);
}

} // namespace
