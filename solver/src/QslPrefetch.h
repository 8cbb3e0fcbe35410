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

// Every line the object's bytes lie on, for a pass that reads its last fields as well: a byte
// every line's length from the first one, and the last byte, which may lie on one line more.
// With a constant count the loop unrolls into the prefetches alone.
inline void QslPrefetchBytes(const void* object, std::size_t bytes) {
    constexpr std::size_t kLine = 64;
    const char* first = static_cast<const char*>(object);
    for (std::size_t offset = 0; offset < bytes; offset += kLine)
        __builtin_prefetch(first + offset);
    __builtin_prefetch(first + bytes - 1);
}

// Visits the objects in order while visit returns true, as QslVisitAheadWhile does, for a pass
// that goes on from each object to others it names: the first bytes of each object are asked for
// kAhead steps ahead, and once they have come, half as many steps ahead, near(object) asks for the
// ones it names. The fewer the lines a step asks for and the shorter the step, the more steps
// ahead it must ask to have them come in time.
template <std::size_t kAhead, typename List, typename Near, typename Visit>
bool QslVisitLinkedAheadWhile(const List& list, std::size_t bytes, Near near, Visit visit) {
    constexpr std::size_t kLinkedAhead = kAhead / 2;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count)
            QslPrefetchBytes(list[i + kAhead], bytes);
        if (i + kLinkedAhead < count)
            near(list[i + kLinkedAhead]);
        if (!visit(list[i]))
            return false;
    }
    return true;
}

// The same walk for a short pass that reads only the first bytes of each object and nothing it
// names.
template <typename List, typename Visit>
bool QslVisitHeadsAheadWhile(const List& list, std::size_t bytes, Visit visit) {
    return QslVisitLinkedAheadWhile<32>(
        list, bytes, [](const auto*) {}, visit);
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
