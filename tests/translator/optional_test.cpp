/*
 * Checks that CvOptional keeps its value apart from its presence flag, through assignment, copying
 * and Set.
 */
#include "container_samples.h"
#include "cv_test.h"

#include "CvOptional.h"

namespace {

TEST(OptionalTest, AbsentAssignmentHidesButKeepsTheOldValue) {
    CvOptional<double> value;
    EXPECT_FALSE(value.IsDataPresent());
    value = 2.5;
    EXPECT_TRUE(value.IsDataPresent());
    EXPECT_EQ(value.Get(), 2.5);

    const CvOptional<double> absent;
    value = absent;
    EXPECT_FALSE(value.IsDataPresent());
    EXPECT_EQ(value.Get(), 2.5);

    CvOptional<double> present;
    EXPECT_EQ(present.Set(4.0), 1000);
    const CvOptional<double> copy(present);
    EXPECT_TRUE(copy.IsDataPresent());
    EXPECT_EQ(copy.Get(), 4.0);
    value = present;
    EXPECT_EQ(value.Get(), 4.0);
}

TEST(OptionalTest, SetGivesTheValuesOwnStatus) {
    CvOptional<StatusElement> optional;
    StatusElement failed;
    failed.value = 1002;
    EXPECT_EQ(optional.Set(StatusElement()), 1000);
    // The optional counts as present even when the check of its value fails, so a status other
    // than 1000 does not mean that it is empty.
    EXPECT_EQ(optional.Set(failed), 1002);
    EXPECT_TRUE(optional.IsDataPresent());
}

} // namespace
