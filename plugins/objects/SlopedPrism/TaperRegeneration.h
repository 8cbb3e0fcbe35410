// Regeneration of the tapered extrude object: one tapered solid per shape of
// its profile, kept as copies in the object.
#pragma once

#include <cstdint>

inline constexpr int32_t kObjectEventDone = 0;
inline constexpr int32_t kObjectEventFailed = -2;

// 0 when at least one solid was made and no extrudable shape failed; -2
// otherwise (the object then keeps none of the new solids).
int32_t RegenerateTaperedExtrude(intptr_t object);
