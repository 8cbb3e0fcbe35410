#pragma once

// Two values kept together; ordered by the first member, then by the second.

#include "CvIsOkay.h"

#include <functional>
#include <type_traits>

template <class A, class B> class CvStdPair {
public:
    CvStdPair() = default;
    CvStdPair(const A& a, const B& b) : first(a), second(b) {}
    CvStdPair(const CvStdPair&) = default;

    // Pairs of plain members copy as plain bytes, so that containers move them in blocks.
    CvStdPair& operator=(const CvStdPair&) requires std::is_trivially_copy_assignable_v<A> &&
        std::is_trivially_copy_assignable_v<B>
    = default;

    CvStdPair& operator=(const CvStdPair& other) {
        if (this != &other) {
            first = other.first;
            second = other.second;
        }
        return *this;
    }

    bool operator==(const CvStdPair& other) const {
        return first == other.first && second == other.second;
    }

    // std::less gives pointers the order of their addresses.
    bool operator<(const CvStdPair& other) const {
        if (std::less<>{}(first, other.first))
            return true;
        return first == other.first && std::less<>{}(second, other.second);
    }

    A first;
    B second;
};

// A pair is checked when either member is: the first member's check, then the second's.
template <class A, class B>
requires CvHasElementCheck<A> || CvHasElementCheck<B>
long CvIsOkay(const CvStdPair<A, B>& pair) {
    const long status = CvCheckElement(pair.first);
    return status != 1000 ? status : CvCheckElement(pair.second);
}
