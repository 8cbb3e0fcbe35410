#pragma once

// A memory of answers worked out from the numbers of kit objects' records (record_numbers.h): the
// same numbers asked again get their answer without the work. It can never answer for other
// geometry, as the numbers are compared bit for bit.

#include "record_numbers.h"

#include <cstddef>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace nmtlib {

// The numbers an answer is worked out from, with a hash of their bits, so that a recall compares
// only keys that may match.
class NumberKey {
public:
    bool operator==(const NumberKey& other) const { return SameNumbers(m_values, other.m_values); }
    // The numbers the key holds.
    std::size_t Size() const { return m_values.size(); }
    std::size_t Hash() const { return m_hash; }

protected:
    // The numbers to fill; Seal once they are in.
    std::vector<double>& Values() { return m_values; }
    void Seal() {
        m_hash = std::hash<std::string_view>()(std::string_view(
            reinterpret_cast<const char*>(m_values.data()), m_values.size() * sizeof(double)));
    }

private:
    std::vector<double> m_values; // every number read, compared bit for bit
    std::size_t m_hash = 0;
};

// The latest answers whose keys and answers hold at most budget numbers in all, the oldest
// forgotten first. A large B-rep keeps thousands of them, so they are found by the key's hash.
template <class Key, class Answer> class NumberMemo {
public:
    explicit NumberMemo(std::size_t budget) : m_budget(budget) {}
    NumberMemo(const NumberMemo&) = delete;
    NumberMemo& operator=(const NumberMemo&) = delete;

    // The answer kept for key, or null.
    const Answer* Find(const Key& key) const {
        const auto [first, last] = m_byHash.equal_range(key.Hash());
        for (auto it = first; it != last; ++it)
            if (it->second->key == key)
                return &it->second->answer;
        return nullptr;
    }

    // Keeps answer for key; size is the numbers the answer holds. An answer that would take
    // more than the whole budget is not kept.
    void Keep(Key key, Answer answer, std::size_t size) {
        size += key.Size();
        if (size > m_budget)
            return;
        while (m_size + size > m_budget)
            ForgetOldest();
        m_size += size;
        m_kept.push_back(Kept{std::move(key), std::move(answer), size});
        m_byHash.emplace(m_kept.back().key.Hash(), &m_kept.back());
    }

    void Clear() {
        m_byHash.clear();
        m_kept.clear();
        m_size = 0;
    }

private:
    struct Kept {
        Key key;
        Answer answer;
        std::size_t size = 0; // the numbers held by the key and the answer
    };

    void ForgetOldest() {
        const Kept& oldest = m_kept.front();
        const auto [first, last] = m_byHash.equal_range(oldest.key.Hash());
        for (auto it = first; it != last; ++it)
            if (it->second == &oldest) {
                m_byHash.erase(it);
                break;
            }
        m_size -= oldest.size;
        m_kept.pop_front();
    }

    std::size_t m_budget;
    // Oldest first; a deque's elements stay in place while others are added at its back or
    // taken from its front, so the index can point at them.
    std::deque<Kept> m_kept;
    std::unordered_multimap<std::size_t, const Kept*> m_byHash;
    std::size_t m_size = 0;
};

} // namespace nmtlib
