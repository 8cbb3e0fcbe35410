/*
 * Lets the user edit the default taper angle and height in a modal dialog. EditTaperDefaults seeds
 * a TaperDialogData from the default record, RunTaperDialog hands its address to the host as user
 * data, and TaperDialogEvent fills the items at set-up and reads them back on OK. The record is
 * written only after the dialog has closed with OK.
 */
#include "TaperDialog.h"

#include "HostCallback.h"
#include "HostRoutines.h"
#include "RecordMemory.h"
#include "TaperParameters.h"

#include <cstring>

namespace {

constexpr int32_t kTaperDialog = 129;
constexpr int32_t kSetUpItem = -2605;
constexpr int32_t kOkItem = 1;
constexpr int32_t kHeightItem = 8;
constexpr int32_t kAngleItem = 9;
constexpr int32_t kDialogCancelled = -5;

intptr_t AddressOf(const void* p) {
    return reinterpret_cast<intptr_t>(p);
}

void ShowValues(int32_t dialog, const TaperDialogData& data) {
    unsigned char text[256] = {};
    HostFormatLength(gHostCallback, data.height, AddressOf(text));
    HostSetItemText(gHostCallback, dialog, kHeightItem, AddressOf(text));
    HostFormatAngle(gHostCallback, data.angle, AddressOf(text));
    HostSetItemText(gHostCallback, dialog, kAngleItem, AddressOf(text));
    HostSelectItemText(gHostCallback, dialog, kHeightItem);
}

// Both values are taken only when both texts parse.
void TakeValues(int32_t dialog, TaperDialogData& data) {
    unsigned char heightText[256] = {}, angleText[256] = {};
    HostGetItemText(gHostCallback, dialog, kHeightItem, AddressOf(heightText));
    HostGetItemText(gHostCallback, dialog, kAngleItem, AddressOf(angleText));
    // Parsing goes into locals so that a bad angle cannot leave a new height beside the old angle.
    // The dialog still counts as closed with OK then, and the earlier values are written back.
    double height = 0, angle = 0;
    if (HostParseLength(gHostCallback, AddressOf(heightText), AddressOf(&height)) &&
        HostParseAngle(gHostCallback, AddressOf(angleText), AddressOf(&angle))) {
        data.height = height;
        data.angle = angle;
    }
}

void TaperDialogEvent(intptr_t dialog, intptr_t itemAddress, intptr_t, intptr_t userData) {
    auto* data = reinterpret_cast<TaperDialogData*>(userData);
    if (data == nullptr || itemAddress == 0)
        return;
    int32_t item = 0;
    std::memcpy(&item, reinterpret_cast<const void*>(itemAddress), sizeof item);
    if (item == kSetUpItem)
        ShowValues(static_cast<int32_t>(dialog), *data);
    else if (item == kOkItem)
        TakeValues(static_cast<int32_t>(dialog), *data);
}

} // namespace

bool RunTaperDialog(TaperDialogData& data) {
    data.dialog = static_cast<int32_t>(HostCreateDialogFromResource(gHostCallback, kTaperDialog));
    if (!HostVerifyDialog(gHostCallback, data.dialog))
        return false;
    // Naming the pointer type makes the compiler check the handler's signature, which the cast to
    // an integer would hide.
    const HostDialogEventProc handler = &TaperDialogEvent;
    return HostRunDialog(gHostCallback, data.dialog, reinterpret_cast<intptr_t>(handler),
                         AddressOf(&data)) == 1;
}

int32_t EditTaperDefaults(intptr_t object, intptr_t format) {
    TaperDialogData data;
    intptr_t record = 0;
    // With an object given or no format, the record stays 0: the dialog opens with zeros and
    // WriteTaperParameters drops the result.
    if (object == 0 && format != 0) {
        record = HostFindAuxObjectOfType(gHostCallback, format, kRecordType);
        ReadTaperRecord(record, data.angle, data.height);
    }
    if (!RunTaperDialog(data))
        return kDialogCancelled;
    WriteTaperParameters(record, format, data.angle, data.height);
    return 0;
}
