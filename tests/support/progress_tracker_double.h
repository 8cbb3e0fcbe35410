#pragma once

// A progress tracker that keeps every call for a test to read back, and can be told to answer
// one call with a failure status, the way a caller cancels a translation.

#include "scripted_failure.h"

#include "CvProgressTracker.h"

#include <string>
#include <vector>

namespace sx::test {

class RecordingProgressTracker : public CvProgressTrackerInterface {
public:
    // One line per call, oldest first: "heartbeat", "start <count>", "tick" and "end".
    std::vector<std::string> calls;

    // Arms the n-th call from now (1 is the next) to answer status; the call is still recorded.
    void FailCall(unsigned n, long status) { m_failure.FailCall(n, status); }

    long Heartbeat() override { return Record("heartbeat"); }
    long StartCountdown(unsigned count) override {
        return Record("start " + std::to_string(count));
    }
    long Tick() override { return Record("tick"); }
    long EndCountdown() override { return Record("end"); }

private:
    long Record(std::string call) {
        calls.push_back(std::move(call));
        return m_failure.Answer();
    }

    ScriptedFailure m_failure;
};

} // namespace sx::test
