// MarkupBridge: the life cycle of the library state in host memory, and the
// dispatch of the document functions with their shared result rules.
#include "MarkupFunctions.h"
#include "XmlErrors.h"

#include "CallBlockAccess.h"
#include "HostRoutines.h"
#include "PluginEntry.h"

#include <xercesc/util/PlatformUtils.hpp>

#include <array>
#include <new>

namespace {

using namespace MarkupBridge;

constexpr int32_t kLifeCycleResult = 8;
constexpr int32_t kNewDocument = 0;
constexpr int32_t kCloseDocument = 13;

struct FunctionEntry {
    int16_t (*run)(Call&);
    // Functions that work on a document answer -21 for a record without one.
    bool needsDocument;
};

// Indexes 0 and 13 work on the table itself; they have no entry.
constexpr std::array<FunctionEntry, 21> kFunctions = {{
    {nullptr, false},
    {&CreateDocument, false},
    {&LoadDocument, false},
    {&WriteDocument, false},
    {&GetElementText, true},
    {&SetElementText, true},
    {&RemoveElement, true},
    {&GetAttribute, true},
    {&SetAttribute, true},
    {&RemoveAttribute, true},
    {&GetCData, true},
    {&AddCData, true},
    {&RemoveCData, true},
    {nullptr, false},
    {&ParseText, false},
    {&WriteToText, true},
    {&GetChildName, true},
    {&GetNextSiblingName, true},
    {&GetPreviousSiblingName, true},
    {&FindByName, true},
    {&FindByAttribute, true},
}};

MarkupState* StateOf(UserDataSlot userData) {
    return userData == nullptr ? nullptr : reinterpret_cast<MarkupState*>(*userData);
}

// The state lives in host memory, so that its address fits the host's 32-bit
// user data word. The XML platform is started for it and ended with it.
int32_t Initialise(UserDataSlot userData) {
    if (userData == nullptr || *userData != 0)
        return kLifeCycleResult;
    void* block = reinterpret_cast<void*>(HostAllocateBlock(gHostCallback, sizeof(MarkupState)));
    if (block == nullptr)
        return kLifeCycleResult;
    try {
        xercesc::XMLPlatformUtils::Initialize();
    } catch (...) {
        // Without the platform there is no state: every function does nothing.
        HostFreeBlock(gHostCallback, reinterpret_cast<intptr_t>(block));
        return kLifeCycleResult;
    }
    *userData = reinterpret_cast<intptr_t>(new (block) MarkupState);
    return kLifeCycleResult;
}

int32_t Terminate(UserDataSlot userData) {
    MarkupState* state = StateOf(userData);
    if (state == nullptr)
        return kLifeCycleResult;
    state->~MarkupState();
    try {
        xercesc::XMLPlatformUtils::Terminate();
    } catch (...) {
        // Nothing is left to release.
    }
    HostFreeBlock(gHostCallback, reinterpret_cast<intptr_t>(state));
    *userData = 0;
    return kLifeCycleResult;
}

int16_t RunOnDocument(MarkupState& state, const FunctionEntry& entry, LibraryCallBlock& block) {
    XmlDocumentRecord* record = state.Find(SlotWord(block.slots[0]));
    if (record == nullptr || (entry.needsDocument && !record->hasDocument))
        return kUnknownDocument;
    Call call{*record, block};
    return Guarded([&] { return entry.run(call); });
}

} // namespace

int32_t HandleLibraryCall(int32_t function, LibraryCallBlock* callBlock, UserDataSlot userData) {
    if (function == -1)
        return Initialise(userData);
    if (function == -2)
        return Terminate(userData);
    if (callBlock == nullptr || function < 0 || static_cast<size_t>(function) >= kFunctions.size())
        return 0;
    MarkupState* state = StateOf(userData);
    if (function == kNewDocument) {
        SetResultLong(*callBlock, static_cast<int32_t>(state != nullptr ? state->Open() : 0));
        return 0;
    }
    if (state == nullptr)
        return 0;
    if (function == kCloseDocument) {
        const bool closed = state->Close(SlotWord(callBlock->slots[0]));
        SetResultShort(*callBlock, closed ? kOk : kUnknownDocument);
        return 0;
    }
    SetResultShort(*callBlock,
                   RunOnDocument(*state, kFunctions[static_cast<size_t>(function)], *callBlock));
    return 0;
}
