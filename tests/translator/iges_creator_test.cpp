/*
 * Drives the IGES writer over its global section, points, collections, headers, transforms and
 * allocation failures, and reads the result back from the file model. The fixture supplies the
 * creator and its file, with the file name already set. Tests that need a clean model per case
 * make their own and call Prelude before the writes, and Postlude before reading the maximum
 * coordinate. A writer keeps its level, colour, tolerance and current DE between calls, so a
 * setter affects the writes after it.
 */
#include "iges_creator_fixture.h"

#include "CvHeaderInfo.h"
#include "CvMatrixFunctions.h"
#include "CvNlibCollectionTrimLoop.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibCurveConics.h"
#include "CvNlibIgesCollection.h"
#include "CvNlibObjectAttributes.h"
#include "CvNlibStack.h"
#include "CvNlibSurfaceAnalytic.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

TEST_F(IgesCreatorTest, PreludeAndPostludeGiveTheGlobalSection) {
    ASSERT_EQ(creator.Postlude(), 1000);
    ASSERT_EQ(file.GetStartLines().size(), 1u);
    EXPECT_STREQ(file.GetStartLines()[0].c_str(), "");
    const CvIgesGlobalSection& global = file.GetGlobalSection();
    EXPECT_STREQ(global.senderProductId.c_str(), "part.igs");
    EXPECT_STREQ(global.fileName.c_str(), "part.igs");
    EXPECT_STREQ(global.nativeSystemId.c_str(), "Corvane Translators");
    EXPECT_STREQ(global.preprocessorVersion.c_str(), "Corvane IGES v1.5.3-dev");
    EXPECT_STREQ(global.parameterDelimiter.c_str(), ",");
    EXPECT_EQ(global.unitsFlag, 1);
    EXPECT_EQ(global.versionFlag, 11);
    EXPECT_EQ(global.minResolution, kTolerance);
    EXPECT_EQ(global.maxCoordinate, 0.0);
    EXPECT_EQ(file.CountDirectoryEntities(), 0u);
}

TEST_F(IgesCreatorTest, MaximumCoordinateComesFromABoxHoldingTheOrigin) {
    struct Case {
        point p;
        double expected;
    };
    // The value is the largest absolute coordinate plus a tenth: -7 gives 7.7 and -2 gives 2.2.
    // The point (5, 5, 5) has no extent of its own, so its 5.5 shows that the box reaches back to
    // the origin.
    for (const Case& c : {Case{{3, -7, 2}, 7.7}, Case{{5, 5, 5}, 5.5}, Case{{-2, 1, 0}, 2.2}}) {
        CvIgesFile model;
        CvNlibIgesCreator writer(model, kTolerance);
        ASSERT_EQ(writer.Prelude(CvStdString("box.igs")), 1000);
        ASSERT_EQ(writer.WritePoint(&c.p), 1000);
        ASSERT_EQ(writer.Postlude(), 1000);
        EXPECT_NEAR(model.GetGlobalSection().maxCoordinate, c.expected, 1e-12);
    }
}

TEST_F(IgesCreatorTest, EntitiesReceiveOddAscendingDEsFromTheCurrentOne) {
    const point p{1, 2, 3};
    unsigned de = 0;
    for (unsigned expected : {1u, 3u, 5u}) {
        ASSERT_EQ(creator.WritePoint(&p, 0, 0, nullptr, de), 1000);
        EXPECT_EQ(de, expected);
    }
    // Sets the DE that the next entity itself takes, not the one before it. The jump from 5 to 101
    // leaves a gap, yet the count below is 4 because it counts entries.
    creator.SetCurrentDE(101);
    ASSERT_EQ(creator.WritePoint(&p, 0, 0, nullptr, de), 1000);
    EXPECT_EQ(de, 101u);
    EXPECT_EQ(file.CountDirectoryEntities(), 4u);
    ExpectValuesNear(Values(101), {116, 1, 2, 3});
}

TEST_F(IgesCreatorTest, LevelAndColourReachEveryLaterEntityUnlessItsAttributesOverride) {
    creator.SetLevel(5);
    creator.SetColor(3);
    const point p{0, 0, 0};
    unsigned plain = 0;
    ASSERT_EQ(creator.WritePoint(&p, 1, 5, nullptr, plain), 1000);
    // The attribute list holds a colour and no level, so colour 4 replaces the 3 set on the
    // creator while level 5 stays.
    CvNlibColor blue(0, 0, 100);
    unsigned coloured = 0;
    ASSERT_EQ(creator.WritePoint(&p, 0, 0, &blue, coloured), 1000);

    EXPECT_EQ(Entry(plain).level, 5);
    EXPECT_EQ(Entry(plain).colorNumber, 3);
    EXPECT_EQ(Entry(plain).subordinateEntitySwitch, 1);
    EXPECT_EQ(Entry(plain).entityUseFlag, 5);
    EXPECT_EQ(Entry(coloured).level, 5);
    EXPECT_EQ(Entry(coloured).colorNumber, 4);
}

TEST_F(IgesCreatorTest, WriteObjectDispatchesByKindAndRefusesOthers) {
    CvNlibPoint p(1, 1, 1);
    CvNlibStraight line(point{0, 0, 0}, point{1, 0, 0});
    CvNlibCoordinateSystem system;
    ASSERT_EQ(system.SetStandardGlobalSystem(), 1000);
    unsigned de = 0;
    ASSERT_EQ(creator.WriteObject(&p, 0, 0, de), 1000);
    ASSERT_EQ(creator.WriteObject(&line, 0, 0, de), 1000);
    ASSERT_EQ(creator.WriteObject(&system, 0, 0, de), 1000);
    EXPECT_THAT(Entities(), ElementsAre(Pair(116, 0), Pair(110, 0), Pair(124, 0)));

    // A trim loop and a transformed object are not entities of their own.
    CvNlibTrimLoop loop(new CvNlibStraight(point{0, 0, 0}, point{1, 0, 0}), nullptr, 2, true);
    CvNlibTransformedObject moved(&p);
    for (const CvNlibObject* object :
         {static_cast<const CvNlibObject*>(&loop), static_cast<const CvNlibObject*>(&moved)}) {
        // Cleared to a known value, since the last successful write left 5 here; a refusal must
        // leave the 0 untouched.
        de = 0;
        EXPECT_EQ(creator.WriteObject(object, 0, 0, de), 1001);
        EXPECT_EQ(de, 0u);
    }
    EXPECT_EQ(file.CountDirectoryEntities(), 3u);
}

TEST_F(IgesCreatorTest, CollectionBecomesItsMembersUnderAnUnnamedSubfigure) {
    CvNlibIgesCollection collection(true);
    // Keys are added out of order and double as the x coordinate, so the point at DE 3 with x = 5
    // proves the sorting: keys 3, 5, 9 take DEs 1, 3, 5.
    for (unsigned key : {9u, 3u, 5u})
        ASSERT_EQ(collection.AddObject(key, new CvNlibPoint(key, 0, 0)), 1000);
    collection.AddAttribute(new CvNlibColor(100, 0, 0));
    unsigned de = 0;
    ASSERT_EQ(creator.WriteObject(&collection, 0, 0, de), 1000);

    EXPECT_THAT(Entities(),
                ElementsAre(Pair(116, 0), Pair(116, 0), Pair(116, 0), Pair(308, 0), Pair(408, 0)));
    // Members in key order, physically dependent.
    for (unsigned member : {1u, 3u, 5u})
        EXPECT_EQ(Entry(member).subordinateEntitySwitch, 1);
    ExpectValuesNear(Values(3), {116, 5, 0, 0});
    const std::vector<double> definition = Values(7);
    ASSERT_EQ(definition.size(), 7u);
    EXPECT_EQ(definition[1], 0.0); // DEPTH
    EXPECT_STREQ(Text(7, 2).c_str(), "");
    EXPECT_THAT(std::vector<double>(definition.begin() + 3, definition.end()),
                ElementsAre(3, 1, 3, 5));
    EXPECT_EQ(de, 9u);
    // The instance points to the definition at DE 7, with no shift and scale 1. The collection's
    // colour is expected here, on the entity whose DE is returned to the caller.
    ExpectValuesNear(Values(9), {408, 7, 0, 0, 0, 1});
    EXPECT_EQ(Entry(9).colorNumber, 2);
    EXPECT_EQ(Entry(9).subordinateEntitySwitch, 0);
}

TEST_F(IgesCreatorTest, NamedCollectionMembersComeInNameOrder) {
    CvNlibVdafsCollection collection(true);
    // The rim goes in first, but hub sorts before it, so x = 1 is expected at DE 1.
    ASSERT_EQ(collection.AddObject(CvStdString("rim"), new CvNlibPoint(2, 0, 0)), 1000);
    ASSERT_EQ(collection.AddObject(CvStdString("hub"), new CvNlibPoint(1, 0, 0)), 1000);
    unsigned de = 0;
    ASSERT_EQ(creator.WriteObject(&collection, 1, 0, de), 1000);
    EXPECT_THAT(Entities(), ElementsAre(Pair(116, 0), Pair(116, 0), Pair(308, 0), Pair(408, 0)));
    ExpectValuesNear(Values(1), {116, 1, 0, 0});
    ExpectValuesNear(Values(3), {116, 2, 0, 0});
    EXPECT_EQ(Entry(de).subordinateEntitySwitch, 1);
}

TEST_F(IgesCreatorTest, HeaderAfterPreludeChangesTheToleranceOfLaterWritesOnly) {
    CvHeaderInfo header;
    ASSERT_EQ(header.SetGlobalTolerance(0.5), 1000);
    ASSERT_EQ(header.SetAuthor(CvStdString("B. Builder")), 1000);
    ASSERT_EQ(header.SetGlobalUnits(CvMillimeters, 1.0), 1000);
    // The declared resolution stays at the creator's tolerance, while author and units are taken
    // over and 0.5 governs the gap test below.
    ASSERT_EQ(creator.SetHeader(header), 1000);
    const CvIgesGlobalSection& global = file.GetGlobalSection();
    EXPECT_EQ(global.minResolution, kTolerance);
    EXPECT_STREQ(global.author.c_str(), "B. Builder");
    EXPECT_EQ(global.unitsFlag, 2);

    // A gap of 1 is below twenty tolerances of 0.5: no filler line.
    CvNlibCompositeCurve composite;
    // At the earlier tolerance of 0.001 the limit would be 0.02, and a gap of 1 would bring a
    // third 110.
    ASSERT_EQ(composite.AddCurve(new CvNlibStraight(point{0, 0, 0}, point{1, 0, 0})), 1000);
    ASSERT_EQ(composite.AddCurve(new CvNlibStraight(point{2, 0, 0}, point{3, 0, 0})), 1000);
    ASSERT_EQ(creator.WriteCurve(&composite), 1000);
    EXPECT_THAT(Entities(), ElementsAre(Pair(110, 0), Pair(110, 0), Pair(102, 0)));
}

// A header finer than the resolution the file declares leaves the writes at that resolution: a
// gap of 0.01 between members stays below twenty of the declared 0.001, whatever the header says.
TEST_F(IgesCreatorTest, HeaderFinerThanTheDeclaredResolutionLeavesWritesAtIt) {
    CvHeaderInfo header;
    // Twenty times 1e-9 is 2e-8, far below the gap, so a filler line would appear if the header's
    // value were used.
    ASSERT_EQ(header.SetGlobalTolerance(1e-9), 1000);
    ASSERT_EQ(creator.SetHeader(header), 1000);
    EXPECT_EQ(file.GetGlobalSection().minResolution, kTolerance);
    CvNlibCompositeCurve composite;
    ASSERT_EQ(composite.AddCurve(new CvNlibStraight(point{0, 0, 0}, point{1, 0, 0})), 1000);
    ASSERT_EQ(composite.AddCurve(new CvNlibStraight(point{1.01, 0, 0}, point{2, 0, 0})), 1000);
    ASSERT_EQ(creator.WriteCurve(&composite), 1000);
    EXPECT_THAT(Entities(), ElementsAre(Pair(110, 0), Pair(110, 0), Pair(102, 0)));
}

TEST_F(IgesCreatorTest, StringSettersUnitsAndTheirFailures) {
    EXPECT_EQ(creator.SetAuthor(CvStdString("A. Author")), 1000);
    EXPECT_EQ(creator.SetOrganization(CvStdString("Works")), 1000);
    EXPECT_EQ(creator.SetUnits(CvMillimeters), 1000);
    // Held by reference, so the last check sees the state after the refused calls: the units flag
    // must still be 2.
    const CvIgesGlobalSection& global = file.GetGlobalSection();
    EXPECT_STREQ(global.author.c_str(), "A. Author");
    EXPECT_STREQ(global.organization.c_str(), "Works");
    EXPECT_EQ(global.unitsFlag, 2);
    EXPECT_STREQ(global.unitsName.c_str(), "MM");

    EXPECT_EQ(creator.SetUnits(CvNoUnits), 1001);
    const CvStdString broken(nullptr);
    EXPECT_EQ(creator.SetAuthor(broken), 1002);
    EXPECT_EQ(creator.SetFileName(broken), 1002);
    EXPECT_EQ(global.unitsFlag, 2);
}

TEST_F(IgesCreatorTest, TransformIsRefusedUnlessFourByFour) {
    CvNlibStack ws;
    rmatrix* m = nullptr;
    ASSERT_EQ(MakeRawTransform(ws(), m), 1000);
    // Has to come before the 7 is set, as it fills the matrix. Element [0][3] is the x translation
    // and ends up fourth after the type number.
    IdentityMatrix(*m);
    m->row[0][3] = 7.0;
    unsigned de = 0;
    ASSERT_EQ(creator.WriteTransform(m, nullptr, de), 1000);
    ExpectValuesNear(Values(de), {124, 1, 0, 0, 7, 0, 1, 0, 0, 0, 0, 1, 0});
    EXPECT_EQ(Entry(de).subordinateEntitySwitch, 0);

    rmatrix empty{};
    // Differs from the accepted matrix in its column bound only, so the refusal comes from the
    // declared size and not from the contents.
    rmatrix small = *m;
    small.maxCol = 2;
    for (const rmatrix* bad : {&empty, &small})
        EXPECT_EQ(creator.WriteTransform(bad, nullptr, de), 1001);
    EXPECT_EQ(file.CountDirectoryEntities(), 1u);
}

TEST_F(IgesCreatorTest, EveryFailedAllocationIsReportedAsAFailure) {
    // Built outside the lambda, so the runs share it and its own allocations are not among those
    // made to fail.
    CvNlibCompositeCurve composite;
    // Its gap is bridged by a line (half a per cent of its size may be).
    ASSERT_EQ(composite.AddCurve(new CvNlibStraight(point{0, 0, 0}, point{10, 0, 0})), 1000);
    ASSERT_EQ(composite.AddCurve(new CvNlibStraight(point{10, 0.04, 0}, point{0, 10, 0})), 1000);
    auto* name = new CvNlibNameProperty;
    ASSERT_EQ(name->SetName(CvStdString("outline")), 1000);
    composite.AddAttribute(name);
    composite.AddAttribute(new CvNlibColor(10, 20, 30));
    auto* levels = new CvNlibLevel;
    ASSERT_EQ(levels->SetLevel(3), 1000);
    ASSERT_EQ(levels->AddLevel(4), 1000);
    composite.AddAttribute(levels);
    CvNlibCoordinateSystem system;
    ASSERT_EQ(system.SetStandardGlobalSystem(), 1000);

    const unsigned runs = sx::test::ForEachAllocationFailure([&](unsigned n) {
        CvIgesFile model;
        CvNlibIgesCreator writer(model, kTolerance);
        // Made before FailNth arms the failure, so that the failing allocation falls in the
        // writer's calls.
        const CvStdString fileName("memory.igs");
        sx::test::AllocationFailure::FailNth(n);
        // The steps chain on 1000: after a failure the later writes are skipped, and the first bad
        // status is the one checked. A run in which the failure did not fire has to succeed.
        long status = writer.Prelude(fileName);
        if (status == 1000)
            status = writer.WriteCurve(&composite);
        if (status == 1000)
            status = writer.WriteCoordinateSystem(&system);
        // The file model reports a string it could not copy as 1001, all else as 1002.
        if (sx::test::AllocationFailure::Fired())
            EXPECT_TRUE(status == 1002 || status == 1001) << "run " << n << ": " << status;
        else
            EXPECT_EQ(status, 1000);
    });
    // Guards against a loop that ends early and so tests almost nothing.
    EXPECT_GT(runs, 20u);
}

} // namespace
