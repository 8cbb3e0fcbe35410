#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

// A copy of a short list of pointers to walk while the walk changes the list itself. Lists of up
// to eight entries (the trackers of a node, the nodes of a tracker) are copied into the object
// itself, so the hot walks of a resolve allocate nothing; longer ones go to the heap.
template <typename T> class QslListCopy {
public:
    template <typename List> explicit QslListCopy(const List& list) : mSize(list.size()) {
        if (mSize > kInline)
            mSpill.assign(list.begin(), list.end());
        else
            std::copy(list.begin(), list.end(), mInline.begin());
    }

    T* const* begin() const { return mSize > kInline ? mSpill.data() : mInline.data(); }
    T* const* end() const { return begin() + mSize; }
    std::size_t size() const { return mSize; }
    T* operator[](std::size_t index) const { return begin()[index]; }

private:
    static constexpr std::size_t kInline = 8;

    std::size_t mSize;
    std::array<T*, kInline> mInline{};
    std::vector<T*> mSpill;
};
