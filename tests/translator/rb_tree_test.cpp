/*
 * Tests CvRBTree as an ordered store of double keys with unsigned payloads, repeats allowed.
 * Entries are read back by walking with Next from one node to another, where the header node
 * stands for the position past the last entry. CheckedHeight and BlackHeight inspect links and
 * colours directly, so damage that a walk in key order would miss still fails a test. Allocation
 * failures are provoked to check the error reports and that a failed insert changes nothing.
 */
#include "cv_test.h"

#include "CvRBTree.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using sx::test::AllocationFailure;
using ::testing::ElementsAre;
using Node = CvRBTree::Node;

namespace {

// Payloads from first up to, not including, last.
std::vector<unsigned> Payloads(const Node* first, const Node* last) {
    std::vector<unsigned> payloads;
    for (const Node* node = first; node != last; node = CvRBTree::Next(node))
        payloads.push_back(node->payload);
    return payloads;
}

std::vector<unsigned> All(const CvRBTree& tree) {
    return Payloads(tree.begin(), tree.GetHeader());
}

// Checks the red-black rules and the links below node; gives its black height, and adds the
// node's height to *height.
int BlackHeight(const Node* node, const Node* parent, int depth, int* height) {
    // A missing child counts as one black level. Its depth equals the number of nodes above it, so
    // the largest depth seen is the height in nodes, and a lone root gives 1.
    if (!node) {
        *height = std::max(*height, depth);
        return 1;
    }
    EXPECT_EQ(node->parent, parent);
    if (node->colour == CvRBTree::kRed) {
        EXPECT_TRUE(!node->left || node->left->colour == CvRBTree::kBlack);
        EXPECT_TRUE(!node->right || node->right->colour == CvRBTree::kBlack);
    }
    const int left = BlackHeight(node->left, node, depth + 1, height);
    const int right = BlackHeight(node->right, node, depth + 1, height);
    // Equal black heights on both sides, together with no red node having a red child, keep the
    // longest path within about twice the shortest.
    EXPECT_EQ(left, right);
    return left + (node->colour == CvRBTree::kBlack ? 1 : 0);
}

// The tree's height after checking its shape and header.
int CheckedHeight(const CvRBTree& tree) {
    const Node* header = tree.GetHeader();
    const Node* root = header->parent;
    EXPECT_EQ(header->colour, CvRBTree::kRed);
    int height = 0;
    if (root) {
        EXPECT_EQ(root->colour, CvRBTree::kBlack);
        const Node* leftmost = root;
        while (leftmost->left)
            leftmost = leftmost->left;
        const Node* rightmost = root;
        while (rightmost->right)
            rightmost = rightmost->right;
        EXPECT_EQ(header->left, leftmost);
        EXPECT_EQ(header->right, rightmost);
    }
    BlackHeight(root, header, 0, &height);
    return height;
}

using RBTreeTest = CvTest;

TEST_F(RBTreeTest, EqualKeysStayInInsertionOrder) {
    CvRBTree tree;
    ASSERT_NE(tree.GetHeader(), nullptr);
    EXPECT_EQ(tree.begin(), tree.GetHeader());
    EXPECT_EQ(tree.lower_bound(1.0), tree.GetHeader());
    ASSERT_EQ(tree.insert({2.0, 10}), 1000);
    EXPECT_THAT(All(tree), ElementsAre(10));
    ASSERT_EQ(tree.insert({1.0, 20}), 1000);
    ASSERT_EQ(tree.insert({2.0, 30}), 1000);
    EXPECT_EQ(tree.size(), 3u);
    EXPECT_THAT(All(tree), ElementsAre(20, 10, 30));
    // lower_bound gives the first key not below its argument and upper_bound the first above it,
    // so the pair spans both entries of key 2.0.
    EXPECT_THAT(Payloads(tree.lower_bound(2.0), tree.upper_bound(2.0)), ElementsAre(10, 30));
    EXPECT_THAT(Payloads(tree.lower_bound(0.5), tree.upper_bound(1.5)), ElementsAre(20));
    EXPECT_EQ(tree.lower_bound(5.0), tree.GetHeader());
    EXPECT_EQ(tree.upper_bound(2.0), tree.GetHeader());
}

TEST_F(RBTreeTest, StaysBalancedUnderAscendingAndDescendingInsertions) {
    for (const bool ascending : {true, false}) {
        SCOPED_TRACE(ascending ? "ascending" : "descending");
        CvRBTree tree;
        for (unsigned i = 0; i < 1000; ++i)
            ASSERT_EQ(tree.insert({ascending ? i * 1.0 : 1000.0 - i, i}), 1000);
        // A red-black tree of n nodes is at most 2 * log2(n + 1) high, here about 19.9; without
        // rebalancing these sorted keys would form a chain of 1000.
        EXPECT_LE(CheckedHeight(tree), 2 * std::log2(1001.0));
        const std::vector<unsigned> payloads = All(tree);
        ASSERT_EQ(payloads.size(), 1000u);
        EXPECT_EQ(payloads.front(), ascending ? 0u : 999u);
        EXPECT_EQ(payloads.back(), ascending ? 999u : 0u);
    }
}

TEST_F(RBTreeTest, RangeVisitsMatchAStableSortOfTheEntries) {
    // Keys with many repeats, from a fixed linear congruential sequence.
    std::vector<std::pair<double, unsigned>> entries;
    unsigned state = 12345;
    CvRBTree tree;
    for (unsigned i = 0; i < 500; ++i) {
        state = state * 1103515245u + 12345u;
        // Keys lie between 0 and 9.75 in steps of 0.25, which are exact in binary, so repeats are
        // truly equal.
        const double key = (state >> 16) % 40 * 0.25;
        entries.emplace_back(key, i);
        ASSERT_EQ(tree.insert({key, i}), 1000);
    }
    CheckedHeight(tree);
    // Stability keeps equal keys in insertion order, which is the order the tree promises.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The centres -1 and 12 give empty ranges, while 2.5 takes in the keys from 2.25 to 2.75.
    for (const double d : {-1.0, 0.0, 2.5, 3.1, 9.75, 12.0}) {
        const double t = 0.3;
        SCOPED_TRACE(d);
        std::vector<unsigned> expected;
        for (const auto& [key, payload] : entries) {
            if (d - t <= key && key <= d + t)
                expected.push_back(payload);
        }
        EXPECT_EQ(Payloads(tree.lower_bound(d - t), tree.upper_bound(d + t)), expected);
    }
}

TEST_F(RBTreeTest, AllocationFailuresAreReportedAndLeaveTheTreeUnchanged) {
    // The first allocation is the header's, made by the constructor; the destructor must then cope
    // with a tree that has none.
    AllocationFailure::FailNth(1);
    {
        CvRBTree tree;
        EXPECT_EQ(tree.GetHeader(), nullptr);
    }
    ASSERT_EQ(nmtlib::ErrorReports().size(), 1u);
    EXPECT_EQ(nmtlib::ErrorReports()[0].code, 1002);
    EXPECT_EQ(nmtlib::ErrorReports()[0].file, "..\\Include\\CvRBTree");
    EXPECT_FALSE(nmtlib::ErrorReports()[0].text.has_value());

    // This time the tree object itself gets no memory, and new gives null.
    AllocationFailure::FailNth(1);
    EXPECT_EQ(new CvRBTree, nullptr);

    // Cleared so that the count below covers the failed insert alone.
    nmtlib::ClearErrorReports();
    CvRBTree tree;
    ASSERT_EQ(tree.insert({1.0, 1}), 1000);
    ASSERT_EQ(tree.insert({3.0, 3}), 1000);
    AllocationFailure::FailNth(1);
    EXPECT_EQ(tree.insert({2.0, 2}), 1002);
    EXPECT_EQ(tree.size(), 2u);
    EXPECT_THAT(All(tree), ElementsAre(1, 3));
    ASSERT_EQ(nmtlib::ErrorReports().size(), 1u);
    EXPECT_EQ(nmtlib::ErrorReports()[0].code, 1002);
    EXPECT_EQ(nmtlib::ErrorReports()[0].file, "..\\Include\\CvRBTree");
    CheckedHeight(tree);
}

} // namespace
