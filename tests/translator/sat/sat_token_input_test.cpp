/*
 * Feeds short SAT texts to the ASCII input and checks the status and value of each token read.
 * Status 1000 means the token was read, 1001 that the text did not fit or had run out, and 1002
 * that a string argument was in its error state. An input keeps its place between calls, so within
 * a test the reads must follow the order of the tokens in the text. Table-driven tests build a new
 * input for each row, so a refused token cannot disturb the next row.
 */
#include "cv_test.h"
#include "cv_text_lines.h"
#include "sat_text.h"

#include "CvSatValues.h"

#include <string>

namespace {

using SatTokenInputTest = CvTest;

// One text and the outcome of reading a string from it. For a refused text, value holds what the
// caller's string must still contain, which is the "old" it started with.
struct StringCase {
    const char* text;
    long status;
    const char* value;
};

// The count decides where the string ends, so "3 a#b" gives a#b and "4\n{ }$" gives { }$, with
// blanks and SAT punctuation taken as plain characters. The @ is optional, and a zero or negative
// count gives an empty string. "5hello" fails for want of white space after the count, and "5 ab"
// because the text ends before five characters.
TEST_F(SatTokenInputTest, StringsAreCountedCharactersAfterOneWhiteSpace) {
    const StringCase cases[] = {
        {"@5 hello ", 1000, "hello"}, {"5 hello ", 1000, "hello"}, {"  3 a#b ", 1000, "a#b"},
        {"4\n{ }$ ", 1000, "{ }$"},   {"0 x", 1000, ""},           {"-2 x", 1000, ""},
        {"5hello ", 1001, "old"},     {"@x ", 1001, "old"},        {"5 ab", 1001, "old"},
    };
    for (const StringCase& c : cases) {
        SatTextInput text(c.text);
        CvStdString value("old");
        EXPECT_EQ(text.input.ReadString(value), c.status) << c.text;
        EXPECT_EQ(CvText(value), c.value) << c.text;
    }
}

// White space may stand between the dollar sign and the number, so "$ 7" gives 7. The final 7 has
// no dollar sign and is refused.
TEST_F(SatTokenInputTest, PointersNeedTheirDollarSign) {
    SatTextInput text("$-1 $ 7\n$12 7 ");
    int index = 0;
    ASSERT_EQ(text.input.ReadPointer(index), 1000);
    EXPECT_EQ(index, -1);
    ASSERT_EQ(text.input.ReadPointer(index), 1000);
    EXPECT_EQ(index, 7);
    ASSERT_EQ(text.input.ReadPointer(index), 1000);
    EXPECT_EQ(index, 12);
    EXPECT_EQ(text.input.ReadPointer(index), 1001);
}

// The expected halves of an interval. A number counts only when its present flag is true; an
// infinite half carries no data, so its 0 is filler.
struct IntervalCase {
    const char* text;
    long status;
    bool startPresent;
    double start;
    bool endPresent;
    double end;
};

TEST_F(SatTokenInputTest, IntervalHalvesAreInfiniteOrFinite) {
    const IntervalCase cases[] = {
        {"F 1.5 I ", 1000, true, 1.5, false, 0},  {"I F -2 ", 1000, false, 0, true, -2},
        {"F 0 F 3e2 ", 1000, true, 0, true, 300}, {"X 1 ", 1001, false, 0, false, 0},
        {"F I ", 1001, false, 0, false, 0},
    };
    for (const IntervalCase& c : cases) {
        SatTextInput text(c.text);
        CvSatInterval interval;
        ASSERT_EQ(text.input.ReadInterval(interval), c.status) << c.text;
        // The halves are not checked after a refusal, since the table sets no expectation for
        // them.
        if (c.status != 1000)
            continue;
        EXPECT_EQ(interval.start.IsDataPresent(), c.startPresent) << c.text;
        EXPECT_EQ(interval.end.IsDataPresent(), c.endPresent) << c.text;
        if (c.startPresent) {
            EXPECT_EQ(interval.start.Get(), c.start) << c.text;
        }
        if (c.endPresent) {
            EXPECT_EQ(interval.end.Get(), c.end) << c.text;
        }
    }
}

struct LogicalCase {
    const char* falseWord;
    const char* trueWord;
    const char* text;
    long status;
    bool value;
};

// A keyword must match as a whole, so "reversed_v" is refused when the true word is "reversed".
// Yet it is accepted when the true word is "reverse_v", so both spellings give true there.
TEST_F(SatTokenInputTest, LogicalsAcceptTheirKeywordsAndDigits) {
    const LogicalCase cases[] = {
        {"forward", "reversed", "reversed ", 1000, true},
        {"forward", "reversed", "1 ", 1000, true},
        {"forward", "reversed", "forward ", 1000, false},
        {"forward", "reversed", "0 ", 1000, false},
        {"forward", "reversed", "backward ", 1001, false},
        {"forward", "reversed", "reversed_v ", 1001, false},
        {"forward_v", "reverse_v", "reversed_v ", 1000, true},
        {"forward_v", "reverse_v", "reverse_v ", 1000, true},
        {"forward_v", "reverse_v", "forward_v ", 1000, false},
    };
    for (const LogicalCase& c : cases) {
        SatTextInput text(c.text);
        // Starting from the opposite of the expected value makes a successful read that forgets to
        // store its result fail the test.
        bool value = !c.value;
        ASSERT_EQ(text.input.ReadLogical(value, c.falseWord, c.trueWord), c.status) << c.text;
        if (c.status == 1000) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST_F(SatTokenInputTest, LogicalKeywordsInTheirErrorStateReadNothing) {
    SatTextInput text("forward ");
    CvStdString broken(nullptr);
    bool value = false;
    // A keyword in its error state gives 1002 before any text is consumed, which is why the next
    // call still finds "forward".
    EXPECT_EQ(text.input.ReadLogical(value, broken, "reversed"), 1002);
    EXPECT_EQ(text.input.ReadLogical(value, "forward", "reversed"), 1000);
}

// Versions 199 and 200 sit on either side of the change. Before it a nonzero integer is true, so 2
// reads as true; from 200 on, the three no_ words read as false.
TEST_F(SatTokenInputTest, BoolsAreIntegersBeforeVersion200AndKeywordsFrom200) {
    SatTextInput old("2 0 x ", 199);
    bool value = false;
    ASSERT_EQ(old.input.ReadBool(value), 1000);
    EXPECT_TRUE(value);
    ASSERT_EQ(old.input.ReadBool(value), 1000);
    EXPECT_FALSE(value);
    EXPECT_EQ(old.input.ReadBool(value), 1001);

    SatTextInput current("no_rotate no_reflect no_shear rotate ", 200);
    for (int i = 0; i < 3; ++i) {
        // Reset on each pass, so that a false left by the previous word cannot pass for a new
        // result.
        value = true;
        ASSERT_EQ(current.input.ReadBool(value), 1000);
        EXPECT_FALSE(value);
    }
    EXPECT_EQ(current.input.ReadBool(value), 1001);
}

TEST_F(SatTokenInputTest, NumbersFollowTheLowLevelRules) {
    // The letter l in "l.5" is read as the digit 1, giving 1.5.
    SatTextInput text("-12 l.5 1 2 -3.5e1 7\n -4 .5 ");
    int i = 0;
    double real = 0;
    CvSatPosition position;
    unsigned u = 9;
    ASSERT_EQ(text.input.ReadInt(i), 1000);
    EXPECT_EQ(i, -12);
    ASSERT_EQ(text.input.ReadReal(real), 1000);
    EXPECT_EQ(real, 1.5);
    ASSERT_EQ(text.input.ReadPosition(position), 1000);
    EXPECT_EQ(position.x, 1);
    EXPECT_EQ(position.y, 2);
    EXPECT_EQ(position.z, -35);
    ASSERT_EQ(text.input.ReadInt(u), 1000);
    EXPECT_EQ(u, 7u);
    // An unsigned read refuses -4 and leaves the earlier 7 in place.
    EXPECT_EQ(text.input.ReadInt(u), 1001);
    EXPECT_EQ(u, 7u);
    EXPECT_EQ(text.input.ReadReal(real), 1001);
}

TEST_F(SatTokenInputTest, BracesAndTerminatorAreSingleCharacters) {
    SatTextInput text(" {\n} # x");
    EXPECT_EQ(text.input.ReadSubtypeStart(), 1000);
    EXPECT_EQ(text.input.ReadSubtypeEnd(), 1000);
    EXPECT_EQ(text.input.ReadTerminator(), 1000);
    EXPECT_EQ(text.input.ReadTerminator(), 1001);
    EXPECT_EQ(text.input.ReadSubtypeStart(), 1001);
}

// Unknown data is copied verbatim, outer blanks included, up to a # that does not follow a full
// stop. The # in "1.#INF" is therefore data, while the last one stays unread for ReadTerminator.
TEST_F(SatTokenInputTest, UnknownDataStopsBeforeTheTerminatorButNotAfterAFullStop) {
    SatTextInput text(" 1 2.5 1.#INF 7 #");
    CvStdString data;
    ASSERT_EQ(text.input.ReadUnknownData(data), 1000);
    EXPECT_EQ(CvText(data), " 1 2.5 1.#INF 7 ");
    EXPECT_EQ(text.input.ReadTerminator(), 1000);

    SatTextInput empty("# next");
    ASSERT_EQ(empty.input.ReadUnknownData(data), 1000);
    EXPECT_EQ(CvText(data), "");

    SatTextInput unended(" 1 2 ");
    // With no terminator the read fails, and the caller's string must keep its earlier contents.
    data = "kept";
    EXPECT_EQ(unended.input.ReadUnknownData(data), 1001);
    EXPECT_EQ(CvText(data), "kept");
}

TEST_F(SatTokenInputTest, AWordNeedsWhiteSpaceAfterIt) {
    SatTextInput text("body end");
    CvStdString word;
    ASSERT_EQ(text.input.ReadWord(word), 1000);
    EXPECT_EQ(CvText(word), "body");
    // "end" runs into the end of the text with no white space behind it, so it is not accepted as
    // a word.
    EXPECT_EQ(text.input.ReadWord(word), 1001);
}

// All the reads share one input holding nothing but blanks, so none can succeed wherever the one
// before it stopped.
TEST_F(SatTokenInputTest, EveryTokenReportsTheEndOfInput) {
    SatTextInput text("   ");
    int i = 0;
    double d = 0;
    bool b = false;
    CvStdString s;
    CvSatInterval interval;
    CvSatVector vector;
    EXPECT_EQ(text.input.ReadInt(i), 1001);
    EXPECT_EQ(text.input.ReadReal(d), 1001);
    EXPECT_EQ(text.input.ReadString(s), 1001);
    EXPECT_EQ(text.input.ReadPointer(i), 1001);
    EXPECT_EQ(text.input.ReadBool(b), 1001);
    EXPECT_EQ(text.input.ReadLogical(b, "F", "T"), 1001);
    EXPECT_EQ(text.input.ReadInterval(interval), 1001);
    EXPECT_EQ(text.input.ReadVector(vector), 1001);
    EXPECT_EQ(text.input.ReadTerminator(), 1001);
}

TEST_F(SatTokenInputTest, OpenReadsAFileAndRefusesAMissingOne) {
    const std::string path = CvWriteTempFile("tokens.sat", "@3 abc $4 #");
    CvSatStandardASCIIInput input;
    ASSERT_EQ(input.Open(path.c_str()), 1000);
    CvStdString s;
    int index = 0;
    ASSERT_EQ(input.ReadString(s), 1000);
    EXPECT_EQ(CvText(s), "abc");
    ASSERT_EQ(input.ReadPointer(index), 1000);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(input.ReadTerminator(), 1000);

    CvSatStandardASCIIInput missing;
    EXPECT_EQ(missing.Open(CvTempPath("no_such_file.sat").c_str()), 1001);
    // A path string in its error state is told apart from a missing file: 1002 rather than 1001.
    EXPECT_EQ(missing.Open(CvStdString(nullptr)), 1002);
}

} // namespace
