/*
 * Computes where the sun stands from a SolarMoment by closed formulas, without state. SolarTime
 * corrects the clock to local solar time, and SolarAzimuthAltitude combines that with the
 * declination of the day. Both depend on the day number, which counts from 1.
 */
#include "SolarPosition.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr double kHoursPerDay = 24;
constexpr double kDegreesPerHourOfTime = 15;
constexpr double kRadiansPerHour = 0.26179938783333334;

// Rounding may carry a sine or cosine just past 1.
double Unit(double x) {
    return std::clamp(x, -1.0, 1.0);
}

} // namespace

int32_t DaysBeforeMonth(int32_t month) {
    return month >= 1 && month <= 12 ? kDaysBefore[month - 1] : 0;
}

double SolarDeclination(int32_t dayNumber) {
    // The year as an angle: day 1 gives 0.
    const double g = (dayNumber - 1) * kFullTurn / 365;
    return 0.006918 - 0.399912 * std::cos(g) + 0.070257 * std::sin(g) - 0.006758 * std::cos(2 * g) +
           0.000907 * std::sin(2 * g) - 0.002697 * std::cos(3 * g) + 0.00148 * std::sin(3 * g);
}

double EquationOfTime(int32_t dayNumber) {
    return 0.17 * std::sin(0.03369000165147453 * (dayNumber - 80)) -
           0.129 * std::sin(0.017699113543661972 * (dayNumber - 8));
}

double SolarTime(const SolarMoment& m) {
    // A place at 71 degrees west in the zone of 75 gains 4 / 15 hour, about 16 minutes.
    double s = m.clockHours + EquationOfTime(m.dayNumber) +
               (m.zoneMeridian - m.longitude) * kDegreesPerRadian / kDegreesPerHourOfTime;
    if (m.daylightSaving)
        s -= 1;
    // fmod keeps the sign, so -1 stays -1 and becomes 23 below.
    s = std::fmod(s, kHoursPerDay);
    if (s < 0)
        s += kHoursPerDay;
    // A tiny negative remainder lifted by a day rounds to 24 itself.
    return s < kHoursPerDay ? s : 0;
}

SunPosition SolarAzimuthAltitude(const SolarMoment& m) {
    const double declination = SolarDeclination(m.dayNumber);
    const double hourAngle = SolarTime(m) * kRadiansPerHour; // from midnight
    const double sinLat = std::sin(m.latitude), cosLat = std::cos(m.latitude);
    const double sinDec = std::sin(declination), cosDec = std::cos(declination);
    SunPosition sun;
    // The cosine is subtracted because the angle counts from midnight: at noon it is -1.
    sun.altitude = std::asin(Unit(sinLat * sinDec - std::cos(hourAngle) * cosDec * cosLat));
    const double c = std::cos(sun.altitude) * cosLat;
    // Avoids a division by zero.
    if (c == 0)
        return sun;
    const double a = std::acos(Unit((sinDec - std::sin(sun.altitude) * sinLat) / c));
    // The arc cosine covers only the eastern half; after noon it is mirrored, so 90 degrees
    // becomes 270.
    if (hourAngle > 0 && hourAngle <= kHalfTurn)
        sun.azimuth = a;
    else if (hourAngle == 0 || (hourAngle > kHalfTurn && hourAngle <= kFullTurn))
        sun.azimuth = kFullTurn - a;
    return sun;
}
