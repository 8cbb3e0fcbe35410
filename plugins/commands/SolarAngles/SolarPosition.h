// The sun's position for a place, a date and a clock time, from a short
// series of published approximations (a year of 365 days). Angles are
// radians; longitudes and the time zone's meridian are positive to the west,
// latitudes positive to the north.
#pragma once

#include <cstdint>

inline constexpr double kDegreesPerRadian = 57.29577950560105;
inline constexpr double kRadiansPerDegree = 0.017453292522222223;
inline constexpr double kHalfTurn = 3.141592654;
inline constexpr double kFullTurn = 6.283185308;

// Days of the year before the month (1 to 12); 0 for any other value.
int32_t DaysBeforeMonth(int32_t month);

// The sun's declination on day n of the year (a Fourier series).
double SolarDeclination(int32_t dayNumber);
// The equation of time on day n of the year, in hours.
double EquationOfTime(int32_t dayNumber);

// Where the sun is seen from and when, by the clock of the time zone.
struct SolarMoment {
    double longitude = 0;
    double latitude = 0;
    double zoneMeridian = 0;
    int32_t dayNumber = 1;
    double clockHours = 0; // hour + minute / 60
    bool daylightSaving = false;
};

// The local solar time in hours, always within [0, 24).
double SolarTime(const SolarMoment& moment);

struct SunPosition {
    double azimuth = 0;  // from north, 0 to 2 pi
    double altitude = 0; // above the horizon; negative when the sun is down
};

// Never undefined: the arguments of the arc sine and cosine are kept within
// [-1, 1], and the azimuth stays 0 where the series gives none.
SunPosition SolarAzimuthAltitude(const SolarMoment& moment);
