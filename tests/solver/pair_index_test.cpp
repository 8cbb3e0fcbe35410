// The index of objects by the two entities they join: several objects under one pair, objects
// whose ends change after listing, removals from anywhere in a pair's list, and re-keying.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "qsl/QslPairIndex.h"

namespace {

struct Joint {
    const void* start;
    const void* end;
    const void* GetStart() const { return start; }
    const void* GetEnd() const { return end; }
};

std::vector<Joint*> Joining(QslPairIndex<Joint>& index, const void* a, const void* b) {
    std::vector<Joint*> found;
    index.ForEachJoining(a, b, [&](Joint* joint) { found.push_back(joint); });
    std::sort(found.begin(), found.end());
    return found;
}

TEST(QslPairIndex, FindsEveryObjectOfAPairWhateverItsOrderAndRemovesAnyOfThem) {
    int entities[4] = {};
    const void* a = &entities[0];
    const void* b = &entities[1];
    const void* c = &entities[2];
    Joint joints[5] = {{a, b}, {b, a}, {a, c}, {a, b}, {c, b}};
    QslPairIndex<Joint> index;
    for (Joint& joint : joints)
        index.Add(&joint);
    EXPECT_EQ(Joining(index, b, a), (std::vector<Joint*>{&joints[0], &joints[1], &joints[3]}));
    EXPECT_EQ(Joining(index, c, a), (std::vector<Joint*>{&joints[2]}));
    EXPECT_TRUE(Joining(index, a, &entities[3]).empty());

    // A middle, the last and the first of one pair's objects, and one that is not listed.
    const std::vector<std::pair<Joint*, std::vector<Joint*>>> removals = {
        {&joints[1], {&joints[0], &joints[3]}}, {&joints[3], {&joints[0]}}, {&joints[0], {}}};
    for (const auto& [removed, left] : removals) {
        index.Remove(removed);
        EXPECT_EQ(Joining(index, a, b), left);
    }
    Joint stranger{a, b};
    index.Remove(&stranger);
    EXPECT_TRUE(Joining(index, a, b).empty());
    EXPECT_EQ(Joining(index, b, c), (std::vector<Joint*>{&joints[4]}));
}

TEST(QslPairIndex, AnObjectStaysUnderItsListedPairUntilRefreshed) {
    int entities[3] = {};
    const void* a = &entities[0];
    const void* b = &entities[1];
    const void* c = &entities[2];
    Joint moved{a, b};
    Joint kept{a, b};
    QslPairIndex<Joint> index;
    index.Add(&moved);
    index.Add(&kept);
    EXPECT_EQ(Joining(index, a, b).size(), 2u);

    // Ends set after listing count once the index is refreshed; a removal in between works
    // from the pair the object was listed under.
    moved.end = c;
    EXPECT_EQ(Joining(index, a, b).size(), 2u);
    index.Refresh();
    EXPECT_EQ(Joining(index, a, b), std::vector<Joint*>{&kept});
    EXPECT_EQ(Joining(index, a, c), std::vector<Joint*>{&moved});
    kept.start = c;
    index.Remove(&kept);
    index.Refresh();
    EXPECT_TRUE(Joining(index, a, b).empty());
    EXPECT_TRUE(Joining(index, c, b).empty());
    index.Clear();
    EXPECT_TRUE(Joining(index, a, c).empty());
}

} // namespace
