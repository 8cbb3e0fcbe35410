// SpacingKit: aligns and distributes the selection, in plan (function 0) and
// in 3D (function 1). A script creates a state (step 1), runs the command
// with it as often as it likes (step 3) and frees it (step 2); the state
// lives in host memory and the script holds a token for it in its variable.
#include "AlignComputation.h"
#include "AlignDialogs.h"

#include "HandleArray.h"

#include "CallBlockAccess.h"
#include "HostAddress.h"
#include "HostRoutines.h"
#include "LibraryFunctionTable.h"
#include "PString.h"
#include "PluginEntry.h"
#include "TokenRegistry.h"

#include <array>
#include <new>

namespace {

using namespace SpacingKit;

constexpr TokenRegistry::Kind kStateToken = 1;
constexpr intptr_t kStrings = 11000;
constexpr int16_t kPlanUndoName = 2;
constexpr int16_t kSpaceUndoName = 3;
constexpr int16_t kLeftOutMessage = 4;
// Counts and indexes of the records are 16-bit.
constexpr intptr_t kMaxObjects = HandleArray::kMaxCount;

enum Step : int32_t { kCreate = 1, kRelease = 2, kRun = 3 };

TokenRegistry& States() {
    static TokenRegistry states;
    return states;
}

void Create(CallSlot& variable) {
    void* block = reinterpret_cast<void*>(HostAllocateBlock(gHostCallback, sizeof(AlignState)));
    uint32_t token = 0;
    if (block != nullptr) {
        token = States().Issue(kStateToken, new (block) AlignState());
        if (token == 0)
            HostFreeBlock(gHostCallback, reinterpret_cast<intptr_t>(block));
    }
    SetSlotWord(variable, token);
}

void Release(CallSlot& variable) {
    AlignState* state = States().Release<AlignState>(SlotWord(variable), kStateToken);
    if (state == nullptr)
        return;
    HostFreeBlock(gHostCallback, reinterpret_cast<intptr_t>(state));
    SetSlotWord(variable, 0);
}

void Run(AlignState& state, bool plan) {
    const intptr_t selected = HostCountSelectedObjects(gHostCallback);
    if (selected < 2 || selected > kMaxObjects)
        return;
    if (!RunSettingsDialog(state, plan))
        return;
    state.anchored = 0;
    state.recordCount = 0;
    state.referenceObjectCount = 0;
    // The first object with extent sets the reference box and the extremes;
    // a box of an earlier run must not stand in when the first has none.
    state.referenceBox.SetEmpty();
    state.span[kX] = state.span[kY] = 0;
    state.tieBreak = plan ? 1 : 0;
    if (plan) {
        // The plan leaves z alone.
        state.mode[kZ] = kLeave;
    } else {
        state.span[kZ] = 0;
        state.skipped = 0;
        SetWorkingTransform(state);
    }
    HandleArray records(sizeof(AlignRecord), 2, 0, false, static_cast<int16_t>(selected), true);
    state.records = &records;
    CollectSelection(state);
    if (!plan && state.skipped != 0)
        HostShowMessageFromList(gHostCallback, kStrings, kLeftOutMessage);
    unsigned char undoName[kPStringBufferSize] = {};
    HostGetIndexedString(gHostCallback, kStrings, plan ? kPlanUndoName : kSpaceUndoName,
                         HostAddress(undoName), 1);
    Apply(state, undoName);
    state.records = nullptr;
}

template <bool Plan> void AlignFunction(LibraryCallBlock& block) {
    SetSlotKind(block.slots[0], kSlotLong);
    CallSlot& variable = block.slots[1];
    if (SlotKind(variable) != kSlotLongVariable)
        return;
    switch (SlotLong(block.slots[0])) {
    case kCreate:
        Create(variable);
        break;
    case kRelease:
        Release(variable);
        break;
    case kRun:
        if (AlignState* state = States().Find<AlignState>(SlotWord(variable), kStateToken))
            Run(*state, Plan);
        break;
    default:
        break;
    }
}

constexpr std::array<void (*)(LibraryCallBlock&), 2> kFunctions = {
    &AlignFunction<true>,
    &AlignFunction<false>,
};

} // namespace

int32_t HandleLibraryCall(int32_t function, LibraryCallBlock* callBlock, UserDataSlot) {
    return CallLibraryFunction(kFunctions, function, callBlock);
}
