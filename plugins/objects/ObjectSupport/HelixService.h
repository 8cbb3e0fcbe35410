// The host's helix service (host code 3475): a helix or spiral curve along a
// path, with the number of turns and the pitch made consistent.
#pragma once

#include "HostCallback.h"

#include <cstdint>

struct HelixRequest {
    intptr_t path = 0;
    double firstRadius = 0;
    double secondRadius = 0;
    double angle = 0;       // radians
    bool pitchMode = false; // the pitch is given, else the number of turns
    bool firstFlag = false;
    bool turnsOnly = false;
};

// Sends the request with the pitch and the turns, which take the values the
// service leaves. The curve the service made, or 0 (pitch and turns are
// then left as they were).
intptr_t HelixExtensionCall(HostCallbackProc callback, const HelixRequest& request, double& pitch,
                            double& turns);
