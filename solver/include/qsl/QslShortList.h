#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include "qsl/QslPool.h"

// A list of small counters that keeps up to four entries inside its owner and moves to the heap
// beyond: the lock counters of a node, one per tracker, which every status pass reads and sets,
// then lie on the node's own cache line instead of in a block of their own.
class QslShortList {
public:
    short* begin() { return Spilled() ? mSpill.data() : mInline.data(); }
    short* end() { return begin() + mSize; }
    const short* begin() const { return Spilled() ? mSpill.data() : mInline.data(); }
    const short* end() const { return begin() + mSize; }
    std::size_t size() const { return mSize; }
    short& operator[](std::size_t index) { return begin()[index]; }
    short operator[](std::size_t index) const { return begin()[index]; }

    void push_back(short value) {
        if (mSize < kInline) {
            mInline[mSize] = value;
        } else {
            if (mSize == kInline)
                mSpill.assign(mInline.begin(), mInline.end());
            mSpill.push_back(value);
        }
        ++mSize;
    }

    // The index must be below the size.
    void erase(std::size_t index) {
        if (!Spilled()) {
            std::copy(mInline.begin() + index + 1, mInline.begin() + mSize,
                      mInline.begin() + index);
        } else {
            mSpill.erase(mSpill.begin() + static_cast<std::ptrdiff_t>(index));
            if (mSpill.size() == kInline) {
                std::copy(mSpill.begin(), mSpill.end(), mInline.begin());
                mSpill.clear();
            }
        }
        --mSize;
    }

private:
    static constexpr std::size_t kInline = 4;

    bool Spilled() const { return mSize > kInline; }

    std::size_t mSize = 0;
    std::array<short, kInline> mInline{};
    QslVector<short> mSpill;
};
