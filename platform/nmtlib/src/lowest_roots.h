#pragma once

// LowestRoots: disjoint sets of the numbers 0 .. size - 1 whose representative is always the
// lowest member, so that joined elements fall to the first-made one.

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

class LowestRoots {
public:
    explicit LowestRoots(std::size_t size) : m_parent(size) {
        std::iota(m_parent.begin(), m_parent.end(), std::size_t{0});
    }
    std::size_t Root(std::size_t x) {
        while (m_parent[x] != x)
            x = m_parent[x] = m_parent[m_parent[x]];
        return x;
    }
    void Join(std::size_t a, std::size_t b) {
        a = Root(a);
        b = Root(b);
        m_parent[std::max(a, b)] = std::min(a, b);
    }

private:
    std::vector<std::size_t> m_parent;
};
