// The host's routine registry and lookup: registered routines, null for the
// rest, injected failures, and the current host behind every callback pointer.
#include "simhost/SimHost.h"

#include <gtest/gtest.h>

#include <memory>

using namespace simhost;

namespace {

int16_t WallType(intptr_t) {
    return 68;
}

TEST(SimHostTest, StubReachesTheRegisteredRoutineAndNullForTheRest) {
    SimHost host;
    host.Routines().Set<60>(&WallType);
    EXPECT_EQ(HostGetObjectType(host.Callback(), 1), 68);
    EXPECT_EQ(HostGetObjectBounds(host.Callback(), 1, 0), false);
    host.Routines().Remove(60);
    EXPECT_EQ(HostGetObjectType(host.Callback(), 1), 0);
}

TEST(SimHostTest, LookupAnswersNullOutsideTheSelectorRange) {
    SimHost host;
    for (const int32_t selector : {-1, 987, 100000})
        EXPECT_EQ((*host.Callback())(selector), nullptr);
}

TEST(SimHostTest, ChosenCallOfASelectorFailsAndIsCounted) {
    SimHost host;
    host.Routines().Set<60>(&WallType);
    host.Routines().FailCall(60, 2);
    EXPECT_EQ(HostGetObjectType(host.Callback(), 1), 68);
    EXPECT_EQ(HostGetObjectType(host.Callback(), 1), 0);
    EXPECT_EQ(HostGetObjectType(host.Callback(), 1), 68);
    EXPECT_EQ(host.Routines().CallCount(60), 3);
    EXPECT_EQ(host.Routines().CallCount(61), 0);
}

TEST(SimHostTest, LatestHostIsCurrentUntilItIsDestroyed) {
    EXPECT_EQ(SimHost::Current(), nullptr);
    EXPECT_EQ(SimHost::Lookup(60), nullptr);
    SimHost outer;
    outer.Routines().Set<60>(&WallType);
    {
        SimHost inner;
        EXPECT_EQ(SimHost::Current(), &inner);
        EXPECT_EQ(HostGetObjectType(outer.Callback(), 1), 0);
    }
    EXPECT_EQ(SimHost::Current(), &outer);
    EXPECT_EQ(HostGetObjectType(outer.Callback(), 1), 68);
}

// A host replaced by a newer one (a holder assigned a new host) goes while
// the newer one lives: the newer one stays current, and no host that is gone
// ever becomes current again.
TEST(SimHostTest, AnOlderHostDestroyedFirstLeavesTheNewerOneCurrent) {
    auto first = std::make_unique<SimHost>();
    auto second = std::make_unique<SimHost>();
    second->Routines().Set<60>(&WallType);
    first.reset();
    EXPECT_EQ(SimHost::Current(), second.get());
    EXPECT_EQ(HostGetObjectType(second->Callback(), 1), 68);

    auto third = std::make_unique<SimHost>();
    auto fourth = std::make_unique<SimHost>();
    third.reset();
    EXPECT_EQ(SimHost::Current(), fourth.get());
    fourth.reset();
    EXPECT_EQ(SimHost::Current(), second.get()) << "the newest host still alive";
    EXPECT_EQ(HostGetObjectType(second->Callback(), 1), 68);
    second.reset();
    EXPECT_EQ(SimHost::Current(), nullptr);
    EXPECT_EQ(SimHost::Lookup(60), nullptr);
}

} // namespace
