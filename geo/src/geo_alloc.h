#pragma once

#include <cstddef>

// The C allocator as the library's lists and scratch arrays use it, behind a gate through which
// tests make a chosen allocation fail. Memory is released with std::free.

// Answers whether the next allocation may go ahead; while none is set, every one may.
using GeoAllocationGate = bool (*)();
GeoAllocationGate& GeoAllocationGateHook();

void* GeoMalloc(std::size_t bytes);
void* GeoCalloc(std::size_t count, std::size_t size);
// Null, with the block left as it was, when the gate refuses.
void* GeoRealloc(void* block, std::size_t bytes);
