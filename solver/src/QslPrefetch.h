#pragma once

#include <cstddef>

// Walks of a large model's lists visit one object per step, each far from the last: asking for
// the object some steps ahead lets its memory arrive while the ones before it are worked on.
template <typename List, typename Visit> void QslVisitAhead(const List& list, Visit visit) {
    constexpr std::size_t kAhead = 8;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count)
            __builtin_prefetch(list[i + kAhead]);
        visit(list[i]);
    }
}

// The same walk from the last object to the first.
template <typename List, typename Visit> void QslVisitAheadBackwards(const List& list, Visit visit) {
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = list.size(); i-- > 0;) {
        if (i >= kAhead)
            __builtin_prefetch(list[i - kAhead]);
        visit(list[i]);
    }
}
