// Raw allocation from a work area, used by the allocators and by every
// routine that gives a record new storage.
#pragma once

#include "nlib/records.h"

#include <cstddef>

namespace nlib {

enum class BlockKind { plain, matrixStorage };

// What a new allocation holds: zeros, or whatever the memory held, for a caller that writes every
// byte it reads (a copy of a record of the same sizes) and would only pay for the zeros.
enum class Content { zeros, unset };

// Memory that lives until the work area is closed, zero-filled unless asked otherwise; null when
// the work area is missing or closed, the size overflows, or memory runs out.
void* allocate(stacks* ws, std::size_t bytes, BlockKind kind = BlockKind::plain,
               Content content = Content::zeros);

// One block for `parts` arrays of bytes[i] each, made and dropped together: part i starts at
// offsets[i], each on the alignment boundary past the one before and, under the address checker,
// past bytes it refuses; filled and null as for allocate.
void* allocateParts(stacks* ws, const std::size_t* bytes, std::size_t* offsets, std::size_t parts,
                    Content content = Content::zeros);

// The bytes of count elements of T; false for a negative count or an overflow.
template <class T> bool arrayBytes(long count, std::size_t& bytes) {
    return count >= 0 &&
           !__builtin_mul_overflow(static_cast<std::size_t>(count), sizeof(T), &bytes);
}

// count elements of T; null for a negative count.
template <class T> T* allocateArray(stacks* ws, long count, Content content = Content::zeros) {
    std::size_t bytes = 0;
    return arrayBytes<T>(count, bytes)
               ? static_cast<T*>(allocate(ws, bytes, BlockKind::plain, content))
               : nullptr;
}

// The layout of a rows x columns table of T: a row table of tableBytes
// followed by the cells, total bytes in all; false for a negative size or an
// overflow.
template <class T>
bool tableLayout(long rows, long columns, std::size_t& tableBytes, std::size_t& total) {
    std::size_t cells = 0;
    std::size_t cellBytes = 0;
    if (rows < 0 || columns < 0 ||
        __builtin_mul_overflow(static_cast<std::size_t>(rows), static_cast<std::size_t>(columns),
                               &cells) ||
        __builtin_mul_overflow(cells, sizeof(T), &cellBytes) ||
        __builtin_mul_overflow(static_cast<std::size_t>(rows), sizeof(T*), &tableBytes))
        return false;
    tableBytes = (tableBytes + alignof(T) - 1) / alignof(T) * alignof(T);
    return !__builtin_add_overflow(tableBytes, cellBytes, &total);
}

// The rows of a table laid out in block (see tableLayout).
template <class T>
T** layTable(unsigned char* block, std::size_t tableBytes, long rows, long columns) {
    T** table = reinterpret_cast<T**>(block);
    T* first = reinterpret_cast<T*>(block + tableBytes);
    for (long i = 0; i < rows; ++i)
        table[i] = first + static_cast<std::size_t>(i) * static_cast<std::size_t>(columns);
    return table;
}

// A rows x columns table of T in one block: a row table followed by the cells.
template <class T>
T** allocateTable(stacks* ws, long rows, long columns, BlockKind kind = BlockKind::plain,
                  Content content = Content::zeros) {
    std::size_t tableBytes = 0;
    std::size_t total = 0;
    if (!tableLayout<T>(rows, columns, tableBytes, total))
        return nullptr;
    auto* block = static_cast<unsigned char*>(allocate(ws, total, kind, content));
    return block == nullptr ? nullptr : layTable<T>(block, tableBytes, rows, columns);
}

// firstCount elements of T followed by secondCount of U in one block (see
// allocateParts); null for a negative count.
template <class T, class U>
T* allocateArrays(stacks* ws, long firstCount, long secondCount, U*& second,
                  Content content = Content::zeros) {
    static_assert(alignof(T) <= alignof(std::max_align_t) &&
                  alignof(U) <= alignof(std::max_align_t));
    std::size_t bytes[2] = {};
    std::size_t offsets[2] = {};
    if (!arrayBytes<T>(firstCount, bytes[0]) || !arrayBytes<U>(secondCount, bytes[1]))
        return nullptr;
    auto* block = static_cast<unsigned char*>(allocateParts(ws, bytes, offsets, 2, content));
    if (block == nullptr)
        return nullptr;
    second = reinterpret_cast<U*>(block + offsets[1]);
    return reinterpret_cast<T*>(block);
}

} // namespace nlib
