// The distance measuring tool in the simulated host, driven by click
// sessions: the data bar's segment and total in the document's display unit,
// the status answers and the cancelled empty gesture.
#include "PluginSession.h"

#include "simhost/DocumentJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>

using namespace simhost;
using nlohmann::json;

namespace {

class DistanceGaugeTest : public ::testing::Test {
protected:
    // The session's log after the tool's life cycle on a new drawing in the
    // units given.
    json Play(const std::string& sessionText, int unitKind = 0, double unitsPerInch = 25.4) {
        std::string error;
        const json drawing = {
            {"hostVersion", {9, 9, 0, 0}},
            {"units", {{"kind", unitKind}, {"unitsPerInch", unitsPerInch}}},
            {"header", {{"type", 1}, {"members", {{{"type", 31}, {"name", "Plan"}}}}}}};
        EXPECT_TRUE(LoadDrawingJson(*host, drawing.dump(), error)) << error;
        return PlayPluginSession(*host, DISTANCE_GAUGE_PLUGIN, PluginKind::Tool, sessionText);
    }

    static std::vector<std::string> Texts(const json& log) {
        std::vector<std::string> out;
        for (const json& field : log["dataBar"])
            out.push_back(field["text"]);
        return out;
    }

    std::optional<SimHost> host{std::in_place};
};

TEST_F(DistanceGaugeTest, DataBarShowsTheLastSegmentAndTheChainUpToTheCursor) {
    const json log = Play(R"({"tool": [{"click": [0, 0]}, {"move": [300, 0]},
        {"click": [300, 400]}, {"move": [300, 100]}, {"click": [300, 0]},
        {"move": [1300, 0]}, "complete"]})");
    EXPECT_EQ(Texts(log), (std::vector<std::string>{"1000", "1900"}));
    EXPECT_EQ(log["dataBar"][0]["label"], "Segment");
    EXPECT_EQ(log["dataBar"][1]["label"], "Total");
    EXPECT_EQ(log["messages"], json::parse(R"(["Click to start measuring; each click adds a point.",
        "Measuring done."])"));
    // Status after each click: the host's two-click status after the first,
    // 6 after more.
    std::vector<int> statuses;
    for (const json& call : log["calls"]) {
        if (call["action"] == 105)
            statuses.push_back(call["result"]);
    }
    ASSERT_EQ(statuses.size(), 3u);
    EXPECT_NE(statuses[0], 6);
    EXPECT_EQ(statuses[1], 6);
    EXPECT_EQ(statuses[2], 6);
}

TEST_F(DistanceGaugeTest, FeetShowTwelveTimesLessThanInches) {
    const char* session = R"({"tool": [{"click": [0, 0]}, {"move": [3048, 0]}, "complete"]})";
    EXPECT_EQ(Texts(Play(session, 1, 1.0)), (std::vector<std::string>{"120", "120"}));
    host.emplace();
    EXPECT_EQ(Texts(Play(session, 2, 1.0)), (std::vector<std::string>{"10", "10"}));
}

TEST_F(DistanceGaugeTest, CancelWithoutClicksClearsTheDataBarAndSetsItsPreference) {
    const json log = Play(R"({"preferences": {"406": 0}, "tool": ["cancel"]})");
    EXPECT_EQ(log["dataBar"], json::array());
    int16_t value = 0;
    ASSERT_TRUE(host->Prefs().GetPreference(406, &value));
    EXPECT_EQ(value, 1);
}

} // namespace
