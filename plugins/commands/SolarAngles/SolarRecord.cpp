/*
 * Keeps the solar settings in a tagged data record attached to the drawing header and converts
 * them to the SolarMoment used by the sun formulas. FindOrCreateSolarRecord comes first: it brings
 * an existing record to native byte order or attaches a new one with defaults. ReadSolarSettings
 * and WriteSolarSettings rely on that and check neither size, version nor byte order. Each locks
 * the record for itself while it copies fields at fixed offsets.
 */
#include "SolarRecord.h"

#include "HostCallback.h"
#include "HostRoutines.h"
#include "RecordMemory.h"

#include "media/HandleLock.h"

#include <algorithm>
#include <cstring>

namespace {

// Offsets inside the packed settings block.
constexpr size_t kLatitude = 0, kLongitude = 8, kNorthAngle = 16, kMonth = 24, kDay = 26,
                 kHour = 28, kMinute = 30, kDaylightSaving = 32, kZoneMeridian = 34;
// These two lists drive the byte swap, so a new field of more than one byte must be added here
// too. The daylight saving flag is a single byte and needs no swap.
constexpr size_t kDoubles[] = {kLatitude, kLongitude, kNorthAngle, kZoneMeridian};
constexpr size_t kShorts[] = {kMonth, kDay, kHour, kMinute};

// The record's memory is reached only while the platform's lock holds it.
class RecordLock {
public:
    explicit RecordLock(intptr_t record) : record_(record) { media::LockHandle(record_); }
    ~RecordLock() { media::UnlockHandle(record_); }
    // A copy would unlock the same record a second time.
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;

private:
    intptr_t record_;
};

// The type of the value decides how many bytes are written. Copying bytes also allows offsets
// unsuitable for a direct double access, such as 34 for the zone meridian.
template <class T> void Put(std::byte* block, size_t offset, T value) {
    std::memcpy(block + offset, &value, sizeof value);
}

template <class T> T Get(const std::byte* block, size_t offset) {
    T value;
    std::memcpy(&value, block + offset, sizeof value);
    return value;
}

bool HasRecordSize(intptr_t record) {
    // Starting from 0 makes a record count as too small if the host reports no size.
    uint32_t size = 0;
    HostGetHandleSize(gHostCallback, record, reinterpret_cast<intptr_t>(&size));
    return size >= kSolarRecordSize;
}

intptr_t FindRecord(intptr_t header) {
    const intptr_t record = HostFindDataNode(gHostCallback, header, kSolarRecordTag);
    if (record == 0)
        return 0;
    RecordLock lock(record);
    std::byte* bytes = HandleBytes(record);
    // The size is tested first, so the version byte is read only from a record large enough to
    // hold it.
    if (!HasRecordSize(record) || uint8_t(bytes[kVersionOffset]) != kSolarRecordVersion) {
        HostDeleteObject(gHostCallback, record, 0);
        return 0;
    }
    // The marker changes together with the data; otherwise the next call would swap the settings
    // back.
    if (uint8_t(bytes[kByteOrderOffset]) != kNativeByteOrder) {
        SwapSolarSettings(bytes + kSettingsOffset);
        bytes[kByteOrderOffset] = std::byte{kNativeByteOrder};
    }
    return record;
}

intptr_t CreateRecord(intptr_t header) {
    const intptr_t record = HostCreateDataNode(gHostCallback, 0, kSolarRecordTag, kSolarRecordSize);
    if (record == 0)
        return 0;
    {
        // The block ends this lock before WriteSolarSettings takes its own.
        RecordLock lock(record);
        std::byte* bytes = HandleBytes(record);
        bytes[kByteOrderOffset] = std::byte{kNativeByteOrder};
        bytes[kVersionOffset] = std::byte{kSolarRecordVersion};
    }
    // The settings go in before the record is attached, so the header never receives an unfilled
    // one.
    WriteSolarSettings(record, DefaultSolarSettings());
    HostAttachAuxObject(gHostCallback, record, header);
    return record;
}

} // namespace

SolarSettings DefaultSolarSettings() {
    // Members not set here keep their initial values from SolarSettings.
    SolarSettings settings;
    settings.latitude = kDefaultPlace.latitude;
    settings.longitude = kDefaultPlace.longitude;
    settings.zoneMeridian = kDefaultZoneMeridian;
    return settings;
}

SolarMoment SolarMomentOf(const SolarSettings& s) {
    SolarMoment m;
    m.longitude = s.longitude;
    m.latitude = s.latitude;
    m.zoneMeridian = s.zoneMeridian;
    // 21 March gives 59 + 21 = day 80.
    m.dayNumber = DaysBeforeMonth(s.month) + s.day;
    // 14:30 becomes 14.5.
    m.clockHours = s.hour + s.minute / 60.0;
    m.daylightSaving = s.daylightSaving != 0;
    return m;
}

intptr_t FindOrCreateSolarRecord() {
    const intptr_t header = HostGetDrawingHeader(gHostCallback);
    const intptr_t found = FindRecord(header);
    // A record of the wrong size or version counts as not found, so a default one takes its place.
    return found != 0 ? found : CreateRecord(header);
}

SolarSettings ReadSolarSettings(intptr_t record) {
    RecordLock lock(record);
    const std::byte* b = HandleBytes(record) + kSettingsOffset;
    SolarSettings s;
    s.latitude = Get<double>(b, kLatitude);
    s.longitude = Get<double>(b, kLongitude);
    s.northAngle = Get<double>(b, kNorthAngle);
    s.month = Get<int16_t>(b, kMonth);
    s.day = Get<int16_t>(b, kDay);
    s.hour = Get<int16_t>(b, kHour);
    s.minute = Get<int16_t>(b, kMinute);
    s.daylightSaving = Get<uint8_t>(b, kDaylightSaving);
    s.zoneMeridian = Get<double>(b, kZoneMeridian);
    return s;
}

void WriteSolarSettings(intptr_t record, const SolarSettings& s) {
    RecordLock lock(record);
    std::byte* b = HandleBytes(record) + kSettingsOffset;
    Put(b, kLatitude, s.latitude);
    Put(b, kLongitude, s.longitude);
    Put(b, kNorthAngle, s.northAngle);
    Put(b, kMonth, s.month);
    Put(b, kDay, s.day);
    Put(b, kHour, s.hour);
    Put(b, kMinute, s.minute);
    Put(b, kDaylightSaving, s.daylightSaving);
    // Clears the byte between the flag at 32 and the meridian at 34, so no stale value is stored.
    Put<uint8_t>(b, kDaylightSaving + 1, 0);
    Put(b, kZoneMeridian, s.zoneMeridian);
}

void SwapSolarSettings(std::byte* block) {
    // Reversing is its own inverse, so the same call converts in either direction.
    for (const size_t offset : kDoubles)
        std::reverse(block + offset, block + offset + sizeof(double));
    for (const size_t offset : kShorts)
        std::reverse(block + offset, block + offset + sizeof(int16_t));
}
