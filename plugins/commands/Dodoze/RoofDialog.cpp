// Dialog 14000: slope angle, heights and run related by the slope mode, the
// edge mode with its lengths, and the layer the roof goes on.
#include "RoofDialog.h"

#include "DialogItems.h"
#include "HostAddress.h"
#include "HostCallback.h"
#include "HostRoutines.h"
#include "PString.h"

#include <cstring>

namespace {

constexpr int32_t kDialogResource = 14000;
constexpr int32_t kSetupEvent = -2605;
constexpr int32_t kOk = 1;

// Each slope quantity owns a run of item numbers four apart: for slope mode m the field is 21 + 4m
// and the radio button 22 + 4m. SlopeModeOfRadio, IsSlopeModeRadio and UpdateRoofItemStates
// compute items from that spacing, so renumbering one group breaks them.
enum RoofItem : int32_t {
    kEdgeModePopup = 10,
    kEnterLengthD = 11,
    kLengthD = 12,
    kDeriveLengthD = 13,
    kLengthC = 14,
    kLengthB = 16,
    kLengthA = 18,
    kAngle = 21,
    kAngleRadio = 22,
    kUpperHeight = 25,
    kUpperHeightRadio = 26,
    kLowerHeight = 29,
    kLowerHeightRadio = 30,
    kRun = 33,
    kRunRadio = 34,
    kEdgePicture = 40,
    kPlaceOnLayer = 41,
    kLayerLabel = 42,
    kLayerName = 43,
};

// Pop-up position of each edge mode 1 to 4, and the picture of each.
constexpr int16_t kEdgeModePosition[] = {1, 2, 3, 0};
// The inverse of kEdgeModePosition, indexed by position from 0: mode 4 has position 0, and entry 0
// here is 4. A change to one table needs the matching change in the other.
constexpr int16_t kEdgeModeOfPosition[] = {4, 1, 2, 3};
constexpr int32_t kEdgeModePicture[] = {128, 131, 130, 129};

// Guards the tables that are indexed by mode - 1; 0 or 5 would read outside their four entries.
bool ValidEdgeMode(int16_t mode) {
    return mode >= 1 && mode <= 4;
}

// Item 30 gives (30 - 22) / 4 = 2, the lower height. The division truncates, so the item must have
// passed IsSlopeModeRadio first.
int32_t SlopeModeOfRadio(int32_t item) {
    return (item - kAngleRadio) / 4;
}

// The remainder test rejects items lying between the radio buttons: 25 is in range, but (25 - 22)
// % 4 is 3.
bool IsSlopeModeRadio(int32_t item) {
    return item >= kAngleRadio && item <= kRunRadio && (item - kAngleRadio) % 4 == 0;
}

// Shows the whole record, both at setup and after an OK, when validation may have changed the
// derived values. An edge mode outside 1 to 4 leaves the pop-up selection alone.
void SetRoofItems(intptr_t dialog, const RoofDialogRecord& r) {
    HostSetItemReal(gHostCallback, dialog, kAngle, kRealAngle, r.angle);
    for (int32_t mode = 0; mode < 4; ++mode)
        HostSetItemBoolean(gHostCallback, dialog, kAngleRadio + 4 * mode, r.slopeMode == mode);
    HostSetItemReal(gHostCallback, dialog, kUpperHeight, kRealLength, r.upperHeight);
    HostSetItemReal(gHostCallback, dialog, kLowerHeight, kRealLength, r.lowerHeight);
    HostSetItemReal(gHostCallback, dialog, kRun, kRealLength, r.run);
    HostSetItemReal(gHostCallback, dialog, kLengthA, kRealLength, r.lengthA);
    HostSetItemReal(gHostCallback, dialog, kLengthB, kRealLength, r.lengthB);
    if (ValidEdgeMode(r.edgeMode))
        HostSelectChoice(gHostCallback, dialog, kEdgeModePopup, kEdgeModePosition[r.edgeMode - 1],
                         1);
    HostSetItemBoolean(gHostCallback, dialog, kEnterLengthD, !r.deriveLengthD);
    HostSetItemReal(gHostCallback, dialog, kLengthD, kRealLength, r.lengthD);
    HostSetItemBoolean(gHostCallback, dialog, kDeriveLengthD, r.deriveLengthD);
    HostSetItemReal(gHostCallback, dialog, kLengthC, kRealLength, r.lengthC);
    HostSetItemText(gHostCallback, dialog, kLayerName, HostAddress(*r.layerName));
    HostSetItemBoolean(gHostCallback, dialog, kPlaceOnLayer, r.placeOnLayer);
}

// Reads just the numeric fields. The modes, the layer choice and the layer name are already in the
// record, because HandleRoofEvent stores them as their own events arrive.
void ReadRoofItems(intptr_t dialog, RoofDialogRecord& r) {
    r.angle = ItemReal(dialog, kAngle, kRealAngle, r.angle);
    r.upperHeight = ItemReal(dialog, kUpperHeight, kRealLength, r.upperHeight);
    r.lowerHeight = ItemReal(dialog, kLowerHeight, kRealLength, r.lowerHeight);
    r.run = ItemReal(dialog, kRun, kRealLength, r.run);
    r.lengthA = ItemReal(dialog, kLengthA, kRealLength, r.lengthA);
    const double lengthB = ItemReal(dialog, kLengthB, kRealLength, r.lengthB);
    // A negative length is dropped and the record keeps its earlier value: with 100 stored, typing
    // -5 leaves 100, which SetRoofItems then shows again.
    if (lengthB >= 0)
        r.lengthB = lengthB;
    r.lengthD = ItemReal(dialog, kLengthD, kRealLength, r.lengthD);
    r.lengthC = ItemReal(dialog, kLengthC, kRealLength, r.lengthC);
}

// Length D is either typed or derived from length C, so at most one of the two fields is open, and
// neither is outside edge mode 3.
void UpdateLengthDItems(intptr_t dialog, const RoofDialogRecord& r) {
    const bool derivable = r.edgeMode == 3;
    HostEnableItem(gHostCallback, dialog, kLengthD, derivable && !r.deriveLengthD);
    HostEnableItem(gHostCallback, dialog, kLengthC, derivable && r.deriveLengthD);
}

// Must run after HandleRoofEvent, since it takes the new choices from the record. The event only
// selects which groups to refresh; setup refreshes them all.
void UpdateRoofItemStates(intptr_t dialog, int32_t event, const RoofDialogRecord& r) {
    const bool setup = event == kSetupEvent;
    if (setup || IsSlopeModeRadio(event)) {
        // The computed quantity cannot be typed.
        for (int32_t mode = 0; mode < 4; ++mode) {
            // With slope mode 2 this shows item 31 and hides 23, 27 and 35, while the next two
            // calls disable items 28 and 29.
            HostSetItemVisible(gHostCallback, dialog, 23 + 4 * mode, r.slopeMode == mode);
            HostEnableItem(gHostCallback, dialog, 20 + 4 * mode, r.slopeMode != mode);
            HostEnableItem(gHostCallback, dialog, 21 + 4 * mode, r.slopeMode != mode);
        }
    }
    if (setup || event == kEdgeModePopup) {
        if (ValidEdgeMode(r.edgeMode))
            HostSetItemValue(gHostCallback, dialog, kEdgePicture, kEdgeModePicture[r.edgeMode - 1]);
        HostEnableItem(gHostCallback, dialog, kEnterLengthD, r.edgeMode == 3);
        HostEnableItem(gHostCallback, dialog, kDeriveLengthD, r.edgeMode == 3);
        UpdateLengthDItems(dialog, r);
    }
    // Setup and a change of edge mode have already refreshed these two fields above.
    if ((event == kEnterLengthD || event == kDeriveLengthD) && r.edgeMode == 3)
        UpdateLengthDItems(dialog, r);
    if (setup || event == kPlaceOnLayer) {
        HostEnableItem(gHostCallback, dialog, kLayerLabel, r.placeOnLayer);
        HostEnableItem(gHostCallback, dialog, kLayerName, r.placeOnLayer);
    }
}

// Has to come before SetRoofItems, which selects one of these entries. The string list counts from
// 1 and the pop-up from 0, so position 0 shows string 1.
void FillEdgeModePopup(intptr_t dialog) {
    for (int16_t position = 0; position < 4; ++position) {
        unsigned char text[kPStringBufferSize] = {};
        HostGetIndexedString(gHostCallback, kEdgeModeList, position + 1, HostAddress(text), 1);
        HostInsertChoice(gHostCallback, dialog, kEdgeModePopup, HostAddress(text), position);
    }
}

// The item is also an output: RoofDialogEvent writes its final value back to the host.
void HandleRoofEvent(intptr_t dialog, int32_t& item, RoofDialogRecord& r) {
    switch (item) {
    case kSetupEvent:
        // While this is set, the pop-up case below ignores events, so filling the list and
        // selecting an entry cannot overwrite the stored edge mode.
        r.setupInProgress = true;
        FillEdgeModePopup(dialog);
        SetRoofItems(dialog, r);
        r.setupInProgress = false;
        break;
    case kOk: {
        ReadRoofItems(dialog, r);
        // Validation also fills in the computed quantity, so the items are written again before
        // any alert. In slope mode 2, an upper height of 300, a run of 100 and 45 degrees show a
        // lower height of 200.
        const RoofCheck check = ValidateRoofSettings(r);
        SetRoofItems(dialog, r);
        if (check.alertItem != 0) {
            HostSelectItemText(gHostCallback, dialog, check.offendingItem);
            HostShowAlertFromList(gHostCallback, kMessageList, check.alertItem);
            // A refused OK is handed back to the host as 0 instead of 1.
            item = 0;
        }
        break;
    }
    case kEdgeModePopup:
        if (!r.setupInProgress) {
            int16_t position = 0;
            HostGetSelectedChoice(gHostCallback, dialog, kEdgeModePopup, HostAddress(position));
            if (position >= 0 && position < 4)
                r.edgeMode = kEdgeModeOfPosition[position];
        }
        break;
    case kEnterLengthD:
    case kDeriveLengthD:
        r.deriveLengthD = item == kDeriveLengthD;
        if (item == kDeriveLengthD)
            HostEnableItem(gHostCallback, dialog, kLengthC, true);
        break;
    case kPlaceOnLayer: {
        uint8_t state = 0;
        HostGetItemBoolean(gHostCallback, dialog, kPlaceOnLayer, HostAddress(state));
        r.placeOnLayer = state != 0;
        if (r.placeOnLayer)
            HostSelectItemText(gHostCallback, dialog, kLayerName);
        break;
    }
    case kLayerName: {
        unsigned char text[kPStringBufferSize] = {};
        HostGetItemText(gHostCallback, dialog, kLayerName, HostAddress(text));
        // The name goes into the buffer that RunRoofDialog owns, not into the settings. The limit
        // passed is 19 + 1 = 20, within that buffer's 22 bytes.
        PStringCopy(text, r.layerName, kLayerNameMaxLength + 1);
        break;
    }
    default:
        // Only the choice is stored here; the quantity it names is computed on OK.
        if (IsSlopeModeRadio(item))
            r.slopeMode = SlopeModeOfRadio(item);
        break;
    }
}

void RoofDialogEvent(intptr_t dialog, intptr_t itemAddress, intptr_t, intptr_t userData) {
    if (itemAddress == 0 || userData == 0)
        return;
    auto& record = *reinterpret_cast<RoofDialogRecord*>(userData);
    int32_t item = 0;
    std::memcpy(&item, reinterpret_cast<const void*>(itemAddress), sizeof item);
    // Kept apart because the handler may set the item to 0, while the state update needs the event
    // that really came.
    const int32_t event = item;
    HandleRoofEvent(dialog, item, record);
    std::memcpy(reinterpret_cast<void*>(itemAddress), &item, sizeof item);
    UpdateRoofItemStates(dialog, event, record);
}

} // namespace

// The record borrows the name buffer of the settings instead of copying it, so the settings must
// outlive the record unless the pointer is redirected.
RoofDialogRecord DialogRecordFrom(RoofSettings& s) {
    RoofDialogRecord r;
    r.placeOnLayer = s.placeOnLayer != 0;
    r.layerName = s.layerName;
    r.lengthA = s.lengthA;
    r.lengthB = s.lengthB;
    r.edgeMode = s.edgeMode;
    r.lengthC = s.lengthC;
    r.lengthD = s.lengthD;
    r.vertex = s.vertex;
    r.angle = s.angle;
    r.run = s.run;
    r.lowerHeight = s.lowerHeight;
    r.extra = s.extra;
    r.upperHeight = s.upperHeight;
    r.deriveLengthD = s.enterLengthD == 0;
    r.slopeMode = s.slopeMode;
    return r;
}

// Leaves the layer name to the caller, and foundLayer, which the dialog record does not hold, as
// it was.
void CopyDialogRecordTo(const RoofDialogRecord& r, RoofSettings& s) {
    s.placeOnLayer = r.placeOnLayer ? 1 : 0;
    s.lengthA = r.lengthA;
    s.lengthB = r.lengthB;
    s.edgeMode = r.edgeMode;
    s.lengthC = r.lengthC;
    s.lengthD = r.lengthD;
    s.vertex = r.vertex;
    s.angle = r.angle;
    s.run = r.run;
    s.lowerHeight = r.lowerHeight;
    s.extra = r.extra;
    s.upperHeight = r.upperHeight;
    s.enterLengthD = r.deriveLengthD ? 0 : 1;
    s.slopeMode = r.slopeMode;
}

bool RunRoofDialog(RoofSettings& settings) {
    const intptr_t dialog = HostCreateDialogFromResource(gHostCallback, kDialogResource);
    if (dialog == 0 || !HostVerifyDialog(gHostCallback, dialog))
        return false;
    // The dialog edits a copy of the name too: Cancel keeps the stored one.
    unsigned char layerName[sizeof settings.layerName] = {};
    std::memcpy(layerName, settings.layerName, sizeof layerName);
    RoofDialogRecord record = DialogRecordFrom(settings);
    // Must follow DialogRecordFrom, which pointed the record at the stored name.
    record.layerName = layerName;
    const HostDialogEventProc handler = &RoofDialogEvent;
    // The host passes the record's address to the handler as user data, so the record and the name
    // buffer have to live until the run ends. A result other than 1 discards both.
    if (HostRunDialog(gHostCallback, dialog, reinterpret_cast<intptr_t>(handler),
                      HostAddress(record)) != 1)
        return false;
    CopyDialogRecordTo(record, settings);
    std::memcpy(settings.layerName, layerName, sizeof layerName);
    return true;
}
