/*
 * Passes allocations to the C allocator unless a gate is set and refuses, in which case the caller
 * gets null just as when memory runs out.
 */
#include "geo_alloc.h"

#include <cstdlib>

namespace {

constinit GeoAllocationGate gate = nullptr;

bool Allowed() {
    return gate == nullptr || gate();
}

} // namespace

GeoAllocationGate& GeoAllocationGateHook() {
    return gate;
}

void* GeoMalloc(std::size_t bytes) {
    return Allowed() ? std::malloc(bytes) : nullptr;
}

void* GeoCalloc(std::size_t count, std::size_t size) {
    return Allowed() ? std::calloc(count, size) : nullptr;
}

void* GeoRealloc(void* block, std::size_t bytes) {
    return Allowed() ? std::realloc(block, bytes) : nullptr;
}
