/*
 * Drives CvStdSet under the rule that an insert leaves the set unreadable until its status is
 * asked for, so EnterValue joins the two steps and returns the status. A status of 1000 means
 * success and 1002 a failed allocation. Reading an unchecked set, or erasing an absent value, must
 * end the process, which the tests observe from outside in a child process.
 */
#include "cv_test.h"

#include "CvStdSet.h"

#include <gmock/gmock.h>

#include <type_traits>
#include <vector>

using sx::test::AllocationFailure;
using ::testing::ElementsAre;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {

using Indices = CvStdSet<unsigned>;

static_assert(!std::is_copy_constructible_v<Indices> && !std::is_copy_assignable_v<Indices>,
              "a set is never copied");

std::vector<unsigned> ValuesOf(const Indices& set) {
    return {set.begin(), set.end()};
}

long EnterValue(Indices& set, unsigned value) {
    set.insert(value);
    return CvMapIsOkay(set);
}

class SetTest : public CvTest {};

TEST_F(SetTest, KeepsDistinctValuesAscending) {
    Indices set;
    EXPECT_EQ(set.find(1), set.end());
    for (unsigned value : {9u, 2u, 5u, 2u, 0u})
        ASSERT_EQ(EnterValue(set, value), 1000);
    EXPECT_THAT(ValuesOf(set), ElementsAre(0, 2, 5, 9));
    EXPECT_EQ(*set.find(5), 5u);
    EXPECT_EQ(set.find(4), set.end());

    set.erase(2);
    ASSERT_EQ(set.IsOkay(), 1000);
    EXPECT_THAT(ValuesOf(set), ElementsAre(0, 5, 9));

    Indices other;
    ASSERT_EQ(EnterValue(other, 7), 1000);
    set.CvSwap(other);
    EXPECT_THAT(ValuesOf(set), ElementsAre(7));
    EXPECT_THAT(ValuesOf(other), ElementsAre(0, 5, 9));
    other.clear();
    EXPECT_EQ(other.size(), 0u);
}

TEST_F(SetTest, InsertingAPresentValueOnlyLeavesTheSetUnchecked) {
    Indices set;
    ASSERT_EQ(EnterValue(set, 3), 1000);
    AllocationFailure::Disarm();
    // A duplicate adds no element and must allocate nothing, yet it leaves the set unchecked like
    // any other insert.
    set.insert(3);
    EXPECT_EQ(AllocationFailure::Count(), 0u);
    // The exit happens in the child process, so the set here is still unchecked until IsOkay below
    // settles it.
    EXPECT_EXIT((void)set.size(), ExitedWithCode(1),
                HasSubstr("Assertation failure in ..\\Include\\CvStdSet, line "));
    EXPECT_EQ(set.IsOkay(), 1000);
    EXPECT_THAT(ValuesOf(set), ElementsAre(3));
}

TEST_F(SetTest, ProgrammingErrorsEndTheProcess) {
    EXPECT_EXIT(
        {
            Indices set;
            set.insert(1);
            (void)set.find(1);
        },
        ExitedWithCode(1), HasSubstr("Assertation failure in ..\\Include\\CvStdSet, line "));
    EXPECT_EXIT(
        {
            Indices set;
            (void)EnterValue(set, 1);
            set.erase(2);
        },
        ExitedWithCode(1), HasSubstr("Assertation failure in ..\\Include\\CvStdSet, line "));
}

TEST_F(SetTest, AllocationFailureLeavesTheSetInItsErrorState) {
    Indices set;
    // Fifteen elements bring the set to a point where one more insert has to allocate, so the
    // armed failure hits it. The error then empties the set and outlasts the next insert.
    for (unsigned value = 0; value < 15; ++value)
        ASSERT_EQ(EnterValue(set, value), 1000);
    AllocationFailure::FailNth(1);
    EXPECT_EQ(EnterValue(set, 100), 1002);
    EXPECT_EQ(set.size(), 0u);
    EXPECT_EQ(EnterValue(set, 101), 1002);
}

} // namespace
