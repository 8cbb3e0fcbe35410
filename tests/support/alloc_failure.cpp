/*
 * Keeps one program-wide count, which FailNth restarts and Allow advances and compares with the
 * armed number.
 */
#include "alloc_failure.h"

namespace sx::test {

namespace {

unsigned g_armed = 0;
unsigned g_count = 0;
bool g_fired = false;

} // namespace

void AllocationFailure::FailNth(unsigned n) {
    g_armed = n;
    g_count = 0;
    g_fired = false;
}

bool AllocationFailure::Allow() {
    ++g_count;
    // Only an exact match fails: with 3 armed, calls 1, 2 and 4 onward pass.
    if (g_armed == 0 || g_count != g_armed)
        return true;
    g_fired = true;
    return false;
}

unsigned AllocationFailure::Count() {
    return g_count;
}

bool AllocationFailure::Fired() {
    return g_fired;
}

} // namespace sx::test
