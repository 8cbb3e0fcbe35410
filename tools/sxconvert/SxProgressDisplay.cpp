/*
 * Shows an operation's stage and countdown, and answers each of its calls with go on or stop. The
 * countdown calls update their numbers and then go through Heartbeat, so each of them turns the
 * mark and can stop the operation. On a terminal a new stage shows only with the next draw.
 */
#include "SxProgressDisplay.h"

#include <chrono>
#include <ostream>
#include <string>

namespace {

constexpr long long kRedrawMilliseconds = 100;
constexpr char kMarks[] = {'|', '/', '-', '\\'};

} // namespace

const char* SxStageWord(SxStage stage) {
    switch (stage) {
    case SxStage::Reading:
        return "reading";
    case SxStage::Processing:
        return "processing";
    case SxStage::Transferring:
        return "transferring";
    case SxStage::Writing:
        return "writing";
    case SxStage::None:
        break;
    }
    return "starting";
}

SxProgressDisplay::SxProgressDisplay(std::ostream& out, bool terminal,
                                     const volatile std::sig_atomic_t& stop, Clock clock)
    : m_out(out), m_terminal(terminal), m_stop(stop), m_clock(clock) {}

long long SxProgressDisplay::SteadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SxProgressDisplay::SetStage(SxStage stage) {
    if (stage == m_stage)
        return;
    m_stage = stage;
    // The percentage belongs to the old stage's countdown, so it is dropped until a new one
    // starts.
    m_counting = false;
    if (!m_terminal)
        m_out << "sxconvert: " << SxStageWord(stage) << '\n' << std::flush;
}

long SxProgressDisplay::Heartbeat() {
    ++m_turns;
    return Answer();
}

long SxProgressDisplay::StartCountdown(unsigned count) {
    m_count = count;
    m_done = 0;
    m_counting = true;
    return Heartbeat();
}

long SxProgressDisplay::Tick() {
    if (m_done < m_count)
        ++m_done;
    return Heartbeat();
}

long SxProgressDisplay::EndCountdown() {
    m_done = m_count;
    // Comes before the flag is cleared, so that this draw can still show 100%.
    const long status = Heartbeat();
    m_counting = false;
    return status;
}

void SxProgressDisplay::Finish() {
    if (!m_terminal || !m_drawn)
        return;
    // Skips the time limit, so the final state is shown however recent the last draw was.
    Draw();
    m_out << '\n' << std::flush;
}

long SxProgressDisplay::Answer() {
    // Tested before the terminal check, so a stop also works with redirected output.
    if (m_stop) {
        m_stopped = true;
        return kStopped;
    }
    if (!m_terminal)
        return 1000;
    const long long now = m_clock();
    // After a draw at 5000, a call at 5099 is skipped and one at 5100 draws.
    if (m_drawn && now - m_lastDraw < kRedrawMilliseconds)
        return 1000;
    m_lastDraw = now;
    Draw();
    return 1000;
}

void SxProgressDisplay::Draw() {
    std::string line = SxStageWord(m_stage);
    if (m_counting) {
        // An empty countdown counts as complete. The ull widens the product, which could overflow
        // an unsigned; 1 of 3 gives 33.
        const unsigned percent = m_count == 0 ? 100 : m_done * 100ull / m_count;
        line += ' ' + std::to_string(percent) + '%';
    }
    line += ' ';
    line += kMarks[m_turns % sizeof(kMarks)];
    // Blanks wipe what a longer line before left behind.
    const unsigned width = static_cast<unsigned>(line.size());
    if (width < m_width)
        line.append(m_width - width, ' ');
    // The width without the blanks: "writing |" after "reading 100% |" is padded from 9 to 14, but
    // 9 is kept.
    m_width = width;
    m_out << '\r' << line << std::flush;
    m_drawn = true;
}
