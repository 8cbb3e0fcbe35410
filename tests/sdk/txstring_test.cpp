// TXString's buffer layout, growth and capacity, editing, conversion,
// comparison and formatting.
#include "TXString.h"
#include "txstring_text.h"

#include "PString.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

// The invariants every operation keeps.
void ExpectWellFormed(const TXString& s) {
    // A text needs two bytes beyond its characters: the Pascal length byte and the terminating
    // zero. The assertion returns from this helper when the buffer is too small, before the next
    // line reads the terminator.
    ASSERT_GE(s.GetCapacity(), s.GetLength() + 2);
    EXPECT_EQ(s.GetCString()[s.GetLength()], '\0');
    // The length byte can't exceed 255. Longer texts keep their full length elsewhere, and only
    // the Pascal view is cut.
    EXPECT_EQ(s.GetPString()[0], std::min(s.GetLength(), 255u));
}

TEST(TXStringTest, LongTextIsWholeAsCStringAndCutAsPString) {
    const std::string long300(300, 'q');
    const TXString s(long300.c_str());
    EXPECT_EQ(s.GetLength(), 300u);
    EXPECT_EQ(s.GetPString()[0], 255);
    EXPECT_EQ(s.GetCString(), long300);
    unsigned char pstring[300];
    // The filler makes a write past the Pascal string visible. A full one takes 256 bytes, indices
    // 0 to 255, so index 256 must still hold EE.
    std::memset(pstring, 0xEE, sizeof pstring);
    s.CopyToPString(pstring);
    EXPECT_EQ(pstring[0], 255);
    EXPECT_EQ(pstring[255], 'q');
    EXPECT_EQ(pstring[256], 0xEE) << "wrote past 256 bytes";
    ExpectWellFormed(s);
}

TEST(TXStringTest, AppendingGrowsInStepsOf16) {
    TXString s;
    EXPECT_EQ(s.GetCapacity(), 32u);
    for (uint32_t length = 1; length <= 63; ++length) {
        s.AppendChar('x');
        // The capacity is the length plus 2, rounded up to a multiple of 16. Length 30 needs 32
        // and just fits, 31 needs 33 and gets 48, and 63 needs 65 and gets 80. The assertion stops
        // at the first wrong length.
        const uint32_t expected = length <= 30 ? 32 : length <= 46 ? 48 : length <= 62 ? 64 : 80;
        ASSERT_EQ(s.GetCapacity(), expected) << "at length " << length;
        ExpectWellFormed(s);
    }
}

TEST(TXStringTest, ConstructedStringsGetTheRoundedSizeOfTheirText) {
    struct Case {
        TXString s;
        uint32_t capacity;
        const char* text;
    };
    const unsigned char pstring[] = {3, 'a', 'b', 'c'};
    // Room for 100 characters means 102 bytes, rounded up to 112. Assigning a short text keeps
    // that buffer, while a copy made from this string below gets only 16.
    TXString roomy(100u);
    roomy = "abc";
    // The edge lies between 14 and 15 characters: 14 + 2 is exactly 16, 15 + 2 is 17 and takes 32.
    // The u suffix picks the constructor that takes a size, since a plain 0 would convert to a
    // pointer as well. The cast on nullptr likewise picks the C string constructor.
    const Case cases[] = {
        {TXString(0u), 16, ""},         {TXString(14u), 16, ""},
        {TXString(15u), 32, ""},        {TXString("abc"), 16, "abc"},
        {TXString(pstring), 16, "abc"}, {TXString(roomy), 16, "abc"},
        {TXString('z', 3), 16, "zzz"},  {TXString(static_cast<const char*>(nullptr)), 16, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.s.GetCapacity(), c.capacity) << c.text;
        EXPECT_EQ(Text(c.s), c.text);
        ExpectWellFormed(c.s);
    }
    EXPECT_EQ(roomy.GetCapacity(), 112u) << "assignment keeps the capacity";
}

TEST(TXStringTest, ShrinkingHappensOnlyWhereAsked) {
    TXString s("some text");
    // With false the buffer shrinks to the 2 bytes an empty text needs. With true, as below, the
    // text goes but the 16 bytes stay until Compact gives them back.
    s.Clear(false);
    EXPECT_EQ(s.GetCapacity(), 2u);
    ExpectWellFormed(s);

    TXString t("some text");
    t.Clear(true);
    EXPECT_EQ(t.GetCapacity(), 16u);
    EXPECT_TRUE(t.Compact());
    EXPECT_EQ(t.GetCapacity(), 2u);

    TXString u("abcdef");
    // A length below the current one cuts the text but keeps the buffer. Only 0 shrinks it, to 2
    // bytes. A greater length reserves room (40 + 2 gives 48) and leaves the length as it is.
    EXPECT_TRUE(u.TruncateOrReserve(3));
    EXPECT_EQ(Text(u), "abc");
    EXPECT_EQ(u.GetCapacity(), 16u);
    EXPECT_TRUE(u.TruncateOrReserve(0));
    EXPECT_EQ(u.GetCapacity(), 2u);
    EXPECT_TRUE(u.TruncateOrReserve(40));
    EXPECT_EQ(u.GetCapacity(), 48u);
    EXPECT_EQ(u.GetLength(), 0u);
}

TEST(TXStringTest, ReallocateGivesExactSizesButNeverCutsTheText) {
    TXString s("abcdef");
    // The argument is the size of the whole buffer in bytes and isn't rounded. Six characters need
    // at least 8, so 8 works and 7 is refused with buffer and text untouched.
    EXPECT_TRUE(s.Reallocate(100));
    EXPECT_EQ(s.GetCapacity(), 100u);
    EXPECT_TRUE(s.Reallocate(8));
    EXPECT_EQ(Text(s), "abcdef");
    EXPECT_FALSE(s.Reallocate(7));
    EXPECT_EQ(s.GetCapacity(), 8u);
    EXPECT_EQ(Text(s), "abcdef");
}

TEST(TXStringTest, ImpossibleSizesFailAndLeaveTheText) {
    TXString s("keep");
    // Adding the 2 extra bytes overflows 32 bits: UINT32_MAX becomes 1 and UINT32_MAX - 1 becomes
    // 0. Unless that is caught, such a request would look small enough to fit the present buffer.
    EXPECT_FALSE(s.Reserve(UINT32_MAX));
    EXPECT_FALSE(s.TruncateOrReserve(UINT32_MAX - 1));
    EXPECT_FALSE(s.SetLength(UINT32_MAX, 'x'));
    EXPECT_FALSE(s.Fill('x', UINT32_MAX));
    EXPECT_EQ(s.GetBuffer(UINT32_MAX), nullptr);
    EXPECT_EQ(Text(s), "keep");
    ExpectWellFormed(s);
}

TEST(TXStringTest, EditsInsideAndPastTheEnd) {
    struct Case {
        const char* name;
        // The edits are lambdas without captures, so they convert to plain function pointers. Each
        // one starts from a fresh "abc".
        void (*edit)(TXString&);
        const char* expected;
    };
    // Positions past the end differ by method. Insert and InsertChars append there, Delete does
    // nothing, and SetChar appends at exactly the length (3) but ignores 4. Appending a zero
    // character changes nothing, so the text gets no early end for its C string readers.
    const Case cases[] = {
        {"insert", [](TXString& s) { s.Insert(1, "XY"); }, "aXYbc"},
        {"insert past end appends", [](TXString& s) { s.Insert(99, "XY"); }, "abcXY"},
        {"insert pstring",
         [](TXString& s) {
             const unsigned char p[] = {2, 'X', 'Y'};
             s.InsertPString(0, p);
         },
         "XYabc"},
        {"insert chars", [](TXString& s) { s.InsertChars(2, '-', 3); }, "ab---c"},
        {"insert chars past end", [](TXString& s) { s.InsertChars(50, '-', 2); }, "abc--"},
        {"insert no chars", [](TXString& s) { s.InsertChars(1, '-', 0); }, "abc"},
        {"delete", [](TXString& s) { s.Delete(1, 1); }, "ac"},
        {"delete through end", [](TXString& s) { s.Delete(1, 100); }, "a"},
        {"delete past end", [](TXString& s) { s.Delete(3, 1); }, "abc"},
        {"set char", [](TXString& s) { s.SetChar(0, 'A'); }, "Abc"},
        {"set char at end appends", [](TXString& s) { s.SetChar(3, 'd'); }, "abcd"},
        {"set char beyond", [](TXString& s) { s.SetChar(4, 'd'); }, "abc"},
        {"fill", [](TXString& s) { s.Fill('z', 5); }, "zzzzz"},
        {"set length longer", [](TXString& s) { s.SetLength(5, '.'); }, "abc.."},
        {"set length shorter", [](TXString& s) { s.SetLength(1, '.'); }, "a"},
        {"append char 0", [](TXString& s) { s.AppendChar('\0'); }, "abc"},
        {"append null", [](TXString& s) { s.Append(static_cast<const char*>(nullptr)); }, "abc"},
        {"append pstring",
         [](TXString& s) {
             const unsigned char p[] = {2, 'd', 'e'};
             // AppendPString returns the string itself, so calls can be chained, and a null
             // pointer adds nothing.
             s.AppendPString(p).AppendPString(nullptr);
         },
         "abcde"},
        {"append int", [](TXString& s) { s.AppendInt(INT_MIN); }, "abc-2147483648"},
        {"assign int", [](TXString& s) { s.AssignInt(-42); }, "-42"},
        {"upper", [](TXString& s) { s.ToUpper(); }, "ABC"},
        {"lower", [](TXString& s) { s.ToUpper().ToLower(); }, "abc"},
        {"reverse", [](TXString& s) { s.Reverse(); }, "cba"},
    };
    for (const Case& c : cases) {
        TXString s("abc");
        c.edit(s);
        EXPECT_EQ(Text(s), c.expected) << c.name;
        ExpectWellFormed(s);
    }
}

TEST(TXStringTest, TextTakenFromTheStringItselfSurvivesItsGrowth) {
    TXString s("0123456789abcdefghijklmnopqrst");
    // The 30 characters fill the 32 byte buffer exactly, so this append has to grow it. The source
    // is that same buffer and must still be readable after the growth.
    s += s;
    EXPECT_EQ(Text(s), "0123456789abcdefghijklmnopqrst0123456789abcdefghijklmnopqrst");
    // Source and target overlap here: the last 10 of 60 characters move to the front of their own
    // buffer.
    s.Assign(s.GetCString() + 50);
    EXPECT_EQ(Text(s), "klmnopqrst");
    // The inserted text is the string itself, and the gap at index 2 splits it. Moving the tail
    // first and copying afterwards would read moved bytes, so the source has to be secured before
    // the move.
    s.Insert(2, s.GetCString());
    EXPECT_EQ(Text(s), "klklmnopqrstmnopqrst");
    // Self-assignment must not empty the target before reading the source, because they are one
    // object.
    s = s;
    EXPECT_EQ(Text(s), "klklmnopqrstmnopqrst");
    ExpectWellFormed(s);
}

TEST(TXStringTest, CopiesIntoCStringsStayInsideTheDestination) {
    const TXString s(std::string(300, 'w').c_str());
    char small[10];
    std::memset(small, 0x55, sizeof small);
    // The size counts the terminator, so 6 bytes hold five characters and a zero. Index 6 keeps
    // its filler.
    s.CopyToCString(small, 6);
    EXPECT_STREQ(small, "wwwww");
    EXPECT_EQ(small[6], 0x55);
    // With size 0 not even a terminator is written, as the unchanged "wwwww" below shows. Null
    // destinations are ignored.
    s.CopyToCString(small, 0);
    s.CopyToCString(nullptr, 10);
    s.CopyToPString(nullptr);
    EXPECT_STREQ(small, "wwwww");
}

TEST(TXStringTest, CharacterAccessOutsideTheTextIsHarmless) {
    TXString s("ab");
    EXPECT_EQ(s.GetChar(1), 'b');
    EXPECT_EQ(s.GetChar(2), '\0');
    EXPECT_EQ(s.CharPtr(1), s.GetCString() + 1);
    // With true the position of the terminator counts as valid. CharPtr(2) refuses the same
    // position and returns the shared empty text instead of a pointer into this string.
    EXPECT_EQ(s.CharPtrAt(2, true), s.GetCString() + 2);
    const char* outside = s.CharPtr(2);
    EXPECT_STREQ(outside, "");
    EXPECT_EQ(s.CharPtrAt(9, true), outside) << "one shared empty text";
}

TEST(TXStringTest, DirectWritesThroughTheBuffer) {
    TXString s;
    // A caller that writes through this pointer changes the bytes but not the stored length, so
    // UpdateLength has to follow. The 40 characters asked for need 42 bytes, rounded up to 48.
    char* text = s.GetBuffer(40);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(s.GetCapacity(), 48u);
    std::strcpy(text, "written");
    s.UpdateLength();
    EXPECT_EQ(Text(s), "written");
    s.SetLengthUnchecked(3);
    EXPECT_EQ(Text(s), "wri");
    // A capacity of 48 holds at most 46 characters, so 47 is ignored and the length stays 3.
    s.SetLengthUnchecked(47);
    EXPECT_EQ(s.GetLength(), 3u) << "beyond the capacity";
    // This writes 47 bytes into room for 46 characters and so covers the terminator at index 46.
    // UpdateLength then finds no zero, cuts the text at 46 and ends it again.
    std::memset(s.GetBuffer(46), 'n', 47);
    s.UpdateLength();
    EXPECT_EQ(s.GetLength(), 46u) << "a text without terminator is cut to the capacity";
    ExpectWellFormed(s);
}

TEST(TXStringTest, NumbersFromText) {
    struct Case {
        const char* text;
        int integer;
        double real;
    };
    // Both conversions skip leading blanks and stop at the first character that doesn't fit. The
    // integer form stops at the "e" of "1e3" and gives 1, the real form reads the exponent and
    // gives 1000. Integers out of range are held at INT_MAX or INT_MIN. Text without a number
    // gives 0, the same as a real zero.
    const Case cases[] = {
        {"42abc", 42, 42.0},
        {"  -7.5", -7, -7.5},
        {"+3", 3, 3.0},
        {"x1", 0, 0.0},
        {"", 0, 0.0},
        {"1e3", 1, 1000.0},
        {"99999999999", INT_MAX, 99999999999.0},
        {"-99999999999", INT_MIN, -99999999999.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TXString(c.text).ToInteger(), c.integer) << c.text;
        EXPECT_DOUBLE_EQ(TXString(c.text).ToReal(), c.real) << c.text;
    }
}

TEST(TXStringTest, ComparisonsInUnsignedByteOrder) {
    const TXString s("abc");
    EXPECT_EQ(s.Compare("abc"), 0);
    EXPECT_EQ(s.Compare("abd"), -1);
    EXPECT_EQ(s.Compare("ab"), 1);
    // E9 is negative when char is signed and would then sort before "c". Comparing the bytes as
    // unsigned puts it after.
    EXPECT_EQ(s.Compare("ab\xE9"), -1) << "bytes above 127 sort high";
    EXPECT_EQ(s.Compare(nullptr), 1);
    EXPECT_EQ(s.CompareNoCase("ABC"), 0);
    EXPECT_LT(s.CompareNoCase("ABD"), 0);
    // The result is true for a difference, the reverse of an equality test.
    EXPECT_FALSE(DiffersNoCase(s, "aBc"));
    EXPECT_TRUE(DiffersNoCase(s, "aBcd"));

    const unsigned char same[] = {3, 'a', 'b', 'c'};
    const unsigned char upper[] = {3, 'A', 'B', 'C'};
    const unsigned char prefix[] = {2, 'a', 'b'};
    const unsigned char longer[] = {4, 'a', 'b', 'c', 'd'};
    EXPECT_EQ(s.ComparePString(same), 0);
    // Lower case "a" (97) is greater than "A" (65), so the exact comparison is positive where the
    // next one finds them equal.
    EXPECT_GT(s.ComparePString(upper), 0);
    EXPECT_EQ(s.ComparePStringNoCase(upper), 0);
    EXPECT_EQ(s.ComparePString(prefix), 1) << "equal characters, different lengths";
    EXPECT_LT(s.ComparePString(longer), 0) << "stops at the end of its own text";
    // A null Pascal string compares like an empty one.
    EXPECT_EQ(TXString().ComparePString(nullptr), 0);
}

TEST(TXStringTest, FormattingSizesTheBufferToTheResult) {
    TXString s;
    const std::string big(20000, 'b');
    EXPECT_TRUE(Format(s, "<%s>%d", big.c_str(), 7));
    EXPECT_EQ(s.GetLength(), 20003u);
    // The result has 20000 + 3 characters, and the buffer is exactly 2 bytes larger, without the
    // usual rounding to 16.
    EXPECT_EQ(s.GetCapacity(), 20005u);
    EXPECT_EQ(Text(s), "<" + big + ">7");
    ExpectWellFormed(s);

    TXString short_("x");
    // The arguments point into the string that receives the result, so the old text must survive
    // until formatting is done.
    EXPECT_TRUE(Format(short_, "%s-%s", short_.GetCString(), short_.GetCString()));
    EXPECT_EQ(Text(short_), "x-x");
    EXPECT_EQ(short_.GetCapacity(), 5u);

    const TXString format("%d|%s");
    EXPECT_TRUE(Format(s, format, 12, "ok"));
    EXPECT_EQ(Text(s), "12|ok");
    // This format has no terminating zero. Its length byte, 4, is the only thing that marks its
    // end.
    const unsigned char pformat[] = {4, '%', '0', '3', 'd'};
    EXPECT_TRUE(Format(s, pformat, 5));
    EXPECT_EQ(Text(s), "005");
}

TEST(TXStringTest, ConcatenationCopiesTheLeftOperand) {
    const TXString left("ab");
    const TXString right("cd");
    const unsigned char p[] = {2, 'p', 'q'};
    EXPECT_EQ(Text(left + right), "abcd");
    EXPECT_EQ(Text(left + 'x'), "abx");
    EXPECT_EQ(Text(left + "xy"), "abxy");
    EXPECT_EQ(Text(left + p), "abpq");
    EXPECT_EQ(Text('x' + right), "xcd");
    EXPECT_EQ(Text("xy" + right), "xycd");
    EXPECT_EQ(Text(p + right), "pqcd");
    EXPECT_EQ(Text(left), "ab");
    // The sum is a new string sized by the rounding rule: 4 + 2 bytes give 16.
    EXPECT_EQ((left + right).GetCapacity(), 16u);
}

TEST(TXStringTest, DeletedThroughTheBaseReleasesItsBuffer) {
    // Deleting through the base pointer reaches TXString's destructor only if the destructor of
    // TDebugObject is virtual. Otherwise the behaviour is undefined and the text buffer might
    // never be freed.
    TDebugObject* object = new TXString("owned text that lives on the heap");
    delete object; // the leak checker fails the test if the buffer stays
}

} // namespace
