// The sweep command's dialog: the user steps through the candidates to pick
// the path (the one shown is highlighted in the drawing) and chooses how the
// profile scales along it. The last accepted factors are remembered while
// the plug-in is loaded; the dialog always opens in uniform mode.
#include "CurveService.h"
#include "HelixPath.h"
#include "HostAddress.h"
#include "HostCallback.h"
#include "HostRoutines.h"
#include "ServiceBlock.h"
#include "SweepCommandState.h"

#include <algorithm>

namespace {

constexpr int16_t kDialogId = 129;
constexpr int32_t kSetupEvent = -2605;
constexpr int32_t kNoPathCurveAlert = 3;
constexpr int32_t kScaleOptionsCode = 3476;
constexpr int32_t kNumber = 1;
constexpr double kMaxExponentialFactor = 10;

enum Item : int32_t {
    kOK = 1,
    kCancel = 2,
    kNext = 7,
    kPrevious = 8,
    kUniformRadio = 10,
    kUniformLabel = 11,
    kUniformItem = 12,
    kExponentialRadio = 13,
    kExponentialLabel = 14,
    kExponentialItem = 15,
};

// Changed only when the dialog is accepted, so a cancelled run leaves them alone. They also serve
// as the fallback when a typed factor cannot be read.
double gRememberedUniform = 1;
double gRememberedExponential = 0;

bool ReadFactor(int32_t dialog, int32_t item, double& out) {
    return HostGetItemReal(gHostCallback, dialog, item, kNumber, HostAddress(out));
}

void Enable(int32_t dialog, int32_t item, bool on) {
    HostEnableItem(gHostCallback, dialog, item, on ? 1 : 0);
}

void SelectText(int32_t dialog, int32_t item) {
    HostSelectItemText(gHostCallback, dialog, item);
}

void ShowFactors(const SweepCommandState& state) {
    HostSetItemReal(gHostCallback, state.dialog, kUniformItem, kNumber, state.uniformFactor);
    HostSetItemReal(gHostCallback, state.dialog, kExponentialItem, kNumber,
                    state.exponentialFactor);
}

// Only the upper end is limited: 12 becomes 10, while -3 stays.
void CapExponential(SweepCommandState& state) {
    state.exponentialFactor = std::min(state.exponentialFactor, kMaxExponentialFactor);
}

// The label and field of the exponential factor are not touched here; SetUp and ChooseMode control
// them.
void EnableScaleOptions(int32_t dialog, bool on) {
    for (const int32_t item : {kUniformLabel, kUniformItem, kUniformRadio, kExponentialRadio})
        Enable(dialog, item, on);
}

// Host code 3476: whether the path curve takes the scaling options; false
// when the host does not answer.
bool AskScaleOptions(intptr_t curve, bool& answer) {
    // The curve goes in at offset 0 and the host's answer is the byte at offset 4. The answer is
    // written only after a successful send, so the caller's value survives a failure.
    ServiceBlock block(gHostCallback, 6);
    block.PutObject(0, curve);
    if (!block.Send(kScaleOptionsCode))
        return false;
    answer = block.Get<uint8_t>(4) != 0;
    return true;
}

// Adapts the scaling controls to the candidate on display. It is called at set-up and after each
// step through the candidates.
void ShowPathCandidate(intptr_t object, SweepCommandState& state) {
    // A helix object always takes the options, so neither a curve nor a question to the host is
    // needed.
    if (IsHelixPathObject(gHostCallback, object)) {
        EnableScaleOptions(state.dialog, true);
        return;
    }
    const intptr_t curve = ConvertPathToCurve(object);
    // Without a curve the user has already seen the alert, and the controls stay as the previous
    // candidate left them.
    if (curve == 0)
        return;
    bool answer = false;
    if (AskScaleOptions(curve, answer)) {
        EnableScaleOptions(state.dialog, answer);
        if (!answer) {
            // A path that takes no scaling gets neutral factors, 1 and 0, and the fields are
            // updated to match the state.
            state.uniformFactor = 1;
            state.exponentialFactor = 0;
            ShowFactors(state);
        }
    }
    // The curve was made only to ask the question, and this function owns it.
    HostDeleteObject(gHostCallback, curve, 0);
}

void Highlight(intptr_t object, bool on) {
    HostHighlightObject(gHostCallback, object, on ? 1 : 0);
}

void SetUp(SweepCommandState& state) {
    const int32_t dialog = state.dialog;
    // The first candidate is the default path. SweepDialogEvent has already made sure that there
    // is one.
    state.shown = state.candidates.Object(0);
    ShowPathCandidate(state.shown, state);
    state.index = 0;
    state.uniformFactor = gRememberedUniform;
    // The limit is applied again because the remembered value is stored without a check of its
    // own.
    state.exponentialFactor = std::min(gRememberedExponential, kMaxExponentialFactor);
    state.exponential = 0;
    Enable(dialog, kExponentialLabel, false);
    Enable(dialog, kExponentialItem, false);
    ShowFactors(state);
    // There is nothing before the first candidate; the first step forward enables the button.
    Enable(dialog, kPrevious, false);
    SelectText(dialog, kUniformItem);
    Highlight(state.shown, true);
}

// The factor of the mode must read (and a uniform one not be negative);
// otherwise the dialog stays open on its item.
int32_t Accept(SweepCommandState& state) {
    if (state.exponential == 0) {
        // The text is read afresh, so the result does not depend on an earlier edit event. Zero is
        // accepted, a negative factor is not.
        if (!ReadFactor(state.dialog, kUniformItem, state.uniformFactor) || state.uniformFactor < 0)
            return kUniformItem;
    } else if (!ReadFactor(state.dialog, kExponentialItem, state.exponentialFactor)) {
        return kExponentialItem;
    }
    // The path is set only after the factor has passed, so a refused OK leaves it unchanged.
    state.path = state.shown;
    gRememberedUniform = state.uniformFactor;
    gRememberedExponential = state.exponentialFactor;
    // The highlight belongs to the dialog and must be removed on every way out; Cancel does the
    // same.
    Highlight(state.path, false);
    return kOK;
}

void ShowMoved(SweepCommandState& state) {
    const intptr_t next = state.candidates.Object(static_cast<int16_t>(state.index));
    // Without an object the earlier candidate stays shown and highlighted, and OK would still take
    // that one.
    if (next == 0)
        return;
    ShowPathCandidate(next, state);
    // The old highlight goes before the new one is set, and shown changes last because it names
    // the object to turn off.
    Highlight(state.shown, false);
    Highlight(next, true);
    state.shown = next;
}

void ChooseMode(SweepCommandState& state, bool exponential) {
    const int32_t dialog = state.dialog;
    state.exponential = exponential ? 1 : 0;
    // The factors are written back to both fields, so the value of the mode being left is kept and
    // reappears when the user returns to it.
    CapExponential(state);
    ShowFactors(state);
    Enable(dialog, kUniformLabel, !exponential);
    Enable(dialog, kUniformItem, !exponential);
    Enable(dialog, kExponentialLabel, exponential);
    Enable(dialog, kExponentialItem, exponential);
    SelectText(dialog, exponential ? kExponentialItem : kUniformItem);
}

// Handles the dialog's events for the state whose address RunSweepDialog passed in. The item
// number is read from the host's memory and, for OK, also written back there.
void SweepDialogEvent(intptr_t, intptr_t itemAddress, intptr_t, intptr_t userData) {
    auto& state = *reinterpret_cast<SweepCommandState*>(userData);
    auto* item = reinterpret_cast<int32_t*>(itemAddress);
    const int32_t count = state.candidates.Count();
    const int32_t dialog = state.dialog;
    // With no candidates every event is ignored, set-up included, since each handler relies on a
    // shown object.
    if (count == 0)
        return;
    switch (*item) {
    case kSetupEvent:
        SetUp(state);
        break;
    case kOK:
        *item = Accept(state);
        // A number other than OK written back to the host keeps the dialog open, and the field at
        // fault is selected for correction.
        if (*item != kOK)
            SelectText(dialog, *item);
        break;
    case kCancel:
        // A path of 0 marks the run as cancelled for the caller.
        state.path = 0;
        Highlight(state.shown, false);
        break;
    case kNext:
        // With three candidates the step from 0 to 1 enables Previous and the step from 1 to 2
        // disables Next. With two, a single step does both. With one, the test fails and nothing
        // happens.
        if (state.index < count - 1) {
            if (state.index == 0)
                Enable(dialog, kPrevious, true);
            if (state.index + 1 == count - 1)
                Enable(dialog, kNext, false);
            ++state.index;
            ShowMoved(state);
        }
        break;
    case kPrevious:
        if (state.index >= 1) {
            // The mirror of Next: leaving the last candidate makes Next available again, and
            // reaching the first disables Previous.
            if (state.index == count - 1)
                Enable(dialog, kNext, true);
            if (state.index - 1 == 0)
                Enable(dialog, kPrevious, false);
            --state.index;
            ShowMoved(state);
        }
        break;
    case kUniformRadio:
        ChooseMode(state, false);
        break;
    case kUniformItem:
        // Text that is no number falls back to the last accepted factor in the state, while the
        // field keeps what was typed.
        if (!ReadFactor(dialog, kUniformItem, state.uniformFactor))
            state.uniformFactor = gRememberedUniform;
        break;
    case kExponentialRadio:
        ChooseMode(state, true);
        break;
    case kExponentialItem:
        if (!ReadFactor(dialog, kExponentialItem, state.exponentialFactor))
            state.exponentialFactor = gRememberedExponential;
        // A typed 12.5 is replaced by 10 in both the field and the state, and the text is selected
        // so that the user notices the change.
        if (state.exponentialFactor > kMaxExponentialFactor) {
            HostSetItemReal(gHostCallback, dialog, kExponentialItem, kNumber,
                            kMaxExponentialFactor);
            SelectText(dialog, kExponentialItem);
            state.exponentialFactor = kMaxExponentialFactor;
        }
        break;
    default:
        break;
    }
}

} // namespace

intptr_t ConvertPathToCurve(intptr_t object) {
    // The caller owns the curve and must delete it. The alert can appear while the user steps
    // through candidates as well as when the sweep is made.
    const intptr_t curve = CopyCurveOfShape(gHostCallback, object);
    if (curve == 0)
        HostShowAlertFromList(gHostCallback, kSweepTexts, kNoPathCurveAlert);
    return curve;
}

bool RunSweepDialog(SweepCommandState& state) {
    state.dialog = static_cast<int32_t>(HostCreateDialogFromResource(gHostCallback, kDialogId));
    if (state.dialog == 0 || !HostVerifyDialog(gHostCallback, state.dialog))
        return false;
    // The host gets the state by address, so the caller's object must stay in place for the whole
    // run.
    return HostRunDialog(gHostCallback, state.dialog, reinterpret_cast<intptr_t>(&SweepDialogEvent),
                         reinterpret_cast<intptr_t>(&state)) == kOK;
}
