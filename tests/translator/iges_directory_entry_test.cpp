/*
 * Checks how a directory entry passes between its two 72-column text lines and its fields. Tests
 * either construct an entry from a pair of lines and read the fields, or set fields and let
 * CreateStrings build the lines. One shared sample pair serves the reading, round-trip and
 * comparison tests, so a change to its columns must be followed in the expected values. Status
 * 1000 means success, 1001 a value that does not fit its columns and 1002 a text in its error
 * state.
 */
#include "cv_string_text.h"
#include "cv_test.h"

#include "CvIgesDirectoryEntry.h"

#include <string>

namespace {

// The data columns of a pair of D lines for a B-spline surface with a label, a negative colour
// and status 01 00 00 01.
const char* const kFirstLine =
    "     128      17       0       0       0       0       5       001000001";
// Five integers of 8 columns, three texts of 8 and the subscript. The R therefore opens the first
// reserved text, the second is blank, and the label field is two blanks, LABEL and one blank.
const char* const kSecondLine =
    "     128       2      -7       4       1R                 LABEL       12";

using IgesDirectoryEntryTest = CvTest;

TEST_F(IgesDirectoryEntryTest, ReadsEveryFieldFromItsColumns) {
    const CvIgesDirectoryEntry entry{CvStdString(kFirstLine), CvStdString(kSecondLine)};
    ASSERT_EQ(entry.IsOkay(), 1000);
    EXPECT_EQ(entry.entityType, 128);
    EXPECT_EQ(entry.parameterData, 17);
    EXPECT_EQ(entry.transformationMatrix, 5);
    EXPECT_EQ(entry.labelDisplayAssociativity, 0);
    EXPECT_EQ(entry.blankStatus, 1);
    EXPECT_EQ(entry.subordinateEntitySwitch, 0);
    EXPECT_EQ(entry.entityUseFlag, 0);
    EXPECT_EQ(entry.hierarchy, 1);
    EXPECT_EQ(entry.entityTypeRepeat, 128);
    EXPECT_EQ(entry.lineWeightNumber, 2);
    EXPECT_EQ(entry.colorNumber, -7);
    EXPECT_EQ(entry.parameterLineCount, 4);
    EXPECT_EQ(entry.formNumber, 1);
    EXPECT_EQ(Text(entry.reserved1), "R       ");
    EXPECT_EQ(Text(entry.reserved2), "        ");
    EXPECT_EQ(Text(entry.entityLabel), "  LABEL ");
    EXPECT_EQ(entry.entitySubscriptNumber, 12);
}

TEST_F(IgesDirectoryEntryTest, WritesBackTheColumnsItRead) {
    const CvIgesDirectoryEntry entry{CvStdString(kFirstLine), CvStdString(kSecondLine)};
    CvStdString first, second;
    ASSERT_EQ(entry.CreateStrings(first, second), 1000);
    EXPECT_EQ(Text(first), kFirstLine);
    EXPECT_EQ(Text(second), kSecondLine);
}

TEST_F(IgesDirectoryEntryTest, DefaultEntryWritesZerosAndBlankTexts) {
    CvStdString first, second;
    ASSERT_EQ(CvIgesDirectoryEntry().CreateStrings(first, second), 1000);
    // Eight zeros of 8 columns fill 64, and four two-digit status values bring the first line to
    // 72. The second line has five numbers (40 columns), three blank texts (24) and the subscript.
    std::string zeros;
    for (int i = 0; i < 8; ++i)
        zeros += "       0";
    EXPECT_EQ(Text(first), zeros + "00000000");
    EXPECT_EQ(Text(second), zeros.substr(0, 40) + std::string(24, ' ') + "       0");
}

TEST_F(IgesDirectoryEntryTest, ShortTextsArePaddedOnTheirSide) {
    CvIgesDirectoryEntry entry;
    entry.entityLabel = "AB";
    entry.reserved1 = "X";
    CvStdString first, second;
    ASSERT_EQ(entry.CreateStrings(first, second), 1000);
    // The five numbers end at column 39, so the first reserved text starts at 40 and the label at
    // 56. Reserved text is filled with blanks on its right, the label on its left.
    EXPECT_EQ(Text(second).substr(40, 8), "X       ");
    EXPECT_EQ(Text(second).substr(56, 8), "      AB");
}

TEST_F(IgesDirectoryEntryTest, ShortOrBlankLinesReadAsZerosAndBlanks) {
    const CvIgesDirectoryEntry entry{CvStdString("     110"), CvStdString("")};
    ASSERT_EQ(entry.IsOkay(), 1000);
    EXPECT_EQ(entry.entityType, 110);
    EXPECT_EQ(entry.hierarchy, 0);
    EXPECT_EQ(Text(entry.entityLabel), "        ");
    EXPECT_EQ(entry, CvIgesDirectoryEntry(CvStdString("     110"), CvStdString("")));
}

TEST_F(IgesDirectoryEntryTest, RepeatedTypeIsNotCompared) {
    CvIgesDirectoryEntry a{CvStdString(kFirstLine), CvStdString(kSecondLine)};
    CvIgesDirectoryEntry b = a;
    b.entityTypeRepeat = 126;
    EXPECT_TRUE(a == b);
    b.colorNumber = 3;
    EXPECT_FALSE(a == b);
    // Copying a again undoes the colour change, so the label alone decides. Texts are compared as
    // stored: seven characters without the trailing blank differ from the eight that were read.
    b = a;
    b.entityLabel = "  LABEL";
    EXPECT_FALSE(a == b);
}

TEST_F(IgesDirectoryEntryTest, ValuesThatDoNotFitTheirColumnsAreRefused) {
    struct Case {
        const char* name;
        void (*change)(CvIgesDirectoryEntry&);
    };
    // Each value is one character too wide, the minus sign included: nine characters for 8
    // columns, or three for the 2 columns of a status value.
    const Case cases[] = {
        {"integer too large", [](CvIgesDirectoryEntry& e) { e.level = 100000000; }},
        {"integer too small", [](CvIgesDirectoryEntry& e) { e.colorNumber = -10000000; }},
        {"status too large", [](CvIgesDirectoryEntry& e) { e.hierarchy = 100; }},
        {"status too small", [](CvIgesDirectoryEntry& e) { e.blankStatus = -10; }},
        {"label too long", [](CvIgesDirectoryEntry& e) { e.entityLabel = "NINECHARS"; }},
    };
    for (const Case& c : cases) {
        CvIgesDirectoryEntry entry;
        c.change(entry);
        // The preset text shows that a refusal leaves the first output as it was.
        CvStdString first("unchanged"), second;
        EXPECT_EQ(entry.CreateStrings(first, second), 1001) << c.name;
        EXPECT_EQ(Text(first), "unchanged") << c.name;
    }
    // The widest values that still fit, one character shorter than the refused ones.
    CvIgesDirectoryEntry edges;
    edges.level = 99999999;
    edges.colorNumber = -9999999;
    edges.hierarchy = 99;
    edges.blankStatus = -9;
    CvStdString first, second;
    ASSERT_EQ(edges.CreateStrings(first, second), 1000);
    EXPECT_EQ(Text(first).substr(32, 8), "99999999");
    EXPECT_EQ(Text(first).substr(64, 2), "-9");
    EXPECT_EQ(Text(second).substr(16, 8), "-9999999");
}

TEST_F(IgesDirectoryEntryTest, TextInItsErrorStateGives1002) {
    CvIgesDirectoryEntry entry;
    entry.reserved2.MarkInError();
    EXPECT_EQ(entry.IsOkay(), 1002);
    CvStdString first, second;
    EXPECT_EQ(entry.CreateStrings(first, second), 1002);
}

} // namespace
