/*
 * Runs the helix dialog and, on OK, writes its values into the record of the helix format.
 * HostRunDialog sends each event to HelixDialogEvent, which works on one HelixDialogData owned by
 * EditHelixDefaults and reached through its address. Setup loads the values from the dialog's own
 * items; typing turns or pitch makes the helix service derive the other. OK passes through
 * CheckValues, and the record is written only after the dialog has closed with kOK.
 */
#include "HelixDialog.h"

#include "AttachedRecord.h"
#include "HelixFields.h"
#include "HelixService.h"
#include "HostAddress.h"
#include "HostCallback.h"
#include "HostRoutines.h"
#include "ParameterFields.h"

namespace {

constexpr int16_t kDialogId = 129;
// Arrives through the same number as the item hits; being negative, it cannot be mistaken for one
// of the items below.
constexpr int32_t kSetupEvent = -2605;

enum Item : int32_t {
    kOK = 1,
    kTurnsRadio = 6,
    kTurnsItem = 8,
    kPitchRadio = 9,
    kPitchItem = 11,
    kFirstRadiusItem = 13,
    kSecondRadiusItem = 15,
    kAngleItem = 17,
    kFirstFlagItem = 18,
    kSecondFlagItem = 19,
};

enum RealKind : int32_t { kNumber = 1, kAngle = 2, kLength = 3 };

// The radii with which the dialog asks the helix service for the turns or
// the pitch only: the first at load, then -1, and the second always.
constexpr double kLoadRadius = 25.4;
constexpr double kDeriveRadius = -1;
constexpr double kSecondDeriveRadius = 25.4;

bool ReadReal(int32_t dialog, int32_t item, RealKind kind, double& out) {
    return HostGetItemReal(gHostCallback, dialog, item, kind, HostAddress(out));
}

void ShowReal(int32_t dialog, int32_t item, RealKind kind, double value) {
    HostSetItemReal(gHostCallback, dialog, item, kind, value);
}

// Reduced to exactly 0 or 1 because the event handler toggles the flags with an exclusive or: a
// state of 255 would turn into 254 and still count as set.
uint8_t ReadCheck(int32_t dialog, int32_t item) {
    uint8_t state = 0;
    HostGetItemBoolean(gHostCallback, dialog, item, HostAddress(state));
    return state != 0 ? 1 : 0;
}

void Enable(int32_t dialog, int32_t item, bool on) {
    HostEnableItem(gHostCallback, dialog, item, on ? 1 : 0);
}

void SelectText(int32_t dialog, int32_t item) {
    HostSelectItemText(gHostCallback, dialog, item);
}

// Asks the service for the pitch and the turns that go together on the
// path; true (with both taken back) when it answered with a curve, which
// the dialog has no use for and deletes.
bool Derive(const HelixDialogData& data, double firstRadius, bool pitchGiven, double& pitch,
            double& turns) {
    HelixRequest request;
    request.path = data.path;
    request.firstRadius = firstRadius;
    request.secondRadius = kSecondDeriveRadius;
    request.pitchMode = pitchGiven;
    request.turnsOnly = true;
    // Pitch and turns are passed by reference and changed by the service, so callers hand in
    // copies and keep them only when the result is true.
    const intptr_t curve = HelixExtensionCall(gHostCallback, request, pitch, turns);
    if (curve != 0)
        HostDeleteObject(gHostCallback, curve, 0);
    return curve != 0;
}

// The given one of turns and pitch was typed: when it reads and is positive,
// the other follows from the service and is shown.
void TakeTyped(HelixDialogData& data, bool pitchGiven) {
    // With pitchGiven true, item 11 is read into the pitch and the derived turns appear in item 8;
    // with false, the two swap roles.
    const int32_t typed = pitchGiven ? kPitchItem : kTurnsItem;
    double& given = pitchGiven ? data.pitch : data.turns;
    // The negated comparison also turns away a value that is not a number. The reference writes
    // straight into the data, so even a rejected entry may be held there until CheckValues reads
    // the item again.
    if (!ReadReal(data.dialog, typed, pitchGiven ? kLength : kNumber, given) || !(given > 0))
        return;
    // When the service gives no curve, these copies are dropped and the other value is shown again
    // as it was.
    double pitch = data.pitch, turns = data.turns;
    if (Derive(data, kDeriveRadius, pitchGiven, pitch, turns)) {
        data.pitch = pitch;
        data.turns = turns;
    }
    if (pitchGiven)
        ShowReal(data.dialog, kTurnsItem, kNumber, data.turns);
    else
        ShowReal(data.dialog, kPitchItem, kLength, data.pitch);
}

// Enables the entry of the given one of pitch and turns.
void ShowMode(const HelixDialogData& data) {
    Enable(data.dialog, kPitchItem, data.pitchMode != 0);
    Enable(data.dialog, kTurnsItem, data.pitchMode == 0);
}

// The starting values are the texts already in the dialog, not those of the record. The turns
// count as given and the pitch is derived from them, which is why the mode ends up as turns.
void LoadHelixDialog(HelixDialogData& data) {
    const int32_t dialog = data.dialog;
    ReadReal(dialog, kPitchItem, kLength, data.pitch);
    ReadReal(dialog, kTurnsItem, kNumber, data.turns);
    double pitch = data.pitch, turns = data.turns;
    if (Derive(data, kLoadRadius, false, pitch, turns)) {
        data.pitch = pitch;
        data.turns = turns;
    }
    ShowReal(dialog, kPitchItem, kLength, data.pitch);
    ShowReal(dialog, kTurnsItem, kNumber, data.turns);
    ReadReal(dialog, kFirstRadiusItem, kLength, data.firstRadius);
    ReadReal(dialog, kSecondRadiusItem, kLength, data.secondRadius);
    ReadReal(dialog, kAngleItem, kAngle, data.angle);
    data.firstFlag = ReadCheck(dialog, kFirstFlagItem);
    data.secondFlag = ReadCheck(dialog, kSecondFlagItem);
    data.pitchMode = 0;
}

// Checks the values on OK in order; the first that fails keeps the dialog
// open on its item. Values that pass are kept at once.
int32_t CheckValues(HelixDialogData& data) {
    const int32_t dialog = data.dialog;
    double value = 0;
    if (!ReadReal(dialog, kFirstRadiusItem, kLength, value) || value < 0) {
        // A rejected radius is replaced on screen by the last one accepted; a rejected angle,
        // pitch or turns stays as typed.
        ShowReal(dialog, kFirstRadiusItem, kLength, data.firstRadius);
        return kFirstRadiusItem;
    }
    data.firstRadius = value;
    // Either radius may be 0 but not both: with 0 and 0 the first passes and the second fails, so
    // the dialog stays open on item 15.
    if (!ReadReal(dialog, kSecondRadiusItem, kLength, value) || value < 0 ||
        (value == 0 && data.firstRadius == 0)) {
        ShowReal(dialog, kSecondRadiusItem, kLength, data.secondRadius);
        return kSecondRadiusItem;
    }
    data.secondRadius = value;
    if (!ReadReal(dialog, kAngleItem, kAngle, value))
        return kAngleItem;
    data.angle = value;
    // Only the value the user gives is checked; the derived one keeps what the last TakeTyped or
    // the load left in the data.
    const int32_t given = data.pitchMode != 0 ? kPitchItem : kTurnsItem;
    if (!ReadReal(dialog, given, data.pitchMode != 0 ? kLength : kNumber, value) || !(value > 0))
        return given;
    (data.pitchMode != 0 ? data.pitch : data.turns) = value;
    return kOK;
}

// The item number is both input and output: on OK it is overwritten with the result of
// CheckValues, so a failing item's number takes the place of kOK.
void HelixDialogEvent(intptr_t, intptr_t itemAddress, intptr_t, intptr_t userData) {
    auto& data = *reinterpret_cast<HelixDialogData*>(userData);
    auto* item = reinterpret_cast<int32_t*>(itemAddress);
    const int32_t dialog = data.dialog;
    switch (*item) {
    case kSetupEvent:
        LoadHelixDialog(data);
        // The radio buttons are set after loading because LoadHelixDialog decides the mode they
        // show.
        HostSetItemBoolean(gHostCallback, dialog, kPitchRadio, data.pitchMode);
        HostSetItemBoolean(gHostCallback, dialog, kTurnsRadio, data.pitchMode == 0);
        ShowMode(data);
        SelectText(dialog, kTurnsItem);
        break;
    case kTurnsRadio:
        data.pitchMode = 0;
        ShowMode(data);
        SelectText(dialog, kTurnsItem);
        break;
    case kPitchRadio:
        data.pitchMode = 1;
        // Pitch mode and the second flag exclude each other, so choosing the pitch clears the flag
        // in the data and in the check box alike.
        data.secondFlag = 0;
        HostSetItemBoolean(gHostCallback, dialog, kSecondFlagItem, 0);
        ShowMode(data);
        SelectText(dialog, kPitchItem);
        break;
    case kTurnsItem:
        TakeTyped(data, false);
        break;
    case kPitchItem:
        TakeTyped(data, true);
        break;
    case kFirstFlagItem:
        data.firstFlag ^= 1;
        break;
    case kSecondFlagItem:
        data.secondFlag ^= 1;
        // Toggling the second flag in either direction returns to turns mode, which keeps it from
        // being set while the pitch is given.
        data.pitchMode = 0;
        HostSetItemBoolean(gHostCallback, dialog, kPitchRadio, 0);
        HostSetItemBoolean(gHostCallback, dialog, kTurnsRadio, 1);
        ShowMode(data);
        break;
    case kOK:
        *item = CheckValues(data);
        if (*item != kOK)
            SelectText(dialog, *item);
        break;
    default:
        break;
    }
}

void WriteDefaults(intptr_t record, const HelixDialogData& data) {
    AttachedRecord fields(record);
    WriteTextField(fields, kHelixModeField, HelixModeText(data.pitchMode != 0));
    WriteRealField(fields, kHelixPitchField, data.pitch);
    WriteRealField(fields, kHelixTurnsField, data.turns);
    WriteRealField(fields, kHelixFirstRadiusField, data.firstRadius);
    WriteRealField(fields, kHelixSecondRadiusField, data.secondRadius);
    WriteRealField(fields, kHelixAngleField, data.angle);
    WriteBooleanField(fields, kHelixFirstFlagField, data.firstFlag != 0);
    // The second flag is stored as the turns-only field. It cannot be set together with pitch
    // mode, so this agrees with the mode text written above.
    WriteBooleanField(fields, kHelixTurnsOnlyField, data.secondFlag != 0);
}

} // namespace

bool EditHelixDefaults(intptr_t path, intptr_t format) {
    // Without a format or a record the dialog still runs and OK still returns true; only the
    // writing of defaults is skipped.
    const intptr_t record =
        format == 0 ? 0 : HostFindAuxObjectOfType(gHostCallback, format, kRecordType);
    HelixDialogData data;
    data.path = path;
    data.dialog = static_cast<int32_t>(HostCreateDialogFromResource(gHostCallback, kDialogId));
    if (data.dialog == 0 || !HostVerifyDialog(gHostCallback, data.dialog))
        return false;
    // The handler gets the address of a local, which is valid because the data is used only until
    // this call returns the closing item. Anything but kOK leaves the record untouched.
    if (HostRunDialog(gHostCallback, data.dialog, reinterpret_cast<intptr_t>(&HelixDialogEvent),
                      reinterpret_cast<intptr_t>(&data)) != kOK)
        return false;
    if (record != 0)
        WriteDefaults(record, data);
    return true;
}
