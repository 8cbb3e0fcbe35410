/*
 * Counts beeps in an atomic, so that calls from several threads are all recorded.
 */
#include "win/Beep.h"

#include <atomic>

namespace win {
namespace {

std::atomic<int> gBeeps{0};

} // namespace

bool MessageBeep(unsigned) {
    ++gBeeps;
    return true;
}

int RecordedBeepCount() {
    return gBeeps;
}

} // namespace win
