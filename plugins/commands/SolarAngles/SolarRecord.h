// The solar command's settings as the drawing keeps them: a data node tagged
// 'AzEl' of 80 bytes in the drawing header's auxiliary list. Bytes 0 to 35
// belong to others and are never touched; byte 36 marks the byte order (2:
// this machine's), byte 37 holds the version (3) and bytes 38 to 79 the
// settings, packed without padding.
#pragma once

#include "SolarPosition.h"

#include <cstddef>
#include <cstdint>

struct SolarSettings {
    double latitude = 0;   // radians, north positive
    double longitude = 0;  // radians, west positive
    double northAngle = 0; // radians; the drawing's north, added to the azimuth
    int16_t month = 1;     // 1 to 12
    int16_t day = 31;      // 1 to 31
    int16_t hour = 12;     // 0 to 23
    int16_t minute = 0;    // 0 to 59
    uint8_t daylightSaving = 0;
    double zoneMeridian = 0; // radians, west positive
};

struct Place {
    double latitude;
    double longitude;
};
// Where a new record starts: in the northern and western hemispheres, on the
// meridian of the default time zone.
inline constexpr Place kDefaultPlace{40 * kRadiansPerDegree, 75 * kRadiansPerDegree};
inline constexpr double kDefaultZoneMeridian = 1.3089969391666667; // 75 degrees west

SolarSettings DefaultSolarSettings();

// The moment the settings name: the day of the year and the clock time.
SolarMoment SolarMomentOf(const SolarSettings& settings);

inline constexpr uint32_t kSolarRecordTag = 0x417A456C; // 'AzEl'
inline constexpr size_t kSolarRecordSize = 80;
inline constexpr size_t kByteOrderOffset = 36;
inline constexpr size_t kVersionOffset = 37;
inline constexpr size_t kSettingsOffset = 38;
inline constexpr uint8_t kNativeByteOrder = 2;
inline constexpr uint8_t kSolarRecordVersion = 3;

// The record on the drawing header, its settings in this machine's byte
// order: a record of another version is replaced by a new one with the
// default settings. 0 when there is none and none can be made.
intptr_t FindOrCreateSolarRecord();

SolarSettings ReadSolarSettings(intptr_t record);
void WriteSolarSettings(intptr_t record, const SolarSettings& settings);

// Reverses in place the bytes of the four doubles and of the four 16-bit
// fields of a packed settings block; the other bytes stay.
void SwapSolarSettings(std::byte* block);
