// The list that keeps its first entries inside its owner: growing past the inline entries,
// inserting and erasing back below them and at every position keep the entries and their order,
// and a copy is a list of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "qsl/QslShortList.h"

namespace {

using Counters = QslShortList<short, 4>;

template <typename T, std::size_t N> std::vector<T> Entries(const QslShortList<T, N>& list) {
    return {list.begin(), list.end()};
}

// Random pushes and erasures, sized to cross the inline bound in both directions many times,
// agree with a plain vector after every step; the values are written through the index too.
TEST(ShortList, AgreesWithVectorAcrossTheInlineBound) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        Counters list;
        std::vector<short> reference;
        std::mt19937 random(seed);
        for (int step = 0; step < 3000; ++step) {
            const bool grow = reference.size() < 2 || (reference.size() < 9 && random() % 2 == 0);
            if (grow) {
                list.push_back(static_cast<short>(step));
                reference.push_back(static_cast<short>(step));
            } else {
                const std::size_t at = random() % reference.size();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
                reference.erase(reference.begin() + static_cast<std::ptrdiff_t>(at));
            }
            if (!reference.empty()) {
                const std::size_t at = random() % reference.size();
                list[at] = static_cast<short>(-step);
                reference[at] = static_cast<short>(-step);
            }
            ASSERT_EQ(list.size(), reference.size());
            ASSERT_EQ(Entries(list), reference) << "seed " << seed << " step " << step;
        }
    }
}

// Erasing each position of lists just below, at and just above the inline bound.
TEST(ShortList, ErasesEveryPosition) {
    for (const short count : {3, 4, 5, 6}) {
        for (short at = 0; at < count; ++at) {
            Counters list;
            std::vector<short> expected;
            for (short value = 0; value < count; ++value) {
                list.push_back(static_cast<short>(value + 10));
                if (value != at)
                    expected.push_back(static_cast<short>(value + 10));
            }
            list.erase(list.begin() + at);
            EXPECT_EQ(Entries(list), expected) << count << " entries, erased " << at;
        }
    }
}

TEST(ShortList, CopiesAreIndependent) {
    for (const short count : {2, 7}) {
        Counters list;
        for (short value = 0; value < count; ++value)
            list.push_back(value);
        Counters copy = list;
        copy[0] = 99;
        copy.push_back(5);
        EXPECT_EQ(list[0], 0);
        EXPECT_EQ(list.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(copy.size(), static_cast<std::size_t>(count) + 1);
        EXPECT_EQ(copy[0], 99);
    }
}

// Inserts, single and range erasures, removals from the back and emptying with the block given
// back, on lists of one and two inline entries, agree with a plain vector after every step; an
// assignment to a list that spilled already copies the entries into it.
TEST(ShortList, EditsAnywhereAgreeWithVector) {
    const auto run = [](auto list, unsigned seed) {
        using List = decltype(list);
        std::vector<long> reference;
        std::mt19937 random(seed);
        for (long step = 0; step < 4000; ++step) {
            const auto at = static_cast<std::ptrdiff_t>(random() % (reference.size() + 1));
            const unsigned action = reference.size() > 12 ? 2 + random() % 4 : random() % 6;
            if (action == 0) {
                list.push_back(step);
                reference.push_back(step);
            } else if (action == 1) {
                EXPECT_EQ(*list.insert(list.begin() + at, step), step);
                reference.insert(reference.begin() + at, step);
            } else if (action == 2 && !reference.empty()) {
                const auto from = std::min(at, static_cast<std::ptrdiff_t>(reference.size()) - 1);
                const auto to =
                    from + static_cast<std::ptrdiff_t>(
                               random() % (reference.size() - static_cast<std::size_t>(from)) + 1);
                list.erase(list.begin() + from, list.begin() + to);
                reference.erase(reference.begin() + from, reference.begin() + to);
            } else if (action == 3 && !reference.empty()) {
                list.pop_back();
                reference.pop_back();
            } else if (action == 4) {
                List other;
                for (long value = 0; value < step % 7; ++value)
                    other.push_back(-value);
                other = list;
                list = other;
            } else if (action == 5 && random() % 8 == 0) {
                list.clear();
                list.shrink_to_fit();
                reference.clear();
            }
            ASSERT_EQ(Entries(list), reference) << "seed " << seed << " step " << step;
            ASSERT_GE(list.capacity(), list.size());
        }
    };
    for (const unsigned seed : {1u, 2u, 3u}) {
        run(QslShortList<long, 1>{}, seed);
        run(QslShortList<long, 2>{}, seed);
    }
}

// Emptying a spilled list and giving its block back leaves the inline room; a list still longer
// than that keeps its block.
TEST(ShortList, GivesTheBlockBackOnlyWhenTheEntriesFit) {
    struct Case {
        long entries;
        long kept;
        std::size_t capacity;
    };
    for (const Case& c : {Case{5, 0, 2}, Case{5, 2, 2}, Case{5, 3, 8}, Case{2, 1, 2}}) {
        QslShortList<long, 2> list;
        for (long value = 0; value < c.entries; ++value)
            list.push_back(value);
        list.erase(list.begin() + c.kept, list.end());
        list.shrink_to_fit();
        EXPECT_EQ(list.capacity(), c.capacity) << c.entries << " entries, " << c.kept << " kept";
        std::vector<long> expected;
        for (long value = 0; value < c.kept; ++value)
            expected.push_back(value);
        EXPECT_EQ(Entries(list), expected);
    }
}

} // namespace
