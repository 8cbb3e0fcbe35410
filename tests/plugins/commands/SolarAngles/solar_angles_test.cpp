// The solar position command run in the simulated host: its settings record,
// the dialog's live displays, checks and pop-ups, and the light it aims.
#include "PluginSession.h"
#include "SolarPosition.h"

#include "simhost/DocumentJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace simhost;
using nlohmann::json;

namespace {

constexpr uint32_t kTag = 0x417A456C; // 'AzEl'
// The sun on January 31 at 12:00 at 40 degrees north on the meridian of the
// time zone, 75 degrees west (the defaults of a new record).
constexpr double kDefaultAzimuth = 3.0764778603400464;
// Both angles are in radians. The azimuth is about 176.27 degrees and the altitude about 32.30,
// which the default dialog shows as 3.73 (180 less 176.27) and 32.3.
constexpr double kDefaultAltitude = 0.5638125341131538;

// The members land in the layer "Plan". The auxiliary entries hang on the header itself, which is
// where Record() looks, so a test plants a stored settings record through the second argument.
std::string Drawing(const std::string& members, const std::string& headerAux = "") {
    return R"({"hostVersion": [9, 9, 0, 0], "header": {"type": 1, "aux": [)" + headerAux +
           R"(], "members": [{"type": 31, "name": "Plan", "members": [)" + members + "]}]}}";
}

// Writes two digits per byte, high half first, so 0xA0 becomes "a0". The result is the "data" text
// of a record in the drawing's JSON.
std::string Hex(const std::vector<uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

// Reverses the machine's own byte order, so the result is big-endian on a little-endian machine.
// The value's type sets how many bytes are written: a plain 6 is an int and would spill over the
// next 16-bit field, hence the explicit int16_t in the calls below. The vector must already reach
// past the last byte written.
template <class T> void PutBigEndian(std::vector<uint8_t>& bytes, size_t at, T value) {
    uint8_t raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    std::reverse(raw, raw + sizeof value);
    std::copy(raw, raw + sizeof value, bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// Copies the bytes instead of casting the pointer, because the record's doubles sit at offsets
// such as 38 and 46, which are not aligned for a double.
template <class T> T At(const std::byte* bytes, size_t at) {
    T value;
    std::memcpy(&value, bytes + at, sizeof value);
    return value;
}

// Going through a vector gives a JSON array whatever the elements are. A braced json list whose
// elements are all pairs starting with a string would become an object instead.
json Actions(const std::vector<json>& actions) {
    return json(actions);
}

// The tests share one host per fixture, and what a run leaves in it, its document, dialogs and
// memory, is read afterwards through the helpers. A test that runs several cases calls
// host.emplace() before each, so that no record, light or dialog run carries over.
class SolarAnglesTest : public ::testing::Test {
protected:
    // The outer array of dialogs holds one script for each dialog the command opens, in the order
    // they open.
    json Run(const std::string& drawing, const json& dialogs) {
        std::string error;
        EXPECT_TRUE(LoadDrawingJson(*host, drawing, error)) << error;
        // A centre away from the origin, so that a light placed at the centre of the view can be
        // told from one left at 0, 0.
        host->View().center = {500, 300};
        return PlayPluginSession(*host, SOLAR_ANGLES_PLUGIN, PluginKind::MenuCommand,
                                 json({{"dialogs", dialogs}}).dump());
    }
    // One run of the main dialog ending with the given button.
    json RunDialog(std::vector<json> actions, const std::string& drawing = Drawing("")) {
        return Run(drawing, json::array({Actions(actions)}));
    }

    // The 80 bytes hold 36 bytes of other data, the byte order at 36, the version at 37, then
    // latitude, longitude and north as doubles from 38. Month, day, hour and minute follow as
    // 16-bit numbers from 62, a flag at 70 and the zone meridian at 72. Angles are radians, west
    // positive. The pointer goes into the host's memory, so fetch it again after replacing the
    // host.
    const std::byte* Record() {
        const intptr_t node = host->Doc().FindDataNode(host->Doc().Header(), kTag);
        EXPECT_NE(node, 0);
        EXPECT_EQ(host->Memory().HandleSize(node), 80u);
        return node == 0 ? nullptr : host->Memory().Contents(node);
    }

    // Takes the first dialog run, which is the main dialog even when the question about the sun
    // being down was opened after it.
    const DialogItem& Item(int32_t item) {
        return host->User().Find(host->User().Runs().front().dialog)->items.at(item);
    }

    std::vector<intptr_t> Lights() {
        std::vector<intptr_t> lights;
        for (const intptr_t object : host->Doc().AllObjects()) {
            if (host->Doc().TypeOf(object) == 81)
                lights.push_back(object);
        }
        return lights;
    }

    // A missing variable fails the test but returns 0, so the remaining checks still run.
    double Variable(intptr_t object, int32_t number) {
        const auto& values = host->Doc().Find(object)->variables;
        const auto it = values.find(number);
        EXPECT_NE(it, values.end()) << number;
        if (it == values.end())
            return 0;
        EXPECT_EQ(it->second.kind, 3);
        double value = 0;
        std::memcpy(&value, it->second.value.data(), sizeof value);
        return value;
    }

    std::optional<SimHost> host{std::in_place};
};

// Cancelling still leaves a record in the document, but makes no light and no undo entry.
TEST_F(SolarAnglesTest, AMissingRecordIsCreatedWithDefaultsAndShownLive) {
    const json log = RunDialog({"cancel"});
    const std::byte* r = Record();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(std::all_of(r, r + 36, [](std::byte b) { return b == std::byte{0}; }));
    EXPECT_EQ(At<uint8_t>(r, 36), 2);
    EXPECT_EQ(At<uint8_t>(r, 37), 3);
    EXPECT_NEAR(At<double>(r, 38), 40 * kRadiansPerDegree, 1e-12);
    EXPECT_NEAR(At<double>(r, 46), 75 * kRadiansPerDegree, 1e-12);
    EXPECT_EQ(At<double>(r, 54), 0.0);
    EXPECT_EQ(At<int16_t>(r, 62), 1);
    EXPECT_EQ(At<int16_t>(r, 64), 31);
    EXPECT_EQ(At<int16_t>(r, 66), 12);
    EXPECT_EQ(At<int16_t>(r, 68), 0);
    EXPECT_EQ(At<uint8_t>(r, 70), 0);
    EXPECT_EQ(At<double>(r, 72), 1.3089969391666667);
    // The equation of time is -0.2205 hours: 11.779 hours of solar time.
    EXPECT_EQ(Item(39).text, "11:46 AM");
    // 180 less the azimuth of 176.27 gives 3.73; the reading in item 37 is a further 180 degrees
    // lower, -176.27.
    EXPECT_EQ(Item(33).text, "3.73");
    EXPECT_EQ(Item(35).text, "32.3");
    EXPECT_EQ(Item(37).text, "-176.27");
    EXPECT_FALSE(Item(37).enabled) << "north is on";
    EXPECT_EQ(Item(25).text, "12");
    EXPECT_TRUE(Item(29).checked);
    EXPECT_FALSE(Item(28).checked);
    // The zones run in 15-degree steps from east to west with the prime meridian at entry 12, so
    // 75 degrees west is 12 + 5 = 17.
    EXPECT_EQ(Item(15).selected, 17) << "75 degrees west";
    EXPECT_TRUE(Lights().empty());
    EXPECT_EQ(log["undo"], json::array());
}

TEST_F(SolarAnglesTest, RecordsOfAnotherVersionAreReplacedAndForeignByteOrderSwapped) {
    std::vector<uint8_t> bytes(80);
    // Distinct bytes that are not zero show that this part is carried over unchanged, neither
    // swapped nor cleared.
    for (size_t i = 0; i < 36; ++i)
        bytes[i] = static_cast<uint8_t>(0xA0 + i);
    // 1 marks big-endian data. After the command has read the record, this byte is 2 and the
    // numbers are in the machine's order.
    bytes[36] = 1;
    bytes[37] = 3;
    PutBigEndian(bytes, 38, 10 * kRadiansPerDegree);
    PutBigEndian(bytes, 46, -20 * kRadiansPerDegree);
    PutBigEndian(bytes, 54, 45 * kRadiansPerDegree);
    PutBigEndian<int16_t>(bytes, 62, 6);
    PutBigEndian<int16_t>(bytes, 64, 15);
    PutBigEndian<int16_t>(bytes, 66, 14);
    PutBigEndian<int16_t>(bytes, 68, 30);
    bytes[70] = 1;
    PutBigEndian(bytes, 72, -30 * kRadiansPerDegree);
    RunDialog({"cancel"}, Drawing("", R"({"tag": "AzEl", "data": ")" + Hex(bytes) + R"("})"));
    const std::byte* r = Record();
    ASSERT_NE(r, nullptr);
    for (size_t i = 0; i < 36; ++i)
        EXPECT_EQ(At<uint8_t>(r, i), bytes[i]) << i;
    EXPECT_EQ(At<uint8_t>(r, 36), 2);
    EXPECT_NEAR(At<double>(r, 38), 10 * kRadiansPerDegree, 1e-12);
    EXPECT_NEAR(At<double>(r, 54), 45 * kRadiansPerDegree, 1e-12);
    EXPECT_NEAR(At<double>(r, 72), -30 * kRadiansPerDegree, 1e-12);
    EXPECT_EQ(At<int16_t>(r, 62), 6);
    EXPECT_EQ(At<int16_t>(r, 66), 14);
    EXPECT_EQ(At<uint8_t>(r, 70), 1);
    EXPECT_EQ(Item(7).text, "10");
    EXPECT_EQ(Item(11).text, "20");
    EXPECT_TRUE(Item(12).checked) << "east";
    // Pop-up entries count from 0 while the record counts from 1: June is 5 here and the 15th is
    // 14 below.
    EXPECT_EQ(Item(21).selected, 5);
    EXPECT_EQ(Item(23).selected, 14);
    EXPECT_EQ(Item(25).text, "2");
    EXPECT_TRUE(Item(29).checked) << "PM";
    EXPECT_EQ(Item(27).text, "30");
    EXPECT_TRUE(Item(30).checked);
    EXPECT_EQ(Item(15).selected, 10) << "30 degrees east";

    // Now the byte order is the native one but the version is 2 instead of 3, so the record is
    // replaced by defaults and not converted.
    bytes[36] = 2;
    bytes[37] = 2;
    host.emplace();
    RunDialog({"cancel"}, Drawing("", R"({"tag": "AzEl", "data": ")" + Hex(bytes) + R"("})"));
    r = Record();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(At<uint8_t>(r, 0), 0) << "a new record";
    EXPECT_EQ(At<uint8_t>(r, 37), 3);
    EXPECT_EQ(At<int16_t>(r, 64), 31);
    EXPECT_EQ(host->Doc().Find(host->Doc().Header())->aux.size(), 2u) << "resource list, record";
}

// A stored zone meridian that names no entry of the time-zone list, or no
// number at all, selects the nearer end of the list.
TEST_F(SolarAnglesTest, AStoredMeridianOutsideTheListSelectsItsNearerEnd) {
    // With 15-degree steps around entry 12, -200 degrees would fall near -1.3 and 200 near 25.3,
    // so they are held to 0 and 24. NaN fails every ordered comparison and needs a defined result
    // too.
    const std::pair<double, int16_t> cases[] = {{std::numeric_limits<double>::quiet_NaN(), 0},
                                                {-200 * kRadiansPerDegree, 0},
                                                {200 * kRadiansPerDegree, 24}};
    for (const auto& [meridian, zone] : cases) {
        SCOPED_TRACE(meridian);
        host.emplace();
        std::vector<uint8_t> bytes(80);
        bytes[36] = 2;
        bytes[37] = 3;
        // Four adjacent 16-bit fields: January 31, 12:00. They are in native order, to match the
        // mark 2 above.
        const int16_t date[] = {1, 31, 12, 0};
        std::memcpy(&bytes[62], date, sizeof date);
        std::memcpy(&bytes[72], &meridian, sizeof meridian);
        RunDialog({"cancel"}, Drawing("", R"({"tag": "AzEl", "data": ")" + Hex(bytes) + R"("})"));
        EXPECT_EQ(Item(15).selected, zone);
    }
}

TEST_F(SolarAnglesTest, DisplaysFollowEveryEditAndShowZerosForAnInvalidReading) {
    struct Case {
        std::vector<json> actions;
        std::string solarTime;
    };
    // Each edit starts from 11:46 AM. Item 30 takes off an hour, and zone entry 12 moves the
    // clock's meridian from 75 degrees west to 0, five hours back. Longitude 60 is 15 degrees
    // further east, one hour on. Switching 75 west to 75 east is 150 degrees, ten hours on, giving
    // 9:46 PM.
    const Case cases[] = {
        {{{{"type", {25, "9"}}}, {{"hit", 28}}}, "08:46 AM"},
        {{{{"hit", 30}}}, "10:46 AM"},
        {{{{"choose", {15, 12}}}}, "06:46 AM"},
        {{{{"type", {11, "60"}}}}, "12:46 PM"},
        {{{{"hit", 12}}}, "09:46 PM"},
        {{{{"type", {27, "60"}}}}, "00:00"},
        {{{{"type", {7, "north"}}}}, "00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.solarTime);
        host.emplace();
        std::vector<json> actions = c.actions;
        actions.push_back("cancel");
        RunDialog(actions);
        EXPECT_EQ(Item(39).text, c.solarTime);
        if (c.solarTime == "00:00") {
            EXPECT_EQ(Item(33).text, "0");
            EXPECT_EQ(Item(35).text, "0");
        }
    }
    // East enables the azimuth seen from the south; north disables it again.
    host.emplace();
    RunDialog({{{"hit", 9}}, "cancel"});
    EXPECT_TRUE(Item(37).enabled);
    EXPECT_FALSE(Item(8).checked);
}

TEST_F(SolarAnglesTest, InvalidEntriesAtOkShowTheirNoteAndKeepTheDialogOpen) {
    struct Case {
        int32_t item;
        const char* text;
        int note;
    };
    // The cases lie just outside the limits: latitude 90, longitude 180, north not below 0, hours
    // 1 to 12 and minutes 0 to 59. Text that is no number gets the same note as a latitude out of
    // range.
    const Case cases[] = {{7, "91", 1},  {7, "x", 1},  {11, "181", 2}, {18, "-1", 3},
                          {25, "13", 4}, {25, "0", 4}, {27, "60", 5},  {27, "-1", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        host.emplace();
        const json log = RunDialog({{{"type", {c.item, c.text}}}, "ok"});
        ASSERT_FALSE(log["notes"].empty());
        EXPECT_EQ(log["notes"][0]["list"], 12000);
        EXPECT_EQ(log["notes"][0]["item"], c.note);
        // The script has nothing left after the refused OK, so the dialog ends as cancelled and no
        // light is made.
        EXPECT_EQ(log["dialogs"][0]["result"], 2) << "closed only by Cancel";
        EXPECT_TRUE(Lights().empty());
    }
}

TEST_F(SolarAnglesTest, TheSelectedLightOrANewOneAtTheViewCentreGetsTheSun) {
    // Deliberately left open: each case adds the light's kind and the closing braces.
    const std::string light = R"({"type": 81, "name": "Sun", "selected": true,
        "shape": {"start": {"x": 1, "y": 2, "z": 3}, "light": {"kind": )";
    struct Case {
        const char* what;
        std::string members;
        bool reused;
    };
    const Case cases[] = {
        {"a selected light that takes a direction", light + "0}}}", true},
        {"a selected light of another kind", light + "1}}}", false},
        {"nothing selected", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.emplace();
        const json log = RunDialog({"ok"}, Drawing(c.members));
        const intptr_t aimed = c.reused ? host->Doc().FindByName("Sun") : Lights().back();
        ASSERT_NE(aimed, 0);
        // A light of another kind is left in place beside the new one, which makes two.
        EXPECT_EQ(Lights().size(), c.members.empty() ? 1u : c.reused ? 1u : 2u);
        // The light's angle is half a turn less the azimuth: 3.1416 - 3.0765 is about 0.065
        // radians, or 3.73 degrees.
        EXPECT_NEAR(Variable(aimed, 57), kHalfTurn - kDefaultAzimuth, 1e-9);
        EXPECT_NEAR(Variable(aimed, 58), kDefaultAltitude, 1e-9);
        if (!c.reused) {
            const ShapeData& shape = host->Doc().Find(aimed)->shape;
            EXPECT_EQ(shape.start.x, 500);
            EXPECT_EQ(shape.start.y, 300);
            EXPECT_EQ(shape.start.z, 0);
            EXPECT_EQ(shape.light.kind, 0);
            EXPECT_EQ(shape.light.brightness, 0.75);
        }
        EXPECT_EQ(log["undo"], json::parse(R"([{"kind": 21, "name": "Set Sun Position",
            "open": false, "cancelled": false, "closedByHost": true}])"));
    }
    // The drawing's north turns the azimuth.
    host.emplace();
    RunDialog({{{"type", {18, "90"}}}, "ok"});
    // North is added to the azimuth before the subtraction and the result is not wrapped: about
    // -1.506 radians here.
    EXPECT_NEAR(Variable(Lights().back(), 57),
                kHalfTurn - (90 * kRadiansPerDegree + kDefaultAzimuth), 1e-9);
    EXPECT_NEAR(At<double>(Record(), 54), 90 * kRadiansPerDegree, 1e-12);
}

TEST_F(SolarAnglesTest, TheDayPopupOffersTheMonthsDays) {
    struct Case {
        std::vector<json> actions;
        size_t days;
        int16_t selected;
    };
    // Months and days are entries counted from 0. A day the new month lacks falls back to the
    // first, not to the month's last day; a day it has is kept, as the 10th (entry 9) is in the
    // last case.
    const Case cases[] = {
        {{{{"choose", {21, 1}}}}, 28, 0},  // January 31 becomes February 1
        {{{{"choose", {21, 3}}}}, 30, 0},  // April has no 31st
        {{{{"choose", {21, 2}}}}, 31, 30}, // March keeps the 31st
        {{{{"choose", {23, 9}}}, {{"choose", {21, 1}}}}, 28, 9},
    };
    for (const Case& c : cases) {
        host.emplace();
        std::vector<json> actions = c.actions;
        actions.push_back("cancel");
        RunDialog(actions);
        EXPECT_EQ(Item(23).choices.size(), c.days);
        EXPECT_EQ(Item(23).selected, c.selected);
        EXPECT_EQ(Item(23).choices.back(), std::to_string(c.days));
    }
}

TEST_F(SolarAnglesTest, TheCompassTurnsInStepsOf15Degrees) {
    // The angle is rounded down to a step and each step is 10 picture numbers: 359.9 is step 23,
    // so 12230, and 360 wraps round to 12000. An angle below 0 shows no picture.
    const std::pair<const char*, int32_t> cases[] = {
        {"359.9", 12230}, {"360", 12000}, {"15", 12010}, {"14.9", 12000}, {"-15", 0}};
    for (const auto& [angle, picture] : cases) {
        SCOPED_TRACE(angle);
        host.emplace();
        RunDialog({{{"type", {18, angle}}}, "cancel"});
        EXPECT_EQ(Item(40).value, picture);
    }
}

// 2 AM on January 31 the sun is down: the user may switch to PM and the
// dialog stays open; declining keeps the hour (12 AM is stored as 0).
TEST_F(SolarAnglesTest, WithTheSunDownTheUserMaySwitchBetweenAmAndPm) {
    struct Case {
        const char* hour;
        const char* answer;
        int16_t stored;
        bool sunUp;
    };
    const Case cases[] = {
        {"2", "ok", 14, true}, {"2", "cancel", 2, false}, {"12", "cancel", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hour) + " " + c.answer);
        host.emplace();
        // The first script enters the hour, picks AM and presses OK; the second answers the
        // question this raises.
        const json log =
            Run(Drawing(""), json::array({Actions({{{"type", {25, c.hour}}}, {{"hit", 28}}, "ok"}),
                                          Actions({c.answer})}));
        ASSERT_EQ(log["dialogs"].size(), 2u);
        EXPECT_EQ(log["dialogs"][1]["title"], "The Sun Is Down");
        EXPECT_EQ(log["dialogs"][0]["result"], 1);
        EXPECT_EQ(At<int16_t>(Record(), 66), c.stored);
        ASSERT_EQ(Lights().size(), 1u);
        // A light is made even when the user declines, and it then keeps an altitude that is not
        // above the horizon.
        EXPECT_EQ(Variable(Lights().back(), 58) > 0, c.sunUp);
    }
}

} // namespace
