// The frame of a tool's `main`: the callback global (and a tool's second
// callback global) set for the call and restored on every way out, and the
// dispatch of the action code through a byte table of handler cases.
#pragma once

#include "HostCallback.h"
#include "PluginEntry.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>

// One call of the tool's `main`.
struct ToolEvent {
    int32_t action = 0;
    intptr_t message1 = 0;
    intptr_t message2 = 0;
    UserDataSlot dataSlot = nullptr;
};

using ToolHandler = int32_t (*)(const ToolEvent& event);

// cases[action - firstAction] is the index of the handler for the action; an
// index past the handlers is the default case, which answers 0.
struct ToolDispatchTable {
    int32_t firstAction = 1;
    std::span<const uint8_t> cases;
    std::span<const ToolHandler> handlers;
};

// The case bytes of actions first .. first + Length - 1: each handled action
// gets its handler index, every other one `ignored` (the default case).
template <size_t Length>
constexpr std::array<uint8_t, Length>
MakeToolCases(int32_t firstAction, uint8_t ignored,
              std::initializer_list<std::pair<int32_t, uint8_t>> handled) {
    std::array<uint8_t, Length> cases{};
    cases.fill(ignored);
    for (const auto& [action, handler] : handled)
        cases.at(static_cast<size_t>(action - firstAction)) = handler;
    return cases;
}

// Runs the handler of event.action with `callback` in the callback global and
// in *secondGlobal when given; both hold their previous values afterwards.
// Codes outside the table are ignored with result 0.
int32_t RunToolEvent(const ToolDispatchTable& table, const ToolEvent& event,
                     HostCallbackProc callback, HostCallbackProc* secondGlobal = nullptr);

// A message value as the handlers read it: its low 16 bits, signed.
int16_t MessageValue(intptr_t message);
