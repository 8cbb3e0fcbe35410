// The textured prop's settings: its size and its three flags.
#pragma once

#include <cstdint>

struct PropSettings {
    double height = 0;
    double width = 0;
    uint8_t lockAspect = 1;
    uint8_t crossedPlane = 0;
    uint8_t thirdFlag = 0; // read from the parameters, not used further
};
