// TXString searches (double-byte aware where the character searches are),
// substrings, trimming, replacing, line ends and iterators.
#include "TXString.h"
#include "TXStringIterator.h"
#include "txstring_text.h"

#include "win/CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs a test under a double-byte code page (Shift JIS), then restores the
// western one.
class JapaneseCodePage : public ::testing::Test {
protected:
    // The code page belongs to the whole process, so one left at 932 would change the searches of
    // later tests. TearDown runs even when this assertion fails.
    void SetUp() override { ASSERT_TRUE(win::SetProcessCodePage(932)); }
    void TearDown() override { win::SetProcessCodePage(1252); }
};

TEST(TXStringFindTest, SubstringSearches) {
    struct Case {
        const char* text;
        uint32_t start;
        const char* what;
        bool ignoreCase;
        int expected;
    };
    // An empty or null search text matches at the start position as long as that lies inside the
    // text: "abc" from 1 gives 1, but "" from 0 gives -1. A start equal to the length, as with
    // "abcde" from 5, finds nothing.
    const Case cases[] = {
        {"a", 0, "a", false, 0},    {"ba", 0, "a", false, 1},     {"abcde", 5, "a", false, -1},
        {"xxab", 2, "AB", true, 2}, {"xxab", 0, "AB", false, -1}, {"abcabc", 1, "abc", false, 3},
        {"abc", 1, "", false, 1},   {"", 0, "", false, -1},       {"abc", 0, nullptr, false, 0},
        {"aXbxc", 2, "X", true, 3},
    };
    for (const Case& c : cases) {
        const TXString s(c.text);
        EXPECT_EQ(s.Find(c.start, c.what, c.ignoreCase), c.expected)
            << c.text << " from " << c.start;
        // The TXString and Pascal string forms must give the same index as the C string form, also
        // for the null case, which becomes an empty string here.
        EXPECT_EQ(s.Find(c.start, TXString(c.what), c.ignoreCase), c.expected);
        const TXString what(c.what);
        EXPECT_EQ(s.Find(c.start, what.GetPString(), c.ignoreCase), c.expected);
    }
    EXPECT_EQ(TXString("ab").Find("b", false), 1);
}

TEST_F(JapaneseCodePage, CharacterSearchesSkipBothBytesOfDoubleByteCharacters) {
    // 0x83 0x5C is one character whose trail byte equals the backslash.
    const TXString path("a\x83\x5C\\b\x83\x5C");
    // The bytes are a, 83, 5C, backslash, b, 83, 5C at indices 0 to 6. The 5C at 2 is a trail byte
    // and is passed over, so the first real backslash is at 3.
    EXPECT_EQ(path.FindChar('\\', 0), 3);
    // From index 4 the only 5C left is the trail byte at 6, so there is no match. The reverse
    // search skips that byte as well and goes back to 3.
    EXPECT_EQ(path.FindChar('\\', 4), -1);
    EXPECT_EQ(path.ReverseFindChar('\\'), 3);
    // A lead byte is half a character and doesn't match alone, although 83 occurs twice.
    EXPECT_EQ(path.FindChar('\x83', 0), -1);
    EXPECT_EQ(path.FindLastOf("\\"), 6) << "this string's own bytes are tested one by one";

    using K = TXString::MultiByteKind;
    const std::vector<K> kinds = path.ClassifyMultiByteText();
    const std::vector<K> expected = {K::kSingleByte, K::kLeadByte, K::kTrailByte, K::kSingleByte,
                                     K::kSingleByte, K::kLeadByte, K::kTrailByte};
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(path.MultiByteKindAt(2), K::kTrailByte);
    // Index 7 equals the length. Asking there is allowed and reports a single byte.
    EXPECT_EQ(path.MultiByteKindAt(7), K::kSingleByte);
}

TEST_F(JapaneseCodePage, LeadBytesWithoutTrailByteCountAsSingleBytes) {
    // 0x83 then a blank (no trail byte), and a lead byte that ends the text.
    const TXString s("\x83 \x83");
    using K = TXString::MultiByteKind;
    EXPECT_EQ(s.ClassifyMultiByteText(),
              (std::vector<K>{K::kSingleByte, K::kSingleByte, K::kSingleByte}));
    // The last 83 has no partner and counts as a character of its own. So it can be found here,
    // unlike the paired 83 bytes in the test above.
    EXPECT_EQ(s.ReverseFindChar('\x83'), 2);
}

TEST(TXStringFindTest, WesternCodePageHasNoDoubleByteCharacters) {
    // These are the first three bytes of the Japanese test. Under 1252 each byte is a character,
    // so the 5C at index 2 is a plain backslash.
    const TXString path("a\x83\x5C");
    EXPECT_EQ(win::GetProcessCodePage(), 1252u);
    EXPECT_EQ(path.FindChar('\\', 0), 2);
}

TEST(TXStringFindTest, SetSearches) {
    const TXString s("ab, cd;");
    const TXString set(",;");
    EXPECT_EQ(s.FindFirstOf(set), 2);
    EXPECT_EQ(s.FindFirstOf(",;"), 2);
    EXPECT_EQ(s.FindFirstOf(set.GetPString()), 2);
    EXPECT_EQ(s.FindFirstNotOf("ab"), 2);
    // The set holds a comma (index 2) and a blank (index 3). The match nearest the end wins,
    // whichever member of the set it is.
    EXPECT_EQ(s.FindLastOf(", "), 3);
    EXPECT_EQ(s.FindLastNotOf(";"), 5);
    EXPECT_EQ(s.FindFirstOf("xyz"), -1);
    // Every character of the text is in the set, so there is none to report.
    EXPECT_EQ(s.FindLastNotOf("abcd,; "), -1);
    EXPECT_EQ(TXString().FindFirstNotOf("x"), -1);
}

TEST(TXStringPartsTest, SubstringsSpansAndTrims) {
    struct Case {
        const char* name;
        TXString result;
        const char* expected;
    };
    const TXString abc("abc");
    const unsigned char blank[] = {1, ' '};
    // Prefix and Suffix differ when asked for too much: Prefix(9) of "abc" gives the whole text,
    // Suffix(5) gives nothing. Span with true collects leading characters that are in the set,
    // with false those up to the first one in the set. A span that no other character ends is
    // empty, so three blanks give "" and not "   ".
    const Case cases[] = {
        {"substring", abc.Substring(1, 1), "b"},
        {"substring cut at end", abc.Substring(1, 100), "bc"},
        {"substring past end", abc.Substring(3, 1), ""},
        {"substring from", abc.SubstringFrom(1), "bc"},
        {"substring from past end", abc.SubstringFrom(7), ""},
        {"prefix", abc.Prefix(2), "ab"},
        {"prefix beyond", abc.Prefix(9), "abc"},
        {"suffix", abc.Suffix(2), "bc"},
        {"suffix beyond", abc.Suffix(5), ""},
        {"span of blanks", TXString("  ab").Span(" ", true), "  "},
        {"span of blanks as pstring", TXString("  ab").Span(blank, true), "  "},
        {"span, first character not in set", TXString("ab").Span(" ", true), ""},
        {"span with no end", TXString("   ").Span(" ", true), ""},
        {"span up to set", TXString("ab,c").Span(",", false), "ab"},
        {"trim right", TXString("x  ").TrimRight(), "x"},
        {"trim right of tabs", TXString(" x\t \t").TrimRight(), " x"},
        {"trim right of blanks only", TXString(" \t ").TrimRight(), ""},
        {"trim left", TXString("\t x ").TrimLeft(), "x "},
        {"trim left of blanks only", TXString("  ").TrimLeft(), ""},
        {"backslash added", TXString("dir").EnsureTrailingBackslash(), "dir\\"},
        {"backslash kept", TXString("dir\\").EnsureTrailingBackslash(), "dir\\"},
        {"backslash for empty", TXString().EnsureTrailingBackslash(), "\\"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.result), c.expected) << c.name;
    EXPECT_EQ(Text(abc), "abc");
    // The new string is sized for its own text: 3 characters and 2 extra bytes make 5, rounded up
    // to 16.
    EXPECT_EQ(abc.Substring(0, 3).GetCapacity(), 16u);
}

TEST(TXStringReplaceTest, ReplacesLeftToRightWithoutSearchingTheReplacement) {
    struct Case {
        const char* text;
        const char* what;
        const char* with;
        bool ignoreCase;
        const char* expected;
        int result;
    };
    // The result is the index just behind the last replacement. In "aab" the match at 1 becomes
    // "b", which ends at 2. The "ab" formed by this isn't searched again. An empty replacement
    // gives -1 even though "a.b.c" became "abc", and an empty text gives 0, so the result alone
    // doesn't tell whether the text changed.
    const Case cases[] = {
        {"aab", "ab", "b", false, "ab", 2},      {"aaa", "a", "aa", false, "aaaaaa", 6},
        {"xAbyab", "AB", "-", true, "x-y-", 4},  {"xAbyab", "AB", "-", false, "xAbyab", -1},
        {"a.b.c", ".", "", false, "abc", -1},    {"abc", "", "X", false, "abc", -1},
        {"abc", nullptr, "X", false, "abc", -1}, {"", "a", "b", false, "", 0},
    };
    for (const Case& c : cases) {
        TXString s(c.text);
        EXPECT_EQ(s.Replace(c.what, c.with, c.ignoreCase), c.result) << c.text;
        EXPECT_EQ(Text(s), c.expected) << c.text;
    }
    TXString s("a-b-c");
    s.ReplaceWithChar("-", '+', false);
    EXPECT_EQ(Text(s), "a+b+c");
    // Both arguments point into the buffer being edited, so Replace must not lose them while it
    // changes or moves that buffer.
    s.Replace(s.GetCString(), s.GetCString(), false);
    EXPECT_EQ(Text(s), "a+b+c");
}

TEST(TXStringReplaceTest, LineEnds) {
    EXPECT_EQ(Text(TXString("a\rb\r").ConvertCRToCRLF()), "a\r\nb\r\n");
    // Here a CRLF is already present, and the text comes back unchanged, including the lone CR
    // before "c".
    EXPECT_EQ(Text(TXString("a\r\nb\rc").ConvertCRToCRLF()), "a\r\nb\rc");
    // Only a CR directly before an LF is dropped. The one at the end has no LF after it and stays.
    EXPECT_EQ(Text(TXString("a\r\nb\r\n\r").ConvertCRLFToLF()), "a\nb\n\r");
}

TEST(TXStringIteratorTest, ForwardAndReverse) {
    const TXString s("abc");
    std::string forward;
    TXStringIterator it;
    // The second argument is the first index visited, so the walk leaves out "a".
    for (it.Start(s, 1); it.HasMore(); it.Next())
        forward += it.Char();
    EXPECT_EQ(forward, "bc");

    std::string backward;
    TXStringReverseIterator rit;
    // HasMore turns false on index 0, before the loop body sees that character. The loop collects
    // "cb" and stops with "a" still current, so a caller that needs the first character reads Char
    // once more after the loop.
    for (rit.Start(s); rit.HasMore(); rit.Prev())
        backward += rit.Char();
    EXPECT_EQ(backward, "cb");
    EXPECT_EQ(rit.Char(), 'a');
    const TXString empty;
    rit.Start(empty);
    EXPECT_FALSE(rit.HasMore());
}

} // namespace
