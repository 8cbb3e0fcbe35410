/*
 * Reads single geometry records (points, curves, surfaces and pcurves) from short SAT texts at
 * chosen versions and checks what comes back. Good records must survive writing, malformed ones
 * must fail, and pcurves, typed lookups and copies are then checked field by field. Calls report
 * 1000 on success and 1001 on a record that cannot be read. The version given with the text
 * decides which fields a record has, so the same fields can pass at one version and fail at
 * another.
 */
#include "cv_test.h"
#include "sat_records.h"

#include "CvSatEntityCurve.h"
#include "CvSatEntityPcurve.h"
#include "CvSatEntitySurface.h"
#include "CvSatFile.h"
#include "CvSatRenumberer.h"

#include <string>

namespace {

using SatGeometryRecordsTest = CvTest;

TEST_F(SatGeometryRecordsTest, EveryRecordReadsAndWritesBackAtEachVersion) {
    // The rows pair layouts from both sides of a version change. The point opens with a lone
    // attribute pointer at 106 but with $-1 -1 $-1 at 700, and a pcurve at 105 carries two reals
    // that the one at 104 lacks.
    const SatRecordText cases[] = {
        {"point", 700, "$-1 -1 $-1 1 2 3 "},
        {"point", 106, "$4 1 2.500000000000000 3 "},
        {"surface", 700, "$-1 -1 $-1 "},
        {"curve", 1100, "$-1 -1 -1 $-1 "},
        {"plane-surface", 103, "$-1 0 0 0 0 0 1 1 0 0 forward_v "},
        {"sphere-surface", 106, "$-1 0 0 0 2 1 0 0 0 0 1 reverse_v I I I I "},
        {"cone-surface", 400, "$-1 0 0 0 0 0 1 1 0 0 1 I I 0 1 1 reversed I I I I "},
        {"torus-surface", 700, "$-1 -1 $-1 0 0 0 0 0 1 5 1 1 0 0 forward_v I I I I "},
        {"spline-surface", 700, "$-1 -1 $-1 forward { myspl 1 } I I I I "},
        {"straight-curve", 105, "$-1 0 0 0 1 0 0 "},
        {"ellipse-curve", 106, "$-1 0 0 0 0 0 1 2 0 0 1 F 0 F 6.283185307179586 "},
        {"intcurve-curve", 700, "$-1 -1 $-1 reversed { myintcur 1 } I I "},
        {"pcurve", 700, "$-1 -1 $-1 0 forward { imppc forward { myintcur 1 } I I surf1 } 0 0 "},
        {"pcurve", 104, "$-1 0 reversed { imppc forward { myintcur 1 } surf2 } "},
        {"pcurve", 104, "$-1 2 $5 "},
        {"pcurve", 105, "$-1 -1 $5 0.5000000000000000 1 "},
    };
    for (const SatRecordText& c : cases)
        SatExpectRoundTrip(c.name, c.version, c.fields);
}

TEST_F(SatGeometryRecordsTest, DefinitionFailuresEndTheRecord) {
    const SatRecordText cases[] = {
        {"plane-surface", 102, "$-1 0 0 0 0 0 1 1 0 0 forward_v #"},
        {"pcurve", 700, "$-1 -1 $-1 0 forward imppc #"},
        {"pcurve", 700, "$-1 -1 $-1 x #"},
        {"cone-surface", 700, "$-1 -1 $-1 0 0 0 0 0 1 1 0 0 1 I X #"},
    };
    for (const SatRecordText& c : cases) {
        SatReadRecord read(c.name, c.fields, c.version);
        EXPECT_EQ(read.status, 1001) << c.name << ": " << c.fields;
    }
}

TEST_F(SatGeometryRecordsTest, ReferringPcurvesHaveZeroRealsBeforeVersion105) {
    CvSatEntityPcurve pcurve;
    // Nonzero values first, so the zeros checked below can only come from Read.
    pcurve.firstReal = 3.0;
    pcurve.secondReal = 4.0;
    SatTextInput in("$-1 2 $5 #", 104);
    ASSERT_EQ(pcurve.Read(in.input), 1000);
    EXPECT_EQ(pcurve.form, 2);
    EXPECT_EQ(pcurve.referencedCurve, 5);
    EXPECT_EQ(pcurve.firstReal, 0.0);
    EXPECT_EQ(pcurve.secondReal, 0.0);
    EXPECT_EQ(pcurve.definition.subtype, nullptr);

    CvSatRenumberer renumberer;
    ASSERT_EQ(renumberer.EstablishMap(5, 1), 1000);
    ASSERT_EQ(pcurve.RenumberSatPointers(renumberer), 1000);
    EXPECT_EQ(pcurve.referencedCurve, 1);
    // A pcurve that refers to no curve keeps -1, although the renumberer was given no mapping for
    // -1.
    CvSatEntityPcurve defined;
    ASSERT_EQ(defined.RenumberSatPointers(renumberer), 1000);
    EXPECT_EQ(defined.referencedCurve, -1);
}

TEST_F(SatGeometryRecordsTest, TypedLookupsFollowTheClassTree) {
    SatTextInput in("700 0 0 0 \n0 0 0 1 1e-6 1e-10\n"
                    "-0 ellipse-curve $-1 -1 $-1 0 0 0 0 0 1 1 0 0 1 I I #\n"
                    "-1 pcurve $-1 -1 $-1 2 $0 0 0 #\n"
                    "-2 torus-surface $-1 -1 $-1 0 0 0 0 0 1 5 1 1 0 0 forward_v I I I I #\n"
                    "-3 surface $-1 -1 $-1 #\n");
    CvSatFile file;
    ASSERT_EQ(file.Read(in.input), 1000);
    ASSERT_NE(CvSatEntityCurve::Get(file, 0), nullptr);
    EXPECT_EQ(CvSatEntityEllipse::Get(file, 0)->ellipse.majorAxis.x, 1.0);
    // A lookup yields null for a sibling class, so an ellipse is found as a curve but not as a
    // straight.
    EXPECT_EQ(CvSatEntityStraight::Get(file, 0), nullptr);
    // Despite its name, a pcurve does not count as a curve in the class tree.
    EXPECT_EQ(CvSatEntityCurve::Get(file, 1), nullptr);
    EXPECT_NE(CvSatEntityPcurve::Get(file, 1), nullptr);
    EXPECT_NE(CvSatEntitySurface::Get(file, 2), nullptr);
    EXPECT_EQ(CvSatEntityTorus::Get(file, 2)->torus.majorRadius, 5.0);
    EXPECT_NE(CvSatEntitySurface::Get(file, 3), nullptr);
    EXPECT_EQ(CvSatEntityPlane::Get(file, 3), nullptr);
}

TEST_F(SatGeometryRecordsTest, CopiesShareTheSubtypeOfTheirDefinition) {
    SatReadRecord read("intcurve-curve", "$-1 -1 $-1 reversed { myintcur 1 } I F 2 #", 700);
    ASSERT_EQ(read.status, 1000);
    CvSatEntityBase* copy = nullptr;
    ASSERT_EQ(read.record->MakeCopy(copy), 1000);
    // The casts hold because the record name intcurve-curve fixes the type and the copy has the
    // type of its source.
    const auto& original = static_cast<const CvSatEntityIntcurve&>(*read.record);
    const auto* copied = static_cast<const CvSatEntityIntcurve*>(copy);
    // Pointers are compared, not contents: both records must point at one subtype object.
    EXPECT_EQ(copied->intcurve.subtype, original.intcurve.subtype);
    EXPECT_TRUE(copied->intcurve.reversed);
    EXPECT_EQ(copied->intcurve.range.end.Get(), 2.0);
    delete copy;
}

} // namespace
