// Dispatch of a library's script functions through its table: index to
// function. An index outside the table and a missing call block call nothing,
// and every function call answers 0 to the host.
#pragma once

#include "LibraryCallBlock.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

template <class Function, size_t N, class... Context>
int32_t CallLibraryFunction(const std::array<Function, N>& table, int32_t index,
                            LibraryCallBlock* block, Context&&... context) {
    if (block == nullptr || index < 0 || static_cast<size_t>(index) >= N)
        return 0;
    table[static_cast<size_t>(index)](*block, std::forward<Context>(context)...);
    return 0;
}
