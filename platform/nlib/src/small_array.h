// Scratch arrays for evaluation: kept inside the object at the usual small degrees, so that
// evaluating a point allocates nothing; larger ones go to the heap.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace nlib {

// Asks a SmallArray to leave its values unset: for scratch that is written before it is read,
// where filling it would cost as much as the work on a point.
struct Unfilled {};

// n values of T, each set to fill; inline when n is at most Inline.
template <class T, std::size_t Inline> class SmallArray {
public:
    explicit SmallArray(std::size_t n, const T& fill = T{}) {
        if (n > Inline) {
            m_heap.assign(n, fill);
            m_data = m_heap.data();
        } else {
            std::fill_n(m_inline, n, fill);
        }
    }
    SmallArray(std::size_t n, Unfilled) {
        if (n > Inline) {
            m_heap.resize(n);
            m_data = m_heap.data();
        }
    }
    SmallArray(const SmallArray&) = delete;
    SmallArray& operator=(const SmallArray&) = delete;

    T* data() { return m_data; }
    T& operator[](std::size_t i) { return m_data[i]; }

private:
    T m_inline[Inline];
    std::vector<T> m_heap;
    T* m_data = m_inline;
};

} // namespace nlib
