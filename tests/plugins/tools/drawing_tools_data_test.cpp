// The offsetting, path copy and wall symbol array tools without their tool
// data: when the host has no memory for it at creation, every later event
// is ignored, and activation answers as each tool's frame says.
#include "simhost/DocumentJson.h"
#include "simhost/PluginModule.h"
#include "simhost/SimHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DrawingToolsDataTest, WithoutTheirDataTheToolsIgnoreEvents) {
    const struct {
        const char* plugin;
        int32_t activation;
    } cases[] = {
        {PARALLEL_DRAFTER_PLUGIN, 0},
        {CURVE_ARRAYER_PLUGIN, -1},
        {WALL_SYMBOL_ARRAYER_PLUGIN, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plugin);
        simhost::SimHost host;
        std::string error;
        const auto module =
            simhost::PluginModule::Load(c.plugin, simhost::PluginKind::Tool, host.Res(), error);
        ASSERT_NE(module, nullptr) << error;
        const std::string before = simhost::SaveDrawingJson(host);
        host.Memory().FailAllocation(1);
        EXPECT_EQ(module->Call(host.Callback(), 1), 0);
        EXPECT_EQ(module->UserData(), 0);
        EXPECT_EQ(module->Call(host.Callback(), 3), c.activation);
        for (const int32_t action : {7, 100, 103, 104, 106, 2})
            EXPECT_EQ(module->Call(host.Callback(), action, 1, 1), 0) << action;
        EXPECT_EQ(simhost::SaveDrawingJson(host), before);
    }
}

} // namespace
