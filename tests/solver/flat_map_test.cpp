// The one-array map of handles and object addresses: insertions, lookups and erasures agree with
// a node-based map under heavy collisions and wrap-around, so that an erasure never hides an entry
// behind the hole it leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "qsl/QslFlatMap.h"

namespace {

// Applies a random mix of insertions and erasures of the keys to both maps and compares every
// key's lookup after each step.
template <typename Key> void AgreesWithReference(const std::vector<Key>& keys, unsigned seed) {
    QslFlatMap<Key, int> map;
    std::unordered_map<Key, int> reference;
    std::mt19937 random(seed);
    for (int step = 0; step < 4000; ++step) {
        const Key key = keys[random() % keys.size()];
        if (random() % 3 == 0) {
            EXPECT_EQ(map.Erase(key), reference.erase(key) == 1);
        } else {
            EXPECT_EQ(map.Insert(key, step), reference.emplace(key, step).second);
        }
        for (const Key probe : keys) {
            const int* found = map.Find(probe);
            const auto expected = reference.find(probe);
            ASSERT_EQ(found != nullptr, expected != reference.end()) << "step " << step;
            if (found != nullptr) {
                EXPECT_EQ(*found, expected->second);
            }
        }
        EXPECT_EQ(map.Empty(), reference.empty());
    }
}

TEST(QslFlatMap, AgreesWithANodeMapUnderCollisionsAndWrapAround) {
    // Keys whose first slots coincide (multiples of the table sizes), neighbours that run past the
    // end of the array onto its start, and keys in sequence as handles come.
    std::vector<unsigned long> handles;
    for (unsigned long i = 1; i <= 12; ++i) {
        handles.push_back(i * 64);
        handles.push_back(i * 1024 + 63);
        handles.push_back(i);
    }
    AgreesWithReference(handles, 1);

    // Addresses a grain apart, as objects carved one after another lie.
    alignas(16) static char block[16 * 200];
    std::vector<const char*> addresses;
    for (int i = 0; i < 200; i += 3)
        addresses.push_back(block + 16 * i);
    AgreesWithReference(addresses, 2);
}

TEST(QslFlatMap, RefusesTheZeroKeyAndForgetsEverythingOnClear) {
    QslFlatMap<unsigned long, int> map;
    EXPECT_FALSE(map.Insert(0, 1));
    EXPECT_EQ(map.Find(0), nullptr);
    EXPECT_FALSE(map.Erase(0));
    EXPECT_TRUE(map.Empty());

    for (unsigned long key = 1; key <= 1000; ++key)
        ASSERT_TRUE(map.Insert(key, static_cast<int>(key)));
    ASSERT_NE(map.Find(1000), nullptr);
    EXPECT_EQ(*map.Find(1000), 1000);
    map.Clear();
    EXPECT_TRUE(map.Empty());
    EXPECT_EQ(map.Find(1000), nullptr);
    EXPECT_TRUE(map.Insert(1000, 7));
}

} // namespace
