// The shader parameter dialog: built at run time from the caller's list, one
// label and one control per parameter (items 3 + 2i and 4 + 2i, a kind
// without a control taking none), with the preview controls after them when
// the host's context asks for them; run with a live preview, and the values
// written back into the caller's records on OK.
#pragma once

#include "PreviewContext.h"

#include "HandleArray.h"

#include <cstdint>
#include <string>

namespace MaterialTuner {

// A pull-down menu's choices until the dialog is set up: the menu's item,
// the number of texts and the 32-bit address of the array of their
// addresses (64-byte blocks of host memory).
struct ChoiceEntry {
    int16_t item;
    int16_t count;
    uint32_t texts;
};
static_assert(sizeof(ChoiceEntry) == 8);

struct ParameterDialog {
    uint32_t list = 0;
    intptr_t dialog = 0;
    // The control of each parameter, in order.
    HandleArray controls{sizeof(int32_t), 2, 0, false, 10, true};
    HandleArray choices{sizeof(ChoiceEntry), 2, 0, false, 4, true};
};

// The dialog of the list, titled with the name; the preview ids are set
// (all 0 without preview controls).
void BuildDialog(ParameterDialog& dialog, const std::string& name, PreviewControlIds& preview);
// The n texts at the caller's array of addresses become the choices of
// control item 4 + 2i (at most 63 characters each).
void AddChoices(ParameterDialog& dialog, int32_t parameter, int32_t n, uint32_t textArray);
// 1 when the dialog was closed with OK, 0 otherwise, -1 when it cannot run.
int RunParameterDialog(ParameterDialog& dialog);
// Frees the choice texts that the dialog still holds and both arrays.
void DisposeDialog(ParameterDialog& dialog);

// The state that the module shares with the dialog's events: the preview
// ids of the library (null before -1 and after -2) and the resource file
// current at the last call.
void SetModuleState(PreviewControlIds* preview, int16_t resourceFile);

} // namespace MaterialTuner
