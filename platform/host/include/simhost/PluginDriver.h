// Drives a loaded plug-in through `main` as the host does in a user session,
// and records every call with its result.
//
// - Menu command: 1, 3, 2. Object: 3, then the session's reshape steps.
//   Library: -1, each call of the session on a zero-filled call block, -2.
//   Tool: 1 and 3, the session's steps, 4 and 2.
// - Reshape steps: "start" selects the named object alone and sends 10; a
//   grab makes the handle nearest the point active, with its point as click
//   0 and the cursor there, and sends 12; a move puts the cursor on the point
//   and sends 13; a release adds the point as click 1, sends 14, then clears
//   the clicks and the active handle; field messages (18) go in a host block
//   (the kind, then a word with the part or the address of the part and the
//   text); the events
//   and "end" (11) are sent as they are. Every reshape event names the first
//   selected object.
// - Tool steps: a click sets the cursor and the pick, adds the click and
//   sends 100 (a result of 2 ends the gesture), then 105, and 104 when that
//   answers 1; a move sets the cursor and the pick and sends 5, and 101 and
//   103 while clicks are down; "complete" sends 104, "cancel" 106; a mode
//   change sets the group's value and sends 7; an event is sent as given.
// - An undo event that a command's run (3) leaves open, or a tool's gesture
//   when it ends (104, 106), is ended by the host.
#pragma once

#include "simhost/PluginModule.h"
#include "simhost/Session.h"

#include "LibraryCallBlock.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace simhost {

class SimHost;

struct CallRecord {
    int32_t action = 0;
    int32_t result = 0;
    // Library function calls: the call block after the call.
    std::optional<LibraryCallBlock> block;
};

// Pixels around a point within which an outline counts as under it.
constexpr double kPickRadiusPixels = 4;

// The topmost visible object of the visible layers whose outline passes
// within the radius of the point or whose closed outline holds it; 0 when
// there is none.
intptr_t ObjectAtPoint(SimHost& host, XY point, double radius);

class PluginDriver {
public:
    PluginDriver(SimHost& host, PluginModule& module);
    ~PluginDriver();
    PluginDriver(const PluginDriver&) = delete;
    PluginDriver& operator=(const PluginDriver&) = delete;

    // The life cycle of the module's kind with the session's steps or calls;
    // false, with the reason in error, when a step cannot be carried out
    // (a library call names an object that the drawing has not).
    bool RunSession(const Session& session, std::string& error);
    // Calls main with each action in turn; a library gets a zero-filled
    // call block.
    void RunActions(const std::vector<int32_t>& actions);

    const std::vector<CallRecord>& Calls() const { return calls_; }

private:
    void RegenerateInstances();
    int32_t Send(int32_t action, intptr_t message1 = 0, intptr_t message2 = 0);
    // Library calls: the block, zero-filled before each call, is host memory.
    int32_t SendToLibrary(int32_t action);
    bool CallLibrary(const LibraryCall& call, std::string& error);
    // The host memory of a C string, texts or shader parameter slot; 0 when
    // memory runs out.
    uint32_t HostData(const SlotValue& value);
    void RunToolStep(const ToolStep& step);
    // False, with the reason in error, for a start on an object the drawing
    // has not.
    bool RunReshapeStep(const ReshapeStep& step, std::string& error);
    // Puts the cursor and the pick on the point.
    void PointAt(XY point);
    void EndGesture();

    SimHost& host_;
    PluginModule& module_;
    LibraryCallBlock* block_;
    std::vector<CallRecord> calls_;
    // The call block after each library call of the session, by call.
    std::vector<LibraryCallBlock> sessionBlocks_;
    // The host cells of the session's calls, by call and slot.
    std::map<std::pair<size_t, size_t>, int32_t*> cells_;
};

} // namespace simhost
