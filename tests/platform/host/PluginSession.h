// Plays a user session on a plug-in loaded into the simulated host, as the
// main job does: the session's preferences and answers given to the host,
// then the life cycle of the plug-in's kind. The session's log, as JSON.
#pragma once

#include "simhost/PluginDriver.h"
#include "simhost/Session.h"
#include "simhost/SessionLog.h"
#include "simhost/SimHost.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

inline nlohmann::json PlayPluginSession(simhost::SimHost& host, const std::string& plugin,
                                        simhost::PluginKind kind, const std::string& sessionText) {
    std::string error;
    simhost::Session session;
    EXPECT_TRUE(simhost::ParseSession(sessionText, ".", session, error)) << error;
    EXPECT_TRUE(simhost::ApplySession(host, session, error)) << error;
    const auto module = simhost::PluginModule::Load(plugin, kind, host.Res(), error);
    EXPECT_NE(module, nullptr) << error;
    if (module == nullptr)
        return {};
    simhost::PluginDriver driver(host, *module);
    EXPECT_TRUE(driver.RunSession(session, error)) << error;
    return nlohmann::json::parse(simhost::SessionLogJson(host, driver.Calls()));
}
