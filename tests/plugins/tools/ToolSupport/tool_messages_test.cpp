// The data bar and message line as the tools set them up in the simulated host.
#include "ToolMessages.h"

#include "simhost/SimHost.h"

#include <gtest/gtest.h>

namespace {

TEST(ToolMessagesTest, DataBarFieldsAndMessage) {
    simhost::SimHost host;
    host.Tool().dataBar[0].kind = 65;
    SetUpToolDataBar(host.Callback());
    const int32_t kinds[] = {3, 4, 5, 6, 1, 2};
    for (size_t field = 0; field < 6; ++field)
        EXPECT_EQ(host.Tool().dataBar[field].kind, kinds[field]) << field + 1;
    EXPECT_EQ(host.Tool().dataBarUpdates, 1);
    ShowToolMessage(host.Callback(), 11003, 1);
    ASSERT_EQ(host.Tool().messages.size(), 1u);
    EXPECT_EQ(host.Tool().messages[0], host.Tool().dataBar[4].label);
}

} // namespace
