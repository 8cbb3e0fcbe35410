// The solar position series against values computed by hand from the
// published approximations, for a table of dates, times and places.
#include "SolarPosition.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each row pairs a date, clock time and place with hand-computed results. MomentOf turns a row
// into the radians and day number the series take, and the tests then compare solar time, altitude
// and azimuth, or sweep a grid of latitudes, days and hours where only the ranges are checked.
struct Case {
    const char* what;
    int32_t month, day;
    double clockHours;
    // Longitudes count positive to the west, so places east of Greenwich are negative.
    double latitude, longitude, zoneMeridian; // degrees
    bool daylightSaving;
    // Solar time is in hours, the angles in radians. Azimuth runs clockwise from north, so a
    // morning sun lies below pi; altitude is negative below the horizon.
    double solarTime, altitude, azimuth;
};

const Case kCases[] = {
    {"winter noon on the zone's meridian", 1, 31, 12, 40, 75, 75, false, 11.779469019308564,
     0.5638125341131538, 3.0764778603400464},
    {"midsummer noon", 6, 21, 12, 40, 75, 75, false, 11.976626455148255, 1.2819338545489554,
     3.121884783068591},
    {"summer morning, daylight saving", 6, 21, 9.5, 40, 75, 75, true, 8.476626455148255,
     0.7480539388542112, 1.640755367892089},
    {"southern summer afternoon, east", 12, 21, 15, -33.9, -18.4, -30, false, 14.271959891648429,
     1.0207812854831047, 4.893206689339033},
    {"just after midnight", 3, 20, 0 + 10 / 60.0, 51.5, 0.1, 0, false, 0.03158749247892738,
     -0.6799709341523142, 0.010634614025931322},
    {"solar time before midnight wraps up", 3, 20, 5 / 60.0, 51.5, 0.1, 0, false,
     23.948254159145595, -0.6799248503876008, 6.265764380733364},
    {"solar time past midnight wraps down", 9, 1, 23 + 50 / 60.0, 35, -140, -135, false,
     0.1607420644723021, -0.8092948534273157, 0.06032549348126021},
};

SolarMoment MomentOf(const Case& c) {
    SolarMoment m;
    // Days count from 1: June 21 is 151 + 21 = 172.
    m.dayNumber = DaysBeforeMonth(c.month) + c.day;
    m.clockHours = c.clockHours;
    m.latitude = c.latitude * kRadiansPerDegree;
    m.longitude = c.longitude * kRadiansPerDegree;
    m.zoneMeridian = c.zoneMeridian * kRadiansPerDegree;
    m.daylightSaving = c.daylightSaving;
    return m;
}

TEST(SolarPositionTest, SeriesMatchHandComputedValues) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const SolarMoment moment = MomentOf(c);
        EXPECT_NEAR(SolarTime(moment), c.solarTime, 1e-9);
        const SunPosition sun = SolarAzimuthAltitude(moment);
        EXPECT_NEAR(sun.altitude, c.altitude, 1e-9);
        EXPECT_NEAR(sun.azimuth, c.azimuth, 1e-9);
    }
    // In hours: the first row's solar time, 11.779469, is noon plus this value.
    EXPECT_NEAR(EquationOfTime(31), -0.2205309806914366, 1e-12);
}

TEST(SolarPositionTest, DaysBeforeMonthCountsAYearOf365Days) {
    EXPECT_EQ(DaysBeforeMonth(1), 0);
    EXPECT_EQ(DaysBeforeMonth(3), 59);
    EXPECT_EQ(DaysBeforeMonth(12), 334);
    // Months outside 1 to 12 give 0.
    EXPECT_EQ(DaysBeforeMonth(0), 0);
    EXPECT_EQ(DaysBeforeMonth(13), 0);
}

// At the poles and at every hour the series stay defined: no argument of an
// arc sine or cosine leaves [-1, 1] and every hour angle gets an azimuth.
TEST(SolarPositionTest, PositionIsDefinedEverywhere) {
    for (int latitude = -90; latitude <= 90; latitude += 15) {
        // Samples days 1, 74, 147, 220 and 293.
        for (int day = 1; day <= 365; day += 73) {
            for (int quarter = 0; quarter < 96; ++quarter) {
                SolarMoment m;
                m.latitude = latitude * kRadiansPerDegree;
                // Ten degrees west of the zone meridian puts solar time about 40 minutes behind
                // the clock, so the first quarters of the day must wrap to the previous evening.
                m.longitude = 100 * kRadiansPerDegree;
                m.zoneMeridian = 90 * kRadiansPerDegree;
                m.dayNumber = day;
                m.clockHours = quarter / 4.0;
                const double solarTime = SolarTime(m);
                ASSERT_GE(solarTime, 0);
                ASSERT_LT(solarTime, 24);
                const SunPosition sun = SolarAzimuthAltitude(m);
                ASSERT_TRUE(std::isfinite(sun.altitude) && std::isfinite(sun.azimuth))
                    << latitude << " " << day << " " << quarter;
                ASSERT_GE(sun.azimuth, 0);
                // Just above two pi, leaving room for rounding at a full turn.
                ASSERT_LE(sun.azimuth, 6.283185308);
            }
        }
    }
}

} // namespace
