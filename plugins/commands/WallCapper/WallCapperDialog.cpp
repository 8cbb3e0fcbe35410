/*
 * Lets the user choose the passes, their source layers and the measures, and hands them back only
 * on OK. RunWallCapperDialog copies the settings into a DialogState and gives its address to the
 * host, which passes it to WallCapperDialogEvent with the events. Set-up lists the layers anew and
 * finds the stored ones by name, a changed check box or layer pop-up settles that side's layer and
 * rebuilds both lists, and OK reads the items into the state. After each handled event the enabled
 * items are matched to the two check boxes.
 */
#include "WallCapperDialog.h"

#include "DialogItems.h"
#include "HostAddress.h"
#include "HostCallback.h"
#include "HostObjectTypes.h"
#include "HostRoutines.h"
#include "PString.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kDialogResource = 129;
// Events arrive in the field that otherwise carries an item number; being negative, these two
// cannot clash with the Item values.
constexpr int32_t kSetupEvent = -2605;
constexpr int32_t kClosingEvent = -2607;
constexpr int32_t kTexts = 11000;
// The position in this list, 0 to 2, becomes wallLine, which CollectWalls takes as centre line,
// left face and right face, so the order must stay.
constexpr int32_t kWallLineTexts[] = {11, 12, 13};
constexpr int32_t kNotices = 11002;
constexpr int32_t kUnitsPerInchPreference = 152;

// The numbers are those of the dialog resource. Loops rely on them too: UpdateItemStates walks 4
// to 7 as the top side's items and ShowNoWallsNotice walks 0 to 14.
enum Item : int32_t {
    kOk = 1,
    kFitTops = 3,
    kTopGroupFirst = 4,
    kTopLayer = 5,
    kTopGroupLast = 6,
    kTopOffset = 7,
    kFitBottoms = 8,
    kBottomGroup = 9,
    kBottomLayer = 10,
    kCommonGroupFirst = 11,
    kArcStep = 12,
    kCommonGroupLast = 13,
    kWallLine = 14,
};

using LayerName = unsigned char[64];

struct LayerEntry {
    LayerName name = {};
    intptr_t layer = 0;
};

// One side's source: its check box, its pop-up and the layer behind each of
// its entries.
struct Source {
    bool fit = false;
    intptr_t layer = 0;
    // A Pascal string with its length in the first byte. The name, not the handle, finds the layer
    // again at the next run.
    LayerName name = {};
    int32_t checkBox = 0;
    int32_t popup = 0;
    // Entry i of the pop-up is choices[i]; an entry that is only shown, not offered, is missing
    // here.
    std::vector<LayerEntry> choices;

    void Take(const LayerEntry& entry) {
        layer = entry.layer;
        std::memcpy(name, entry.name, sizeof name);
    }
    // A zero length byte is enough to empty the name.
    void Clear() {
        layer = 0;
        name[0] = 0;
    }
};

// The dialog's working copy; the layer tables hold every layer.
struct DialogState {
    intptr_t dialog = 0;
    // Filled by position, so the order of Source's fields matters here.
    Source top{false, 0, {}, kFitTops, kTopLayer, {}};
    Source bottom{false, 0, {}, kFitBottoms, kBottomLayer, {}};
    double topOffset = 0;
    double arcStep = 0;
    int32_t wallLine = 0;
    std::vector<LayerEntry> layers;
    // The same layers as in layers, in reverse order.
    std::vector<LayerEntry> candidates;
    // Item events act only after set-up and not while the pop-ups refill.
    bool ready = false;
};

// Callback for HostForEachLayer: the environment is the address of the vector, which grows by one
// entry per call.
void AddLayerEntry(intptr_t layer, HostCallbackProc, intptr_t environment) {
    LayerEntry entry;
    unsigned char name[kPStringBufferSize] = {};
    HostGetObjectName(gHostCallback, layer, HostAddress(name));
    PStringCopy(name, entry.name, sizeof entry.name);
    entry.layer = layer;
    reinterpret_cast<std::vector<LayerEntry>*>(environment)->push_back(entry);
}

// Applies the same test as CollectWalls, so the passes are offered only when the fitting would
// find a wall.
bool AnyWallSelected() {
    for (intptr_t object = HostGetFirstSelectedObject(gHostCallback); object != 0;
         object = HostGetNextObject(gHostCallback, object)) {
        const int16_t type = HostGetObjectType(gHostCallback, object);
        if (HostIsObjectSelected(gHostCallback, object) &&
            (type == kWallObject || type == kSecondWallObject))
            return true;
    }
    return false;
}

// With one candidate both sides take it; otherwise a side that is on and has
// no layer, or the other side's, takes the first candidate the other side
// does not use.
void SyncSource(DialogState& state, Source& side, const Source& other) {
    if (state.candidates.size() == 1) {
        side.Take(state.candidates.front());
        return;
    }
    if (!side.fit || (side.layer != 0 && side.layer != other.layer))
        return;
    for (const LayerEntry& candidate : state.candidates) {
        if (!(other.fit && candidate.layer == other.layer)) {
            side.Take(candidate);
            return;
        }
    }
}

// With several candidates, a side that is on is offered all layers but the one the other side uses
// while that is on too. With A, B and C as candidates and the bottom on with B, the top's pop-up
// gets A as entry 0 and C as entry 1.
void FillPopup(DialogState& state, Source& side, const Source& other) {
    HostRemoveAllChoices(gHostCallback, state.dialog, side.popup);
    side.choices.clear();
    for (const LayerEntry& candidate : state.candidates) {
        const bool one = state.candidates.size() == 1;
        // Counted from the recorded choices, not from the candidates, so that a skipped layer
        // leaves no gap and the position matches the index TakeChosen looks up.
        const auto index = static_cast<int32_t>(side.choices.size());
        if (one || (side.fit && !(other.fit && candidate.layer == other.layer))) {
            HostInsertChoice(gHostCallback, state.dialog, side.popup, HostAddress(candidate.name),
                             index);
            side.choices.push_back(candidate);
            if (one || candidate.layer == side.layer)
                HostSelectChoice(gHostCallback, state.dialog, side.popup, index, 1);
        } else if (!side.fit && candidate.layer == side.layer) {
            // A side that is off shows its layer without offering it.
            HostInsertChoice(gHostCallback, state.dialog, side.popup, HostAddress(candidate.name),
                             index);
            HostSelectChoice(gHostCallback, state.dialog, side.popup, index, 1);
        }
    }
}

// Each list depends on the layer and check box of both sides, so a change on one side means
// filling both.
void FillSourcePopups(DialogState& state) {
    FillPopup(state, state.top, state.bottom);
    FillPopup(state, state.bottom, state.top);
}

// Takes the check boxes as the truth and copies them into the sides before enabling anything. The
// two boxes themselves are not enabled here, so once set-up has disabled them they stay disabled.
void UpdateItemStates(DialogState& state) {
    state.top.fit = ItemBoolean(state.dialog, kFitTops);
    state.bottom.fit = ItemBoolean(state.dialog, kFitBottoms);
    for (int32_t item = kTopGroupFirst; item <= kTopOffset; ++item)
        EnableItem(state.dialog, item, state.top.fit);
    EnableItem(state.dialog, kBottomGroup, state.bottom.fit);
    EnableItem(state.dialog, kBottomLayer, state.bottom.fit);
    const bool either = state.top.fit || state.bottom.fit;
    // The arc step and the wall line serve both passes, so one pass is enough to enable them; with
    // neither there is nothing to fit and OK goes off.
    for (const int32_t item : {kCommonGroupLast, kWallLine, kCommonGroupFirst, kArcStep, kOk})
        EnableItem(state.dialog, item, either);
}

void ShowNoWallsNotice(const DialogState& state, int32_t list, int32_t item) {
    for (const int32_t off :
         {kFitTops, kFitBottoms, kCommonGroupFirst, kArcStep, kCommonGroupLast, kWallLine})
        EnableItem(state.dialog, off, false);
    unsigned char text[kPStringBufferSize] = {};
    HostGetIndexedString(gHostCallback, list, item, HostAddress(text), 1);
    for (int32_t target = 0; target <= kWallLine; ++target) {
        if (target != 2)
            HostSetItemHelpText(gHostCallback, state.dialog, target, HostAddress(text));
    }
}

// A stored name finds its layer again; the last candidate of that name wins.
void FindStoredLayer(DialogState& state, Source& side) {
    side.layer = 0;
    // The candidates run in reverse, so the last match is the layer the host listed first.
    for (const LayerEntry& candidate : state.candidates) {
        if (PStringEqual(candidate.name, side.name))
            side.layer = candidate.layer;
    }
    // A layer renamed or deleted since the last run leaves the side empty; SyncSource then gives
    // it a new one if the side is on.
    if (side.layer == 0)
        side.Clear();
}

// Stored names must be matched to layers before the pop-ups are filled, because filling selects
// the entry whose handle equals the side's.
void SetUp(DialogState& state) {
    for (int32_t i = 0; i < 3; ++i) {
        unsigned char text[kPStringBufferSize] = {};
        HostGetIndexedString(gHostCallback, kTexts, kWallLineTexts[i], HostAddress(text), 1);
        HostInsertChoice(gHostCallback, state.dialog, kWallLine, HostAddress(text), i);
    }
    HostSelectChoice(gHostCallback, state.dialog, kWallLine, state.wallLine, 1);
    HostSetItemReal(gHostCallback, state.dialog, kTopOffset, kRealLength, state.topOffset);
    HostSetItemReal(gHostCallback, state.dialog, kArcStep, kRealLength, state.arcStep);
    state.layers.clear();
    HostForEachLayer(gHostCallback, reinterpret_cast<intptr_t>(&AddLayerEntry),
                     HostAddress(state.layers));
    state.candidates.assign(state.layers.rbegin(), state.layers.rend());
    FindStoredLayer(state, state.top);
    FindStoredLayer(state, state.bottom);
    if (!state.candidates.empty()) {
        // The top gives way first. With layers A and B, both sides on and both storing A, the top
        // moves to B; the bottom then differs from it and keeps A.
        SyncSource(state, state.top, state.bottom);
        SyncSource(state, state.bottom, state.top);
        FillSourcePopups(state);
        if (!AnyWallSelected()) {
            // With both passes off OK stays disabled, so the stored settings are not replaced.
            state.top.fit = state.bottom.fit = false;
            ShowNoWallsNotice(state, kNotices, 1);
        }
    } else {
        state.top.fit = state.bottom.fit = false;
        for (const int32_t off : {kFitTops, kFitBottoms, kCommonGroupFirst, kArcStep, kWallLine})
            EnableItem(state.dialog, off, false);
    }
    // The boxes must hold the final values, since UpdateItemStates runs right after set-up and
    // reads fit back from them.
    SetItemBoolean(state.dialog, kFitTops, state.top.fit);
    SetItemBoolean(state.dialog, kFitBottoms, state.bottom.fit);
    if (!state.top.fit && !state.bottom.fit) {
        for (const int32_t off : {kOk, kCommonGroupLast, kWallLine, kCommonGroupFirst, kArcStep})
            EnableItem(state.dialog, off, false);
    }
    state.ready = true;
}

// The side's layer from its pop-up's chosen entry; none when the entry is
// no recorded choice.
void TakeChosen(const DialogState& state, Source& side) {
    const int16_t index = SelectedChoice(state.dialog, side.popup);
    // With several layers, a side that is off shows an entry while its choices are empty; the
    // bound sends that case to Clear.
    if (index >= 0 && static_cast<size_t>(index) < side.choices.size())
        side.Take(side.choices[static_cast<size_t>(index)]);
    else
        side.Clear();
}

void Accept(DialogState& state) {
    state.topOffset = ItemReal(state.dialog, kTopOffset, kRealLength, state.topOffset);
    state.arcStep = ItemReal(state.dialog, kArcStep, kRealLength, state.arcStep);
    // A side that is off loses its layer and name here, so after OK the next run no longer
    // remembers them.
    for (Source* side : {&state.top, &state.bottom}) {
        side->fit = ItemBoolean(state.dialog, side->checkBox);
        if (side->fit)
            TakeChosen(state, *side);
        else
            side->Clear();
    }
    state.wallLine = SelectedChoice(state.dialog, kWallLine);
}

// The changed side's layer is settled first, because both lists are built from it. With ready
// down, events raised by the filling cannot start another refill.
void Refill(DialogState& state, Source& side, const Source& other) {
    SyncSource(state, side, other);
    state.ready = false;
    FillSourcePopups(state);
    state.ready = true;
}

// userData is the DialogState given to HostRunDialog, and itemAddress points to a 32-bit item or
// event number.
void WallCapperDialogEvent(intptr_t, intptr_t itemAddress, intptr_t, intptr_t userData) {
    auto* state = reinterpret_cast<DialogState*>(userData);
    if (state == nullptr || itemAddress == 0)
        return;
    int32_t item = 0;
    std::memcpy(&item, reinterpret_cast<const void*>(itemAddress), sizeof item);
    switch (item) {
    case kSetupEvent:
        SetUp(*state);
        break;
    case kClosingEvent:
        state->ready = false;
        break;
    case kOk:
        Accept(*state);
        break;
    case kFitTops:
    case kFitBottoms:
    case kTopLayer:
    case kBottomLayer: {
        // This leaves only the switch; the item states below are still updated.
        if (!state->ready)
            break;
        const bool topSide = item == kFitTops || item == kTopLayer;
        Source& side = topSide ? state->top : state->bottom;
        Source& other = topSide ? state->bottom : state->top;
        // The new value must be in the side before Refill, which decides by fit. Switching a side
        // off puts its layer back into the other side's list.
        if (item == kFitTops || item == kFitBottoms)
            side.fit = ItemBoolean(state->dialog, item);
        else
            TakeChosen(*state, side);
        Refill(*state, side, other);
        break;
    }
    default:
        break;
    }
    UpdateItemStates(*state);
}

} // namespace

// The step is rounded in drawing units, then converted through inches to millimetres. For feet, f
// = 1/12 gives b = 1.64, r = 0.64 and e = 1.5, and 1.5 / f * 25.4 = 457.2, which is 18 inches. For
// metres, f = 0.0254 gives b = 0.5 and a result of 500.
double DefaultArcStep() {
    double f = 1.0;
    if (!HostGetPreference(gHostCallback, kUnitsPerInchPreference, HostAddress(f)))
        f = 1.0;
    const double b = f == 1.0 ? 18 : f * (500 / 25.4);
    const double c = std::trunc(b);
    const double r = b - c;
    // Up to 0.3 the fraction is dropped, from 0.7 it rounds up, and between them it becomes a
    // half. For f = 25.4 a product just under 500 through floating-point error still ends at 500.
    const double e = r <= 0.3 ? c : r >= 0.7 ? c + 1 : c + 0.5;
    return e / f * 25.4;
}

bool RunWallCapperDialog(WallCapperSettings& settings) {
    DialogState state;
    state.top.fit = settings.fitTops != 0;
    state.bottom.fit = settings.fitBottoms != 0;
    // Only the names go in, not the handles of the last run. Both sides of the copy are 64 bytes,
    // so LayerName and the settings' name fields must change together.
    std::memcpy(state.top.name, settings.topLayerName, sizeof state.top.name);
    std::memcpy(state.bottom.name, settings.bottomLayerName, sizeof state.bottom.name);
    state.topOffset = settings.topOffset;
    state.arcStep = settings.arcStep;
    state.wallLine = settings.wallLine;
    state.dialog = HostCreateDialogFromResource(gHostCallback, kDialogResource);
    if (state.dialog == 0 || !HostVerifyDialog(gHostCallback, state.dialog))
        return false;
    settings.dialog = static_cast<int32_t>(state.dialog);
    const HostDialogEventProc handler = &WallCapperDialogEvent;
    // The host works with the address of a local variable, so state must live until the run
    // returns.
    const bool ok = HostRunDialog(gHostCallback, state.dialog, reinterpret_cast<intptr_t>(handler),
                                  HostAddress(state)) == kOk;
    settings.dialog = 0;
    if (!ok)
        return false;
    settings.fitTops = state.top.fit ? 1 : 0;
    settings.fitBottoms = state.bottom.fit ? 1 : 0;
    settings.topLayer = static_cast<uint32_t>(state.top.fit ? state.top.layer : 0);
    settings.bottomLayer = static_cast<uint32_t>(state.bottom.fit ? state.bottom.layer : 0);
    std::memcpy(settings.topLayerName, state.top.name, sizeof state.top.name);
    std::memcpy(settings.bottomLayerName, state.bottom.name, sizeof state.bottom.name);
    settings.topOffset = state.topOffset;
    settings.arcStep = state.arcStep;
    settings.wallLine = state.wallLine;
    return true;
}
