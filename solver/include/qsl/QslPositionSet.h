#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "qsl/QslPool.h"

// A set of positions from 0 up, held as one array of bits: filling it, taking a position in or
// out and finding the next member in order touch one word per 64 positions, however large the
// set, and allocate nothing once it has grown to the largest position. The array lies in the
// current pool.
class QslPositionSet {
public:
    // Makes every position from 0 to count - 1 a member, and no other.
    void Fill(int count) {
        mWords.assign(WordsFor(count), 0);
        for (int i = 0; i < count / kBits; ++i)
            mWords[static_cast<std::size_t>(i)] = ~std::uint64_t{0};
        if (count % kBits != 0)
            mWords.back() = (std::uint64_t{1} << (count % kBits)) - 1;
    }

    void Insert(int position) {
        if (position < 0)
            return;
        if (WordsFor(position + 1) > mWords.size())
            mWords.resize(WordsFor(position + 1), 0);
        mWords[Word(position)] |= Bit(position);
    }

    void Erase(int position) {
        if (position >= 0 && Word(position) < mWords.size())
            mWords[Word(position)] &= ~Bit(position);
    }

    // The first member from `from` up to before `to`, in rising order, for which the test holds;
    // -1 when there is none.
    template <typename Test> int FindIf(int from, int to, Test test) const {
        if (from < 0)
            from = 0;
        for (std::size_t word = Word(from); word < mWords.size(); ++word) {
            std::uint64_t bits = mWords[word];
            if (word == Word(from))
                bits &= ~std::uint64_t{0} << (from % kBits);
            for (; bits != 0; bits &= bits - 1) {
                const int position = static_cast<int>(word) * kBits + std::countr_zero(bits);
                if (position >= to)
                    return -1;
                if (test(position))
                    return position;
            }
        }
        return -1;
    }

private:
    static constexpr int kBits = 64;

    static std::size_t WordsFor(int count) {
        return count <= 0 ? 0 : static_cast<std::size_t>((count + kBits - 1) / kBits);
    }
    static std::size_t Word(int position) { return static_cast<std::size_t>(position / kBits); }
    static std::uint64_t Bit(int position) { return std::uint64_t{1} << (position % kBits); }

    QslVector<std::uint64_t> mWords;
};
