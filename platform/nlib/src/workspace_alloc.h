// Raw allocation from a work area, used by the allocators and by every
// routine that gives a record new storage.
#pragma once

#include "nlib/records.h"

#include <cstddef>

namespace nlib {

enum class BlockKind { plain, matrixStorage };

// Zero-filled memory that lives until the work area is closed; null when the
// work area is missing or closed, the size overflows, or memory runs out.
void* allocate(stacks* ws, std::size_t bytes, BlockKind kind = BlockKind::plain);

// count elements of T; null for a negative count.
template <class T> T* allocateArray(stacks* ws, long count) {
    if (count < 0 || static_cast<unsigned long>(count) > static_cast<std::size_t>(-1) / sizeof(T))
        return nullptr;
    return static_cast<T*>(allocate(ws, static_cast<std::size_t>(count) * sizeof(T)));
}

// A rows x columns table of T in one block: a row table followed by the cells.
template <class T>
T** allocateTable(stacks* ws, long rows, long columns, BlockKind kind = BlockKind::plain) {
    if (rows < 0 || columns < 0)
        return nullptr;
    std::size_t cells = 0;
    std::size_t cellBytes = 0;
    std::size_t tableBytes = 0;
    std::size_t total = 0;
    if (__builtin_mul_overflow(static_cast<std::size_t>(rows), static_cast<std::size_t>(columns),
                               &cells) ||
        __builtin_mul_overflow(cells, sizeof(T), &cellBytes) ||
        __builtin_mul_overflow(static_cast<std::size_t>(rows), sizeof(T*), &tableBytes))
        return nullptr;
    tableBytes = (tableBytes + alignof(T) - 1) / alignof(T) * alignof(T);
    if (__builtin_add_overflow(tableBytes, cellBytes, &total))
        return nullptr;
    auto* block = static_cast<unsigned char*>(allocate(ws, total, kind));
    if (block == nullptr)
        return nullptr;
    T** table = reinterpret_cast<T**>(block);
    T* first = reinterpret_cast<T*>(block + tableBytes);
    for (long i = 0; i < rows; ++i)
        table[i] = first + static_cast<std::size_t>(i) * static_cast<std::size_t>(columns);
    return table;
}

} // namespace nlib
