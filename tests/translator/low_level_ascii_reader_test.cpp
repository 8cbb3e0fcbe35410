/*
 * Checks a reader that takes characters, numbers, words and marked texts from an input, which is
 * either a text held in memory or a file. Status 1000 means success, 1001 the end of input or a
 * token that is not valid, and 1002 memory or a string that failed. Characters can be pushed back
 * and are read again before the input goes on, and comments can be skipped below the level of
 * tokens. TextReader pairs a reader with its own text for most tests; the others open files, and
 * one test runs both kinds side by side on the same random text. The last tests settle who owns
 * the input when a reader is copied or moved.
 */
#include "cv_temp_file.h"
#include "cv_test.h"
#include "cv_text_lines.h"
#include "cv_text_source.h"

#include "CvLowLevelAsciiInput.h"
#include "CvLowLevelAsciiReader.h"
#include "CvStdString.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <string_view>

using sx::test::AllocationFailure;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {

// A reader over a text it owns.
struct TextReader {
    // The reader is attached to the input held beside it, which it uses but does not own.
    TextReader(std::string text, bool skipComments) : input(std::move(text)), reader(skipComments) {
        reader.AttachInput(input);
    }

    // Every character up to the end of input.
    std::string Rest() {
        // Stops at the first status other than 1000. It also takes the characters pushed back, so
        // it shows exactly what an earlier read left behind.
        std::string rest;
        char c = 0;
        while (reader.GetChar(c) == 1000)
            rest += c;
        return rest;
    }

    // Must stay before the reader: members are built in this order and destroyed in reverse, so
    // the reader does not outlive the input it is attached to.
    CvTextSource input;
    CvLowLevelAsciiReader reader;
};

using LowLevelAsciiReaderTest = CvTest;

TEST_F(LowLevelAsciiReaderTest, CharactersSkipCommentsOnlyWhenAskedTo) {
    struct Case {
        const char* input;
        bool skipComments;
        const char* read;
    };
    const Case cases[] = {
        {"a/*b*/c", true, "ac"},       {"a/c", true, "a/c"},
        {"a/*b", true, "a"},           {"12/*x*/34", true, "1234"},
        {"a/***/b", true, "ab"},       {"a/*/b*/c", true, "ac"},
        {"a/*1*//*2*/b", true, "ab"},  {"a/", true, "a"},
        {"a/*b*/c", false, "a/*b*/c"}, {"", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        TextReader text(c.input, c.skipComments);
        EXPECT_EQ(text.Rest(), c.read);
        char last = 'z';
        // At the end the argument is left alone: the 'z' is still there.
        EXPECT_EQ(text.reader.GetChar(last), 1001);
        EXPECT_EQ(last, 'z');
    }
}

TEST_F(LowLevelAsciiReaderTest, PushedBackCharactersComeFirstLastInFirstOut) {
    TextReader text("c", false);
    EXPECT_EQ(text.reader.PutBackChar('a'), 1000);
    EXPECT_EQ(text.reader.PutBackChar('b'), 1000);
    // The last character pushed back comes first: b, then a, then the input's own c.
    EXPECT_EQ(text.Rest(), "bac");
    // The end of input is the input's own: characters pushed back afterwards do not undo it.
    EXPECT_TRUE(text.reader.EndOfFile());
    EXPECT_EQ(text.reader.PutBackChar('d'), 1000);
    EXPECT_TRUE(text.reader.EndOfFile());
    // The character is still delivered although EndOfFile was already true, so EndOfFile alone
    // does not mean that GetChar has nothing to give.
    EXPECT_EQ(text.Rest(), "d");
}

TEST_F(LowLevelAsciiReaderTest, SkipWhitespaceStopsBeforeTheNextCharacterOrAtTheEnd) {
    // With comments skipped, the note between the blanks does not stop the skipping.
    TextReader text(" \t\r\n\v\f/* note */ x", true);
    EXPECT_EQ(text.reader.SkipWhitespace(), 1000);
    EXPECT_EQ(text.Rest(), "x");
    // Finding nothing but the end is a success here, not 1001.
    EXPECT_EQ(text.reader.SkipWhitespace(), 1000);
}

TEST_F(LowLevelAsciiReaderTest, IntegerTokens) {
    struct Case {
        const char* input;
        long status;
        long value; // expected when the status is 1000
        const char* rest;
    };
    const Case cases[] = {
        {"  -12x", 1000, -12, "x"},
        {"+7 ", 1000, 7, " "},
        {"007,", 1000, 7, ","},
        {"- ", 1000, 0, " "},
        {"42", 1001, 0, ""},
        {"x1 ", 1001, 0, "1 "},
        {".5 ", 1001, 0, "5 "},
        {"", 1001, 0, ""},
        {"   ", 1001, 0, ""},
        {"2147483647 ", 1000, 2147483647, " "},
        {"-2147483648 ", 1000, -2147483648L, " "},
        {"2147483648 ", 1001, 0, " "},
        {"1/*c*/2 ", 1000, 12, " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        TextReader text(c.input, true);
        // A value that no case expects, to show that a failed read leaves the argument as it was.
        int value = 99;
        EXPECT_EQ(text.reader.ReadInt(value), c.status);
        EXPECT_EQ(value, c.status == 1000 ? c.value : 99);
        EXPECT_EQ(text.Rest(), c.rest);
    }
}

TEST_F(LowLevelAsciiReaderTest, LongTokensHoldWhatAnIntCannot) {
    struct Case {
        const char* input;
        long status;
        long value;
    };
    // The first value is one more than a 32-bit int holds. The lowest long is written as a
    // subtraction because 9223372036854775808 is itself no long. One step beyond the range gives
    // 1001, as does a number that the end of input cuts off.
    const Case cases[] = {
        {"2147483648 ", 1000, 2147483648L},
        {"-9223372036854775808 ", 1000, -9223372036854775807L - 1},
        {"9223372036854775808 ", 1001, 77},
        {"-5", 1001, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        TextReader text(c.input, false);
        long value = 77;
        EXPECT_EQ(text.reader.ReadLong(value), c.status);
        EXPECT_EQ(value, c.value);
    }
}

TEST_F(LowLevelAsciiReaderTest, RealTokens) {
    struct Case {
        const char* input;
        bool allowWhitespace;
        long status;
        double value; // expected when the status is 1000
        const char* rest;
    };
    // A letter l in the first place counts as the digit 1, so "l.5e3 " is 1500. A point may not
    // come first, though it may follow a sign: ".5 " fails and loses its point, "+.5 " is 0.5.
    // With blanks allowed, "1 . 5 x" is 1.5 and ends at the x, while "1 . 5 " runs to the end of
    // input and gives 1001. Overflow is refused, but the tiny 4.9e-324 is kept.
    const Case cases[] = {
        {"l.5e3 ", false, 1000, 1500.0, " "},
        {".5 ", false, 1001, 0, "5 "},
        {"1 . 5 x", true, 1000, 1.5, "x"},
        {"1 . 5 ", true, 1001, 0, ""},
        {"1 . 5 x", false, 1000, 1.0, " . 5 x"},
        {"-2.5E-3,", false, 1000, -0.0025, ","},
        {"+.5 ", false, 1000, 0.5, " "},
        {"7 ", false, 1000, 7.0, " "},
        // atof takes the longest valid prefix, and a text without one is 0.
        {"1e ", false, 1000, 1.0, " "},
        {"2.5e+-1 ", false, 1000, 2.5, " "},
        {"1.2.3 ", false, 1000, 1.2, " "},
        {"- ", false, 1000, 0.0, " "},
        {"+-1 ", false, 1000, 0.0, " "},
        {"4.9e-324 ", false, 1000, 4.9e-324, " "},
        {"1e400 ", false, 1001, 0, " "},
        {"-1e400 ", false, 1001, 0, " "},
        {"x ", false, 1001, 0, " "},
        {"", false, 1001, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        TextReader text(c.input, false);
        // Blanks inside a number are refused until this is called, so the same text "1 . 5 x"
        // gives 1.0 in the other case.
        if (c.allowWhitespace)
            text.reader.AllowWhitespaceInDoubles();
        double value = 99.0;
        EXPECT_EQ(text.reader.ReadDouble(value), c.status);
        EXPECT_EQ(value, c.status == 1000 ? c.value : 99.0);
        EXPECT_EQ(text.Rest(), c.rest);
    }
}

TEST_F(LowLevelAsciiReaderTest, WordsEndAtWhitespaceAndTheLastOneAtTheEndOfInput) {
    TextReader text(" \tone two", false);
    CvStdString word("old");
    ASSERT_EQ(word.IsOkay(), 1000);
    EXPECT_EQ(text.reader.ReadWord(word), 1000);
    EXPECT_EQ(CvText(word), "one");
    // Unlike a number, a word cut off by the end of input is still delivered, along with 1001. A
    // caller has to look at the word too: the next read gives 1001 again, but with the old text
    // cleared.
    EXPECT_EQ(text.reader.ReadWord(word), 1001);
    EXPECT_EQ(CvText(word), "two");
    EXPECT_EQ(text.reader.ReadWord(word), 1001);
    EXPECT_EQ(CvText(word), "");

    TextReader next("a b", false);
    // A failed string cannot take the word, so the read gives 1002 although the input is fine.
    CvStdString failed(nullptr);
    EXPECT_EQ(next.reader.ReadWord(failed), 1002);
}

// A word peeked at past others leaves every character before it unread as it stood, so that the
// words and the kept text read on unchanged; the end of input before or inside it gives 1001.
TEST_F(LowLevelAsciiReaderTest, PeekedWordsLeaveTheTextBeforeThemUnread) {
    TextReader text(" \tone\n\n two  three", false);
    // Keeping starts before the peeks, so a peeked character recorded by mistake would show up in
    // the kept text below.
    text.reader.KeepText();
    struct Case {
        unsigned skip;
        long status;
        const char* word;
    };
    // The number says how many words to pass over. The farther word is peeked at first and the
    // nearest after it, so a peek that used up text would be noticed at once. The last two run
    // into the end of input, inside the third word and after it.
    for (const Case& k :
         {Case{1, 1000, "two"}, Case{0, 1000, "one"}, Case{2, 1001, "three"}, Case{3, 1001, ""}}) {
        CvStdString word;
        EXPECT_EQ(text.reader.PeekWord(k.skip, word), k.status) << k.skip;
        EXPECT_EQ(CvText(word), k.word) << k.skip;
    }
    CvStdString word;
    // Gives 1000 even though earlier peeks had already met the end of input.
    EXPECT_EQ(text.reader.ReadWord(word), 1000);
    EXPECT_EQ(text.reader.ReadWord(word), 1000);
    EXPECT_EQ(CvText(word), "two");
    CvStdString kept;
    ASSERT_EQ(text.reader.TakeKeptText(kept), 1000);
    // The kept text holds each character once, with the blanks before and between the words, and
    // stops right after "two".
    EXPECT_EQ(CvText(kept), " \tone\n\n two");
}

// Whatever the characters, every read ends in success or end of input, and the input is used up
// after a bounded number of reads.
TEST_F(LowLevelAsciiReaderTest, RandomTextNeverBreaksTheReader) {
    std::mt19937 random(16);
    const std::string alphabet = "0123456789+-.eEl/* \t\r\nxH;,";
    for (int round = 0; round < 300; ++round) {
        std::string input;
        const unsigned length = random() % 60;
        for (unsigned i = 0; i < length; ++i)
            input += alphabet[random() % alphabet.size()];
        SCOPED_TRACE(input);
        // Even rounds skip comments and every third round allows blanks in numbers, so the rounds
        // cover the four combinations.
        TextReader text(input, round % 2 == 0);
        if (round % 3 == 0)
            text.reader.AllowWhitespaceInDoubles();
        unsigned reads = 0;
        // The limit keeps a read that uses up nothing from looping for ever; the check of
        // EndOfFile after the loop then fails instead. Two reads for each character and two more
        // have to be enough.
        while (!text.reader.EndOfFile() && reads <= 2 * length + 2) {
            int i = 0;
            long n = 0;
            double d = 0;
            CvStdString word;
            long status = 0;
            switch (reads++ % 4) {
            case 0:
                status = text.reader.ReadInt(i);
                break;
            case 1:
                status = text.reader.ReadDouble(d);
                break;
            case 2:
                status = text.reader.ReadLong(n);
                break;
            default:
                status = text.reader.ReadWord(word);
                break;
            }
            EXPECT_TRUE(status == 1000 || status == 1001) << status;
        }
        EXPECT_TRUE(text.reader.EndOfFile());
    }
}

TEST_F(LowLevelAsciiReaderTest, OpensFilesByNameAndReadsThemAsStored) {
    const std::string path = CvWriteTempFile("tokens.sat", "12 -3.5\r\nword /*x*/7\r\n");
    CvLowLevelAsciiReader reader(true);
    ASSERT_EQ(reader.Open(CvStdString(path.c_str())), 1000);
    int i = 0;
    double d = 0;
    CvStdString word;
    long n = 0;
    EXPECT_EQ(reader.ReadInt(i), 1000);
    EXPECT_EQ(reader.ReadDouble(d), 1000);
    EXPECT_EQ(reader.ReadWord(word), 1000);
    EXPECT_EQ(reader.ReadLong(n), 1000);
    EXPECT_EQ(i, 12);
    EXPECT_EQ(d, -3.5);
    EXPECT_EQ(CvText(word), "word");
    EXPECT_EQ(n, 7);
    // The 7 was ended by the carriage return, which stays unread, so the end is reached only after
    // the last line end is skipped.
    EXPECT_FALSE(reader.EndOfFile());
    EXPECT_EQ(reader.SkipWhitespace(), 1000);
    EXPECT_TRUE(reader.EndOfFile());
}

// A number read by read, in words: the status and the value, exactly.
template <class T>
std::string ReadNumber(CvLowLevelAsciiReader& reader, long (CvLowLevelAsciiReader::*read)(T&)) {
    T value = 0;
    const long status = (reader.*read)(value);
    char text[40];
    // Seventeen significant digits tell any two different doubles apart, so equal texts mean equal
    // values.
    std::snprintf(text, sizeof text, "%ld %.17g", status, static_cast<double>(value));
    return text;
}

// One read of every kind, in the reader's words: the status and what was read.
std::string ReadStep(CvLowLevelAsciiReader& reader, unsigned kind) {
    switch (kind) {
    case 0:
        return ReadNumber(reader, &CvLowLevelAsciiReader::ReadInt);
    case 1:
        return ReadNumber(reader, &CvLowLevelAsciiReader::ReadLong);
    case 2:
        return ReadNumber(reader, &CvLowLevelAsciiReader::ReadDouble);
    case 3: {
        CvStdString word;
        const long status = reader.ReadWord(word);
        return std::to_string(status) + " " + CvText(word);
    }
    case 4:
        return std::to_string(reader.SkipWhitespace());
    case 5: {
        // The same read as kind 3, but through the overload that gives a view; the characters are
        // copied into the result before the reader is used again.
        std::string_view word;
        const long status = reader.ReadWord(word);
        return std::to_string(status) + " " + std::string(word);
    }
    case 6: {
        // The starting text shows in the result whenever a read leaves its argument untouched, so
        // both readers must also agree on that.
        CvStdString text("unchanged");
        const long status = reader.ReadTextBefore('#', '.', text);
        return std::to_string(status) + " " + CvText(text);
    }
    case 7: {
        std::string_view text = "unchanged";
        const long status = reader.ReadTextBefore('#', '.', text);
        return std::to_string(status) + " " + std::string(text);
    }
    case 8:
        return std::to_string(reader.TakeMark('#'));
    case 9: {
        int value = 0;
        const long status = reader.ReadMarkedInt('$', value);
        return std::to_string(status) + " " + std::to_string(value);
    }
    case 10: {
        CvStdString word;
        const long status = reader.PeekWord(1, word);
        return std::to_string(status) + " " + CvText(word);
    }
    default: {
        // A character, put back every other time.
        char c = 0;
        long status = reader.GetChar(c);
        // The caller draws kinds below 13, so 11 and 12 arrive here: 12 puts the character back
        // and 11 uses it up.
        if (status == 1000 && kind % 2 == 0)
            status = reader.PutBackChar(c);
        return std::to_string(status) + " " + c;
    }
    }
}

// A reader of a file takes whole tokens from blocks of it; whatever the text, it reads exactly
// what a reader taking one character at a time reads, tokens across two blocks, comments, kept
// text and the end of input included.
TEST_F(LowLevelAsciiReaderTest, FileReadInBlocksReadsLikeOneCharacterAtATime) {
    std::mt19937 random(67);
    const std::string alphabet = "0123456789+-.eEl/* \t\r\nx;#$";
    // Round 0 reads comments as plain text, round 1 skips them, and round 2 also allows blanks in
    // numbers.
    for (int round = 0; round < 3; ++round) {
        std::string text;
        while (text.size() < 150000)
            text += alphabet[random() % alphabet.size()];
        const std::string path = CvWriteTempFile("blocks.sat", text);
        CvLowLevelAsciiReader file(round != 0);
        ASSERT_EQ(file.Open(CvStdString(path.c_str())), 1000);
        TextReader characters(text, round != 0);
        if (round == 2) {
            file.AllowWhitespaceInDoubles();
            characters.reader.AllowWhitespaceInDoubles();
        }
        bool keeping = false;
        for (unsigned step = 0; !characters.reader.EndOfFile(); ++step) {
            SCOPED_TRACE(step);
            // Drawn once and used for both readers, which have to go through the same sequence of
            // reads.
            const unsigned kind = random() % 13;
            // Text is kept from step 0 to 25, from 50 to 75 and so on, so about half of the steps
            // run with keeping on and half without.
            if (step % 50 == 0 && !keeping) {
                file.KeepText();
                characters.reader.KeepText();
                keeping = true;
            } else if (step % 50 == 25 && keeping) {
                CvStdString fromFile, fromCharacters;
                ASSERT_EQ(file.TakeKeptText(fromFile),
                          characters.reader.TakeKeptText(fromCharacters));
                ASSERT_EQ(CvText(fromFile), CvText(fromCharacters));
                keeping = false;
            }
            ASSERT_EQ(ReadStep(file, kind), ReadStep(characters.reader, kind));
            // Checked after each step, so the two readers meet the end at the same read, and the
            // loop may watch just one of them.
            ASSERT_EQ(file.EndOfFile(), characters.reader.EndOfFile());
        }
        EXPECT_TRUE(file.EndOfFile());
    }
}

TEST_F(LowLevelAsciiReaderTest, OpenFailures) {
    CvLowLevelAsciiReader reader;
    EXPECT_EQ(reader.Open(CvStdString(CvTempPath("missing.sat").c_str())), 1001);
    EXPECT_EQ(reader.Open(CvStdString(nullptr)), 1002);
    // Neither a missing file nor a failed name leaves an error report; the status is the only
    // sign.
    EXPECT_TRUE(nmtlib::ErrorReports().empty());

    const CvStdString name(CvWriteTempFile("present.sat", "1").c_str());
    // Makes sure that the name itself was built, so the 1002 below can only come from Open.
    ASSERT_EQ(name.IsOkay(), 1000);
    AllocationFailure::FailNth(1);
    EXPECT_EQ(reader.Open(name), 1002);
    // Running out of memory, unlike the failures above, is also recorded, once and with the name
    // of the source.
    ASSERT_EQ(nmtlib::ErrorReports().size(), 1u);
    EXPECT_EQ(nmtlib::ErrorReports()[0].code, 1002);
    EXPECT_EQ(nmtlib::ErrorReports()[0].file, ".\\src\\CvLowLevelAsciiReader");

    // The file input used on its own gives the same two codes as the reader's Open.
    CvLowLevelAsciiFileInput input;
    EXPECT_EQ(input.Open(CvStdString(nullptr)), 1002);
    EXPECT_EQ(input.Open(CvStdString(CvTempPath("missing.sat").c_str())), 1001);
}

TEST_F(LowLevelAsciiReaderTest, TokensThatCannotBeHeldGiveOutOfMemory) {
    const std::function<long(CvLowLevelAsciiReader&)> reads[] = {
        [](CvLowLevelAsciiReader& reader) { return reader.PutBackChar('x'); },
        [](CvLowLevelAsciiReader& reader) {
            int value = 0;
            return reader.ReadInt(value);
        },
        [](CvLowLevelAsciiReader& reader) {
            double value = 0;
            return reader.ReadDouble(value);
        },
        [](CvLowLevelAsciiReader& reader) {
            CvStdString word;
            return reader.ReadWord(word);
        },
    };
    for (const auto& read : reads) {
        // The lambda runs once for each allocation in turn, with a fresh reader each time, and the
        // count of allocations comes back.
        const unsigned allocations = sx::test::ForEachAllocationFailure([&](unsigned n) {
            SCOPED_TRACE(n);
            // The blank after the number ends the token, so a run without a failure gives 1000 and
            // not the 1001 of the end of input.
            TextReader text("12 ", false);
            const long status = read(text.reader);
            // Fired tells whether the planned failure was reached in this run; if not, the read
            // has to succeed.
            EXPECT_EQ(status, AllocationFailure::Fired() ? 1002 : 1000);
        });
        // Without at least one allocation the failure path would not have been tried at all.
        EXPECT_GE(allocations, 1u);
    }
}

TEST_F(LowLevelAsciiReaderTest, ReadingWithoutAnInputIsFatal) {
    CvLowLevelAsciiReader reader;
    char c = 0;
    // A reader without an input ends the process rather than returning a status; EXPECT_EXIT lets
    // that happen in a child process.
    EXPECT_EXIT(reader.GetChar(c), ExitedWithCode(1), HasSubstr(".\\src\\CvLowLevelAsciiReader"));
}

// A reader on a caller's input copies member by member: the copy reads on from the same input
// after its own copy of the pushed-back characters.
TEST_F(LowLevelAsciiReaderTest, ReaderOnACallersInputCopiesMemberByMember) {
    TextReader text("ab cd ", true);
    CvStdString word;
    ASSERT_EQ(text.reader.ReadWord(word), 1000);
    ASSERT_EQ(text.reader.PutBackChar('x'), 1000);
    CvLowLevelAsciiReader copy(text.reader);
    ASSERT_EQ(copy.IsOkay(), 1000);
    // The input stays with the caller, which is why this reader may be copied at all.
    EXPECT_FALSE(copy.OwnsInput());
    char c = 0;
    ASSERT_EQ(copy.GetChar(c), 1000);
    EXPECT_EQ(c, 'x');
    // After its own x the copy goes on behind "ab", where the original had stopped.
    ASSERT_EQ(copy.ReadWord(word), 1000);
    EXPECT_EQ(CvText(word), "cd");
    // The original keeps its own pushed-back character; the input has been read by the copy.
    ASSERT_EQ(text.reader.GetChar(c), 1000);
    EXPECT_EQ(c, 'x');
    EXPECT_EQ(text.reader.SkipWhitespace(), 1000);
    EXPECT_TRUE(text.reader.EndOfFile());

    CvLowLevelAsciiReader assigned;
    // Assignment follows the same rule as the copy: the assigned reader takes over the position,
    // with only the blank after "cd" left.
    assigned = copy;
    EXPECT_EQ(assigned.IsOkay(), 1000);
    EXPECT_EQ(assigned.SkipWhitespace(), 1000);
    EXPECT_TRUE(assigned.EndOfFile());
}

// A reader that owns its input is moved, never copied: both copies would delete the input.
TEST_F(LowLevelAsciiReaderTest, ReaderThatOwnsItsInputIsMoveOnly) {
    const std::string path = CvWriteTempFile("moved.sat", "12 34 ");
    CvLowLevelAsciiReader reader;
    ASSERT_EQ(reader.Open(CvStdString(path.c_str())), 1000);
    int value = 0;
    ASSERT_EQ(reader.ReadInt(value), 1000);
    // The cast to an rvalue reference selects the move constructor, as std::move would.
    CvLowLevelAsciiReader moved(static_cast<CvLowLevelAsciiReader&&>(reader));
    EXPECT_TRUE(moved.OwnsInput());
    // Ownership has passed on, so just one of the two readers will delete the input.
    EXPECT_FALSE(reader.OwnsInput());
    ASSERT_EQ(moved.ReadInt(value), 1000);
    // The position moves along with the input: 12 was read before the move and 34 follows.
    EXPECT_EQ(value, 34);
    // The copy ends only the child process that EXPECT_EXIT starts.
    EXPECT_EXIT(CvLowLevelAsciiReader copy(moved), ExitedWithCode(1),
                HasSubstr("A reader that owns its input is moved, never copied"));
}

} // namespace
