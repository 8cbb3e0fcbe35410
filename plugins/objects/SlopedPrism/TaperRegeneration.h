// Regeneration of the tapered extrude object: one tapered solid per shape of
// its profile, kept as copies in the object.
#pragma once

#include "ObjectEvents.h"

#include <cstdint>

// 0 when at least one solid was made and no extrudable shape failed; -2
// otherwise (the object then keeps none of the new solids).
int32_t RegenerateTaperedExtrude(intptr_t object);
