/*
 * Exercises CvStdPair as a sort key and as an element to be checked. Comparison looks at the first
 * member and turns to the second on a tie, which also holds for a pair nested in a pair, and
 * CvIsOkay asks the members in the same order.
 */
#include "container_samples.h"
#include "cv_test.h"

#include "CvStdPair.h"

namespace {

using Numbers = CvStdPair<unsigned, unsigned>;

TEST(PairTest, OrdersByFirstThenSecond) {
    struct Case {
        Numbers a;
        Numbers b;
        bool less;
    };
    const Case cases[] = {{{1, 9}, {2, 0}, true},
                          {{1, 9}, {1, 9}, false},
                          {{1, 8}, {1, 9}, true},
                          {{2, 0}, {1, 9}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.a.first << ", " << c.a.second << ") < ("
                                        << c.b.first << ", " << c.b.second << ")");
        EXPECT_EQ(c.a < c.b, c.less);
    }
    EXPECT_TRUE(Numbers(1, 9) == Numbers(1, 9));
    EXPECT_FALSE(Numbers(1, 9) == Numbers(1, 8));
}

TEST(PairTest, NestedPairOrdersByThreeKeysAndPointersByAddress) {
    using Keyed = CvStdPair<Numbers, unsigned>;
    EXPECT_TRUE(Keyed(Numbers(1, 2), 9) < Keyed(Numbers(1, 3), 0));
    EXPECT_TRUE(Keyed(Numbers(1, 2), 3) < Keyed(Numbers(1, 2), 4));
    EXPECT_FALSE(Keyed(Numbers(1, 2), 4) < Keyed(Numbers(1, 2), 4));

    // Both addresses come from one array, so the language defines which is the lower.
    const int cells[2] = {};
    using ByAddress = CvStdPair<const int*, unsigned>;
    EXPECT_TRUE(ByAddress(&cells[0], 5) < ByAddress(&cells[1], 0));
    EXPECT_TRUE(ByAddress(&cells[1], 0) < ByAddress(&cells[1], 1));
}

TEST(PairTest, CheckConsultsFirstThenSecond) {
    StatusElement bad;
    bad.value = 1002;
    StatusElement other;
    other.value = 1001;
    EXPECT_EQ(CvIsOkay(CvStdPair<unsigned, StatusElement>(1, StatusElement())), 1000);
    EXPECT_EQ(CvIsOkay(CvStdPair<unsigned, StatusElement>(1, bad)), 1002);
    // Both members fail here, and the 1001 of the first hides the 1002 of the second.
    EXPECT_EQ(CvIsOkay(CvStdPair<StatusElement, StatusElement>(other, bad)), 1001);
    // A null pointer passes as okay, while a pointer to an element gives that element's status.
    EXPECT_EQ(CvIsOkay(CvStdPair<unsigned, const StatusElement*>(1, nullptr)), 1000);
    EXPECT_EQ(CvIsOkay(CvStdPair<unsigned, const StatusElement*>(1, &bad)), 1002);
    static_assert(!CvHasElementCheck<Numbers>, "pairs of numbers are plain");
}

} // namespace
