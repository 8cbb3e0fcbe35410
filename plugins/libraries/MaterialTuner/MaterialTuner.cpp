// MaterialTuner: a dialog for the parameters of a shader, built at run time
// from the caller's list (function 0), with choices for its pull-down menus
// (function 1), run with a live preview and freed (function 2). The caller
// holds a token for the dialog; the library's state (the preview control
// ids) lives from -1 to -2 in host memory that the user data slot names.
#include "ParameterDialog.h"
#include "ParameterValues.h"
#include "PreviewContext.h"

#include "CallBlockAccess.h"
#include "HostRoutines.h"
#include "LibraryFunctionTable.h"
#include "PluginEntry.h"
#include "TokenRegistry.h"

#include <array>
#include <cstring>
#include <new>

namespace {

using namespace MaterialTuner;

constexpr TokenRegistry::Kind kDialogToken = 1;
constexpr int32_t kInitialised = 4;
constexpr size_t kMaxName = 255;

TokenRegistry& Dialogs() {
    static TokenRegistry dialogs;
    return dialogs;
}

PreviewControlIds* StateOf(UserDataSlot slot) {
    return slot == nullptr ? nullptr : reinterpret_cast<PreviewControlIds*>(*slot);
}

void FreeDialog(ParameterDialog* dialog) {
    DisposeDialog(*dialog);
    dialog->~ParameterDialog();
    HostFreeBlock(gHostCallback, reinterpret_cast<intptr_t>(dialog));
}

// A second -1 keeps the state it finds and clears it.
int32_t Initialise(UserDataSlot slot) {
    if (slot == nullptr)
        return kInitialised;
    if (PreviewControlIds* state = StateOf(slot)) {
        *state = {};
        return kInitialised;
    }
    if (void* block =
            reinterpret_cast<void*>(HostAllocateBlock(gHostCallback, sizeof(PreviewControlIds))))
        *slot = reinterpret_cast<intptr_t>(new (block) PreviewControlIds());
    return kInitialised;
}

// Dialogs that were never run go with the state.
int32_t Terminate(UserDataSlot slot) {
    for (const uint32_t token : Dialogs().Tokens(kDialogToken))
        FreeDialog(Dialogs().Release<ParameterDialog>(token, kDialogToken));
    if (PreviewControlIds* state = StateOf(slot)) {
        HostFreeBlock(gHostCallback, reinterpret_cast<intptr_t>(state));
        *slot = 0;
    }
    SetModuleState(nullptr, -1);
    return 0;
}

std::string CallerText(uint32_t address) {
    if (address == 0)
        return {};
    const auto* text = reinterpret_cast<const char*>(CallerBytes(address));
    return std::string(text, strnlen(text, kMaxName));
}

void CreateDialog(LibraryCallBlock& block, PreviewControlIds* state) {
    const uint32_t listAddress = SlotWord(block.slots[1]);
    uint32_t token = 0;
    if (void* memory =
            reinterpret_cast<void*>(HostAllocateBlock(gHostCallback, sizeof(ParameterDialog)))) {
        auto* dialog = new (memory) ParameterDialog();
        dialog->list = listAddress;
        token = Dialogs().Issue(kDialogToken, dialog);
        if (token == 0)
            FreeDialog(dialog);
        else if (state != nullptr && ParameterList(listAddress).HasRecords())
            BuildDialog(*dialog, CallerText(SlotWord(block.slots[0])), *state);
    }
    SetSlotWord(block.slots[2], token);
}

void SetChoices(LibraryCallBlock& block, PreviewControlIds*) {
    if (auto* dialog = Dialogs().Find<ParameterDialog>(SlotWord(block.slots[3]), kDialogToken))
        AddChoices(*dialog, SlotLong(block.slots[0]), SlotLong(block.slots[1]),
                   SlotWord(block.slots[2]));
}

void RunDialog(LibraryCallBlock& block, PreviewControlIds*) {
    auto* dialog = Dialogs().Release<ParameterDialog>(SlotWord(block.slots[1]), kDialogToken);
    if (dialog == nullptr)
        return;
    if (const int result = RunParameterDialog(*dialog); result >= 0)
        block.slots[0].value[0] = static_cast<uint8_t>(result);
    FreeDialog(dialog);
}

template <void (*Function)(LibraryCallBlock&, PreviewControlIds*)>
void Refreshed(LibraryCallBlock& block, PreviewControlIds* state) {
    RefreshContext();
    Function(block, state);
}

constexpr std::array<void (*)(LibraryCallBlock&, PreviewControlIds*), 3> kFunctions = {
    &Refreshed<&CreateDialog>,
    &Refreshed<&SetChoices>,
    &Refreshed<&RunDialog>,
};

} // namespace

int32_t HandleLibraryCall(int32_t function, LibraryCallBlock* callBlock, UserDataSlot userData) {
    SetModuleState(StateOf(userData), HostGetCurrentResourceFile(gHostCallback));
    if (function == -1)
        return Initialise(userData);
    if (function == -2)
        return Terminate(userData);
    return CallLibraryFunction(kFunctions, function, callBlock, StateOf(userData));
}
