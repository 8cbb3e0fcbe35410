#pragma once

#include <cstddef>
#include <cstdint>

#include "qsl/QslShortList.h"

class QslDimension;
class QslNode;

// What fixed part of a tracker: a node, or a dimension; with a flag for a fixing of the
// direction only. Both flags ride in the low bits of the pointer, which the alignment of nodes and
// dimensions leaves clear, so that a clamp takes one word and the first clamps of a tracker fit
// inside it.
class QslClamp {
public:
    QslClamp() = default;
    QslClamp(QslNode* node, bool directionOnly) : mBits(Bits(node, directionOnly)) {}
    QslClamp(QslDimension* dimension, bool directionOnly)
        : mBits(Bits(dimension, directionOnly) | kDimension) {}

    // Null for a clamp of the other kind.
    QslNode* Node() const {
        return (mBits & kDimension) != 0 ? nullptr : reinterpret_cast<QslNode*>(mBits & ~kFlags);
    }
    QslDimension* Dimension() const {
        return (mBits & kDimension) == 0 ? nullptr
                                         : reinterpret_cast<QslDimension*>(mBits & ~kFlags);
    }
    bool DirectionOnly() const { return (mBits & kDirectionOnly) != 0; }

    // The flags need this much alignment of what a clamp points to.
    static constexpr std::size_t kAlignment = 4;

private:
    static constexpr std::uintptr_t kDirectionOnly = 1;
    static constexpr std::uintptr_t kDimension = 2;
    static constexpr std::uintptr_t kFlags = kDirectionOnly | kDimension;

    static std::uintptr_t Bits(const void* target, bool directionOnly) {
        return reinterpret_cast<std::uintptr_t>(target) | (directionOnly ? kDirectionOnly : 0);
    }

    std::uintptr_t mBits;
};

// The first three clamps of a tracker lie inside it; few trackers ever hold more.
using QslClampList = QslShortList<QslClamp, 3>;
