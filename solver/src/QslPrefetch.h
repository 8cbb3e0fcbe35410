#pragma once

#include <cstddef>

// Walks of a large model's lists visit one object per step, each far from the last: asking for
// the object some steps ahead lets its memory arrive while the ones before it are worked on.
// The fields a pass reads lie beyond an object's first line (the status after the entity's
// bookkeeping, a node's position, a line's equation), so the first lines of the object are asked
// for, not only the line its address falls on.
inline void QslPrefetchObject(const void* object) {
    constexpr std::size_t kLine = 64;
    constexpr std::size_t kLines = 4;
    const char* bytes = static_cast<const char*>(object);
    for (std::size_t line = 0; line < kLines; ++line)
        __builtin_prefetch(bytes + line * kLine);
}

// Visits the objects in order while visit returns true; false when a visit returned false.
template <typename List, typename Visit> bool QslVisitAheadWhile(const List& list, Visit visit) {
    constexpr std::size_t kAhead = 8;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count)
            QslPrefetchObject(list[i + kAhead]);
        if (!visit(list[i]))
            return false;
    }
    return true;
}

template <typename List, typename Visit> void QslVisitAhead(const List& list, Visit visit) {
    QslVisitAheadWhile(list, [&visit](auto object) {
        visit(object);
        return true;
    });
}

// The same walk from the last object to the first.
template <typename List, typename Visit> void QslVisitAheadBackwards(const List& list, Visit visit) {
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = list.size(); i-- > 0;) {
        if (i >= kAhead)
            QslPrefetchObject(list[i - kAhead]);
        visit(list[i]);
    }
}
