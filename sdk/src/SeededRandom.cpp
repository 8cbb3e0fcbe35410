// The linear congruential generator of the Windows C library, whose numbers
// the plug-ins were first written against.
#include "SeededRandom.h"

namespace {

uint32_t gRandomState = 1;

} // namespace

void SeedRandom(uint32_t seed) {
    gRandomState = seed;
}

int NextRandom() {
    gRandomState = gRandomState * 214013u + 2531011u;
    return static_cast<int>((gRandomState >> 16) & kRandomMax);
}
