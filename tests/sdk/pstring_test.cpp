// Length-prefixed and C string utilities: every copy, append and insert stays
// inside its destination; formatting cuts length-prefixed results at 255.
#include "PString.h"
#include "PStringRecords.h"
#include "ScalarHelpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// A 256-byte length-prefixed buffer followed by guard bytes that no function
// may touch.
struct Guarded {
    // The largest length-prefixed string takes 256 bytes, a length byte and 255 characters, which
    // leaves 44 guard bytes behind it.
    unsigned char bytes[300];
    // The fill covers the usable part too, so a function that writes less than its size can be
    // checked from the first byte it should have left alone.
    Guarded() { std::memset(bytes, 0xEE, sizeof bytes); }
    // Fills first, then writes the text, so that everything after the text is still 0xEE. The text
    // may have at most 255 characters: the cast to a byte would turn a size of 256 into length 0.
    // No terminator is added.
    explicit Guarded(const std::string& text) : Guarded() {
        bytes[0] = static_cast<unsigned char>(text.size());
        std::memcpy(bytes + 1, text.data(), text.size());
    }
    // Trusts the length byte alone; as that is at most 255, the read stays inside the array even
    // when nothing was written and the length is still 0xEE.
    std::string Text() const {
        return std::string(reinterpret_cast<const char*>(bytes + 1), bytes[0]);
    }
    // Needs a zero byte somewhere in the array, as the 0xEE fill does not end a C string.
    std::string CText() const { return reinterpret_cast<const char*>(bytes); }
    // The offset equals the number of bytes the tested call may write: text length plus one, for
    // the length byte or the terminator.
    bool UntouchedFrom(size_t offset) const {
        for (size_t i = offset; i < sizeof bytes; ++i)
            if (bytes[i] != 0xEE)
                return false;
        return true;
    }
    char* C() { return reinterpret_cast<char*>(bytes); }
};

TEST(PStringTest, LengthAndEmptiness) {
    const Guarded abc("abc");
    EXPECT_EQ(PStringLength(abc.bytes), 3u);
    EXPECT_EQ(PStringLength(nullptr), 0u);
    EXPECT_TRUE(PStringIsEmpty(nullptr));
    // The temporary lives until the end of the full expression, so its bytes are valid during the
    // call.
    EXPECT_TRUE(PStringIsEmpty(Guarded("").bytes));
    EXPECT_FALSE(PStringIsEmpty(abc.bytes));
    EXPECT_TRUE(CStringIsEmpty(nullptr));
    EXPECT_TRUE(CStringIsEmpty(""));
    EXPECT_FALSE(CStringIsEmpty("a"));
}

TEST(PStringTest, CopiesAreCutToTheDestinationSize) {
    const Guarded ten("0123456789");
    const std::string long300(300, 'L');
    struct Case {
        const char* name;
        // A plain function pointer, which lambdas convert to only when they capture nothing; that
        // is why the sources are passed in as parameters.
        void (*copy)(const Guarded& ten, const std::string& long300, Guarded& out);
        std::string expected;
        bool pstring;
        // Bytes written, not bytes offered: a copy with size 5 writes the length and 4 characters,
        // while a 10-character text offered 1000 bytes writes 11.
        size_t size;
    };
    const Case cases[] = {
        {"pstring copy",
         [](const Guarded& t, const std::string&, Guarded& o) { PStringCopy(t.bytes, o.bytes, 5); },
         "0123", true, 5},
        {"pstring copy, size above 256",
         [](const Guarded& t, const std::string&, Guarded& o) {
             PStringCopy(t.bytes, o.bytes, 1000);
         },
         "0123456789", true, 11},
        {"pstring copy of null",
         [](const Guarded&, const std::string&, Guarded& o) { PStringCopy(nullptr, o.bytes, 5); },
         "", true, 1},
        {"C to pstring, 300 characters",
         [](const Guarded&, const std::string& l, Guarded& o) {
             // The size claims 1000 bytes, but a length byte cannot count past 255, so the copy
             // must stop after 256 bytes by itself.
             CStringToPString(l.c_str(), o.bytes, 1000);
         },
         std::string(255, 'L'), true, 256},
        {"C to pstring, small",
         [](const Guarded&, const std::string& l, Guarded& o) {
             CStringToPString(l.c_str(), o.bytes, 4);
         },
         "LLL", true, 4},
        {"C to pstring of null",
         [](const Guarded&, const std::string&, Guarded& o) {
             CStringToPString(nullptr, o.bytes, 4);
         },
         "", true, 1},
        {"chars to pstring",
         [](const Guarded&, const std::string&, Guarded& o) {
             // Both limits apply and the smaller wins: 4 characters are offered, but size 3 leaves
             // room for 2 after the length byte.
             CharsToPString("abcdef", 4, o.bytes, 3);
         },
         "ab", true, 3},
        {"pstring to C",
         [](const Guarded& t, const std::string&, Guarded& o) {
             // The size includes the terminator, so 5 bytes hold 4 characters.
             PStringToCString(t.bytes, o.C(), 5);
         },
         "0123", false, 5},
        {"pstring to C of null",
         [](const Guarded&, const std::string&, Guarded& o) {
             PStringToCString(nullptr, o.C(), 5);
         },
         "", false, 1},
        {"pstring to C, 256 assumed",
         [](const Guarded& t, const std::string&, Guarded& o) {
             // The destination comes first here, unlike in the bounded copy, and is also the
             // return value.
             EXPECT_EQ(PStringToCStringUnbounded(o.C(), t.bytes), o.C());
         },
         "0123456789", false, 11},
        {"C copy",
         [](const Guarded&, const std::string& l, Guarded& o) { CStringCopy(l.c_str(), o.C(), 8); },
         "LLLLLLL", false, 8},
        {"C copy of null",
         [](const Guarded&, const std::string&, Guarded& o) { CStringCopy(nullptr, o.C(), 8); }, "",
         false, 1},
        {"chars to C",
         [](const Guarded&, const std::string&, Guarded& o) {
             CharsToCString("abcdef", 3, o.C(), 8);
         },
         "abc", false, 4},
    };
    for (const Case& c : cases) {
        // A fresh buffer for each row, so that bytes written by one copy cannot hide or fake the
        // result of the next.
        Guarded out;
        c.copy(ten, long300, out);
        EXPECT_EQ(c.pstring ? out.Text() : out.CText(), c.expected) << c.name;
        EXPECT_TRUE(out.UntouchedFrom(c.size)) << c.name;
    }
    Guarded out;
    // Size 0 leaves no room even for a length byte or terminator, so nothing at all may be
    // written; a null destination is ignored.
    PStringCopy(ten.bytes, out.bytes, 0);
    PStringCopy(ten.bytes, nullptr, 5);
    CStringCopy("x", out.C(), 0);
    EXPECT_TRUE(out.UntouchedFrom(0));
    EXPECT_EQ(PStringToCStringUnbounded(nullptr, ten.bytes), nullptr);
}

TEST(PStringTest, CStringBecomesPStringInPlace) {
    Guarded buffer;
    // 280 characters and a terminator: more than a length byte can count, so the conversion keeps
    // the first 255.
    std::memset(buffer.bytes, 'c', 280);
    buffer.bytes[280] = '\0';
    CStringToPStringInPlace(buffer.bytes);
    EXPECT_EQ(buffer.Text(), std::string(255, 'c'));
    // In place, the characters move up one byte to make room for the length, and the terminator's
    // byte is used up: "short" takes 6 bytes before and after. The old characters behind it must
    // not show up in the result.
    std::strcpy(buffer.C(), "short");
    CStringToPStringInPlace(buffer.bytes);
    EXPECT_EQ(buffer.Text(), "short");
}

TEST(PStringTest, AppendsStopWhereTheRoomEnds) {
    Guarded full(std::string(255, 'f'));
    // The size counts the whole buffer with its length byte, so 255 characters already fill 256
    // and the three appends add nothing.
    PStringAppend(full.bytes, Guarded("x").bytes, 256);
    PStringAppendCString(full.bytes, "x", 256);
    PStringAppendChars(full.bytes, "x", 1, 256);
    EXPECT_EQ(full.Text(), std::string(255, 'f'));
    EXPECT_TRUE(full.UntouchedFrom(256));

    Guarded p("ab");
    // Size 5 less the length byte and the 2 characters present leaves room for 2 of the 4.
    PStringAppend(p.bytes, Guarded("cdef").bytes, 5);
    EXPECT_EQ(p.Text(), "abcd");
    PStringAppendCString(p.bytes, "xyz", 7);
    EXPECT_EQ(p.Text(), "abcdxy");
    // The count of 9 is cut to the free places: size 10 less the length byte and 6 characters
    // leaves 3.
    PStringAppendChars(p.bytes, "123", 9, 10);
    EXPECT_EQ(p.Text(), "abcdxy123");
    PStringAppend(p.bytes, nullptr, 10);
    EXPECT_EQ(p.Text(), "abcdxy123");
    EXPECT_TRUE(p.UntouchedFrom(10));

    Guarded c;
    std::strcpy(c.C(), "ab");
    // For a C string the terminator takes one byte of the size: 6 bytes hold "ab", 3 more
    // characters and the zero.
    CStringAppend(c.C(), "cdefgh", 6);
    EXPECT_EQ(c.CText(), "abcde");
    CStringAppend(c.C(), "x", 6);
    EXPECT_EQ(c.CText(), "abcde") << "already fills its size";
    std::strcpy(c.C(), "ab");
    CStringAppendPString(c.C(), Guarded("12345").bytes, 5);
    EXPECT_EQ(c.CText(), "ab12");
    std::strcpy(c.C(), "ab");
    // Here the count of 2 is the limit, not the size.
    CStringAppendChars(c.C(), "12345", 2, 10);
    EXPECT_EQ(c.CText(), "ab12");
    EXPECT_TRUE(c.UntouchedFrom(10));

    // The search for the end must itself stop at the size. Running on would read the guard bytes
    // and might write there, so the byte just behind the size is checked.
    std::memset(c.bytes, 'u', 8); // no terminator within the size
    CStringAppend(c.C(), "x", 8);
    EXPECT_EQ(c.bytes[8], 0xEE);
}

TEST(PStringTest, InsertAndDelete) {
    struct Case {
        const char* name;
        std::string start;
        // Edits take no size: the buffer is assumed to hold 256 bytes, which is what the guard
        // check after each edit relies on.
        void (*edit)(unsigned char* s);
        std::string expected;
    };
    // Positions count from 1 and name the character to insert before or delete first; position 0
    // changes nothing. An insert that overflows cuts the inserted text, not the old one: 250
    // characters leave room for 5 of the 10 new ones. A delete count that runs past the end is cut
    // there.
    const Case cases[] = {
        {"insert", "abc", [](unsigned char* s) { PStringInsert(Guarded("XY").bytes, s, 2); },
         "aXYbc"},
        {"insert at 1", "abc", [](unsigned char* s) { PStringInsert(Guarded("XY").bytes, s, 1); },
         "XYabc"},
        {"insert at end", "abc", [](unsigned char* s) { PStringInsert(Guarded("XY").bytes, s, 4); },
         "abcXY"},
        {"insert past end appends", "abc",
         [](unsigned char* s) { PStringInsert(Guarded("XY").bytes, s, 9); }, "abcXY"},
        {"insert at 0", "abc", [](unsigned char* s) { PStringInsert(Guarded("XY").bytes, s, 0); },
         "abc"},
        {"insert null", "abc", [](unsigned char* s) { PStringInsert(nullptr, s, 1); }, "abc"},
        {"insert cut at 255", std::string(250, 'a'),
         [](unsigned char* s) { PStringInsert(Guarded("0123456789").bytes, s, 1); },
         "01234" + std::string(250, 'a')},
        {"delete", "abcde", [](unsigned char* s) { PStringDelete(s, 2, 2); }, "ade"},
        {"delete through end", "abcde", [](unsigned char* s) { PStringDelete(s, 3, 10); }, "ab"},
        {"delete last", "abcde", [](unsigned char* s) { PStringDelete(s, 5, 1); }, "abcd"},
        {"delete past end", "abcde", [](unsigned char* s) { PStringDelete(s, 6, 1); }, "abcde"},
        {"delete at 0", "abcde", [](unsigned char* s) { PStringDelete(s, 0, 1); }, "abcde"},
        {"delete none", "abcde", [](unsigned char* s) { PStringDelete(s, 1, 0); }, "abcde"},
    };
    for (const Case& c : cases) {
        Guarded s(c.start);
        c.edit(s.bytes);
        EXPECT_EQ(s.Text(), c.expected) << c.name;
        EXPECT_TRUE(s.UntouchedFrom(256)) << c.name;
    }
    // There is no result to compare; the call just has to return without touching the null
    // pointer.
    PStringDelete(nullptr, 1, 1);

    char c[] = "abcde";
    // C string positions count from 0, unlike the length-prefixed ones: position 1 with count 2
    // removes "bc".
    CStringDelete(c, 1, 2);
    EXPECT_STREQ(c, "ade");
    // Position 3 is the terminator of "ade", so there is nothing to delete.
    CStringDelete(c, 3, 1);
    EXPECT_STREQ(c, "ade");
    CStringDelete(c, 1, 99);
    EXPECT_STREQ(c, "a");
    CStringDelete(nullptr, 0, 1);
}

TEST(PStringTest, Equality) {
    const Guarded empty("");
    const Guarded ab("ab");
    // Null compares equal to an empty string, whichever side it is on and in either kind of
    // string.
    EXPECT_TRUE(PStringEqual(nullptr, empty.bytes));
    EXPECT_TRUE(PStringEqual(nullptr, nullptr));
    EXPECT_TRUE(PStringEqual(ab.bytes, Guarded("ab").bytes));
    EXPECT_FALSE(PStringEqual(ab.bytes, Guarded("aB").bytes));
    EXPECT_FALSE(PStringEqual(ab.bytes, Guarded("abc").bytes));
    EXPECT_TRUE(PStringEqualsCString(ab.bytes, "ab"));
    // Neither string may be a mere prefix of the other, so the comparison has to check the lengths
    // as well as the characters.
    EXPECT_FALSE(PStringEqualsCString(ab.bytes, "abc"));
    EXPECT_FALSE(PStringEqualsCString(ab.bytes, "a"));
    EXPECT_TRUE(PStringEqualsCString(nullptr, ""));
    EXPECT_TRUE(PStringEqualsCString(empty.bytes, nullptr));
    EXPECT_TRUE(CStringEqual("x", "x"));
    EXPECT_FALSE(CStringEqual("x", "X"));
    EXPECT_TRUE(CStringEqual(nullptr, ""));
}

TEST(PStringTest, FormattingStaysInsideItsBuffer) {
    const std::string long300(300, 'F');
    Guarded p;
    // The return value is the length of the full text, as with snprintf, so a result above 255
    // tells the caller that the stored text was cut.
    EXPECT_EQ(FormatPString(p.bytes, 256, "%s", long300.c_str()), 300);
    EXPECT_EQ(p.Text(), std::string(255, 'F'));
    EXPECT_TRUE(p.UntouchedFrom(256));

    Guarded small;
    // The full text has 3 + 26 = 29 characters; size 21 leaves 20 after the length byte, which is
    // "42-" and 17 letters.
    EXPECT_EQ(FormatPString(small.bytes, 21, "%d-%s", 42, "abcdefghijklmnopqrstuvwxyz"), 29);
    EXPECT_EQ(small.Text(), "42-abcdefghijklmnopq");
    EXPECT_TRUE(small.UntouchedFrom(21));

    Guarded c;
    EXPECT_EQ(FormatCString(c.C(), 6, "%s", "abcdefgh"), 8);
    EXPECT_EQ(c.CText(), "abcde");
    EXPECT_TRUE(c.UntouchedFrom(6));

    const Guarded pformat("<%s>");
    Guarded c2;
    // The format itself is length-prefixed, with 0xEE bytes and no terminator behind it, so its
    // length byte has to decide where it ends.
    EXPECT_EQ(FormatCStringWithPFormat(c2.C(), 100, pformat.bytes, "in"), 4);
    EXPECT_EQ(c2.CText(), "<in>");
    Guarded p2;
    // The full length is 1 + 300 + 1 = 302; the cut at 255 keeps "<" and 254 characters and loses
    // the ">".
    EXPECT_EQ(FormatPStringWithPFormat(p2.bytes, 256, pformat.bytes, long300.c_str()), 302);
    EXPECT_EQ(p2.Text(), "<" + std::string(254, 'F'));
    EXPECT_TRUE(p2.UntouchedFrom(256));

    Guarded number;
    // Takes no size and so relies on a destination of 256 bytes.
    EXPECT_EQ(PStringFormat(number.bytes, "%ld", -123L), 4);
    EXPECT_EQ(number.Text(), "-123");
    // Formats into the same buffer again: the longer text replaces the earlier one instead of
    // being appended.
    EXPECT_EQ(PStringFormat(number.bytes, "%s", long300.c_str()), 300);
    EXPECT_EQ(number.Text(), std::string(255, 'F'));
    EXPECT_TRUE(number.UntouchedFrom(256));
    EXPECT_EQ(FormatCString(nullptr, 10, "x"), 0);
}

TEST(PStringRecordsTest, RecordsKeepToTheirCapacity) {
    PString255 p255;
    EXPECT_EQ(p255.GetLength(), 0u);
    p255.Assign(std::string(300, 'a').c_str());
    EXPECT_EQ(p255.GetLength(), 255u);
    p255.AppendChar('b');
    EXPECT_EQ(p255.GetLength(), 255u);
    // Leaves "aaa"; the number adds 3 characters with its sign and the last append one more, 7 in
    // all.
    p255.Truncate(3);
    p255.AppendInt(-45);
    p255.AppendChar('!');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p255.GetPString() + 1), p255.GetLength()),
              "aaa-45!");
    // Truncate can shorten but not lengthen: 10 is above the current 7 and changes nothing.
    p255.Truncate(10);
    EXPECT_EQ(p255.GetLength(), 7u);
    p255.Clear();
    EXPECT_EQ(p255.GetLength(), 0u);

    PString63 p63;
    p63.Assign(PString255().GetPString());
    PString255 source;
    source.Assign(std::string(100, 's').c_str());
    p63.Assign(source.GetPString());
    EXPECT_EQ(p63.GetLength(), 63u);
    p63.Truncate(60);
    // 60 characters are present, so 3 of the 100 fit.
    p63.Append(source.GetPString());
    EXPECT_EQ(p63.GetLength(), 63u);
    // A length above the capacity must not be stored, or later reads would run past the record.
    p63.SetLength(64);
    EXPECT_EQ(p63.GetLength(), 63u);
    p63.SetLength(2);
    EXPECT_EQ(p63.GetLength(), 2u);

    PString20 p20;
    p20.AppendShort(-32768);
    // INT_MIN has no positive counterpart in an int, so a conversion that simply negates its
    // argument would overflow. The two numbers take 6 + 11 = 17 characters and leave room for 3 of
    // the 5 letters that follow.
    p20.AppendInt(INT_MIN);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p20.GetPString() + 1), p20.GetLength()),
              "-32768-2147483648");
    for (const char ch : {'v', 'w', 'x', 'y', 'z'})
        p20.AppendChar(ch);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p20.GetPString() + 1), p20.GetLength()),
              "-32768-2147483648vwx");
    p20.SetLength(21);
    EXPECT_EQ(p20.GetLength(), 20u);

    CString20 c20;
    EXPECT_EQ(c20.GetLength(), 0u);
    c20.Assign(source.GetPString());
    EXPECT_EQ(c20.GetLength(), 20u);
    EXPECT_EQ(std::string(c20.GetCString()), std::string(20, 's'));
    c20.SetLength(25);
    EXPECT_EQ(c20.GetLength(), 20u);
    // Shortening must also move the terminator, since GetCString is read up to the zero byte.
    c20.SetLength(4);
    EXPECT_STREQ(c20.GetCString(), "ssss");
}

TEST(ScalarHelpersTest, SmallFunctions) {
    EXPECT_EQ(MinUnsigned(3, 9), 3u);
    EXPECT_TRUE(ByteInRange(0x81, 0x80, 0x9F));
    EXPECT_FALSE(ByteInRange(0x7F, 0x80, 0x9F));
    EXPECT_TRUE(LowBit(3));
    EXPECT_FALSE(LowBit(4));
    unsigned char byte = 0;
    StoreByte(&byte, 7);
    StoreByte(nullptr, 7);
    EXPECT_EQ(byte, 7);
    EXPECT_TRUE(IsNaN(std::nan("")));
    EXPECT_FALSE(IsNaN(1.0));
    EXPECT_EQ(AbsInt(-5), 5);
    // The true value, 2147483648, does not fit in an int, so the result is the largest int
    // instead.
    EXPECT_EQ(AbsInt(INT_MIN), INT_MAX);
}

} // namespace
