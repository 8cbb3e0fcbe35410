// A long chain of slots, whose far end lies thousands of units from the origin: its positions
// carry rounding that no move can take off, and the resolve must still end at once.
#include "generators/qsl_slots.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SlotChain, AChainReachingPast4096UnitsResolvesAndTurnsItsLastSlot) {
    std::vector<unsigned long> angles;
    const unsigned long model = sx::bench::MakeSlotChain(300, angles);
    EXPECT_EQ(qslGetLastError(model), QSL_NO_ERROR);
    sx::bench::SetValue(model, angles.back(), angles.size() % 2 == 1 ? 121 : 241);
    qslResolve(model);
    EXPECT_EQ(qslGetLastError(model), QSL_NO_ERROR);
    qslDeleteModel(model);
}
