// The record of the stacks a search reached: keys met on the way down are recognised once the
// search comes back up to their depths and meets them again, and a cleared record knows none.
#include <gtest/gtest.h>

#include <cstdint>

#include "qsl/QslReachedStacks.h"

namespace {

struct Step {
    std::uint64_t key;
    std::size_t depth;
    bool isNew;
};

TEST(ReachedStacks, RecognisesStacksMetAgainAfterComingBack) {
    const Step steps[] = {
        {11, 1, true},  {12, 2, true},  {13, 3, true},  // straight down
        {22, 2, true},  {12, 2, false},                 // back to depth 2: 12 was reached there
        {13, 3, false}, {33, 3, true},  {14, 4, true},  // down again past the deepest depth
        {15, 5, true},  {14, 4, false}, {15, 5, false}, // keys of the later sweep count too
        {11, 1, false},
    };
    QslReachedStacks reached;
    for (const Step& step : steps)
        EXPECT_EQ(reached.Insert(step.key, step.depth), step.isNew)
            << "key " << step.key << " at depth " << step.depth;
}

TEST(ReachedStacks, ClearForgetsEveryStack) {
    QslReachedStacks reached;
    for (std::uint64_t key = 1; key <= 3; ++key)
        reached.Insert(key, key);
    reached.Insert(9, 1);
    reached.Clear();
    for (std::uint64_t key = 1; key <= 3; ++key)
        EXPECT_TRUE(reached.Insert(key, key));
    EXPECT_TRUE(reached.Insert(9, 1));
    EXPECT_FALSE(reached.Insert(2, 2));
}

} // namespace
