/*
 * Checks how numbers, strings and whole value lists become IGES free-format text. Single values go
 * through a CvFFDDataToIgesString and are compared with fixed texts or with a reference text built
 * from snprintf. Whole lists go through CreateIgesFFDStrings into a line collector, so that the
 * breaking into lines of limited width can be checked on the finished lines. The tests of single
 * values reuse one formatter for all their cases, so nothing of an earlier value may show in a
 * later one.
 */
#include "cv_test.h"
#include "cv_text_lines.h"

#include "CvFFDDataToIgesString.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

// The lines of values formatted the IGES way at the given width with "," and ";".
std::vector<std::string> IgesLines(const CvFreeFormattedData& values, unsigned maximum) {
    CvLineCollector collector;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
    // function that returns one. After a failure the lines collected so far are still handed back.
    EXPECT_EQ(CreateIgesFFDStrings(values, maximum, ',', ';', collector), 1000);
    return collector.lines;
}

using IgesValueFormatterTest = CvTest;

TEST_F(IgesValueFormatterTest, RealsInIgesForm) {
    struct Case {
        double value;
        const char* text;
    };
    // Fifteen significant digits are kept, and the form is chosen after rounding.
    // 99999999999999.95 carries to 1 and fourteen zeros, exponent 14, and stays fixed;
    // 999999999999999.5 carries to exponent 15 and takes the D form. The sixteen digits of
    // 1234567890123456 are cut to 1.23456789012346D+15.
    const Case cases[] = {
        {0.0, "0."},
        {-0.0, "0."},
        {1.0, "1."},
        {-1.0, "-1."},
        {2.0, "2."},
        {0.25, "0.25"},
        {100.0, "100."},
        {0.00001, "1.D-5"},
        {0.0001, "0.0001"},
        {1.5e20, "1.5D+20"},
        {1e15, "1.D+15"},
        {1e100, "1.D+100"},
        {-2.5e-300, "-2.5D-300"},
        {123456789012345.0, "123456789012345."},
        {1234567890123456.0, "1.23456789012346D+15"},
        {1.0 / 3.0, "0.333333333333333"},
        {0.1, "0.1"},
        {-12.5, "-12.5"},
        {99999999999999.95, "100000000000000."},
        {999999999999999.5, "1.D+15"},
    };
    CvFFDDataToIgesString formatter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CvText(formatter.FormatReal(c.value)), c.text);
    }
}

// printf's "%#.15g" turned into the IGES form: trailing zeros of the mantissa and leading zeros
// of the exponent go, and the exponent letter is D.
std::string PrintfIgesReal(double value) {
    // Negative zero also compares equal to 0.0 and so loses its sign here; further down it would
    // come out as "-0.".
    if (value == 0.0)
        return "0.";
    char text[64];
    // The # flag keeps the decimal point and the trailing zeros: 100 prints as 100.000000000000,
    // and stripping zeros stops at the point, giving "100.". Without the flag "100" would be
    // stripped to "1".
    std::snprintf(text, sizeof text, "%#.15g", value);
    std::string printed = text;
    const std::size_t e = printed.find('e');
    // Without an exponent e is npos, and substr then takes the whole text.
    std::string mantissa = printed.substr(0, e);
    mantissa.erase(mantissa.find_last_not_of('0') + 1);
    if (e == std::string::npos)
        return mantissa;
    const char sign = printed[e + 1];
    // The search starts after the letter and the sign: "1.00000000000000e-05" gives the mantissa
    // "1.", the sign "-" and the digits "5", so "1.D-5". If the exponent were all zeros the search
    // would give npos, and the min below would keep the last zero.
    const std::size_t digits = printed.find_first_not_of('0', e + 2);
    return mantissa + "D" + sign + printed.substr(std::min(digits, printed.size() - 1));
}

// Values where rounding to fifteen digits is hardest to get right: exact ties at the fifteenth
// digit (to the even neighbour), values next to powers of ten whose rounding carries into a new
// leading digit, the edges of the fixed form (decimal exponents -5/-4 and 14/15), subnormals and
// the largest and smallest doubles.
TEST_F(IgesValueFormatterTest, HardCasesAreRoundedAsPrintfRoundsThem) {
    // The neighbour just below 0.0001 rounds up to 0.0001 and is expected in fixed form, while
    // 9.99999999999999e-5 needs no rounding and stays in D form.
    const double cases[] = {
        123456789012345.5, // tie, odd digit: up
        123456789012344.5, // tie, even digit: down
        1234567890123.125,
        -1234567890123.375,
        0.1234567890123455,
        5.5,
        0.000123456789012345,
        999999999999999.5, // carries to 1e15: scientific
        999999999999999.4,
        99999999999999.95, // carries to 1e14: stays fixed
        std::nextafter(1e15, 0.0),
        1e15,
        std::nextafter(1e15, 2e15),
        1e14,
        std::nextafter(1e14, 0.0),
        0.0001,
        std::nextafter(0.0001, 0.0),
        0.000099999999999999995,
        0.00001,
        std::nextafter(0.00001, 0.0),
        9.99999999999999e-5,
        0.1,
        std::nextafter(0.1, 0.0),
        std::nextafter(1.0, 0.0),
        std::nextafter(1.0, 2.0),
        1e-8,
        1e-9,
        1e22,
        1e23,
        4.9406564584124654e-324,
        2.2250738585072009e-308,
        2.2250738585072014e-308,
        1.7976931348623157e308,
        -1.7976931348623157e308,
        1e-300,
        9.999999999999995e300,
    };
    CvFFDDataToIgesString formatter;
    for (double value : cases)
        EXPECT_EQ(CvText(formatter.FormatReal(value)), PrintfIgesReal(value)) << value;
}

// Powers of two and ten with their neighbours, short decimals and doubles of any bit pattern.
TEST_F(IgesValueFormatterTest, RealsAreRoundedAsPrintfRoundsThem) {
    std::vector<double> values;
    // These are all the exponents of normal doubles. At 1023 the product 2 * power is infinite,
    // which does no harm as it only gives nextafter its direction.
    for (int exponent = -1022; exponent <= 1023; ++exponent) {
        const double power = std::ldexp(1.0, exponent);
        values.insert(values.end(), {power, std::nextafter(power, 0.0),
                                     std::nextafter(power, 2 * power), -power * 1.5});
    }
    // The factors just below 1 lie on either side of a carry. For the power 1, 0.9999999999999999
    // rounds to "1." while 0.99999999999999949 keeps its fifteen nines.
    for (int exponent = -300; exponent <= 300; ++exponent) {
        const double power = std::pow(10.0, exponent);
        values.insert(values.end(), {power, std::nextafter(power, 0.0), power * 0.9999999999999999,
                                     power * 0.99999999999999949, power * 1.25});
    }
    // The seed is fixed and the standard defines this generator's sequence, so a failure comes
    // back with the same values.
    std::mt19937_64 random(6715);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        // Odd turns take the raw bit pattern as a double; even turns make a decimal from -1000 to
        // 1000 in steps of 0.001.
        values.push_back(i % 2 ? value : static_cast<double>(bits % 2000001) / 1000.0 - 1000.0);
    }
    CvFFDDataToIgesString formatter;
    for (double value : values) {
        // Random bit patterns include infinities and NaNs, for which PrintfIgesReal has no
        // meaningful text.
        if (!std::isfinite(value))
            continue;
        ASSERT_EQ(CvText(formatter.FormatReal(value)), PrintfIgesReal(value)) << value;
    }
}

TEST_F(IgesValueFormatterTest, StringsAndIntegersInIgesForm) {
    CvFFDDataToIgesString formatter;
    // An empty string gives no text at all, not "0H".
    EXPECT_EQ(CvText(formatter.FormatString("")), "");
    EXPECT_EQ(CvText(formatter.FormatString("a")), "1Ha");
    EXPECT_EQ(CvText(formatter.FormatString("HELLO WORLD")), "11HHELLO WORLD");
    // Delimiters inside a string are neither escaped nor special, since the count of 5 tells where
    // it ends.
    EXPECT_EQ(CvText(formatter.FormatString("a,b;c")), "5Ha,b;c");
    EXPECT_EQ(CvText(formatter.FormatInteger(0)), "0");
    EXPECT_EQ(CvText(formatter.FormatInteger(-42)), "-42");
    EXPECT_EQ(CvText(formatter.FormatInteger(2147483647)), "2147483647");
}

TEST_F(IgesValueFormatterTest, OnlyStringValuesAreMarkedAsBreakable) {
    CvFFDDataToIgesString formatter;
    struct Case {
        CvFFDTaggedDataType tag;
        CvFFDData cell;
        const char* text;
        bool isString;
    };
    // The last case shows that the flag follows the tag and not the text: an empty string is still
    // marked as a string.
    const Case cases[] = {
        {CvFFDDefault, CvFFDData(), "", false},   {CvFFDInteger, CvFFDData(12), "12", false},
        {CvFFDReal, CvFFDData(2.0), "2.", false}, {CvFFDString, CvFFDData("ab"), "2Hab", true},
        {CvFFDString, CvFFDData(""), "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CvStdString text;
        // Starts as the opposite of the expected flag, so Make must set it in both directions to
        // pass.
        bool isString = !c.isString;
        EXPECT_EQ(formatter.Make(c.tag, c.cell, text, isString), 1000);
        EXPECT_EQ(CvText(text), c.text);
        EXPECT_EQ(isString, c.isString);
    }
}

TEST_F(IgesValueFormatterTest, StringsBreakAtTheLineBoundaryAndNumbersNever) {
    CvFreeFormattedData hello;
    ASSERT_EQ(hello.AddInteger(12345), 1000);
    ASSERT_EQ(hello.AddString(CvStdString("HELLO WORLD")), 1000);
    ASSERT_EQ(hello.AddInteger(7), 1000);
    // "12345," and "11H" take nine of the ten columns, so one letter fits on the first line. The
    // other ten fill the second exactly, and the delimiter moves to the third.
    EXPECT_THAT(IgesLines(hello, 10), ElementsAre("12345,11HH", "ELLO WORLD", ",7;"));

    // The count and its "H" stay together on the next line.
    CvFreeFormattedData counted;
    ASSERT_EQ(counted.AddInteger(1234), 1000);
    ASSERT_EQ(counted.AddInteger(56), 1000);
    ASSERT_EQ(counted.AddString(CvStdString("ABCDEFGHIJ")), 1000);
    // "1234,56," leaves two columns free, too few for the three of "10H", so the first line ends
    // short.
    EXPECT_THAT(IgesLines(counted, 10), ElementsAre("1234,56,", "10HABCDEFG", "HIJ;"));

    CvFreeFormattedData emptyString;
    ASSERT_EQ(emptyString.AddInteger(1), 1000);
    ASSERT_EQ(emptyString.AddString(CvStdString("")), 1000);
    ASSERT_EQ(emptyString.AddReal(0.5), 1000);
    EXPECT_THAT(IgesLines(emptyString, 64), ElementsAre("1,,0.5;"));

    CvFreeFormattedData reals;
    std::string joined;
    for (int i = 0; i < 20; ++i) {
        const double value = 1.0 / (i + 3) + i * 1e10;
        ASSERT_EQ(reals.AddReal(value), 1000);
        CvFFDDataToIgesString formatter;
        joined += CvText(formatter.FormatReal(value)) + (i < 19 ? "," : ";");
    }
    const std::vector<std::string> lines = IgesLines(reals, 64);
    // A number of 16 characters takes 17 columns with its delimiter: three fit in 64 (51), a
    // fourth does not (68), so twenty values need about seven lines.
    EXPECT_GT(lines.size(), 5u);
    std::string rejoined;
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 64u);
        // Every line ends just after a delimiter: no number is split.
        EXPECT_TRUE(line.back() == ',' || line.back() == ';') << line;
        rejoined += line;
    }
    // Joined again, the lines must give the unbroken text, so nothing was lost, repeated or padded
    // at a break.
    EXPECT_EQ(rejoined, joined);
}

TEST_F(IgesValueFormatterTest, LongStringFillsParameterLinesToExactlySixtyFourColumns) {
    std::string text;
    for (int i = 0; i < 150; ++i)
        text += static_cast<char>('a' + i % 26);
    CvFreeFormattedData values;
    ASSERT_EQ(values.AddInteger(110), 1000);
    ASSERT_EQ(values.AddString(CvStdString(text.c_str())), 1000);
    ASSERT_EQ(values.AddInteger(0), 1000);
    const std::vector<std::string> lines = IgesLines(values, 64);
    // The text has 161 characters: 8 for "110,150H", 150 letters and 3 for ",0;". That makes two
    // full lines of 64 and a last one of 33.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 64u);
    EXPECT_EQ(lines[1].size(), 64u);
    EXPECT_EQ(lines[0] + lines[1] + lines[2], "110,150H" + text + ",0;");
}

} // namespace
