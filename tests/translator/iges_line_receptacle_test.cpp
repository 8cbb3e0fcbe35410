/*
 * Checks the last step of writing IGES text, where values become fixed 80-column lines. A
 * formatter cuts a value list into pieces of 64 or 72 characters and hands each to a receptacle,
 * which pads it, adds the section letter and running number, and keeps or writes it. Parameter
 * lines are gathered in a vector of prepared texts, global lines go straight to a stream, and both
 * kinds number their lines through a counter owned by the caller. That shared counter lets several
 * receptacles used one after another produce a single unbroken numbering.
 */
#include "cv_test.h"
#include "cv_text_lines.h"

#include "CvFFDDataToIgesString.h"
#include "CvIgesLineReceptacle.h"

#include <gmock/gmock.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using sx::test::AllocationFailure;
using ::testing::ElementsAre;

namespace {

// The prepared P texts cut into their lines; a text that does not end its last line shows so.
std::vector<std::string> PreparedLines(const CvStdVector<CvStdString>& prepared) {
    // A failed vector becomes one marker line, so a comparison with expected lines fails visibly
    // instead of seeing an empty list.
    if (prepared.IsOkay() != 1000)
        return {"<error>"};
    std::vector<std::string> lines;
    for (const CvStdString& text : prepared) {
        std::string rest = CvText(text);
        // The loop step erases the line just taken together with its newline, so the search can
        // start from the front each time.
        for (std::size_t end; (end = rest.find('\n')) != std::string::npos; rest.erase(0, end + 1))
            lines.push_back(rest.substr(0, end));
        if (!rest.empty())
            lines.push_back(rest + "<no line end>");
    }
    return lines;
}

using IgesLineReceptacleTest = CvTest;

TEST_F(IgesLineReceptacleTest, CardLayouts) {
    // The text fills 72 columns, then come the section letter and a number right-aligned in seven,
    // 80 in all. The next case fills both text and number completely, leaving no blanks.
    EXPECT_EQ(CvText(MakeIgesLine(CvStdString("abc"), 'S', 1)),
              "abc" + std::string(69, ' ') + "S      1");
    EXPECT_EQ(CvText(MakeIgesLine(CvStdString(std::string(72, 'x').c_str()), 'G', 9999999)),
              std::string(72, 'x') + "G9999999");
    // A parameter line has only 64 columns of text: 7 characters and 57 blanks here. The entity's
    // directory number takes the next eight, then the letter and the seven-column line number
    // follow.
    EXPECT_EQ(CvText(MakeIgesParameterLine(CvStdString("110,0.;"), 3, 'P', 12)),
              "110,0.;" + std::string(57, ' ') + "       3P     12");
    EXPECT_EQ(CvText(MakeIgesLine(CvStdString(nullptr), 'S', 1)), "<error>");
}

TEST_F(IgesLineReceptacleTest, ParameterLinesCarryTheirEntityAndRunningNumbers) {
    CvStdVector<CvStdString> prepared;
    unsigned next = 1;
    CvFreeFormattedData line;
    ASSERT_EQ(line.AddInteger(110), 1000);
    ASSERT_EQ(line.AddReal(0.0), 1000);
    CvFreeFormattedData name;
    ASSERT_EQ(name.AddInteger(406), 1000);
    ASSERT_EQ(name.AddString(CvStdString(std::string(70, 'n').c_str())), 1000);

    CvParameterLineReceptacle first(prepared, next, 1);
    EXPECT_EQ(CreateIgesFFDStrings(line, 64, ',', ';', first), 1000);
    // The second receptacle shares prepared and next with the first, so its lines go on from
    // number 2, while GetLineCount counts only its own.
    CvParameterLineReceptacle second(prepared, next, 3);
    EXPECT_EQ(CreateIgesFFDStrings(name, 64, ',', ';', second), 1000);

    EXPECT_EQ(first.GetLineCount(), 1u);
    EXPECT_EQ(second.GetLineCount(), 2u);
    EXPECT_EQ(next, 4u);
    const std::string blanks(64, ' ');
    // The string breaks in mid-value: "406,70H" takes 7 of the 64 columns, leaving room for 57 of
    // the 70 characters. The other 13 and the terminator go to the next line.
    EXPECT_THAT(PreparedLines(prepared),
                ElementsAre("110,0.;" + blanks.substr(7) + "       1P      1",
                            "406,70H" + std::string(57, 'n') + "       3P      2",
                            std::string(13, 'n') + ";" + blanks.substr(14) + "       3P      3"));
}

// Enough lines to fill several prepared texts: they read back whole, in order and numbered on.
TEST_F(IgesLineReceptacleTest, ManyParameterLinesStayWholeAndInOrder) {
    CvStdVector<CvStdString> prepared;
    unsigned next = 1;
    CvParameterLineReceptacle receiver(prepared, next, 9);
    constexpr unsigned kLines = 3000;
    for (unsigned i = 0; i < kLines; ++i)
        ASSERT_EQ(receiver.PassString(CvStdString(std::to_string(i).c_str())), 1000);
    EXPECT_EQ(receiver.GetLineCount(), kLines);
    const std::vector<std::string> lines = PreparedLines(prepared);
    ASSERT_EQ(lines.size(), kLines);
    for (unsigned i = 0; i < kLines; i += 997) {
        const std::string number = std::to_string(i + 1);
        EXPECT_EQ(lines[i], std::to_string(i) + std::string(64 - std::to_string(i).size(), ' ') +
                                "       9P" + std::string(7 - number.size(), ' ') + number);
    }
}

// Lists of numbers and default fields are laid out without the general formatter: the lines,
// their numbers and the statuses must be the general formatter's, at every line break.
TEST_F(IgesLineReceptacleTest, NumberListsAreLaidOutAsTheGeneralFormatterLaysThemOut) {
    struct Case {
        const char* name;
        std::vector<double> reals; // NaN marks a default field, a whole number an integer
        char delimiter;
        char terminator;
        unsigned deNumber;
    };
    std::vector<double> mixed;
    // The exponent stays within -300 to 300 and the factor between 1 and 3. For i = 1 the exponent
    // is 37 - 300 = -263 and the factor 4/3.
    for (int i = 0; i < 300; ++i) {
        // Integers of every width, reals from 1e-300 to 1e300, zero, one and defaults.
        const double magnitude = std::pow(10.0, (i * 37) % 601 - 300) * (1 + i % 7 / 3.0);
        const double values[] = {static_cast<double>(i * 12345 % 100003 - 5000),
                                 magnitude,
                                 -magnitude / 3,
                                 0.0,
                                 1.0,
                                 std::nan("")};
        // Taking the kinds in turn puts integers, reals and defaults side by side, so that fields
        // of varying width meet the line breaks at different places.
        mixed.push_back(values[i % 6]);
    }
    // The last case has a nine-digit directory number, one more than its eight columns hold; only
    // agreement between the two paths is asked for, not a particular status.
    const Case cases[] = {
        {"no values", {}, ',', ';', 1},
        {"one integer", {110}, ',', ';', 1},
        {"defaults only", {std::nan(""), std::nan("")}, ',', ';', 3},
        {"extreme integers", {2147483647.0, -2147483648.0, 0, -1}, ',', ';', 5},
        {"many values", mixed, ',', ';', 9999999},
        {"other delimiters", mixed, '/', '!', 11},
        {"no terminator", mixed, ',', '\0', 13},
        {"DE number too wide", {116, 1.5}, ',', ';', 123456789},
    };
    // NaN is tested first, since it equals nothing and would otherwise be added as a real. The
    // range test keeps the cast to int defined, so a whole number such as 1e30 is added as a real,
    // while 0.0 and 1.0 go in as integers. A failed ASSERT here leaves only the lambda, not the
    // test.
    const auto fill = [](const std::vector<double>& reals, CvFreeFormattedData& values) {
        for (double value : reals) {
            const long status =
                std::isnan(value) ? values.AddDefault()
                : value == std::trunc(value) && value >= -2147483648.0 && value <= 2147483647.0
                    ? values.AddInteger(static_cast<int>(value))
                    : values.AddReal(value);
            ASSERT_EQ(status, 1000);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CvFreeFormattedData values;
        fill(c.reals, values);
        CvStdVector<CvStdString> general;
        CvStdVector<CvStdString> laidOut;
        // Each path has its own texts and counter, both starting at 7, so neither can affect the
        // other and the final counters can be compared.
        unsigned generalNext = 7;
        unsigned laidOutNext = 7;
        CvParameterLineReceptacle generalReceiver(general, generalNext, c.deNumber);
        CvParameterLineReceptacle laidOutReceiver(laidOut, laidOutNext, c.deNumber);
        EXPECT_EQ(CreateIgesParameterLines(values, c.delimiter, c.terminator, laidOutReceiver),
                  CreateIgesFFDStrings(values, 64, c.delimiter, c.terminator, generalReceiver));
        EXPECT_EQ(PreparedLines(laidOut), PreparedLines(general));
        EXPECT_EQ(laidOutNext, generalNext);
        EXPECT_EQ(laidOutReceiver.GetLineCount(), generalReceiver.GetLineCount());
    }
}

TEST_F(IgesLineReceptacleTest, ParameterLineKeepsAZeroByteOfItsText) {
    CvStdVector<CvStdString> prepared;
    unsigned next = 1;
    CvParameterLineReceptacle receiver(prepared, next, 1);
    const char text[] = {'1', 'H', '\0', ';'};
    // The length is passed explicitly because the array holds a zero byte and has no terminator.
    // All four bytes count towards the 64 columns, which leaves 60 blanks.
    ASSERT_EQ(receiver.PassString(CvStdString(text, sizeof text)), 1000);
    ASSERT_EQ(receiver.PassString(CvStdString("2;")), 1000);
    EXPECT_THAT(
        PreparedLines(prepared),
        ElementsAre(std::string(text, sizeof text) + std::string(60, ' ') + "       1P      1",
                    "2;" + std::string(62, ' ') + "       1P      2"));
}

TEST_F(IgesLineReceptacleTest, ParameterLineThatCannotBeKeptGivesOutOfMemory) {
    const unsigned allocations = sx::test::ForEachAllocationFailure([](unsigned n) {
        SCOPED_TRACE(n);
        CvStdVector<CvStdString> prepared;
        unsigned next = 5;
        CvParameterLineReceptacle receiver(prepared, next, 7);
        const CvStdString text("1;");
        const long status = receiver.PassString(text);
        // Read straight after the call, before the expectations below run, so that it tells
        // whether the failure struck by the time PassString returned.
        const bool failed = AllocationFailure::Fired();
        EXPECT_EQ(status, failed ? 1002 : 1000);
        EXPECT_EQ(receiver.GetLineCount(), failed ? 0u : 1u);
        // The running number is used up even when the line is lost: next goes from 5 to 6 either
        // way, although GetLineCount leaves the lost line out.
        EXPECT_EQ(next, 6u);
    });
    // Guards against a run that passes without having met enough allocations to test.
    EXPECT_GE(allocations, 2u);
}

TEST_F(IgesLineReceptacleTest, GlobalLinesAreWrittenAtOnce) {
    CvFreeFormattedData global;
    ASSERT_EQ(global.AddString(CvStdString(",")), 1000);
    ASSERT_EQ(global.AddString(CvStdString(";")), 1000);
    ASSERT_EQ(global.AddString(CvStdString(std::string(66, 's').c_str())), 1000);
    ASSERT_EQ(global.AddReal(1.0), 1000);
    std::ostringstream stream;
    unsigned count = 0;
    CvGlobalLineReceptacle receiver(stream, count);
    EXPECT_EQ(CreateIgesFFDStrings(global, 72, ',', ';', receiver), 1000);
    EXPECT_EQ(count, 2u);
    // The first line is 11 characters of delimiters and count plus 61 of the 66 letters, which
    // makes 72. The remaining 5 letters, ",1.;" and 63 blanks fill the second.
    EXPECT_EQ(stream.str(), "1H,,1H;,66H" + std::string(61, 's') + "G      1\n" +
                                std::string(5, 's') + ",1.;" + std::string(63, ' ') + "G      2\n");
}

TEST_F(IgesLineReceptacleTest, FailedStreamGivesWriteError) {
    std::ostringstream stream;
    stream.setstate(std::ios::badbit);
    unsigned count = 0;
    CvGlobalLineReceptacle receiver(stream, count);
    EXPECT_EQ(receiver.PassString(CvStdString("1;")), 2004);
    EXPECT_EQ(WriteIgesLine(stream, CvStdString("x"), 'S', 1), 2004);

    std::ostringstream good;
    // A text in error gives 1002 rather than the stream's 2004, and nothing reaches the stream, so
    // no partial line is left in the output.
    EXPECT_EQ(WriteIgesLine(good, CvStdString(nullptr), 'S', 1), 1002);
    EXPECT_EQ(good.str(), "");
}

} // namespace
