// The helix object's parameters as its regeneration uses them.
#pragma once

#include <cstdint>

struct HelixParameters {
    bool pitchMode = false; // the pitch is given, else the number of turns
    double turns = 0;
    double pitch = 0;
    double firstRadius = 0;
    double secondRadius = 0;
    double angle = 0; // degrees
    bool firstFlag = false;
    bool turnsOnly = false;
};

// Reads the object's parameters (all 0 and false without a parameter
// record) and greys in the host's object info the one of turns and pitch
// that the mode does not give.
HelixParameters ReadHelixParameters(intptr_t object);
// Writes the mode, the pitch and the turns; nothing without a parameter
// record.
void WriteHelixParameters(bool pitchMode, double turns, double pitch, intptr_t object);
