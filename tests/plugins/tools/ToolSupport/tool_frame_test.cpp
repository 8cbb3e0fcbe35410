// The frame of a tool's `main`: which codes reach a handler, the signed
// message values, and the callback globals restored after every call, also
// after a call nested inside a host routine.
#include "ToolFrame.h"

#include "HostCallback.h"

#include <gtest/gtest.h>

#include <array>

namespace {

HostCallbackProc gSecond = nullptr;
HostCallbackProc gSeenInHandler = nullptr;
HostCallbackProc gSecondSeenInHandler = nullptr;
int32_t gNestedAction = 0;

// Two callback words standing for two hosts; nothing is looked up through them.
HostLookupProc gFakeWord = nullptr;
HostLookupProc gOtherWord = nullptr;
const HostCallbackProc FakeHost = &gFakeWord;
const HostCallbackProc OtherHost = &gOtherWord;

int32_t Activate(const ToolEvent& event) {
    return event.dataSlot == nullptr || *event.dataSlot == 0 ? -1 : 0;
}
int32_t Cursor(const ToolEvent&) {
    gSeenInHandler = gHostCallback;
    gSecondSeenInHandler = gSecond;
    return 103;
}
int32_t EchoMessage(const ToolEvent& event) {
    return MessageValue(event.message1);
}

// Events 3, 5, 7 and 100 have handlers; every other code of the table takes
// the default case.
constexpr std::array<ToolHandler, 4> kHandlers{Activate, Cursor, EchoMessage, nullptr};
std::array<uint8_t, 106> MakeCases() {
    std::array<uint8_t, 106> cases{};
    cases.fill(4);
    cases[3 - 1] = 0;
    cases[5 - 1] = 1;
    cases[7 - 1] = 2;
    cases[100 - 1] = 2;
    return cases;
}
const std::array<uint8_t, 106> kCases = MakeCases();
const ToolDispatchTable kTable{1, kCases, std::span<const ToolHandler>(kHandlers.data(), 3)};

int32_t Main(int32_t action, intptr_t message1, UserDataSlot slot, HostCallbackProc callback) {
    return RunToolEvent(kTable, {action, message1, 0, slot}, callback, &gSecond);
}

// A host routine that calls back into the tool with a different pointer.
int32_t NestedCall(const ToolEvent& event) {
    Main(5, 0, event.dataSlot, OtherHost);
    gNestedAction = event.action;
    gSeenInHandler = gHostCallback;
    return 0;
}

TEST(ToolFrameTest, CodesOutsideTheTableAndDefaultCasesAnswerZero) {
    intptr_t data = 1;
    for (const int32_t action : {0, -1, -100, 107, 1000, INT32_MIN, INT32_MAX, 1, 2, 104, 106})
        EXPECT_EQ(Main(action, 0, &data, FakeHost), 0) << action;
    EXPECT_EQ(Main(5, 0, &data, FakeHost), 103);
}

TEST(ToolFrameTest, TableStartingAtThreeIgnoresOneAndTwo) {
    std::array<uint8_t, 103> cases{};
    cases.fill(1);
    cases[5 - 3] = 0;
    const std::array<ToolHandler, 1> handlers{Cursor};
    const ToolDispatchTable table{3, cases, handlers};
    for (const auto& [action, expected] : std::array<std::pair<int32_t, int32_t>, 6>{
             {{1, 0}, {2, 0}, {5, 103}, {105, 0}, {106, 0}, {-3, 0}}})
        EXPECT_EQ(RunToolEvent(table, {action, 0, 0, nullptr}, FakeHost), expected) << action;
}

TEST(ToolFrameTest, NullSlotAtActivationAnswersAsTheTableSays) {
    intptr_t empty = 0;
    EXPECT_EQ(Main(3, 0, &empty, FakeHost), -1);
    EXPECT_EQ(Main(3, 0, nullptr, FakeHost), -1);
}

TEST(ToolFrameTest, MessagesAreReadAsSignedLowSixteenBits) {
    for (const auto& [message, expected] : std::array<std::pair<intptr_t, int32_t>, 5>{
             {{1, 1}, {0xFFFF, -1}, {0x10002, 2}, {0x8000, -32768}, {-2, -2}}})
        EXPECT_EQ(Main(7, message, nullptr, FakeHost), expected) << message;
}

TEST(ToolFrameTest, BothGlobalsHoldTheCallOnlyWhileItRuns) {
    gHostCallback = OtherHost;
    gSecond = OtherHost;
    EXPECT_EQ(Main(5, 0, nullptr, FakeHost), 103);
    EXPECT_EQ(gSeenInHandler, FakeHost);
    EXPECT_EQ(gSecondSeenInHandler, FakeHost);
    EXPECT_EQ(gHostCallback, OtherHost);
    EXPECT_EQ(gSecond, OtherHost);
    // An ignored code restores them too.
    Main(0, 0, nullptr, FakeHost);
    EXPECT_EQ(gHostCallback, OtherHost);
    EXPECT_EQ(gSecond, OtherHost);
}

TEST(ToolFrameTest, NestedCallLeavesTheOuterPointer) {
    std::array<uint8_t, 106> cases{};
    cases.fill(1);
    cases[100 - 1] = 0;
    const std::array<ToolHandler, 1> handlers{NestedCall};
    const ToolDispatchTable table{1, cases, handlers};
    gHostCallback = nullptr;
    gSecond = nullptr;
    RunToolEvent(table, {100, 0, 0, nullptr}, FakeHost, &gSecond);
    EXPECT_EQ(gNestedAction, 100);
    EXPECT_EQ(gSeenInHandler, FakeHost);
    EXPECT_EQ(gHostCallback, nullptr);
    EXPECT_EQ(gSecond, nullptr);
}

} // namespace
