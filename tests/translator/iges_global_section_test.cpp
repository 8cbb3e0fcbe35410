/*
 * Exercises the conversions of an IGES global section: from fields to a positional value list with
 * CreateFFD, from such a list back to fields with the constructor, and from fields to the caller's
 * CvHeaderInfo with GlobalsToHeaderInfo. Units pass through a numeric flag, while the units name
 * is only written beside it. Calls report by status code, where 1000 is success, 1001 a unit that
 * has no flag and 1002 a string in error.
 */
#include "cv_string_text.h"
#include "cv_test.h"

#include "CvFFD.h"
#include "CvHeaderInfo.h"
#include "CvIgesGlobalSection.h"

#include <string>

namespace {

using IgesGlobalSectionTest = CvTest;

TEST_F(IgesGlobalSectionTest, DefaultsRoundTripThroughTheValueList) {
    CvIgesGlobalSection section;
    ASSERT_EQ(section.SetDefaults(), 1000);
    EXPECT_EQ(Text(section.nativeSystemId), "Corvane IGES Translator");
    EXPECT_EQ(Text(section.preprocessorVersion), "v1.5.3-dev");
    EXPECT_EQ(Text(section.unitsName), "IN");
    EXPECT_EQ(section.versionFlag, 11);
    // Eight date digits, the dot at index 8 and six time digits make the 15 characters.
    EXPECT_EQ(Text(section.fileDate).size(), 15u);
    EXPECT_EQ(Text(section.fileDate)[8], '.');
    EXPECT_EQ(Text(section.fileDate), Text(section.modelDate));

    CvFreeFormattedData values;
    ASSERT_EQ(section.CreateFFD(values), 1000);
    // The defaults set a model date, which takes index 24, so the list is one longer than the 24
    // values of a section without one.
    EXPECT_EQ(values.Size(), 25u);
    const CvIgesGlobalSection back(values);
    EXPECT_TRUE(back == section);
    EXPECT_EQ(back.minResolution, 0.001);
    EXPECT_EQ(back.GetUnits(), CvInches);
}

TEST_F(IgesGlobalSectionTest, TrailingDatesAndProtocolAreWrittenOnlyWhenNeeded) {
    CvIgesGlobalSection section;
    CvFreeFormattedData plain;
    ASSERT_EQ(section.CreateFFD(plain), 1000);
    EXPECT_EQ(plain.Size(), 24u);

    section.applicationProtocol = "AP214";
    CvFreeFormattedData withProtocol;
    ASSERT_EQ(section.CreateFFD(withProtocol), 1000);
    // Values are known by position alone, so a protocol at index 25 needs index 24 filled too; the
    // unset model date goes out as an empty string to hold the place.
    ASSERT_EQ(withProtocol.Size(), 26u);
    EXPECT_STREQ(withProtocol.GetString(24), "");
    EXPECT_STREQ(withProtocol.GetString(25), "AP214");
}

TEST_F(IgesGlobalSectionTest, EmptyValueListGivesEmptySectionAndOnlyATolerance) {
    const CvIgesGlobalSection section{CvFreeFormattedData()};
    ASSERT_EQ(section.IsOkay(), 1000);
    EXPECT_TRUE(section == CvIgesGlobalSection());
    EXPECT_EQ(section.GetUnits(), CvNoUnits);

    CvHeaderInfo info;
    ASSERT_EQ(section.GlobalsToHeaderInfo(info), 1000);
    // The tolerance is passed on even when nothing was read, as 0.0, so its presence doesn't show
    // that the sender gave one. Units and names are left out instead.
    ASSERT_TRUE(info.IsGlobalTolerancePresent());
    EXPECT_EQ(info.GetGlobalTolerance(), 0.0);
    EXPECT_FALSE(info.IsGlobalUnitsPresent());
    EXPECT_FALSE(info.IsSoftwareNamePresent());
    EXPECT_FALSE(info.IsAuthorPresent());
}

TEST_F(IgesGlobalSectionTest, HeaderTakesUnitsFromTheFlagWhateverTheScale) {
    CvIgesGlobalSection section;
    // The flag, name and scale disagree on purpose: flag 2 alone decides on millimeters, "FT" is
    // ignored, and the factor stays 1.0 rather than becoming 25.
    section.unitsFlag = 2;
    section.unitsName = "FT";
    section.modelSpaceScale = 25.0;
    section.minResolution = 0.01;
    section.nativeSystemId = "Sender";
    section.author = "Someone";
    CvHeaderInfo info;
    ASSERT_EQ(section.GlobalsToHeaderInfo(info), 1000);
    CvUnits units = CvNoUnits;
    double factor = 0.0;
    ASSERT_TRUE(info.IsGlobalUnitsPresent());
    info.GetGlobalUnits(units, factor);
    EXPECT_EQ(units, CvMillimeters);
    EXPECT_EQ(factor, 1.0);
    EXPECT_EQ(info.GetGlobalTolerance(), 0.01);
    EXPECT_EQ(Text(info.GetSoftwareName()), "Sender");
    EXPECT_EQ(Text(info.GetAuthor()), "Someone");
    EXPECT_FALSE(info.IsPreprocessorNamePresent());
    EXPECT_FALSE(info.IsOrganizationPresent());
}

TEST_F(IgesGlobalSectionTest, UnitsFlagsAndNames) {
    struct Case {
        int flag;
        CvUnits unit;
        const char* name;
    };
    // Flag 3 is left out because in IGES it refers the reader to the units name, so it stands for
    // no single unit.
    const Case cases[] = {
        {1, CvInches, "IN"},        {2, CvMillimeters, "MM"}, {4, CvFeet, "FT"},
        {5, CvMiles, "MI"},         {6, CvMeters, "M"},       {7, CvKilometers, "KM"},
        {8, CvMils, "MIL"},         {9, CvMicrons, "UM"},     {10, CvCentimeters, "CM"},
        {11, CvMicroinches, "UIN"},
    };
    for (const Case& c : cases) {
        CvIgesGlobalSection section;
        ASSERT_EQ(section.SetUnits(c.unit), 1000);
        EXPECT_EQ(section.unitsFlag, c.flag);
        EXPECT_EQ(Text(section.unitsName), c.name);
        EXPECT_EQ(section.GetUnits(), c.unit);
    }
    CvIgesGlobalSection section;
    // Even with flag 3 the name isn't looked up: "FT" gives no units, not feet.
    section.unitsFlag = 3;
    section.unitsName = "FT";
    EXPECT_EQ(section.GetUnits(), CvNoUnits);
    for (int flag : {0, 12, -1}) {
        section.unitsFlag = flag;
        EXPECT_EQ(section.GetUnits(), CvNoUnits) << flag;
    }
    for (CvUnits unit : {CvNoUnits, static_cast<CvUnits>(42)}) {
        // A refused unit leaves the section as it was, so the name is still the "FT" set above.
        EXPECT_EQ(section.SetUnits(unit), 1001);
        EXPECT_EQ(Text(section.unitsName), "FT");
    }
}

TEST_F(IgesGlobalSectionTest, ValuesOfTheWrongKindLeaveDefaults) {
    CvFreeFormattedData values;
    ASSERT_EQ(values.AddString(CvStdString(",")), 1000);
    ASSERT_EQ(values.AddDefault(), 1000);
    ASSERT_EQ(values.AddInteger(5), 1000); // sender product id given as an integer
    // Indexes 3 to 11 are filled with defaults so that the next two values land on index 12, the
    // scale, and index 13, the units flag.
    for (int i = 3; i < 12; ++i)
        ASSERT_EQ(values.AddDefault(), 1000);
    ASSERT_EQ(values.AddInteger(2), 1000); // model space scale given as an integer
    ASSERT_EQ(values.AddReal(2.0), 1000);  // units flag given as a real
    const CvIgesGlobalSection section(values);
    EXPECT_EQ(Text(section.senderProductId), "");
    // An integer is accepted where a real is expected, so 2 becomes 2.0, but the real 2.0 isn't
    // accepted as a flag, which stays 0.
    EXPECT_EQ(section.modelSpaceScale, 2.0);
    EXPECT_EQ(section.unitsFlag, 0);
    EXPECT_EQ(section.GetUnits(), CvNoUnits);
}

TEST_F(IgesGlobalSectionTest, DelimitersCompareByFirstCharacterWithEmptyAsDefault) {
    CvIgesGlobalSection a, b;
    a.parameterDelimiter = ",";
    b.recordDelimiter = ";";
    // Each section leaves unset the delimiter that the other spells out, so they are equal only if
    // empty counts as "," and ";".
    EXPECT_TRUE(a == b);
    b.parameterDelimiter = "/";
    EXPECT_FALSE(a == b);
    // Copying a clears the delimiter difference, leaving maxCoordinate as the only field that can
    // make the next comparison fail.
    b = a;
    b.maxCoordinate = 1.0;
    EXPECT_FALSE(a == b);
}

TEST_F(IgesGlobalSectionTest, TimeIsFormattedAsDateDotTime) {
    std::tm time{};
    time.tm_year = 2026 - 1900;
    // Months in std::tm count from 0, so 2 is March and prints as "03"; single digits are padded
    // with a zero.
    time.tm_mon = 2;
    time.tm_mday = 4;
    time.tm_hour = 5;
    time.tm_min = 6;
    time.tm_sec = 7;
    EXPECT_EQ(Text(CvIgesGlobalSection::TimeToString(&time)), "20260304.050607");
}

TEST_F(IgesGlobalSectionTest, StringFailureShowsInEveryResult) {
    CvIgesGlobalSection section;
    // One string in error is enough to fail the whole section, whether it is checked, listed or
    // passed to a header.
    section.author.MarkInError();
    EXPECT_EQ(section.IsOkay(), 1002);
    CvFreeFormattedData values;
    EXPECT_EQ(section.CreateFFD(values), 1002);
    CvHeaderInfo info;
    EXPECT_EQ(section.GlobalsToHeaderInfo(info), 1002);
}

} // namespace
