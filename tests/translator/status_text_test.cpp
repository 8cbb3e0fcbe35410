/*
 * Looks up the text of numeric status codes. A code without text gives an empty string in good
 * state, while a failed allocation shows in the state of the returned string and nowhere else.
 */
#include "cv_test.h"

#include "CvStdString.h"

namespace {

using StatusTextTest = CvTest;

TEST_F(StatusTextTest, CodesGiveTheirTextOrEmpty) {
    struct Case {
        long code;
        const char* text;
    };
    const Case cases[] = {
        {1000, ""},
        {1001, ""},
        {1005, ""},
        {2305, ""},
        {2317, ""},
        {-1, ""},
        {1002, "Out of memory"},
        {1007, "(TSLib internal error) Invalid input"},
        {2013, "File ended in parameter section"},
        {2203, "Loops must be correctly ordered or correctly orientated."},
        {2320, "Entire loop is within tolerance (ie a point)"},
        {2331, "Shell is not manifold"},
        {2334, "Shell is not connected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const CvStdString text = CvLookupErrorMessage(c.code);
        // The state has to be tested apart from the text: a failed string also reads as "" once
        // checked, so the rows without text could not tell the two apart.
        ASSERT_EQ(text.IsOkay(), 1000);
        EXPECT_STREQ(text.c_str(), c.text);
    }
}

TEST_F(StatusTextTest, AllocationFailureShowsOnlyAsTheTextsErrorState) {
    sx::test::AllocationFailure::FailNth(1);
    const CvStdString text = CvLookupErrorMessage(2331);
    EXPECT_EQ(text.IsOkay(), 1002);
    EXPECT_TRUE(nmtlib::ErrorReports().empty());
}

} // namespace
