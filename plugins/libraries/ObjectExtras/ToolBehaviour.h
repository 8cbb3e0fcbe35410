// Tool behaviours: what a script tool chooses to answer the standard tool
// events, draw feedback and drive host tool commands. A behaviour answers
// the event of slot 1 of the block passed to DispatchToolEvent in slot 5.
#pragma once

#include "HostAllocator.h"

#include "CallBlockAccess.h"
#include "HostCallback.h"
#include "LibraryCallBlock.h"

#include <array>
#include <cstdint>

namespace ObjectExtras {

class ToolBehaviour : public InHostMemory {
public:
    ToolBehaviour() = default;
    ToolBehaviour(const ToolBehaviour&) = delete;
    ToolBehaviour& operator=(const ToolBehaviour&) = delete;

    virtual ~ToolBehaviour() = default;
    virtual void HandleEvent(LibraryCallBlock& block, HostCallbackProc callback) = 0;
    // Called after a completed gesture.
    virtual void Finish(HostCallbackProc callback);

    // A behaviour lives while it is installed or one of its calls runs: a
    // script may install another while this one waits for the host.
    void Retain() { ++holders_; }
    void Release();

private:
    int holders_ = 1;
};

// Keeps a behaviour alive for the length of one of its calls.
class BehaviourHold {
public:
    explicit BehaviourHold(ToolBehaviour* behaviour) : behaviour_(behaviour) {
        behaviour_->Retain();
    }
    ~BehaviourHold() { behaviour_->Release(); }
    BehaviourHold(const BehaviourHold&) = delete;
    BehaviourHold& operator=(const BehaviourHold&) = delete;

private:
    ToolBehaviour* behaviour_;
};

// The behaviour that function 38 makes for a kind (null when it cannot be
// allocated); captured is where the capture behaviour keeps its object.
ToolBehaviour* MakeToolBehaviour(int32_t kind, intptr_t& captured);
// The behaviour of function 39: the script routine of that name answers,
// when its name is shorter than 20 characters and the host has it.
ToolBehaviour* MakeScriptBehaviour(const SlotString& routineName);

// Draws the rectangle (or the oval in it) spanned by click 0 and the cursor,
// when the host gives both.
void DrawRubberBand(bool rectangle);

// Shows the clicks of the gesture as a polygon of tool feedback, replacing
// the one shown before; fewer than three clicks show none.
void UpdatePolylineFeedback();

} // namespace ObjectExtras
