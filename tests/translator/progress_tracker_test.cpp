/*
 * Drives CvProgressTrackerCountdownWrapper and checks which calls reach the tracker behind it.
 * HandleObjects starts a countdown, ticks once per object and ends it, and leaves at the first
 * status other than 1000; the wrapper's destructor then sends the end that is still due. An ended
 * flag in the wrapper keeps that from happening twice.
 */
#include "cv_test.h"

#include "progress_tracker_double.h"

#include "CvProgressTracker.h"

#include <gmock/gmock.h>

using sx::test::RecordingProgressTracker;
using ::testing::ElementsAre;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {

using ProgressTrackerTest = CvTest;

// Handles `count` objects the way every counting operation of the translator does, stopping at
// the first answer other than 1000; `handled` counts the objects done.
long HandleObjects(CvProgressTrackerInterface* tracker, unsigned count, unsigned& handled) {
    CvProgressTrackerCountdownWrapper countdown(tracker);
    long status = countdown.StartCountdown(count);
    // On this way out handled keeps the caller's value, and the destructor still sends an end
    // although the start was refused.
    if (status != 1000)
        return status;
    for (handled = 0; handled < count;) {
        // Counted before the tick, so an object whose tick cancels the run is included: failing
        // the second tick gives 2.
        ++handled;
        status = countdown.Tick();
        if (status != 1000)
            return status;
    }
    return countdown.EndCountdown();
}

TEST_F(ProgressTrackerTest, CountdownEndsExactlyOnceOnEveryWayOut) {
    struct Case {
        const char* name;
        unsigned failingCall; // 0: none
        long status;
        unsigned handled;
        std::vector<std::string> calls;
    };
    // Calls are counted from 1: with three objects the start is 1, the ticks are 2 to 4 and the
    // end is 5. A refused end is not sent again by the destructor.
    const Case cases[] = {
        {"complete", 0, 1000, 3, {"start 3", "tick", "tick", "tick", "end"}},
        {"start refused", 1, 2004, 0, {"start 3", "end"}},
        {"cancelled at the second tick", 3, 1001, 2, {"start 3", "tick", "tick", "end"}},
        {"end refused", 5, 2004, 3, {"start 3", "tick", "tick", "tick", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingProgressTracker tracker;
        tracker.FailCall(c.failingCall, c.status);
        unsigned handled = 0;
        EXPECT_EQ(HandleObjects(&tracker, 3, handled), c.status);
        EXPECT_EQ(handled, c.handled);
        EXPECT_EQ(tracker.calls, c.calls);
    }
}

TEST_F(ProgressTrackerTest, WithoutATrackerEverythingSucceeds) {
    unsigned handled = 0;
    EXPECT_EQ(HandleObjects(nullptr, 4, handled), 1000);
    EXPECT_EQ(handled, 4u);
    CvProgressTrackerCountdownWrapper countdown(nullptr);
    EXPECT_EQ(countdown.StartCountdown(1), 1000);
    EXPECT_EQ(countdown.Tick(), 1000);
    EXPECT_EQ(countdown.EndCountdown(), 1000);
}

TEST_F(ProgressTrackerTest, EndedFlagOutlivesALaterStartAndIsCopied) {
    RecordingProgressTracker tracker;
    {
        CvProgressTrackerCountdownWrapper countdown(&tracker);
        countdown.EndCountdown();
        // This start does not clear the flag, so the destructor sends no second end.
        countdown.StartCountdown(2);
    }
    EXPECT_THAT(tracker.calls, ElementsAre("end", "start 2"));

    tracker.calls.clear();
    {
        CvProgressTrackerCountdownWrapper ended(&tracker);
        ended.EndCountdown();
        CvProgressTrackerCountdownWrapper open(&tracker);
        // Assignment copies the flag, so neither destructor calls the tracker.
        open = ended;
    }
    EXPECT_THAT(tracker.calls, ElementsAre("end"));
}

// A tracker that supplies only the heartbeat.
class HeartbeatTracker : public CvProgressTrackerInterface {
public:
    long Heartbeat() override {
        ++beats;
        return 1000;
    }
    unsigned beats = 0;
};

TEST_F(ProgressTrackerTest, DefaultsBeatOnStartTickAndEnd) {
    HeartbeatTracker tracker;
    unsigned handled = 0;
    EXPECT_EQ(HandleObjects(&tracker, 2, handled), 1000);
    // One start, two ticks and one end make four beats.
    EXPECT_EQ(tracker.beats, 4u);
    // The qualified call bypasses the override; the base version ends the process, so it runs in a
    // death test.
    EXPECT_EXIT(tracker.CvProgressTrackerInterface::Heartbeat(), ExitedWithCode(1),
                HasSubstr("Pure virtual function CvProgressTrackerInterface::Heartbeat called"));
}

} // namespace
