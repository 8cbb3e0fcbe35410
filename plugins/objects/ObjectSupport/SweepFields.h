// The sweep object's parameters, which the sweep command writes as defaults:
// field 1 the scale mode as text ("Exponential", compared without regard to
// case, or anything else for uniform; written "Exponential" or "Uniform"),
// field 2 the scale factor.
#pragma once

#include <cstdint>

struct SweepScaling {
    bool exponential = false;
    double factor = 1;
};

// The mode and factor of a record: a mode that cannot be read is uniform, a
// factor that cannot be read is 0. Nothing changes for a null record.
void ReadSweepFields(intptr_t record, SweepScaling& scaling);
// Writes each field that can first be read; nothing for a null record.
void WriteSweepFields(intptr_t record, const SweepScaling& scaling);
