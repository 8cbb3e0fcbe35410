// Version, preferences at their widths, units and conversions, and length,
// angle and number text that reads and writes the same on every machine.
#include "DrawingFixture.h"

#include "HostRoutines.h"

#include <clocale>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

using namespace simhost;
using namespace simhost::fixtures;

namespace {

// Checks the host's settings and text conversions through calls that take the callback pointer,
// with buffers passed as integer addresses. Each test gets a fresh SimHost, so a changed
// preference, unit mark or folder root cannot reach the next test. Some settings go in through
// host calls and others straight into host.Prefs(); the checks then read their effect through the
// routines. The member order matters: cb is initialised from host, so host must be declared first.
class SettingsRoutinesTest : public ::testing::Test {
protected:
    SimHost host;
    HostCallbackProc cb = host.Callback();
};

TEST_F(SettingsRoutinesTest, PreferencesAreReadAndWrittenAtTheirWidths) {
    struct Case {
        intptr_t number;
        size_t width;
    };
    for (const Case c : {Case{55, 2},
                         {150, 8},
                         {151, 2},
                         {152, 8},
                         {240, 1},
                         {258, 2},
                         {402, 4},
                         {403, 4},
                         {406, 2}}) {
        SCOPED_TRACE(c.number);
        uint8_t written[16];
        // The bytes run from 0x10 to 0x1F, all different and none equal to 0xEE, so a copy that is
        // short or shifted cannot pass as correct.
        for (size_t i = 0; i < sizeof written; ++i)
            written[i] = static_cast<uint8_t>(0x10 + i);
        ASSERT_TRUE(HostSetPreference(cb, c.number, AddressOf(written)));
        uint8_t read[16];
        // The widest case is 8 bytes, so the guard byte at read[c.width] always lies inside the
        // 16-byte buffer.
        std::fill(std::begin(read), std::end(read), 0xEE);
        ASSERT_TRUE(HostGetPreference(cb, c.number, AddressOf(read)));
        EXPECT_TRUE(std::equal(read, read + c.width, written));
        EXPECT_EQ(read[c.width], 0xEE); // nothing past the preference's width
    }
    // An unknown number must be refused in both directions by a false result.
    int32_t value = 0;
    EXPECT_FALSE(HostGetPreference(cb, 9999, AddressOf(&value)));
    EXPECT_FALSE(HostSetPreference(cb, 9999, AddressOf(&value)));
}

TEST_F(SettingsRoutinesTest, UnitsFollowPreference152) {
    double perInch = 0;
    // The starting value of 25.4 units per inch means display units equal millimetres until the
    // test changes it.
    ASSERT_TRUE(HostGetPreference(cb, 152, AddressOf(&perInch)));
    EXPECT_EQ(perInch, 25.4);
    perInch = 1.0; // inches
    HostSetPreference(cb, 152, AddressOf(&perInch));
    host.Prefs().unitKind = 2;
    // The kind sits at byte 8 and the double at byte 10, which is not aligned for a double, so
    // both are copied out with memcpy.
    uint8_t units[32] = {};
    HostGetUnits(cb, AddressOf(units));
    int16_t kind = 0;
    double recorded = 0;
    std::memcpy(&kind, units + 8, 2);
    std::memcpy(&recorded, units + 10, 8);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(recorded, 1.0);

    double length = 0;
    // At 1 unit per inch, 2 units are 2 / 1.0 x 25.4 = 50.8 in world units.
    HostUnitsToWorld(cb, 2.0, AddressOf(&length));
    EXPECT_DOUBLE_EQ(length, 50.8);
    HostInchesToWorld(cb, 1.0, AddressOf(&length));
    EXPECT_DOUBLE_EQ(length, 25.4);
    HostInchesToLength(cb, 2.0, AddressOf(&length));
    EXPECT_DOUBLE_EQ(length, 50.8);
    double inches = 0;
    // The way back divides by 25.4: 254 gives 10 and 127 gives 5. The second routine returns its
    // result instead of writing it.
    HostLengthToInches(cb, 254.0, AddressOf(&inches));
    EXPECT_DOUBLE_EQ(inches, 10.0);
    EXPECT_DOUBLE_EQ(HostWorldToInches(cb, 127.0), 5.0);
}

TEST_F(SettingsRoutinesTest, VersionIsWhatTheSettingsSay) {
    host.Prefs().version = {8, 8, 1, 0};
    int16_t version[4] = {};
    HostGetVersion(cb, AddressOf(&version[0]), AddressOf(&version[1]), AddressOf(&version[2]),
                   AddressOf(&version[3]), 0, 0);
    EXPECT_EQ(version[1], 8);
    EXPECT_EQ(version[2], 1);
    host.NewDocument();
    EXPECT_EQ(host.Doc().MajorVersion(), 8);
}

TEST_F(SettingsRoutinesTest, LengthsAnglesAndNumbersFormatTheSameInEveryLocale) {
    // A locale with a decimal comma must change nothing.
    const char* old = std::setlocale(LC_ALL, "de_DE.UTF-8");
    PString text;
    double length = 1234.5;
    HostFormatLength(cb, length, text.Address());
    EXPECT_EQ(text.Text(), "1234.5");
    host.Prefs().unitMark = " mm";
    // 0.004 rounds to zero, and the text keeps neither decimals nor a point before the mark. The
    // angle below must come out without the mark.
    HostFormatLength(cb, 0.004, text.Address());
    EXPECT_EQ(text.Text(), "0 mm");
    HostFormatAngle(cb, 22.5, text.Address());
    EXPECT_EQ(text.Text(), "22.5");
    HostFormatNumber(cb, 10, 3, 0, 2.0 / 3.0, text.Address());
    EXPECT_EQ(text.Text(), "0.667");
    // Rounding -0.2 to no decimals gives negative zero, which must be written without its sign.
    HostFormatNumber(cb, 10, 0, 0, -0.2, text.Address());
    EXPECT_EQ(text.Text(), "0");
    HostFormatNumber(cb, 10, 2, 0, std::nan(""), text.Address());
    EXPECT_EQ(text.Text(), "NaN");
    // setlocale returns null when the machine lacks that locale; nothing was changed then, so
    // there is nothing to restore.
    if (old != nullptr)
        std::setlocale(LC_ALL, "C");
}

struct ParseCase {
    const char* text;
    bool valid;
    double value;
};

// The start value of -1 matches no expected value in the tables, so a routine that reports success
// without writing fails. For refused text only the result is compared. The temporary PString lives
// until the whole expression ends, which covers the parse call.
void ExpectParses(const std::vector<ParseCase>& cases,
                  const std::function<bool(intptr_t text, intptr_t out)>& parse) {
    for (const ParseCase& c : cases) {
        double value = -1;
        EXPECT_EQ(parse(PString(c.text).Address(), AddressOf(&value)), c.valid) << c.text;
        if (c.valid) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
}

TEST_F(SettingsRoutinesTest, TextParsesIntoLengthsAnglesAndNumbers) {
    double perInch = 1.0; // display units are inches
    HostSetPreference(cb, 152, AddressOf(&perInch));
    // A bare number counts in display units, so "2" is 2 inches or 50.8, while a suffix overrides
    // them: "1.5 m" is 1500. A decimal comma, a unit without a number and an overflowing value are
    // refused.
    ExpectParses({{"2", true, 50.8},
                  {" 10mm ", true, 10},
                  {"1.5 m", true, 1500},
                  {"3\"", true, 76.2},
                  {"1 ft", true, 304.8},
                  {"1,5", false, 0},
                  {"", false, 0},
                  {"mm", false, 0},
                  {"1e999", false, 0}},
                 [&](intptr_t text, intptr_t out) { return HostParseLength(cb, text, out); });
    ExpectParses(
        {{"45", true, 45}, {"-30.5d", true, -30.5}, {"90\xB0", true, 90}, {"north", false, 0}},
        [&](intptr_t text, intptr_t out) { return HostParseAngle(cb, text, out); });
    // "nan" is refused here although the formatter can write "NaN", and trailing letters spoil an
    // otherwise good number.
    ExpectParses({{"+7", true, 7}, {"1e3", true, 1000}, {"nan", false, 0}, {"12x", false, 0}},
                 [&](intptr_t text, intptr_t out) { return HostParseNumber(cb, 10, text, out); });
}

TEST_F(SettingsRoutinesTest, FoldersLieUnderTheRootTheTestChooses) {
    host.Prefs().folderRoot = "/tmp/host-root";
    PString path;
    // Zero means success; folder numbers 0 and 12 must give something else.
    EXPECT_EQ(HostGetFolderPath(cb, 2, path.Address()), 0);
    EXPECT_EQ(path.Text(), "/tmp/host-root/User");
    EXPECT_NE(HostGetFolderPath(cb, 12, path.Address()), 0);
    EXPECT_NE(HostGetFolderPath(cb, 0, path.Address()), 0);
}

TEST_F(SettingsRoutinesTest, ColoursFontsWindowAndPath) {
    struct Rgb {
        uint16_t r, g, b;
    };
    uint8_t index = 0;
    // Both expected indexes fit 36r + 6g + b with channels scaled to 0..5: white is 180 + 30 + 5 =
    // 215, red is 180.
    const Rgb white{0xFFFF, 0xFFFF, 0xFFFF};
    HostRGBToColorIndex(cb, AddressOf(&white), AddressOf(&index));
    EXPECT_EQ(index, 215);
    const Rgb red{0xFFFF, 0, 0};
    HostRGBToColorIndex(cb, AddressOf(&red), AddressOf(&index));
    EXPECT_EQ(index, 180);

    PString font;
    HostGetFontName(cb, 1, font.Address(), 1);
    EXPECT_EQ(font.Text(), "Serif");
    // The same PString still holds "Serif", so an unknown font has to clear it.
    HostGetFontName(cb, 77, font.Address(), 1);
    EXPECT_EQ(font.Text(), "");
    EXPECT_NE(HostGetMainWindow(cb), 0);

    host.DocumentPath() = "/drawings/house.json";
    char path[267];
    // Starting at 9 shows that the routine really writes the 0.
    uint8_t flag = 9;
    EXPECT_TRUE(HostGetPathText(cb, AddressOf(path), AddressOf(&flag)));
    EXPECT_STREQ(path, "/drawings/house.json");
    EXPECT_EQ(flag, 0);
}

} // namespace
