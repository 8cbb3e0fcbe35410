// A simulated host with the sweep, tapered extrude and helix object plug-ins
// loaded and their kinds defined, on which the commands that make these
// objects run with a scripted user.
#pragma once

#include "PluginSession.h"
#include "parameter_records.h"

#include "simhost/DocumentJson.h"
#include "simhost/ObjectKinds.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace profile_testing {

// A plan layer "Plan" with the given members, and resources.
inline std::string Drawing(const std::string& members, const std::string& resources = "") {
    return R"({"hostVersion": [9, 9, 0, 0], "units": {"kind": 0, "unitsPerInch": 25.4},
               "classes": {"0": {"name": "None"}, "1": {"name": "Hidden", "visible": false},
                           "2": {"name": "Shapes"}},
               "header": {"type": 1, "members": [{"type": 31, "name": "Plan", "members": [)" +
           members + R"(]}], "aux": [{"type": 57, "members": [)" + resources + "]}]}}";
}

inline std::string Rectangle(const std::string& name, double left, double bottom, double size,
                             const std::string& more = "") {
    const auto n = [](double v) { return std::to_string(v); };
    return R"({"type": 3, "name": ")" + name + R"(", "selected": true, "bounds": [)" +
           n(bottom + size) + ", " + n(left) + ", " + n(bottom) + ", " + n(left + size) + "]" +
           more + "}";
}

class ProfileCommandTest : public ::testing::Test {
protected:
    // A fresh host with the object plug-ins loaded.
    void NewHost() {
        objects_.clear();
        host.emplace();
        for (const char* path : {RAIL_SWEEP_PLUGIN, SLOPED_PRISM_PLUGIN, COIL_PLUGIN}) {
            std::string error;
            auto module =
                simhost::PluginModule::Load(path, simhost::PluginKind::Object, host->Res(), error);
            ASSERT_NE(module, nullptr) << error;
            ASSERT_TRUE(simhost::DefineObjectKind(
                *host, *module, simhost::PluginModule::ResourceFilePath(path), error))
                << error;
            objects_.push_back(std::move(module));
        }
    }

    // Runs the command on the drawing in a fresh host.
    nlohmann::json Play(const char* command, const std::string& drawing,
                        const std::string& session = "{}") {
        NewHost();
        std::string error;
        EXPECT_TRUE(simhost::LoadDrawingJson(*host, drawing, error)) << error;
        before = Layer();
        return PlayPluginSession(*host, command, simhost::PluginKind::MenuCommand, session);
    }

    // The plan layer as saved.
    nlohmann::json Layer() {
        return nlohmann::json::parse(simhost::SaveDrawingJson(*host))["header"]["members"][0];
    }

    intptr_t Named(const std::string& name) { return host->Doc().FindByName(name); }

    // The plan layer's members of a type, in order.
    std::vector<intptr_t> OfType(int16_t type) {
        std::vector<intptr_t> out;
        for (const intptr_t member : host->Doc().Find(Named("Plan"))->members) {
            if (host->Doc().TypeOf(member) == type)
                out.push_back(member);
        }
        return out;
    }

    std::vector<int16_t> MemberTypes(intptr_t container) {
        std::vector<int16_t> types;
        for (const intptr_t member : host->Doc().Find(container)->members)
            types.push_back(host->Doc().TypeOf(member));
        return types;
    }

    std::vector<simhost::FieldValue> Parameters(intptr_t object) {
        return object_testing::ParameterValues(host->Doc(), object);
    }

    std::optional<simhost::SimHost> host;
    nlohmann::json before;

private:
    std::vector<std::unique_ptr<simhost::PluginModule>> objects_;
};

} // namespace profile_testing
