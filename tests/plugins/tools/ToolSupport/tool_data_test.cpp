// The tool data block in the simulated host's memory: constructed with the
// tool's defaults at creation, destroyed and the slot cleared at disposal.
#include "ToolData.h"

#include "simhost/SimHost.h"

#include <gtest/gtest.h>

namespace {

int gDestroyed = 0;

struct Settings {
    ~Settings() { ++gDestroyed; }
    double ratio = 2.5;
    int16_t cursor = 103;
};

TEST(ToolDataTest, CreateAndDisposeTheBlock) {
    simhost::SimHost host;
    SavedHostCallback saved;
    SetHostCallback(host.Callback());
    intptr_t slot = 0;
    CreateToolData<Settings>(&slot);
    Settings* data = ToolData<Settings>(&slot);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->ratio, 2.5);
    EXPECT_EQ(data->cursor, 103);
    gDestroyed = 0;
    DisposeToolData<Settings>(&slot);
    EXPECT_EQ(gDestroyed, 1);
    EXPECT_EQ(slot, 0);
    // Without a block, or without a slot, nothing happens.
    DisposeToolData<Settings>(&slot);
    CreateToolData<Settings>(nullptr);
    EXPECT_EQ(ToolData<Settings>(nullptr), nullptr);
    EXPECT_EQ(gDestroyed, 1);
}

} // namespace
