// The menu command that fits the view to the objects; its state holds
// nothing between runs.
#include "ViewFit.h"

#include "HostRoutines.h"
#include "PluginEntry.h"
#include "UndoEvents.h"

#include <new>

namespace {

// Exists only so that the slot holds something between creation and release.
struct BoundsFrameState {};

constexpr int32_t kUndoKind = 21;
constexpr int32_t kUndoNameList = 11115;
constexpr int32_t kUndoNameItem = 1;

} // namespace

// Action 1 creates the state, 2 releases it and 3 runs the command; others do nothing.
int32_t HandleMenuCommand(int32_t action, intptr_t, UserDataSlot userData) {
    if (userData == nullptr)
        return 0;
    switch (action) {
    case 1: {
        // An empty struct takes one byte. The slot stays 0 when there is no block.
        void* block = reinterpret_cast<void*>(HostAllocateBlock(gHostCallback, 1));
        *userData = block == nullptr ? 0 : reinterpret_cast<intptr_t>(new (block) BoundsFrameState);
        return 0;
    }
    case 2:
        // The block came from the host, so the destructor is called by hand and the host frees the
        // memory. Clearing the slot makes a repeated release harmless.
        if (*userData != 0) {
            reinterpret_cast<BoundsFrameState*>(*userData)->~BoundsFrameState();
            HostFreeBlock(gHostCallback, *userData);
            *userData = 0;
        }
        return 0;
    case 3: {
        BeginNamedUndoEvent(kUndoKind, kUndoNameList, kUndoNameItem);
        FitViewToObjects();
        return 1;
    }
    default:
        return 0;
    }
}
