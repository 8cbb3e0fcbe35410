// What the tests of the drawing tools share: a drawing of shapes loaded into
// a fresh simulated host, a session played on a tool there, and readings of
// the result (the layer's objects described, alerts, results of calls).
#pragma once

#include "PluginSession.h"
#include "ShapeDrawing.h"

#include "simhost/DocumentJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

class ToolSessionFixture : public ::testing::Test {
public:
    // A list of one json value written in braces is the value itself.
    static nlohmann::json List(const nlohmann::json& values) {
        return values.is_array() ? values : nlohmann::json::array({values});
    }

protected:
    explicit ToolSessionFixture(std::string plugin) : plugin_(std::move(plugin)) {}

    // Loads the objects into a new host (unless keepHost), then plays the session.
    nlohmann::json Play(const nlohmann::json& objects, const nlohmann::json& session,
                        bool keepHost = false) {
        if (!keepHost)
            host.emplace();
        simhost::fixtures::LoadShapeDrawing(*host, List(objects));
        return PlayLoaded(session);
    }

    // Loads a whole drawing into a new host, then plays the session.
    nlohmann::json PlayDrawing(const nlohmann::json& drawing, const nlohmann::json& session) {
        host.emplace();
        std::string error;
        EXPECT_TRUE(simhost::LoadDrawingJson(*host, drawing.dump(), error)) << error;
        return PlayLoaded(session);
    }

    const std::vector<intptr_t>& LayerHandles() {
        const simhost::Document& doc = host->Doc();
        return doc.Find(doc.Layers().front())->members;
    }

    const simhost::HostObject& LayerObject(size_t index) {
        return *host->Doc().Find(LayerHandles().at(index));
    }

    std::vector<std::string> Layer() {
        std::vector<std::string> out;
        for (const intptr_t object : LayerHandles())
            out.push_back(simhost::fixtures::DescribeShape(*host, object));
        return out;
    }

    // The alerts shown from string lists, as list/item.
    std::vector<std::string> Alerts() {
        std::vector<std::string> out;
        for (const simhost::LogEntry& entry : host->Log().Entries()) {
            if (entry.kind == simhost::LogKind::Alert && entry.list != 0)
                out.push_back(std::to_string(entry.list) + "/" + std::to_string(entry.item));
        }
        return out;
    }

    // The results of the calls with the action, in order.
    static std::vector<int32_t> Results(const nlohmann::json& log, int32_t action) {
        std::vector<int32_t> out;
        for (const nlohmann::json& call : log["calls"]) {
            if (call["action"] == action)
                out.push_back(call["result"]);
        }
        return out;
    }

    int16_t Preference55() {
        int16_t value = 0;
        host->Prefs().GetPreference(55, &value);
        return value;
    }

    static nlohmann::json ClosedUndoEvent() {
        return {{"kind", 21},
                {"name", "Plug-in Change"},
                {"open", false},
                {"cancelled", false},
                {"closedByHost", false}};
    }

    std::optional<simhost::SimHost> host{std::in_place};
    std::string before;

private:
    nlohmann::json PlayLoaded(const nlohmann::json& session) {
        before = simhost::SaveDrawingJson(*host);
        return PlayPluginSession(*host, plugin_, simhost::PluginKind::Tool, session.dump());
    }

    std::string plugin_;
};
