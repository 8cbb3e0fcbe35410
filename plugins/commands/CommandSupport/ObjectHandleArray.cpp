/*
 * Stores object handles as 32-bit elements and widens them on reading, with 0 for an index out of
 * range.
 */
#include "ObjectHandleArray.h"

#include <cstring>

bool ObjectHandleArray::AddObject(intptr_t object) {
    return Add(static_cast<uint32_t>(object));
}

intptr_t ObjectHandleArray::Object(int16_t index) const {
    if (index < 0 || index >= Count())
        return 0;
    uint32_t object = 0;
    std::memcpy(&object, ElementAddress(index), sizeof object);
    return object;
}
