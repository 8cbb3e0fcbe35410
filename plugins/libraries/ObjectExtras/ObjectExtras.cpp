// ObjectExtras: extra properties of object types and event-enabled objects
// with script tool support. The life cycle makes and destroys the
// module-wide objects; every function is reached through one table.
#include "BrushFeedback.h"
#include "LibraryState.h"
#include "ToolReadouts.h"

#include "LibraryFunctionTable.h"
#include "PluginEntry.h"

#include <array>

namespace ObjectExtras {
namespace {

// Negative, so that neither life-cycle number can meet a table index, which starts at 0.
// HandleLibraryCall tests for both before it turns to the table.
constexpr int32_t kInitialise = -1;
constexpr int32_t kTerminate = -2;
// Answers of the life cycle: 10 for a first or a repeated initialisation, 1 when the property
// store could not be made, 8 after termination.
constexpr int32_t kInitialised = 10;
constexpr int32_t kNoStore = 1;
constexpr int32_t kTerminated = 8;

// Module-wide, so trivially destructible: everything in it is released at
// termination, while the host's routines can still be reached.
LibraryState state;

using Function = void (*)(LibraryCallBlock& block, UserDataSlot userData);

// The event support functions run only while the event manager exists.
template <void (EventManager::*Method)(LibraryCallBlock&)>
void OnEvents(LibraryCallBlock& block, UserDataSlot) {
    // Without a manager the call passes silently: the block keeps its slots and its result as the
    // caller left them.
    if (state.events != nullptr)
        (state.events->*Method)(block);
}

// For free functions that need the manager's state as well as the block. Like OnEvents, the
// wrapper is chosen at compile time, so the table holds plain function pointers of one signature.
template <void (*Run)(EventManager&, LibraryCallBlock&)>
void WithEvents(LibraryCallBlock& block, UserDataSlot) {
    if (state.events != nullptr)
        Run(*state.events, block);
}

// These functions do not take the manager, yet they are tied to its existence in the same way, so
// event support is there as a whole or not at all.
template <void (*Run)(LibraryCallBlock&)> void ForEvents(LibraryCallBlock& block, UserDataSlot) {
    if (state.events != nullptr)
        Run(block);
}

// Has a wrapper of its own because BrushFeedback also needs the user data slot, where the brush
// stays between calls until Terminate releases it.
void Brush(LibraryCallBlock& block, UserDataSlot userData) {
    if (state.events != nullptr)
        BrushFeedback(block, userData);
}

// The position in the array is the function number that a script calls, so entries may not be
// reordered or removed; a new function goes at the end, with the size raised. An initialiser left
// out would make the last entries null pointers. Numbers 34 to 37 repeat 18 and 19 twice.
constexpr std::array<Function, 47> kFunctions = {
    &ServiceRead,                                     // 0
    &SetCurrentTypeBit,                               // 1
    &SetCurrentTypeByte,                              // 2
    &ServiceWrite,                                    // 3
    &PropertyCommand,                                 // 4
    &OnEvents<&EventManager::DispatchToolEvent>,      // 5
    &OnEvents<&EventManager::SetEventInfo>,           // 6
    &OnEvents<&EventManager::GetEventInfo>,           // 7
    &WithEvents<&AddModeRadioGroup>,                  // 8
    &ForEvents<&GetClickCount>,                       // 9
    &ForEvents<&GetClickPoint>,                       // 10
    &ForEvents<&GetCursorPoint>,                      // 11
    &Brush,                                           // 12
    &OnEvents<&EventManager::SetEventResult>,         // 13
    &OnEvents<&EventManager::GetEventResult>,         // 14
    &ForEvents<&DrawOvalFeedback>,                    // 15
    &ForEvents<&GetModeGroupValue>,                   // 16
    &ForEvents<&SetMessageText>,                      // 17
    &OnEvents<&EventManager::StoreTypeData>,          // 18
    &OnEvents<&EventManager::FetchTypeData>,          // 19
    &ForEvents<&DrawRectangleFeedback>,               // 20
    &OnEvents<&EventManager::SetResourceFile>,        // 21
    &OnEvents<&EventManager::GetResourceFile>,        // 22
    &ForEvents<&SetUndoEventName>,                    // 23
    &Constant,                                        // 24
    &ForEvents<&GetClickPoint3D>,                     // 25
    &ForEvents<&GetCursorPoint3D>,                    // 26
    &ForEvents<&NotifyTool>,                          // 27
    &WithEvents<&GetIndexedString>,                   // 28
    &ServiceFill,                                     // 29
    &InsertCurrentTypeEntry,                          // 30
    &CheckCurrentType,                                // 31
    &AppendCurrentTypeEntry,                          // 32
    &WithEvents<&AddModeButton>,                      // 33
    &OnEvents<&EventManager::StoreTypeData>,          // 34
    &OnEvents<&EventManager::FetchTypeData>,          // 35
    &OnEvents<&EventManager::StoreTypeData>,          // 36
    &OnEvents<&EventManager::FetchTypeData>,          // 37
    &OnEvents<&EventManager::InstallToolBehaviour>,   // 38
    &OnEvents<&EventManager::InstallScriptBehaviour>, // 39
    &OnEvents<&EventManager::SetSpare>,               // 40
    &OnEvents<&EventManager::GetSpare>,               // 41
    &OnEvents<&EventManager::PlaceCapturedObject>,    // 42
    &ForEvents<&GetObjectUnderCursor>,                // 43
    &ForEvents<&EnableModeGroup>,                     // 44
    &SetCurrentTypePropertyItem,                      // 45
    &SetCurrentTypeProperty,                          // 46
};

// A second initialisation keeps the objects that the first one made.
int32_t Initialise() {
    // The store stands for the whole set: while it exists the library counts as initialised, and
    // making new objects here would lose the old ones with their contents.
    if (state.store != nullptr)
        return kInitialised;
    // The store comes first, as its failure ends initialisation. Nothing else has been made by
    // then, so there is nothing to undo and a later initialisation can start afresh.
    state.store = new PropertyStore;
    if (state.store == nullptr)
        return kNoStore;
    // Neither of these two decides the answer. With a null manager the event functions do nothing,
    // and with a null entry buffer GetNamedEntries answers false, while the property functions go
    // on working.
    state.events = new EventManager;
    state.entries = new EntryArrayBuffer;
    return kInitialised;
}

// The brush that the user data slot may still hold and the resource file
// that the library opened and still holds go with the rest.
int32_t Terminate(UserDataSlot userData) {
    // Each pointer becomes null once its object is gone, so that a late call finds no object, a
    // repeated termination deletes nothing twice and a new initialisation makes a fresh set.
    delete state.store;
    state.store = nullptr;
    // Must come before the manager is deleted, as the manager holds the file and knows whether the
    // library opened it.
    if (state.events != nullptr)
        state.events->CloseOwnResourceFile();
    delete state.events;
    state.events = nullptr;
    delete state.entries;
    state.entries = nullptr;
    // The brush hangs on the user data slot and not on the state, so it is released whether or not
    // there was a manager.
    ReleaseBrush(userData);
    return kTerminated;
}

} // namespace

// Gives the functions in other source files access to the one state object, which has internal
// linkage here.
LibraryState& State() {
    return state;
}

} // namespace ObjectExtras

// The entry point for each call. The life cycle ignores the call block, and its numbers have to be
// picked out before the table lookup, since a negative number is no index into it.
int32_t HandleLibraryCall(int32_t function, LibraryCallBlock* callBlock, UserDataSlot userData) {
    using namespace ObjectExtras;
    if (function == kInitialise)
        return Initialise();
    if (function == kTerminate)
        return Terminate(userData);
    return CallLibraryFunction(kFunctions, function, callBlock, userData);
}
