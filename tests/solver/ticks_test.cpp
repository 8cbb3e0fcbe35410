/*
 * Checks that a caller's function can replace the millisecond tick counter, and that handing null
 * to the setter brings the monotonic clock back.
 */
#include <gtest/gtest.h>

#include "qsl/QslTicks.h"

namespace {

long fixedTicks = 0;
long FixedClock() {
    return fixedTicks;
}

TEST(Ticks, ATestClockReplacesTheMonotonicOneUntilReset) {
    QslSetTickSource(FixedClock);
    fixedTicks = 33;
    EXPECT_EQ(QslTickCount(), 33);
    fixedTicks = 34;
    EXPECT_EQ(QslTickCount(), 34);

    QslSetTickSource(nullptr);
    const long before = QslTickCount();
    EXPECT_GE(QslTickCount(), before);
    EXPECT_GT(before, 34) << "the monotonic clock counts milliseconds since a fixed start";
}

} // namespace
