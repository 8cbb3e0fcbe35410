#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "QslPrefetch.h"

namespace {

struct Item {
    int index;
};

// A list of exactly `count` items, each its own heap block, so that a look past either end of
// the list or a look at a freed item shows under the sanitizers.
struct ItemList {
    explicit ItemList(std::size_t count) {
        owned.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            owned.push_back(std::make_unique<Item>(Item{static_cast<int>(i)}));
        items.reserve(count);
        for (const auto& item : owned)
            items.push_back(item.get());
        items.shrink_to_fit();
    }
    std::vector<std::unique_ptr<Item>> owned;
    std::vector<Item*> items;
};

struct WalkCase {
    std::string name;
    std::size_t count;
    int stopAt; // the item whose visit answers false; -1 for none
};

void PrintTo(const WalkCase& walk, std::ostream* out) {
    *out << walk.name;
}

class VisitAheadTest : public testing::TestWithParam<WalkCase> {};

// The visits come in list order and end with the one that answers false; the linked stage looks at
// each item half the distance ahead once, only while that item is still to be visited and lies in
// the list.
TEST_P(VisitAheadTest, VisitsInOrderUntilStoppedAndLooksAheadAtEachItemOnce) {
    constexpr std::size_t kAhead = 8;
    const WalkCase& walk = GetParam();
    ItemList list(walk.count);
    std::vector<int> visited;
    std::vector<int> near;
    const bool completed = QslVisitLinkedAheadWhile<kAhead>(
        list.items, sizeof(Item), [&near](const Item* item) { near.push_back(item->index); },
        [&visited, &walk](Item* item) {
            visited.push_back(item->index);
            return item->index != walk.stopAt;
        });

    const int last = walk.stopAt >= 0 ? walk.stopAt : static_cast<int>(walk.count) - 1;
    EXPECT_EQ(completed, walk.stopAt < 0);
    std::vector<int> expectedVisits;
    for (int i = 0; i <= last; ++i)
        expectedVisits.push_back(i);
    EXPECT_EQ(visited, expectedVisits);
    std::vector<int> expectedNear;
    for (int i = 0; i <= last; ++i) {
        const int ahead = i + static_cast<int>(kAhead / 2);
        if (ahead < static_cast<int>(walk.count))
            expectedNear.push_back(ahead);
    }
    EXPECT_EQ(near, expectedNear);

    // The short walk without a linked stage visits alike.
    std::vector<int> headsVisited;
    EXPECT_EQ(QslVisitHeadsAheadWhile(list.items, sizeof(Item),
                                      [&headsVisited, &walk](Item* item) {
                                          headsVisited.push_back(item->index);
                                          return item->index != walk.stopAt;
                                      }),
              completed);
    EXPECT_EQ(headsVisited, expectedVisits);
}

INSTANTIATE_TEST_SUITE_P(
    Walks, VisitAheadTest,
    testing::Values(WalkCase{"Empty", 0, -1}, WalkCase{"One", 1, -1},
                    WalkCase{"ShorterThanTheLinkedStage", 3, -1},
                    WalkCase{"AsLongAsTheLinkedStage", 4, -1},
                    WalkCase{"ShorterThanTheDistance", 7, -1},
                    WalkCase{"OnePastTheDistance", 9, -1}, WalkCase{"Long", 70, -1},
                    WalkCase{"StoppedAtTheFirst", 20, 0}, WalkCase{"StoppedMidway", 20, 9},
                    WalkCase{"StoppedAtTheLast", 20, 19}),
    [](const testing::TestParamInfo<WalkCase>& info) { return info.param.name; });

} // namespace
