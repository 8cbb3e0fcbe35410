// The seeded generator: the C library's range, the well-known first draws of
// seed 1, and the same draws again after the same seed.
#include "SeededRandom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Draws(int count) {
    std::vector<int> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(NextRandom());
    return draws;
}

TEST(SeededRandomTest, SeedOneGivesTheCLibraryFirstDraws) {
    SeedRandom(1);
    EXPECT_EQ(Draws(5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
}

TEST(SeededRandomTest, ASeedRepeatsItsDrawsWithinTheRange) {
    SeedRandom(20240229);
    const std::vector<int> first = Draws(10000);
    SeedRandom(20240229);
    EXPECT_EQ(Draws(10000), first);
    bool low = false, high = false;
    for (const int draw : first) {
        ASSERT_GE(draw, 0);
        ASSERT_LE(draw, kRandomMax);
        low = low || draw < 100;
        high = high || draw > kRandomMax - 100;
    }
    EXPECT_TRUE(low && high);
}

} // namespace
