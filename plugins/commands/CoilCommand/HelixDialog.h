// The helix command's dialog: the helix parameters, with the turns and the
// pitch kept consistent by the host's helix service for the path at hand.
#pragma once

#include <cstdint>

struct HelixDialogData {
    intptr_t path = 0; // the first selected object
    int32_t dialog = 0;
    double pitch = 0;
    double turns = 0;
    double firstRadius = 0;
    double secondRadius = 0;
    double angle = 0; // degrees
    uint8_t firstFlag = 0;
    uint8_t pitchMode = 0; // the pitch is given
    uint8_t secondFlag = 0;
};

// Runs dialog 129 for the path; on OK writes the values as the default
// parameters of the helix kind (the first record of the format), when both
// exist, and returns true.
bool EditHelixDefaults(intptr_t path, intptr_t format);
