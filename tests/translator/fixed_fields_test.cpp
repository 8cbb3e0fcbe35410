/*
 * Checks the conversions between numbers and texts of fixed width, as used in column-based
 * records. FixedStringToInt has a lenient form, which skips to the first digit or minus and falls
 * back to 0, and a strict form, which judges the whole field and answers whether it is valid. The
 * padding functions return their text by value, so they announce trouble through
 * nmtlib::ErrorReports; the tests count these reports, which makes it matter when the list is
 * cleared.
 */
#include "cv_test.h"
#include "cv_text_lines.h"

#include "CvFixedFields.h"

#include <gmock/gmock.h>

#include <string>

using sx::test::AllocationFailure;

namespace {

using FixedFieldsTest = CvTest;

TEST_F(FixedFieldsTest, FixedStringToIntStartsAtTheFirstDigitOrMinus) {
    struct Case {
        const char* text;
        int value;
    };
    // A plus is skipped like other leading text, but a minus starts the number, so "- 5" ends at
    // once and gives 0. A number too large for int also gives 0 and is not cut to the nearest
    // limit.
    const Case cases[] = {
        {"     123", 123},
        {"  -45", -45},
        {"+12", 12},
        {"ab7c", 7},
        {"        ", 0},
        {"", 0},
        {"-", 0},
        {"- 5", 0},
        {"12 34", 12},
        {"0000042", 42},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"99999999999999", 0},
        {"x-3", -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FixedStringToInt(c.text), c.value);
        EXPECT_EQ(FixedStringToInt(CvStdString(c.text)), c.value);
    }
    // A string in the error state and a null pointer read as 0, like an empty field.
    EXPECT_EQ(FixedStringToInt(CvStdString(nullptr)), 0);
    EXPECT_EQ(FixedStringToInt(static_cast<const char*>(nullptr)), 0);
}

TEST_F(FixedFieldsTest, CheckedFieldNeedsBlanksAMinusAndDigitsOfTheExactWidth) {
    struct Case {
        const char* field;
        unsigned width;
        bool valid;
        int value; // expected when valid
    };
    // The text must be exactly as long as the width: "    42" has six characters and fails against
    // 8. Blanks may stand only in front, a plus is refused, and 4294967296 is refused because it
    // does not fit an int. A blank field and a lone minus count as valid zeros.
    const Case cases[] = {
        {"        ", 8, true, 0}, {"      42", 8, true, 42},    {"     -42", 8, true, -42},
        {"       -", 8, true, 0}, {"00000007", 8, true, 7},     {"12 34", 5, false, 0},
        {"  42  ", 6, false, 0},  {"     +42", 8, false, 0},    {"  --42", 6, false, 0},
        {"    42", 8, false, 0},  {"4294967296", 10, false, 0}, {"   4x", 5, false, 0},
        {"", 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // 99 marks the variable as untouched: a refused field must not change it.
        int value = 99;
        EXPECT_EQ(FixedStringToInt(CvStdString(c.field), c.width, value), c.valid);
        EXPECT_EQ(value, c.valid ? c.value : 99);
    }
}

TEST_F(FixedFieldsTest, PaddedTexts) {
    struct Case {
        const char* name;
        CvStdString text;
        const char* expected;
    };
    // Zero filling goes in front of the sign, so -7 in four columns becomes "00-7" and not "-007".
    // PadTruncateString is the one that shortens a text.
    const Case cases[] = {
        {"int blank-filled", IntToFixedString(42, 8, false), "      42"},
        {"int zero-filled", IntToFixedString(42, 8, true), "00000042"},
        {"negative zero-filled", IntToFixedString(-7, 4, true), "00-7"},
        {"negative blank-filled", IntToFixedString(-7, 4, false), "  -7"},
        {"int exactly wide", IntToFixedString(1234567, 7, false), "1234567"},
        {"pad C text", PadString("ab", 5), "ab   "},
        {"pad string", PadString(CvStdString("ab"), 5), "ab   "},
        {"pad to own width", PadString(CvStdString("abc"), 3), "abc"},
        {"pad-truncate longer", PadTruncateString(CvStdString("abcdef"), 4), "abcd"},
        {"pad-truncate shorter", PadTruncateString(CvStdString("ab"), 4), "ab  "},
        {"right-justified", PadStringRightJustified(CvStdString("ab"), 5), "   ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CvText(c.text), c.expected);
    }
    // The texts were made while the array was built, so an empty list here shows that an exact fit
    // and a wanted truncation are not reported.
    EXPECT_TRUE(nmtlib::ErrorReports().empty());
}

TEST_F(FixedFieldsTest, TextWiderThanItsFieldIsReportedAndKeptWhole) {
    EXPECT_EQ(CvText(PadString(CvStdString("abcdef"), 4)), "abcdef");
    EXPECT_EQ(CvText(PadStringRightJustified(CvStdString("abcdef"), 4)), "abcdef");
    EXPECT_EQ(CvText(IntToFixedString(-12345, 3, false)), "-12345");
    // One report for each of the three calls: too wide a text is an error for the log, but the
    // caller still gets it complete, so a record can come out longer than planned.
    ASSERT_EQ(nmtlib::ErrorReports().size(), 3u);
    for (const nmtlib::ErrorReport& report : nmtlib::ErrorReports()) {
        EXPECT_EQ(report.code, 1005);
        EXPECT_EQ(report.file, ".\\src\\CvFixedFields");
    }
}

TEST_F(FixedFieldsTest, FailedTextIsReportedAndReturnedAsItIs) {
    EXPECT_EQ(CvText(PadString(CvStdString(nullptr), 4)), "<error>");
    EXPECT_EQ(CvText(PadStringRightJustified(CvStdString(nullptr), 4)), "<error>");
    EXPECT_EQ(CvText(PadTruncateString(CvStdString(nullptr), 4)), "<error>");
    // The number 5 would fit its three columns; the failed allocation alone puts the result in the
    // error state and adds the fourth report.
    AllocationFailure::FailNth(1);
    EXPECT_EQ(CvText(IntToFixedString(5, 3, false)), "<error>");
    ASSERT_EQ(nmtlib::ErrorReports().size(), 4u);
    for (const nmtlib::ErrorReport& report : nmtlib::ErrorReports())
        EXPECT_EQ(report.code, 1002);
    // Cleared so that the final count covers the loop below and nothing before it.
    nmtlib::ClearErrorReports();

    // The padded copy failing, at whichever of its allocations, is reported too.
    const CvStdString text("ab");
    ASSERT_EQ(text.IsOkay(), 1000);
    // The body is repeated with a later allocation failing each time. The last check asks for one
    // report per failure, so none may be lost or given twice.
    const unsigned failures = sx::test::ForEachAllocationFailure([&](unsigned) {
        const CvStdString padded = PadString(text, 5);
        EXPECT_EQ(CvText(padded), AllocationFailure::Fired() ? "<error>" : "ab   ");
    });
    EXPECT_GE(failures, 1u);
    EXPECT_EQ(nmtlib::ErrorReports().size(), failures);
}

TEST_F(FixedFieldsTest, FieldToIntReadsColumnsAndBlanksPastTheEnd) {
    const CvStdString card("     110       1      -3");
    ASSERT_EQ(card.IsOkay(), 1000);
    struct Case {
        unsigned start;
        unsigned width;
        int value;
    };
    // Columns count from 0. The card has 24 characters in three fields of eight: start 20 finds "
    // -3" and takes the missing four columns as blanks, starts 24 and 60 find nothing but blanks,
    // and start 5 with width 2 cuts "11" out of 110.
    const Case cases[] = {
        {0, 8, 110}, {8, 8, 1}, {16, 8, -3}, {20, 8, -3}, {24, 8, 0}, {60, 8, 0}, {5, 2, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        EXPECT_EQ(FieldToInt(card, c.start, c.width), c.value);
    }
}

} // namespace
