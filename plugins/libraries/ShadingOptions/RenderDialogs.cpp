/*
 * Runs the two settings dialogs on the records kept with the drawing. RunDialog creates the
 * dialog, finds the record by its tag and passes the record's handle to the event handler as user
 * data. The handler fills the items from the record on the setup event and writes them back on OK,
 * so cancelling leaves the stored values alone. The quality handler also enables dependent items,
 * keeps the radio pair exclusive and holds the dialog open until ParseCount accepts the count.
 */
#include "RenderDialogs.h"

#include "RenderRecords.h"

#include "DialogItems.h"
#include "HostAddress.h"
#include "HostRoutines.h"
#include "PString.h"

#include <cctype>
#include <charconv>
#include <cstring>

namespace ShadingOptions {
namespace {

// Arrives where an item number would be; being negative, it cannot clash with the items below.
constexpr int32_t kSetupEvent = -2605;
constexpr int32_t kOk = 1;
constexpr intptr_t kGeneralDialog = 14000;
constexpr intptr_t kQualityDialog = 14001;
constexpr intptr_t kModeList = 10000;
constexpr int16_t kModes = 4;
constexpr int16_t kMaxCount = 31;

// The first three items have the same numbers in both dialogs, so the two handlers and the mode
// pop-up helpers share them.
enum Item : int32_t {
    kOptionA = 3,
    kModePopup = 5,
    kOptionB = 6,
    // The quality dialog's further items.
    kOptionC = 7,
    kFirstRadio = 8,
    kSecondRadio = 9,
    kOptionD = 10,
    kCountLabel = 11,
    kCountText = 12,
    kOptionE = 13,
    kOptionF = 14,
};

// The check boxes of options A to F of the quality dialog.
constexpr int32_t kQualityOptionItems[kQualityOptions] = {kOptionA, kOptionB, kOptionC,
                                                          kOptionD, kOptionE, kOptionF};

// The host's strings are numbered from 1 and the choices from 0, so string 1 becomes choice 0. The
// record's mode is mapped as well: mode 3 selects choice 2.
void FillModePopup(intptr_t dialog, int16_t mode) {
    for (int16_t index = 0; index < kModes; ++index) {
        unsigned char text[kPStringBufferSize] = {};
        HostGetIndexedString(gHostCallback, kModeList, index + 1, HostAddress(text), 1);
        HostInsertChoice(gHostCallback, dialog, kModePopup, HostAddress(text), index);
    }
    HostSelectChoice(gHostCallback, dialog, kModePopup, PopupIndexOfMode(mode), 1);
}

int16_t ChosenMode(intptr_t dialog) {
    // Starting at 0 makes the result mode 1 if the host leaves the index unset.
    int16_t index = 0;
    HostGetSelectedChoice(gHostCallback, dialog, kModePopup, HostAddress(index));
    return ModeOfPopupIndex(index);
}

// The event's item and the record of a dialog event; false without them.
bool EventParts(intptr_t itemAddress, intptr_t userData, int32_t& item, std::byte*& record) {
    if (itemAddress == 0 || userData == 0)
        return false;
    // Copied bytewise, so the address needs no particular alignment.
    std::memcpy(&item, reinterpret_cast<const void*>(itemAddress), sizeof item);
    // The handle is resolved anew for each event; no pointer into the record is kept between
    // events.
    record = NodeBytes(userData);
    return record != nullptr;
}

void GeneralEvent(intptr_t dialog, intptr_t itemAddress, intptr_t, intptr_t userData) {
    int32_t item = 0;
    std::byte* record = nullptr;
    if (!EventParts(itemAddress, userData, item, record))
        return;
    if (item == kSetupEvent) {
        SetItemBoolean(dialog, kOptionA, record[kGeneralOptionA] != std::byte{0});
        SetItemBoolean(dialog, kOptionB, record[kGeneralOptionB] != std::byte{0});
        FillModePopup(dialog, LoadBigEndian16(record + kGeneralMode));
    } else if (item == kOk) {
        record[kGeneralOptionA] = std::byte{ItemBoolean(dialog, kOptionA)};
        record[kGeneralOptionB] = std::byte{ItemBoolean(dialog, kOptionB)};
        StoreBigEndian16(record + kGeneralMode, ChosenMode(dialog));
        HostRedrawAll(gHostCallback);
    }
}

// Option B follows option A, the radio pair option C, the count option D.
void EnableQualityItems(intptr_t dialog) {
    // Reads the check boxes as they stand, so it has to run after setup and after each click on A,
    // C or D. Disabling an item does not clear its value, and OK still stores it.
    EnableItem(dialog, kOptionB, ItemBoolean(dialog, kOptionA));
    const bool shadows = ItemBoolean(dialog, kOptionC);
    EnableItem(dialog, kFirstRadio, shadows);
    EnableItem(dialog, kSecondRadio, shadows);
    const bool counted = ItemBoolean(dialog, kOptionD);
    EnableItem(dialog, kCountLabel, counted);
    EnableItem(dialog, kCountText, counted);
}

void SetUpQualityDialog(intptr_t dialog, const std::byte* record) {
    // The item table and the record's bytes run in parallel: i = 2 pairs option C's check box,
    // item 7, with byte 40.
    for (int i = 0; i < kQualityOptions; ++i)
        SetItemBoolean(dialog, kQualityOptionItems[i], record[kQualityOptionA + i] != std::byte{0});
    FillModePopup(dialog, LoadBigEndian16(record + kQualityMode));
    // Only 2 selects the first button; any other value, such as the default 1, selects the second.
    const bool first = LoadBigEndian16(record + kQualityRadio) == 2;
    SetItemBoolean(dialog, kFirstRadio, first);
    SetItemBoolean(dialog, kSecondRadio, !first);
    unsigned char count[kPStringBufferSize] = {};
    FormatPString(count, sizeof count, "%ld",
                  static_cast<long>(LoadBigEndian16(record + kQualityCount)));
    HostSetItemText(gHostCallback, dialog, kCountText, HostAddress(count));
    // Comes last because it depends on the check boxes set above.
    EnableQualityItems(dialog);
}

// Stores the dialog's values; false, with nothing stored, for an invalid count.
bool StoreQualityItems(intptr_t dialog, std::byte* record) {
    unsigned char text[kPStringBufferSize] = {};
    HostGetItemText(gHostCallback, dialog, kCountText, HostAddress(text));
    int16_t count = 0;
    // The text is a Pascal string: byte 0 is its length and the characters start at byte 1.
    // Parsing comes before every store, so a rejected count cannot leave the record half updated.
    // The count is parsed whether or not option D is on.
    if (!ParseCount(std::string_view(reinterpret_cast<const char*>(text + 1), text[0]), count))
        return false;
    StoreBigEndian16(record + kQualityCount, count);
    for (int i = 0; i < kQualityOptions; ++i)
        record[kQualityOptionA + i] = std::byte{ItemBoolean(dialog, kQualityOptionItems[i])};
    StoreBigEndian16(record + kQualityMode, ChosenMode(dialog));
    // Mirrors the setup: the first button is stored as 2, the second as 1.
    StoreBigEndian16(record + kQualityRadio, ItemBoolean(dialog, kFirstRadio) ? 2 : 1);
    return true;
}

void QualityEvent(intptr_t dialog, intptr_t itemAddress, intptr_t, intptr_t userData) {
    int32_t item = 0;
    std::byte* record = nullptr;
    if (!EventParts(itemAddress, userData, item, record))
        return;
    switch (item) {
    case kSetupEvent:
        SetUpQualityDialog(dialog, record);
        break;
    case kOptionA:
    case kOptionC:
    case kOptionD:
        EnableQualityItems(dialog);
        break;
    // Only the other button is cleared here; the clicked one is not touched.
    case kFirstRadio:
    case kSecondRadio:
        // The pair stays exclusive.
        SetItemBoolean(dialog, item == kFirstRadio ? kSecondRadio : kFirstRadio, false);
        break;
    case kOk:
        if (StoreQualityItems(dialog, record)) {
            HostRedrawAll(gHostCallback);
        } else {
            // The count's text is selected for retyping, and the event's item is overwritten with
            // 0 so that the host no longer sees OK.
            HostSelectItemText(gHostCallback, dialog, kCountText);
            const int32_t stayOpen = 0;
            std::memcpy(reinterpret_cast<void*>(itemAddress), &stayOpen, sizeof stayOpen);
        }
        break;
    default:
        break;
    }
}

bool RunDialog(intptr_t resource, uint32_t tag, HostDialogEventProc handler) {
    const intptr_t dialog = HostCreateDialogFromResource(gHostCallback, resource);
    if (!HostVerifyDialog(gHostCallback, dialog))
        return false;
    // FindRecord may create the record or replace an old one, so a dialog that is then cancelled
    // can still leave a record with defaults in the drawing.
    const intptr_t record = FindRecord(tag);
    if (record == 0)
        return false;
    return HostRunDialog(gHostCallback, dialog, reinterpret_cast<intptr_t>(handler), record) == kOk;
}

bool IsBlank(char c) {
    // The cast matters: isspace is undefined for a negative char other than EOF.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

bool ParseCount(std::string_view text, int16_t& count) {
    size_t at = 0;
    // from_chars accepts neither leading blanks nor a plus sign, so both are skipped by hand: for
    // " +12" it starts at position 2.
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    if (at < text.size() && text[at] == '+')
        ++at;
    long value = 0;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    // Fails when no number follows, as in empty text, and when the digits overflow a long.
    if (error != std::errc())
        return false;
    // Blanks may follow the number, but "12a" and "3.5" are rejected at the first other character.
    for (const char* rest = end; rest != text.data() + text.size(); ++rest) {
        if (!IsBlank(*rest))
            return false;
    }
    // Also catches negative numbers, which from_chars does parse: "-5", and "+-5" once the plus is
    // skipped. On failure count keeps its old value.
    if (value < 1 || value > kMaxCount)
        return false;
    count = static_cast<int16_t>(value);
    return true;
}

bool RunGeneralDialog() {
    return RunDialog(kGeneralDialog, kGeneralTag, &GeneralEvent);
}

bool RunQualityDialog() {
    return RunDialog(kQualityDialog, kQualityTag, &QualityEvent);
}

} // namespace ShadingOptions
