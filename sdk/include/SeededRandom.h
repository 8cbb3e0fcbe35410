// The C library's pseudo-random numbers, 0 to 32767, from a generator of our
// own, so that a seed gives the same draws on every machine. Like the C
// library's, its state is one per module, and a module that never seeds it
// draws as if seeded with 1.
#pragma once

#include <cstdint>

inline constexpr int kRandomMax = 32767;

void SeedRandom(uint32_t seed);
// The next number, 0 to kRandomMax.
int NextRandom();
