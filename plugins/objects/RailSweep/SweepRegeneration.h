// Regeneration of the sweep object: each shape of its profile swept along its
// path by the host's sweep service, kept as copies in the object.
#pragma once

#include "SweepFields.h"

#include <cstdint>

// The object's scaling: uniform with factor 1 without a parameter record.
SweepScaling ReadSweepParameters(intptr_t object);
// Writes mode and factor back; nothing without a parameter record.
void WriteSweepParameters(intptr_t object, const SweepScaling& scaling);

// Host code 3474: the solid of the shape swept along the path, or 0.
intptr_t SweepExtensionCall(intptr_t path, intptr_t shape, const SweepScaling& scaling);

// 0 when at least one solid was made and no sweepable shape failed; -2
// otherwise (the object then keeps none of the new solids).
int32_t RegenerateSweep(intptr_t object);
