// The counter list that keeps its first entries inside its owner: growing past the inline
// entries, erasing back below them and erasing at every position keep the entries and their
// order, and a copy is a list of its own.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "qsl/QslShortList.h"

namespace {

std::vector<short> Entries(const QslShortList& list) {
    return {list.begin(), list.end()};
}

// Random pushes and erasures, sized to cross the inline bound in both directions many times,
// agree with a plain vector after every step; the values are written through the index too.
TEST(ShortList, AgreesWithVectorAcrossTheInlineBound) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        QslShortList list;
        std::vector<short> reference;
        std::mt19937 random(seed);
        for (int step = 0; step < 3000; ++step) {
            const bool grow = reference.size() < 2 || (reference.size() < 9 && random() % 2 == 0);
            if (grow) {
                list.push_back(static_cast<short>(step));
                reference.push_back(static_cast<short>(step));
            } else {
                const std::size_t at = random() % reference.size();
                list.erase(at);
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
            QslShortList list;
            std::vector<short> expected;
            for (short value = 0; value < count; ++value) {
                list.push_back(static_cast<short>(value + 10));
                if (value != at)
                    expected.push_back(static_cast<short>(value + 10));
            }
            list.erase(static_cast<std::size_t>(at));
            EXPECT_EQ(Entries(list), expected) << count << " entries, erased " << at;
        }
    }
}

TEST(ShortList, CopiesAreIndependent) {
    for (const short count : {2, 7}) {
        QslShortList list;
        for (short value = 0; value < count; ++value)
            list.push_back(value);
        QslShortList copy = list;
        copy[0] = 99;
        copy.push_back(5);
        EXPECT_EQ(list[0], 0);
        EXPECT_EQ(list.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(copy.size(), static_cast<std::size_t>(count) + 1);
        EXPECT_EQ(copy[0], 99);
    }
}

} // namespace
