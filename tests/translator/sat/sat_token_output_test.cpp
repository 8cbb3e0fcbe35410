#include "cv_test.h"
#include "sat_text.h"

#include "CvSatValues.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using ::testing::ExitedWithCode;

namespace {

using SatTokenOutputTest = CvTest;

// A string whose owner has tested it, as the writer requires.
CvStdString Checked(const char* text) {
    CvStdString s(text);
    s.IsOkay();
    return s;
}

struct RealCase {
    double value;
    const char* text;
};

TEST_F(SatTokenOutputTest, RealsWithAFractionKeepSixteenDigitsIntegralOnesAreShort) {
    const RealCase cases[] = {
        {1.5, "1.500000000000000 "},
        {0.1, "0.1000000000000000 "},
        {-0.25, "-0.2500000000000000 "},
        {1e-5, "1.000000000000000e-05 "},
        {2.0, "2 "},
        {-3.0, "-3 "},
        {0.0, "0 "},
        {100000.0, "100000 "},
        {1e20, "1e+20 "},
        // Integral values that six digits would round, and fractions that sixteen digits cannot
        // tell from their neighbours, take the digits they need to read back unchanged.
        {1234567.0, "1234567 "},
        {0.30000000000000004, "0.30000000000000004 "},
        {1e15 + 0.5, "1000000000000000.5 "},
    };
    for (const RealCase& c : cases) {
        SatTextOutput output;
        ASSERT_EQ(output->WriteReal(c.value), 1000);
        EXPECT_EQ(output.Text(), c.text) << c.value;
    }
}

// The text of a real as the C library's printf gives it: "%#.16g" for a value with a fraction
// and "%.6g" for an integral one, each with seventeen digits where it would not read back.
std::string PrintfReal(double value) {
    const bool fractional = value != std::ceil(value);
    char text[64];
    for (int precision : {fractional ? 16 : 6, 17}) {
        std::snprintf(text, sizeof text, fractional ? "%#.*g" : "%.*g", precision, value);
        if (std::strtod(text, nullptr) == value)
            break;
    }
    return std::string(text) + " ";
}

// Reals of every size and sign, and those whose rounding carries into a new leading digit or sits
// at the edges of the fixed form, are written exactly as printf writes them.
TEST_F(SatTokenOutputTest, RealsAreWrittenAsPrintfWritesThem) {
    std::vector<double> values = {0.5,      -0.5,       9.9999999999999999e-5, 1e-4,   0.00099999,
                                  0.999999, 9.99999,    99999.99999999999,     1e-5,   -1.25e-3,
                                  123.456,  1e15 + 0.5, 1e14 + 0.25,           1e-300, 4.9e-324};
    std::mt19937_64 random(67);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-8, 18);
    for (int i = 0; i < 20000; ++i)
        values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
    for (double value : values) {
        SatTextOutput output;
        ASSERT_EQ(output->WriteReal(value), 1000);
        ASSERT_EQ(output.Text(), PrintfReal(value)) << value;
    }
}

// Values whose shortest digits are few, next to those where the spacing of doubles comes close
// to a unit of the sixteenth digit: powers of two and of ten and their neighbours, values just
// below a power of ten, and doubles of any bit pattern.
std::vector<double> ValuesAtDigitEdges() {
    std::vector<double> values;
    for (int exponent = -1074; exponent <= 1023; ++exponent) {
        const double power = std::ldexp(1.0, exponent);
        values.insert(values.end(), {power, std::nextafter(power, 0.0),
                                     std::nextafter(power, 2 * power), power * 1.5, -power});
    }
    for (int exponent = -320; exponent <= 308; ++exponent) {
        const double power = std::pow(10.0, exponent);
        values.insert(values.end(),
                      {power, std::nextafter(power, 0.0), std::nextafter(power, 2 * power),
                       power * 0.99999999999999989, power * 1.25, power * 0.3});
    }
    // Exact ties at the last digit printf writes: odd multiples of 2^-m whose decimals end in a
    // 5 at the seventeenth or eighteenth significant place.
    for (int m = 2; m <= 12; ++m) {
        for (int places : {17, 18}) {
            const double whole = std::floor(1.234567890123456789 * std::pow(10.0, places - m - 1));
            for (int odd : {1, 3, 5})
                values.insert(values.end(),
                              {whole + std::ldexp(odd, -m), -whole - std::ldexp(odd, -m)});
        }
    }
    std::mt19937_64 random(6716);
    for (int i = 0; i < 30000; ++i) {
        const std::uint64_t bits = random();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        // Short decimals such as files hold, and doubles of any pattern.
        values.push_back(i % 2 ? value : static_cast<double>(bits % 2000001) / 1000.0 - 1000.0);
    }
    return values;
}

TEST_F(SatTokenOutputTest, RealsAtDigitEdgesAreWrittenAsPrintfWritesThem) {
    SatTextOutput output;
    std::string expected;
    for (double value : ValuesAtDigitEdges()) {
        if (!std::isfinite(value))
            continue;
        ASSERT_EQ(output->WriteReal(value), 1000);
        expected += PrintfReal(value);
    }
    const std::string written = output.Text();
    // The first difference, with the values around it.
    const auto at = std::mismatch(written.begin(), written.end(), expected.begin(), expected.end());
    const auto from = std::max<std::ptrdiff_t>(0, (at.first - written.begin()) - 40);
    EXPECT_EQ(written.substr(from, 80), expected.substr(from, 80));
}

TEST_F(SatTokenOutputTest, EveryWrittenRealReadsBackTheSameDouble) {
    std::mt19937_64 random(20261213);
    SatTextOutput output;
    std::vector<double> values;
    for (int i = 0; i < 2000; ++i) {
        std::uint64_t bits = random();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value))
            continue;
        values.push_back(i % 2 ? value : std::round(value * 1e-300 * 1e300));
        ASSERT_EQ(output->WriteReal(values.back()), 1000);
    }
    SatTextInput text(output.Text());
    for (double expected : values) {
        double value = 0;
        ASSERT_EQ(text.input.ReadReal(value), 1000);
        EXPECT_EQ(value, expected);
    }
}

// One output writes the same reals again and again, among many more distinct ones than it can
// remember at once and next to neighbours that differ in their last bit only: each is written
// as printf writes it, every time.
TEST_F(SatTokenOutputTest, RealsWrittenAgainKeepTheirOwnText) {
    std::vector<double> values;
    for (int i = 1; i <= 3000; ++i) {
        const double value = i * 0.001 + 1.0 / 3.0;
        values.insert(values.end(), {value, -value, std::nextafter(value, 0.0), value});
    }
    SatTextOutput output;
    std::string expected;
    for (int pass = 0; pass < 2; ++pass) {
        for (double value : values) {
            ASSERT_EQ(output->WriteReal(value), 1000);
            expected += PrintfReal(value);
        }
    }
    EXPECT_EQ(output.Text(), expected);
}

TEST_F(SatTokenOutputTest, TokensAreFollowedByOneBlank) {
    SatTextOutput output(199);
    ASSERT_EQ(output->WriteInt(4000000000u), 1000);
    ASSERT_EQ(output->WriteInt(-7), 1000);
    ASSERT_EQ(output->WriteLong(-8L), 1000);
    ASSERT_EQ(output->WriteString(Checked("hello")), 1000);
    ASSERT_EQ(output->WriteString(Checked("")), 1000);
    ASSERT_EQ(output->WriteWord("body"), 1000);
    ASSERT_EQ(output->WriteEnum("nubs"), 1000);
    ASSERT_EQ(output->WriteId("open"), 1000);
    ASSERT_EQ(output->WritePointer(-1), 1000);
    ASSERT_EQ(output->WritePointer(12), 1000);
    ASSERT_EQ(output->WriteBool(true), 1000);
    ASSERT_EQ(output->WriteBool(false), 1000);
    ASSERT_EQ(output->WriteLogical(true, "forward", "reversed"), 1000);
    ASSERT_EQ(output->WriteLogical(false, "forward", "reversed"), 1000);
    ASSERT_EQ(output->WriteSequenceNumber(12), 1000);
    ASSERT_EQ(output->WritePosition({1, 2.5, -3}), 1000);
    EXPECT_EQ(output.Text(), "4000000000 -7 -8 5 hello 0  body nubs open $-1 $12 1 0 reversed "
                             "forward -12 1 2.500000000000000 -3 ");
}

TEST_F(SatTokenOutputTest, IntervalsWriteFinitePartsWithTheirValue) {
    SatTextOutput output;
    CvSatInterval startOnly;
    startOnly.start = 1.5;
    CvSatInterval endOnly;
    endOnly.end = -2.0;
    ASSERT_EQ(output->WriteInterval(startOnly), 1000);
    ASSERT_EQ(output->WriteInterval(endOnly), 1000);
    ASSERT_EQ(output->WriteInterval(CvSatInterval()), 1000);
    EXPECT_EQ(output.Text(), "F 1.500000000000000 I I F -2 I I ");
}

TEST_F(SatTokenOutputTest, BoolsHaveNoTokenFromVersion200) {
    SatTextOutput output(200);
    EXPECT_EQ(output->WriteBool(true), 1001);
    EXPECT_EQ(output.Text(), "");
}

TEST_F(SatTokenOutputTest, KeywordsInTheirErrorStateWriteNothing) {
    SatTextOutput output;
    CvStdString broken(nullptr);
    EXPECT_EQ(output->WriteLogical(true, "F", broken), 1002);
    EXPECT_EQ(output->WriteWord(broken), 1002);
    EXPECT_EQ(output->WriteString(broken), 1002);
    EXPECT_EQ(output.Text(), "");
}

TEST_F(SatTokenOutputTest, LinesInsideASubtypeAreIndentedUntilTheTerminator) {
    SatTextOutput output;
    ASSERT_EQ(output->WriteSequenceNumber(3), 1000);
    ASSERT_EQ(output->WriteWord("x"), 1000);
    ASSERT_EQ(output->WriteSubtypeStart(), 1000);
    ASSERT_EQ(output->WriteNewLine(), 1000);
    ASSERT_EQ(output->WriteSubtypeStart(), 1000);
    ASSERT_EQ(output->WriteSubtypeEnd(), 1000);
    ASSERT_EQ(output->WriteSubtypeEnd(), 1000);
    ASSERT_EQ(output->WriteNewLine(), 1000);
    // A terminator inside an unclosed subtype ends the nesting too, after its own line end.
    ASSERT_EQ(output->WriteSubtypeStart(), 1000);
    ASSERT_EQ(output->WriteTerminator(), 1000);
    ASSERT_EQ(output->WriteNewLine(), 1000);
    EXPECT_EQ(output.Text(), "-3 x { \n    { } } \n{ #\n    \n");
}

TEST_F(SatTokenOutputTest, KeptTextIsWrittenWithoutItsOuterWhiteSpace) {
    SatTextOutput output;
    ASSERT_EQ(output->WriteUnknownData("  1 2.5\n 1.#INF 7 "), 1000);
    ASSERT_EQ(output->WriteUnknownData(" \n "), 1000);
    ASSERT_EQ(output->WriteUnknownSubtypeData("\ta b"), 1000);
    EXPECT_EQ(output.Text(), "1 2.5\n 1.#INF 7 a b ");
}

TEST_F(SatTokenOutputTest, WritingWithoutAFileFails) {
    CvSatStandardASCIIOutput unopened;
    EXPECT_EQ(unopened.WriteInt(1), 2004);
    EXPECT_EQ(unopened.WriteTerminator(), 2004);
    EXPECT_EQ(unopened.Open(CvTempPath("").c_str()), 2004);
    EXPECT_EQ(unopened.Open(CvStdString(nullptr)), 1002);
}

TEST_F(SatTokenOutputTest, AStringWithAnUncheckedChangeIsAProgrammingError) {
    EXPECT_EXIT(
        {
            SatTextOutput output;
            CvStdString text("abc");
            text += 'd';
            output->WriteString(text);
        },
        ExitedWithCode(1), "Assertation failure");
}

} // namespace
