// A handle array of object handles, as commands collect a selection: 4-byte
// elements after a 2-byte count word, no count bias, no room kept in
// advance, growth in tens.
#pragma once

#include "HandleArray.h"

#include <cstdint>

class ObjectHandleArray : public HandleArray {
public:
    ObjectHandleArray() : HandleArray(4, 2, 0, false, 0, false) {}

    // Handles are issued below 4 GiB, so 32 bits hold them.
    bool AddObject(intptr_t object);
    // The object at the index; 0 outside the array.
    intptr_t Object(int16_t index) const;
};
