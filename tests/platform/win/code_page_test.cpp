// The process's code page: its double-byte byte classes and the conversion
// of its text to and from UTF-8.
#include "win/CodePage.h"
#include "win/CodePageText.h"

#include <gtest/gtest.h>

namespace {

// The chosen code page is state of the whole process, so every test that switches it must leave
// 1252 behind; the first test counts on finding 1252 at its start.
class CodePageTest : public ::testing::Test {
protected:
    void TearDown() override { win::SetProcessCodePage(1252); }
};

TEST_F(CodePageTest, OnlyKnownCodePagesCanBeChosen) {
    EXPECT_EQ(win::GetProcessCodePage(), 1252u);
    // A refused page has to leave the previous choice in force, which the next line checks.
    EXPECT_FALSE(win::SetProcessCodePage(65001));
    EXPECT_EQ(win::GetProcessCodePage(), 1252u);
    for (const unsigned page : {932u, 936u, 949u, 950u, 1252u}) {
        EXPECT_TRUE(win::SetProcessCodePage(page));
        EXPECT_EQ(win::GetProcessCodePage(), page);
    }
}

TEST_F(CodePageTest, LeadAndTrailBytesOfEachCodePage) {
    struct Case {
        unsigned page;
        unsigned char byte;
        bool lead;
        bool trail;
    };
    // The cases sit on the edges of the ranges. In 932, 0x9F can both lead and trail while 0xA0
    // can only trail, and 0x5C, the backslash, is a valid second byte.
    const Case cases[] = {
        {1252, 0x81, false, false}, {1252, 'A', false, false}, {932, 0x81, true, true},
        {932, 0x9F, true, true},    {932, 0xA0, false, true},  {932, 0xE0, true, true},
        {932, 0xFD, false, false},  {932, 0x5C, false, true},  {932, 0x7F, false, false},
        {932, 0x3F, false, false},  {936, 0x80, false, true},  {936, 0xFE, true, true},
        {936, 0xFF, false, false},  {949, 0x41, false, true},  {949, 0x5B, false, false},
        {949, 0x61, false, true},   {950, 0x80, false, false}, {950, 0xA1, true, true},
        {950, 0x7E, false, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(win::SetProcessCodePage(c.page));
        EXPECT_EQ(win::IsLeadByte(c.byte), c.lead) << c.page << " byte " << int{c.byte};
        EXPECT_EQ(win::IsTrailByte(c.byte), c.trail) << c.page << " byte " << int{c.byte};
    }
}

TEST_F(CodePageTest, WesternTextToUtf8AndBack) {
    // 0xE9 is U+00E9 and takes two bytes in UTF-8; 0x80 is the euro sign in 1252, U+20AC, and
    // takes three.
    EXPECT_EQ(win::CodePageToUtf8("Caf\xE9 \x80"), "Caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(win::Utf8ToCodePage("Caf\xC3\xA9 \xE2\x82\xAC"), "Caf\xE9 \x80");
    EXPECT_EQ(win::CodePageToUtf8(""), "");
}

TEST_F(CodePageTest, JapaneseTextToUtf8AndBack) {
    ASSERT_TRUE(win::SetProcessCodePage(932));
    // "ソ" (a trail byte that equals the backslash) and "日本".
    const std::string sjis = "\x83\x5C\\\x93\xFA\x96\x7B";
    // The seven input bytes split as 83 5C, 5C, 93 FA, 96 7B. Only the second 5C is a real
    // backslash, so the result has 3 + 1 + 3 + 3 = 10 bytes.
    const std::string utf8 = "\xE3\x82\xBD\\\xE6\x97\xA5\xE6\x9C\xAC";
    EXPECT_EQ(win::CodePageToUtf8(sjis), utf8);
    EXPECT_EQ(win::Utf8ToCodePage(utf8), sjis);
}

TEST_F(CodePageTest, UnconvertibleCharactersBecomeQuestionMarks) {
    // Undefined in 1252, a UTF-8 sequence cut short, a character 1252 lacks.
    EXPECT_EQ(win::CodePageToUtf8("a\x81z"), "a?z");
    // E2 announces three bytes but only two are there. The cut sequence becomes a single question
    // mark and must not swallow the z.
    EXPECT_EQ(win::Utf8ToCodePage("a\xE2\x82z"), "a?z");
    // One question mark stands for the whole three-byte character, not one for each byte.
    EXPECT_EQ(win::Utf8ToCodePage("a\xE6\x97\xA5z"), "a?z");
    ASSERT_TRUE(win::SetProcessCodePage(932));
    EXPECT_EQ(win::CodePageToUtf8("a\x83"), "a?") << "a lead byte that ends the text";
}

} // namespace
