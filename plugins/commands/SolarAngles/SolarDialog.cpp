/*
 * Shows the solar settings in a modal dialog and writes them back only when OK is accepted.
 * RunSolarDialog keeps a DialogRecord on its stack and hands its address to the host, which passes
 * it to SolarDialogEvent with each event. The setup event turns the settings into items, later
 * edits recompute the displayed sun position from the items, and OK validates the items before
 * storing them. On the way, signed radians become unsigned degrees with a radio pair, and the
 * 24-hour clock becomes 1 to 12 with AM or PM, so Fill and ReadDialog must stay exact inverses.
 */
#include "SolarDialog.h"

#include "DialogItems.h"
#include "HostAddress.h"
#include "HostCallback.h"
#include "HostRoutines.h"
#include "PString.h"
#include "TXString.h"

#include "media/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

namespace {

constexpr int32_t kDialogResource = 14010;
constexpr int32_t kMorningConfirmation = 13000;
constexpr int32_t kEveningConfirmation = 13010;
constexpr int32_t kSetupEvent = -2605;

// String lists: month names, day numbers, time zones, notes of bad entries.
constexpr int32_t kMonthNames = 13000;
constexpr int32_t kDayNumbers = 13500;
constexpr int32_t kTimeZones = 14000;
constexpr int32_t kNotes = 12000;
// The 25 zones are 15 degrees apart and include both ends, -180 and +180.
constexpr int16_t kMonths = 12, kDays = 31, kZones = 25;
constexpr int16_t kDaysInShortestMonth = 28;

// Compass pictures: one per 15 degrees of north angle.
constexpr int32_t kFirstCompassPicture = 12000;
// Picture numbers run from 12000 to 12230 in tens.
constexpr int32_t kCompassPictureStep = 10;
constexpr int32_t kCompassPictures = 24;

// The numbers address items of the dialog resource and must agree with it. kOk also serves as the
// closing result that means yes in the two confirmation dialogs.
enum Item : int32_t {
    kOk = 1,
    kLatitude = 7,
    kNorth = 8,
    kSouth = 9,
    kLongitude = 11,
    kEast = 12,
    kWest = 13,
    kTimeZone = 15,
    kNorthAngle = 18,
    kMonth = 21,
    kDay = 23,
    kHour = 25,
    kMinute = 27,
    kAm = 28,
    kPm = 29,
    kDaylightSaving = 30,
    kAzimuthText = 33,
    kAltitudeText = 35,
    kOppositeLabel = 36,
    kOppositeText = 37,
    kSolarTimeText = 39,
    kCompass = 40,
};

enum Note : int32_t { kBadLatitude = 1, kBadLongitude, kBadNorthAngle, kBadHour, kBadMinute };

// What the event handler works on. Displays are refreshed only while
// updating is on; it is off while the handler fills items.
struct DialogRecord {
    // Points at the caller's settings, which Fill reads and only ValidateAndStore changes.
    SolarSettings* settings = nullptr;
    intptr_t dialog = 0;
    int32_t result = 0;
    bool updating = false;
};

// The dialog's entries, read as the settings hold them.
struct Reading {
    // Filled only up to the failed entry when the reading is not valid; later members keep their
    // defaults.
    SolarSettings settings;
    bool valid = false;
    Note failed = kBadLatitude; // the first entry out of range when not valid
};

// The zero length byte leaves an empty Pascal string if the host writes nothing.
void ListItem(int32_t list, int32_t item, unsigned char* text) {
    text[0] = 0;
    HostGetIndexedString(gHostCallback, list, item, reinterpret_cast<intptr_t>(text), 0);
}

void SetText(intptr_t dialog, int32_t item, const unsigned char* text) {
    HostSetItemText(gHostCallback, dialog, item, reinterpret_cast<intptr_t>(text));
}

// List items count from 1 and choices from 0, so day 29 becomes choice 28.
void FillPopup(intptr_t dialog, int32_t item, int32_t list, int16_t first, int16_t last) {
    unsigned char text[kPStringBufferSize];
    for (int16_t n = first; n <= last; ++n) {
        ListItem(list, n, text);
        HostInsertChoice(gHostCallback, dialog, item, reinterpret_cast<intptr_t>(text), n - 1);
    }
}

void Select(intptr_t dialog, int32_t item, int32_t index) {
    HostSelectChoice(gHostCallback, dialog, item, index, 1);
}

// The dialog's radio pairs are kept exclusive here: the first button on when
// firstOn, else the second.
void SetRadioPair(intptr_t dialog, int32_t first, int32_t second, bool firstOn) {
    SetItemBoolean(dialog, first, firstOn);
    SetItemBoolean(dialog, second, !firstOn);
}

// An item that belongs to no pair is its own partner.
int32_t RadioPartner(int32_t item) {
    constexpr std::pair<int32_t, int32_t> kPairs[] = {{kNorth, kSouth}, {kEast, kWest}, {kAm, kPm}};
    for (const auto& [first, second] : kPairs) {
        if (item == first || item == second)
            return item == first ? second : first;
    }
    return item;
}

int16_t ChoiceCount(intptr_t dialog, int32_t item) {
    int16_t count = 0;
    HostGetChoiceCount(gHostCallback, dialog, item, HostAddress(count));
    return count;
}

// Days 1 to 28, then 29 and 30 unless the month is February, and 31 in the
// months that have it; the chosen day stays when it still exists.
void AdjustDayPopup(DialogRecord& record) {
    // The former state is restored at the end, not simply switched on, because Fill also calls
    // this while updating is off.
    const bool updating = record.updating;
    // With updating off, a day or month event that arrives during the rebuild is ignored and
    // cannot re-enter this function.
    record.updating = false;
    const intptr_t dialog = record.dialog;
    const int16_t chosen = SelectedChoice(dialog, kDay);
    // Choices are removed from the end so the indexes still to be visited do not shift. A full
    // list loses 30, 29 and 28, which leaves days 1 to 28.
    for (int16_t index = ChoiceCount(dialog, kDay) - 1; index >= kDaysInShortestMonth; --index)
        HostRemoveChoice(gHostCallback, dialog, kDay, index);
    const int16_t month = SelectedChoice(dialog, kMonth) + 1;
    // February has 28 days in every year, in step with the 365-day year of the sun formulas.
    if (month != 2) {
        const bool hasDay31 = month != 4 && month != 6 && month != 9 && month != 11;
        FillPopup(dialog, kDay, kDayNumbers, kDaysInShortestMonth + 1,
                  hasDay31 ? kDays : kDays - 1);
    }
    // A day that no longer exists falls back to the 1st, not to the month's last day: going from
    // 31 January to April leaves choice 30 in a list of 30, so choice 0 is selected.
    Select(dialog, kDay, chosen >= 0 && chosen < ChoiceCount(dialog, kDay) ? chosen : 0);
    record.updating = updating;
}

// An empty result means the host could not read the item as a number, which keeps a bad entry
// apart from a real 0.
std::optional<double> ItemValue(intptr_t dialog, int32_t item, int32_t kind) {
    double value = 0;
    if (!HostGetItemReal(gHostCallback, dialog, item, kind, HostAddress(value)))
        return std::nullopt;
    return value;
}

std::optional<int32_t> ItemWhole(intptr_t dialog, int32_t item) {
    int32_t value = 0;
    if (!HostGetItemInteger(gHostCallback, dialog, item, HostAddress(value)))
        return std::nullopt;
    return value;
}

// Reads every entry; the reading is valid when latitude (0 to 90), longitude
// (0 to 180), north angle (at least 0 when required), hour (1 to 12) and
// minute (0 to 59) are numbers in range.
Reading ReadDialog(intptr_t dialog, bool northAngleMustBePositive) {
    // Entries are judged in a fixed order, so the note shown at OK names the first bad one. The
    // popups and the daylight saving box are read without a range check.
    Reading r;
    SolarSettings& s = r.settings;
    const auto latitude = ItemValue(dialog, kLatitude, kRealAngle);
    const auto longitude = ItemValue(dialog, kLongitude, kRealAngle);
    const auto northAngle = ItemValue(dialog, kNorthAngle, kRealAngle);
    const auto hour = ItemWhole(dialog, kHour);
    const auto minute = ItemWhole(dialog, kMinute);
    s.month = static_cast<int16_t>(SelectedChoice(dialog, kMonth) + 1);
    s.day = static_cast<int16_t>(SelectedChoice(dialog, kDay) + 1);
    s.daylightSaving = ItemBoolean(dialog, kDaylightSaving) ? 1 : 0;
    // Choice 0 is the meridian at -180 degrees, choice 12 is 0 and choice 17 is 15 * 17 - 180 = 75
    // degrees west.
    s.zoneMeridian = (15.0 * SelectedChoice(dialog, kTimeZone) - 180) * kRadiansPerDegree;
    // The test for a missing value has to come first, since the others dereference it.
    if (!latitude || *latitude < 0 || *latitude > 90) {
        r.failed = kBadLatitude;
        return r;
    }
    // The field holds only the size of the angle; the radio pair supplies the sign, negative for
    // south.
    s.latitude = *latitude * kRadiansPerDegree * (ItemBoolean(dialog, kSouth) ? -1 : 1);
    if (!longitude || *longitude < 0 || *longitude > 180) {
        r.failed = kBadLongitude;
        return r;
    }
    // East is negative here because longitudes count positive to the west.
    s.longitude = *longitude * kRadiansPerDegree * (ItemBoolean(dialog, kEast) ? -1 : 1);
    // A negative north angle passes for the live displays but not at OK. There is no upper limit.
    if (!northAngle || (northAngleMustBePositive && *northAngle < 0)) {
        r.failed = kBadNorthAngle;
        return r;
    }
    s.northAngle = *northAngle * kRadiansPerDegree;
    if (!hour || *hour < 1 || *hour > 12) {
        r.failed = kBadHour;
        return r;
    }
    const bool am = ItemBoolean(dialog, kAm);
    // 12 AM becomes 0, 12 PM stays 12, 3 AM stays 3 and 3 PM becomes 15.
    s.hour = static_cast<int16_t>(*hour == 12 ? (am ? 0 : 12) : (am ? *hour : *hour + 12));
    if (!minute || *minute < 0 || *minute > 59) {
        r.failed = kBadMinute;
        return r;
    }
    s.minute = static_cast<int16_t>(*minute);
    r.valid = true;
    return r;
}

// Two digits: a single digit gets a leading "0".
void AppendTwoDigits(TXString& text, int32_t number) {
    // Pascal string: byte 0 is the length, followed by at most 11 characters for an int32_t.
    unsigned char digits[12];
    media::NumberToText(number, digits);
    // A length of 1 means a number from 0 to 9, so 7 is appended as "07".
    if (digits[0] == 1)
        text += "0";
    text += TXString(digits);
}

void ShowAngle(intptr_t dialog, int32_t item, double radians) {
    unsigned char text[kPStringBufferSize] = {};
    HostFormatAngle(gHostCallback, radians * kDegreesPerRadian, HostAddress(text));
    SetText(dialog, item, text);
}

void UpdateDisplays(const DialogRecord& record) {
    const intptr_t dialog = record.dialog;
    // Half-typed entries are normal while the user edits, so an invalid reading raises no note;
    // the displays then show 00:00 without AM or PM, and a zero azimuth and altitude.
    const Reading reading = ReadDialog(dialog, false);
    int32_t shownHour = 0, shownMinutes = 0;
    bool am = false;
    double azimuth = 0, altitude = 0;
    if (reading.valid) {
        const SolarMoment moment = SolarMomentOf(reading.settings);
        const double solarTime = SolarTime(moment);
        const int32_t hours = static_cast<int32_t>(solarTime);
        am = hours < 12;
        // A solar time of 13.5 shows as 01:30 PM, and hour 0 shows as 12 AM.
        shownHour = hours % 12 == 0 ? 12 : hours % 12;
        // Minutes are cut off, not rounded, so they never reach 60: 13.999 hours shows 59.
        shownMinutes = static_cast<int32_t>((solarTime - hours) * 60);
        const SunPosition sun = SolarAzimuthAltitude(moment);
        // Turns the azimuth from north into one measured from south, positive to the east: 90
        // degrees (east) stays 90, 180 (south) becomes 0 and 270 (west) becomes -90. The north
        // angle is not part of this display.
        azimuth = kHalfTurn - sun.azimuth;
        altitude = sun.altitude;
    }
    TXString time;
    AppendTwoDigits(time, shownHour);
    time += ":";
    AppendTwoDigits(time, shownMinutes);
    if (reading.valid)
        time += am ? " AM" : " PM";
    SetText(dialog, kSolarTimeText, time.GetPString());
    ShowAngle(dialog, kAzimuthText, azimuth);
    ShowAngle(dialog, kAltitudeText, altitude);
    // The opposite direction, half a turn away, with the sign chosen so the result stays within
    // half a turn: 90 gives -90, and 0 gives 180.
    ShowAngle(dialog, kOppositeText, azimuth > 0 ? azimuth - kHalfTurn : azimuth + kHalfTurn);
    // The opposite azimuth is active only for places set to south.
    const bool north = ItemBoolean(dialog, kNorth);
    EnableItem(dialog, kOppositeLabel, !north);
    EnableItem(dialog, kOppositeText, !north);
}

// Runs with updating off, because the items are inconsistent until the last one is set.
void Fill(DialogRecord& record) {
    const intptr_t dialog = record.dialog;
    const SolarSettings& s = *record.settings;
    FillPopup(dialog, kMonth, kMonthNames, 1, kMonths);
    Select(dialog, kMonth, s.month - 1);
    // All 31 days go in first so that any stored day can be selected; AdjustDayPopup then trims
    // the list, and for that it needs the month selected already.
    FillPopup(dialog, kDay, kDayNumbers, 1, kDays);
    Select(dialog, kDay, s.day - 1);
    AdjustDayPopup(record);
    FillPopup(dialog, kTimeZone, kTimeZones, 1, kZones);
    // A stored meridian outside the list selects its nearer end, one that is no
    // number the first entry.
    const double zone = std::trunc((s.zoneMeridian * kDegreesPerRadian + 187.5) / 15);
    // Inverse of the zone formula in ReadDialog; 187.5 is 180 plus half a step, which rounds to
    // the nearest zone. A meridian of 75 degrees gives 262.5 / 15 = 17.5, hence choice 17. The
    // comparison is false for a NaN, which therefore ends at 0.
    Select(dialog, kTimeZone, zone >= 0 ? static_cast<int32_t>(std::min(zone, kZones - 1.0)) : 0);
    SetItemBoolean(dialog, kDaylightSaving, s.daylightSaving != 0);
    HostSetItemReal(gHostCallback, dialog, kLatitude, kRealAngle,
                    std::fabs(s.latitude) * kDegreesPerRadian);
    SetRadioPair(dialog, kNorth, kSouth, s.latitude >= 0);
    HostSetItemReal(gHostCallback, dialog, kLongitude, kRealAngle,
                    std::fabs(s.longitude) * kDegreesPerRadian);
    // West comes first because a positive longitude lies west.
    SetRadioPair(dialog, kWest, kEast, s.longitude >= 0);
    HostSetItemReal(gHostCallback, dialog, kNorthAngle, kRealAngle,
                    s.northAngle * kDegreesPerRadian);
    SetRadioPair(dialog, kPm, kAm, s.hour > 11);
    // Hours 0 and 12 both show as 12 and 15 shows as 3; the AM and PM pair set above tells them
    // apart.
    HostSetItemInteger(gHostCallback, dialog, kHour, s.hour % 12 == 0 ? 12 : s.hour % 12);
    HostSetItemInteger(gHostCallback, dialog, kMinute, s.minute);
    if (ItemBoolean(dialog, kNorth)) {
        EnableItem(dialog, kOppositeLabel, false);
        EnableItem(dialog, kOppositeText, false);
    }
}

// The compass picture of the north angle, one per 15 degrees.
void ShowCompass(const DialogRecord& record) {
    const auto degrees = ItemValue(record.dialog, kNorthAngle, kRealAngle);
    // While the field holds no number, the compass keeps its last picture.
    if (degrees) {
        double whole = std::trunc(*degrees);
        if (whole >= 360)
            whole = std::fmod(whole, 360);
        // 100 degrees gives step 6 and picture 12060; 375 wraps to 15 and gives step 1. Angles
        // between -15 and 0 truncate to step 0, and lower ones leave the picture as it is.
        const double step = std::trunc(whole / 15);
        if (step >= 0 && step < kCompassPictures)
            HostSetItemValue(gHostCallback, record.dialog, kCompass,
                             kFirstCompassPicture +
                                 kCompassPictureStep * static_cast<int32_t>(step));
    }
    // The picture changes even while updating is off; only the text displays wait for it.
    if (record.updating)
        UpdateDisplays(record);
}

// The confirmations need no handling of their own events, only the item that closes them.
void IgnoreEvent(intptr_t, intptr_t, intptr_t, intptr_t) {}

// Also false when the confirmation cannot be created, which ValidateAndStore treats like a
// refusal.
bool Confirmed(int32_t resource) {
    const intptr_t dialog = HostCreateDialogFromResource(gHostCallback, resource);
    if (dialog == 0 || !HostVerifyDialog(gHostCallback, dialog))
        return false;
    const HostDialogEventProc handler = &IgnoreEvent;
    return HostRunDialog(gHostCallback, dialog, reinterpret_cast<intptr_t>(handler), 0) == kOk;
}

// True when the settings took the dialog's values and the dialog may close.
bool ValidateAndStore(DialogRecord& record) {
    const intptr_t dialog = record.dialog;
    const Reading reading = ReadDialog(dialog, true);
    if (!reading.valid) {
        // The Note values double as item numbers in the list of notes.
        HostShowNoteFromList(gHostCallback, kNotes, reading.failed);
        return false;
    }
    const SunPosition sun = SolarAzimuthAltitude(SolarMomentOf(reading.settings));
    // With the sun below the horizon the user is asked about the other half of the day. Agreeing
    // flips the AM and PM pair and keeps the dialog open with fresh displays, so OK must be
    // pressed again; otherwise the values are stored as entered.
    if (sun.altitude < 0) {
        const bool am = ItemBoolean(dialog, kAm);
        if (Confirmed(am ? kMorningConfirmation : kEveningConfirmation)) {
            // When AM was on this turns PM on, and the reverse.
            SetRadioPair(dialog, kPm, kAm, am);
            UpdateDisplays(record);
            return false;
        }
    }
    *record.settings = reading.settings;
    return true;
}

void SolarDialogEvent(intptr_t, intptr_t itemAddress, intptr_t, intptr_t userData) {
    auto* record = reinterpret_cast<DialogRecord*>(userData);
    if (record == nullptr || itemAddress == 0)
        return;
    int32_t item = 0;
    // The host passes the address of the item number, not the number itself; the OK case below
    // writes through the same address.
    std::memcpy(&item, reinterpret_cast<const void*>(itemAddress), sizeof item);
    switch (item) {
    case kSetupEvent:
        // Setting the items may raise events for them; with updating off these do not recompute
        // the displays from a half-filled dialog. One refresh follows at the end.
        record->updating = false;
        Fill(*record);
        record->updating = true;
        UpdateDisplays(*record);
        break;
    case kOk:
        if (!ValidateAndStore(*record)) {
            // Replacing the item number with 0 withdraws the OK, so the dialog stays open.
            const int32_t stay = 0;
            std::memcpy(reinterpret_cast<void*>(itemAddress), &stay, sizeof stay);
        }
        break;
    case kNorthAngle:
        ShowCompass(*record);
        break;
    case kMonth:
    case kDay:
        if (record->updating) {
            AdjustDayPopup(*record);
            UpdateDisplays(*record);
        }
        break;
    case kNorth:
    case kSouth:
    case kEast:
    case kWest:
    case kAm:
    case kPm:
        // Acts only for a button that is now on: it stays on and its partner goes off. Both cases
        // then share the refresh below.
        if (ItemBoolean(record->dialog, item))
            SetRadioPair(record->dialog, item, RadioPartner(item), true);
        [[fallthrough]];
    case kLatitude:
    case kLongitude:
    case kTimeZone:
    case kHour:
    case kMinute:
    case kDaylightSaving:
        if (record->updating)
            UpdateDisplays(*record);
        break;
    default:
        break;
    }
}

} // namespace

bool RunSolarDialog(SolarSettings& settings) {
    // The host holds this record's address while the dialog runs, so it must outlive
    // HostRunDialog.
    DialogRecord record;
    record.settings = &settings;
    record.dialog = HostCreateDialogFromResource(gHostCallback, kDialogResource);
    if (record.dialog == 0 || !HostVerifyDialog(gHostCallback, record.dialog))
        return false;
    const HostDialogEventProc handler = &SolarDialogEvent;
    record.result = static_cast<int32_t>(HostRunDialog(
        gHostCallback, record.dialog, reinterpret_cast<intptr_t>(handler), HostAddress(record)));
    // False stands for a cancelled dialog as well as one that could not be created; the settings
    // are unchanged in both cases.
    return record.result == kOk;
}
