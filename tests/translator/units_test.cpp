/*
 * Checks the unit functions against one table of names, lengths in meters and metric flags. Names,
 * lengths and conversion factors are tested on their own, and SimplifyUnits is tested as the way
 * back from a unit and a factor to a known unit. A value that is no unit still has a name, but
 * asking for its length or kind ends the process.
 */
#include "cv_test.h"

#include "CvStdString.h"
#include "CvUnits.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>

using sx::test::AllocationFailure;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

namespace {

using UnitsTest = CvTest;

struct UnitRow {
    CvUnits unit;
    const char* name;
    double meters;
    bool metric;
};

const UnitRow kRows[] = {
    {CvInches, "inches", 0.0254, false},
    {CvMillimeters, "millimeters", 0.001, true},
    {CvFeet, "feet", 12 * 0.0254, false},
    {CvMiles, "miles", 63360 * 0.0254, false},
    {CvMeters, "meters", 1.0, true},
    {CvKilometers, "kilometers", 1000.0, true},
    {CvMils, "mils", 2.54e-5, false},
    {CvMicrons, "microns", 1e-6, true},
    {CvCentimeters, "centimeters", 0.01, true},
    {CvMicroinches, "microinches", 2.54e-8, false},
};

std::string UnitName(CvUnits unit) {
    CvStdString name;
    EXPECT_EQ(UnitsName(unit, name), 1000);
    return name.c_str();
}

TEST_F(UnitsTest, EachUnitHasItsNameLengthAndKind) {
    for (const UnitRow& row : kRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(UnitName(row.unit), row.name);
        EXPECT_EQ(LengthInMeters(row.unit), row.meters);
        EXPECT_EQ(IsMetric(row.unit), row.metric);
    }
    // Feet and miles are the products, one unit in the last place below the decimals' doubles.
    EXPECT_EQ(LengthInMeters(CvFeet), std::nextafter(0.3048, 0.0));
    EXPECT_EQ(LengthInMeters(CvMiles), std::nextafter(1609.344, 0.0));
}

// UnitsName() accepts values outside the enumeration and gives them the same text as CvNoUnits.
// The other functions have no sensible number to return, so they exit with code 1 and a message.
TEST_F(UnitsTest, ValuesWithoutAUnitAreNamedButHaveNoLength) {
    EXPECT_EQ(UnitName(CvNoUnits), "no units specified");
    EXPECT_EQ(UnitName(static_cast<CvUnits>(42)), "no units specified");
    EXPECT_EQ(UnitName(static_cast<CvUnits>(-1)), "no units specified");
    EXPECT_EXIT(LengthInMeters(CvNoUnits), ExitedWithCode(1), HasSubstr("Unknown unit type"));
    EXPECT_EXIT(IsMetric(static_cast<CvUnits>(-1)), ExitedWithCode(1),
                HasSubstr("Unknown unit type"));
    EXPECT_EXIT(ConversionFactor(CvMeters, CvNoUnits), ExitedWithCode(1),
                HasSubstr("Unknown unit type"));
}

TEST_F(UnitsTest, NameIntoAFailedStringReportsOutOfMemory) {
    // A string that comes in failed stays failed when the name is assigned, and its state becomes
    // the function's status. The second half gets the same 1002 from an allocation that fails
    // during the assignment.
    CvStdString name(nullptr);
    EXPECT_EQ(UnitsName(CvMeters, name), 1002);
    CvStdString fresh;
    AllocationFailure::FailNth(1);
    EXPECT_EQ(UnitsName(CvMeters, fresh), 1002);
}

TEST_F(UnitsTest, ConversionFactorTurnsSecondUnitsIntoFirst) {
    // The factor is the second unit's length divided by the first's: 0.0254 / 0.001 = 25.4, so a
    // value in inches times 25.4 is in millimeters.
    EXPECT_DOUBLE_EQ(ConversionFactor(CvMillimeters, CvInches), 25.4);
    // The quotient may be off by rounding; the tolerance is one unit in the last place of 12.
    EXPECT_NEAR(ConversionFactor(CvInches, CvFeet), 12.0, std::nextafter(12.0, 13.0) - 12.0);
    EXPECT_DOUBLE_EQ(ConversionFactor(CvKilometers, CvCentimeters), 1e-5);
    for (const UnitRow& row : kRows)
        EXPECT_EQ(ConversionFactor(row.unit, row.unit), 1.0) << row.name;
}

TEST_F(UnitsTest, SimplifyFindsTheFirstUnitWithinOnePercent) {
    struct Case {
        CvUnits unit;
        double factor;
        bool found;
        CvUnits result;
    };
    // The wanted unit is factor times as long as the given one. 25.6 mm is about 0.8 % over an
    // inch and still counts, while 26 mm is about 2.4 % over and matches nothing. Zero and
    // negative factors find no unit.
    const Case cases[] = {
        {CvMillimeters, 25.4, true, CvInches},
        {CvInches, 12, true, CvFeet},
        {CvMeters, 0.001, true, CvMillimeters},
        {CvMeters, 1.000000001, true, CvMeters},
        // Not near enough to one to be taken as the unit itself, and no unit is that long.
        {CvMeters, 1.005, true, CvMeters},
        {CvMillimeters, 25.6, true, CvInches},
        {CvMillimeters, 10, true, CvCentimeters},
        {CvMillimeters, 3, false, CvMicroinches},
        {CvMillimeters, 26, false, CvMicroinches},
        {CvMeters, 0, false, CvMicroinches},
        {CvMeters, -1, false, CvMicroinches},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        // Microinches is not the answer to any row that finds a unit, so it shows that a failed
        // search leaves the result alone.
        CvUnits result = CvMicroinches;
        EXPECT_EQ(SimplifyUnits(c.unit, c.factor, result), c.found);
        EXPECT_EQ(result, c.result);
    }
}

} // namespace
