#pragma once

// The progress a conversion shows on the standard error stream. On a terminal it is one line,
// redrawn in place at most ten times a second: the stage, the percentage of the countdown under
// way and a mark that turns with every heartbeat. Anywhere else each stage gets a plain line of
// its own. A stop request (set from a signal handler) makes the next answer stop the operation.

#include "CvProgressTracker.h"

#include <csignal>
#include <iosfwd>

enum class SxStage { None, Reading, Processing, Transferring, Writing };

// The stage's word on the display: "reading", "processing", ...
const char* SxStageWord(SxStage stage);

class SxProgressDisplay : public CvProgressTrackerInterface {
public:
    // Milliseconds of a clock that never goes back.
    using Clock = long long (*)();
    // The answer that stops an operation once a stop was requested.
    static constexpr long kStopped = 1001;

    // stop is read on every answer and may be changed by a signal handler.
    SxProgressDisplay(std::ostream& out, bool terminal, const volatile std::sig_atomic_t& stop,
                      Clock clock = SteadyMilliseconds);
    SxProgressDisplay(const SxProgressDisplay&) = delete;
    SxProgressDisplay& operator=(const SxProgressDisplay&) = delete;

    void SetStage(SxStage stage);
    long Heartbeat() override;
    long StartCountdown(unsigned count) override;
    long Tick() override;
    long EndCountdown() override;
    // Draws the last state and ends the terminal's line.
    void Finish();

    // Whether an answer stopped the operation.
    bool Stopped() const { return m_stopped; }

    static long long SteadyMilliseconds();

private:
    // kStopped when a stop was requested, else 1000 after drawing when it is time to.
    long Answer();
    void Draw();

    std::ostream& m_out;
    bool m_terminal;
    const volatile std::sig_atomic_t& m_stop;
    Clock m_clock;
    SxStage m_stage = SxStage::None;
    unsigned m_count = 0;
    unsigned m_done = 0;
    bool m_counting = false;
    unsigned m_turns = 0;
    long long m_lastDraw = 0;
    bool m_drawn = false;
    unsigned m_width = 0;
    bool m_stopped = false;
};
