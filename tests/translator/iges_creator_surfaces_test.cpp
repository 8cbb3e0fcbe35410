/*
 * Checks what the writer puts into an IGES file for surfaces, offset surfaces, coordinate systems
 * and directions. A test builds nlib geometry, passes it to the fixture's creator and reads the
 * file model back by DE. As DEs run 1, 3, 5 in writing order, the expected pointers depend on the
 * order of the writes, and a write inserted earlier shifts them. Status 1000 is success. An open
 * shell scope or the offset switch carries over to the later writes of a test.
 */
#include "../platform/nlib/nurbs_builders.h"
#include "iges_creator_fixture.h"

#include "CvNlibObjectAttributes.h"
#include "CvNlibSurfaceAnalytic.h"
#include "CvNlibSurfaceDerived.h"
#include "CvNlibSurfaceSphereTorus.h"
#include "CvNlibSurfaceWrappers.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

using nlib_test::makeSurface;
using nlib_test::weighted;
using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

CvCoordinateSystem System(point origin, point x, point y) {
    CvCoordinateSystem system;
    EXPECT_EQ(system.SetSystem(origin, x, y), 1000);
    return system;
}

const CvCoordinateSystem kRaised = System({1, 2, 3}, {1, 0, 0}, {0, 1, 0});

class IgesCreatorSurfacesTest : public IgesCreatorTest {
protected:
    // The square [0, 10] x [0, 10] of the plane z = 0.
    static void MakeSquare(CvNlibPlane& plane) {
        EXPECT_EQ(plane.SetPlane(System({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 0, 10, 0, 10, 1), 1000);
    }

    nlib_test::Workspace ws;
};

TEST_F(IgesCreatorSurfacesTest, NurbsSurfaceIsWrittenWithUFastest) {
    // Biquadratic in u, linear in v, one weight off 1.
    std::vector<std::vector<hpoint>> net;
    // The outer index runs along u and the inner along v, the reverse of the file order. Row i
    // holds (i, 0, i*i) and (i, 1, 0), so swapped indices show up in the values.
    for (int i = 0; i < 3; ++i)
        net.push_back({weighted(i, 0, i * i, 1), weighted(i, 1, 0, i == 1 ? 2 : 1)});
    surface* s = makeSurface(ws(), 2, 1, net, {0, 0, 0, 2, 2, 2}, {-1, -1, 1, 1});
    ASSERT_NE(s, nullptr);
    CvNlibColor red(100, 0, 0);
    unsigned de = 0;
    ASSERT_EQ(creator.WriteSurface(s, 0, 0, &red, de), 1000);
    // The weight 2 belongs to i = 1 at v = 1, so with u fastest it stands fifth of six. Its point
    // is written as plain (1, 1, 0), not multiplied by the weight. The last four values are the
    // ranges 0 to 2 in u and -1 to 1 in v.
    ExpectValuesNear(Values(de), {128, 2, 1,  2, 1, 0, 0,  0,  0, 0, // K1, K2, M1, M2, PROP1..5
                                  0,   0, 0,  2, 2, 2, -1, -1, 1, 1, // knots
                                  1,   1, 1,  1, 2, 1,               // weights
                                  0,   0, 0,  1, 0, 1, 2,  0,  4,    // v = 0 row
                                  0,   1, 0,  1, 1, 0, 2,  1,  0,    // v = 1 row
                                  0,   2, -1, 1});
    EXPECT_EQ(Entry(de).colorNumber, 2);
    ASSERT_EQ(creator.Postlude(), 1000);
    // The largest coordinate is z = 4 at i = 2, and the writer adds a tenth: 4 * 1.1 = 4.4.
    EXPECT_NEAR(file.GetGlobalSection().maxCoordinate, 4.4, 1e-12);
}

TEST_F(IgesCreatorSurfacesTest, AnalyticSurfacesTakeTheirFormsOnlyInsideShells) {
    CvNlibPlane plane;
    MakeSquare(plane);
    unsigned de = 0;
    ASSERT_EQ(creator.WriteSurface(&plane, 0, 0, de), 1000);
    EXPECT_THAT(Entities(), ElementsAre(Pair(128, 0)));

    {
        // Scopes have to nest: closing the inner one must leave the outer in force, or the next
        // writes would turn back into 128.
        CvNlibIgesCreator::ShellScope shell(creator);
        { CvNlibIgesCreator::ShellScope inner(creator); }
        ASSERT_EQ(creator.WriteSurface(&plane, 0, 0, de), 1000);
        CvNlibInvertedSurface reversed;
        ASSERT_EQ(reversed.SetBaseSurface(&plane), 1000);
        ASSERT_EQ(creator.WriteSurface(&reversed, 0, 0, de), 1000);
    }
    ASSERT_EQ(creator.WriteSurface(&plane, 0, 0, de), 1000);
    // By position, the first 128 has DE 1, the plane 3, 5 and 7, the reversed plane 9, 11 and 13,
    // and the last 128 has 15. Leaving the scope brings the NURBS form back.
    EXPECT_THAT(Entities(), ElementsAre(Pair(128, 0), Pair(116, 0), Pair(123, 0), Pair(190, 0),
                                        Pair(116, 0), Pair(123, 0), Pair(190, 0), Pair(128, 0)));
    ExpectValuesNear(Values(7), {190, 3, 5});
    ExpectValuesNear(Values(3), {116, 0, 0, 0});
    ExpectValuesNear(Values(5), {123, 0, 0, 1});
    ExpectValuesNear(Values(11), {123, 0, 0, -1});
    for (unsigned dependent : {3u, 5u})
        EXPECT_EQ(Entry(dependent).subordinateEntitySwitch, 1);
}

TEST_F(IgesCreatorSurfacesTest, AnalyticWritersFallBackToNurbsWhereTheFormCannotHoldThem) {
    CvNlibCylinder round;
    ASSERT_EQ(round.SetCylinder(kRaised, 3, 3, 5, 1), 1000);
    CvNlibCylinder oval;
    ASSERT_EQ(oval.SetCylinder(kRaised, 3, 2, 5, 1), 1000);
    CvNlibCone cone;
    // The angle decides the form: pi / 6 is expected as a 194, while 0 and -pi / 6 below end as
    // NURBS.
    ASSERT_EQ(cone.SetCone(kRaised, 1, std::numbers::pi / 6, -1, 1, 1), 1000);
    CvNlibCone flat;
    ASSERT_EQ(flat.SetCone(kRaised, 1, 0.0, -1, 1, 1), 1000);
    CvNlibCone narrowing;
    ASSERT_EQ(narrowing.SetCone(kRaised, 1, -std::numbers::pi / 6, -1, 1, 1), 1000);
    CvNlibSphere ball;
    ASSERT_EQ(ball.SetSphere(kRaised, 4), 1000);
    CvNlibTorus ring;
    ASSERT_EQ(ring.SetTorus(kRaised, 2, 1), 1000);
    CvNlibTorus spindle;
    ASSERT_EQ(spindle.SetTorus(kRaised, 1, 2), 1000);
    CvNlibInvertedSurface reversedCylinder;
    ASSERT_EQ(reversedCylinder.SetBaseSurface(&round), 1000);

    struct Case {
        const char* name;
        const CvNlibSurface* surface;
        std::vector<std::pair<int, int>> entities;
        std::vector<double> sizes;
    };
    // The cone's angle goes out in degrees, and pi / 6 comes to 29.999999999999996 in double
    // arithmetic. The sizes are compared exactly, so 30 here would fail.
    const std::vector<Case> cases = {
        {"cylinder", &round, {{116, 0}, {123, 0}, {192, 0}}, {3}},
        {"elliptic cylinder", &oval, {{128, 0}}, {}},
        {"reversed cylinder", &reversedCylinder, {{128, 0}}, {}},
        {"cone", &cone, {{116, 0}, {123, 0}, {194, 0}}, {1, 29.999999999999996}},
        {"flat cone", &flat, {{128, 0}}, {}},
        {"narrowing cone", &narrowing, {{128, 0}}, {}},
        {"sphere", &ball, {{116, 0}, {196, 0}}, {4}},
        {"torus", &ring, {{116, 0}, {123, 0}, {198, 0}}, {2, 1}},
        {"spindle torus", &spindle, {{128, 0}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model per case makes the DEs start at 1, which the pointer check below relies on.
        CvIgesFile model;
        CvNlibIgesCreator writer(model, kTolerance);
        ASSERT_EQ(writer.Prelude(CvStdString("s.igs")), 1000);
        CvNlibIgesCreator::ShellScope shell(writer);
        unsigned de = 0;
        ASSERT_EQ(writer.WriteSurface(c.surface, 0, 0, de), 1000);
        std::vector<std::pair<int, int>> written;
        for (auto* pair = model.BeginDirectory(); pair != model.EndDirectory(); ++pair)
            written.emplace_back(pair->second->entityType, pair->second->formNumber);
        EXPECT_EQ(written, c.entities);
        if (c.sizes.empty())
            continue;
        const CvFreeFormattedData& values = model.GetParameters(de);
        // The entities before the surface are its dependents. The cylinder has 3 - 1 = 2 pointers,
        // to DEs 1 and 3, so with the leading type number and one radius it holds 1 + 2 + 1 = 4
        // values.
        const unsigned pointers = static_cast<unsigned>(c.entities.size()) - 1;
        ASSERT_EQ(values.Size(), 1 + pointers + c.sizes.size());
        for (unsigned i = 0; i < pointers; ++i)
            EXPECT_EQ(values.GetInteger(1 + i), static_cast<int>(2 * i + 1));
        for (unsigned i = 0; i < c.sizes.size(); ++i)
            EXPECT_EQ(values.GetReal(1 + pointers + i), c.sizes[i]);
        const CvFreeFormattedData& location = model.GetParameters(1);
        EXPECT_EQ(location.GetReal(3), 3.0);
    }
}

TEST_F(IgesCreatorSurfacesTest, OffsetSurfaceStandsOnItsBaseAndNarrowsTheBox) {
    CvNlibPlane square;
    MakeSquare(square);
    CvNlibOffsetSurface inward;
    ASSERT_EQ(inward.Create(&square, -0.5), 1000);
    inward.AddAttribute(new CvNlibColor(0, 100, 100));
    unsigned de = 0;
    ASSERT_EQ(creator.WriteSurface(&inward, 0, 0, de), 1000);
    EXPECT_THAT(Entities(), ElementsAre(Pair(128, 0), Pair(140, 0)));
    ExpectValuesNear(Values(de), {140, 0, 0, 1, -0.5, 1});
    EXPECT_EQ(Entry(1).subordinateEntitySwitch, 1);
    EXPECT_EQ(Entry(de).colorNumber, 7);
    ASSERT_EQ(creator.Postlude(), 1000);
    // The offset pulls the base's extent of 10 in by 0.5, hence 9.5; the square alone would give
    // 11.
    EXPECT_NEAR(file.GetGlobalSection().maxCoordinate, 1.1 * 9.5, 1e-9);

    CvNlibOffsetSurface tilted;
    ASSERT_EQ(tilted.Create(&square, 0.6, 0.8, 0.0, 2.0), 1000);
    ASSERT_EQ(creator.WriteSurface(&tilted, 0, 0, de), 1000);
    // Base DE 5: the square is written again for this offset instead of being shared from DE 1.
    ExpectValuesNear(Values(de), {140, 0.6, 0.8, 0, 2, 5});

    creator.SetOffsetSurfaceWriting(false);
    ASSERT_EQ(creator.WriteSurface(&tilted, 0, 0, de), 1000);
    EXPECT_EQ(Entry(de).entityType, 128);
}

TEST_F(IgesCreatorSurfacesTest, CoordinateSystemsAreLabelledTransformsOrPlanes) {
    CvNlibCoordinateSystem first(kRaised);
    CvNlibCoordinateSystem named(System({0, 0, 0}, {0, 1, 0}, {-1, 0, 0}));
    auto* label = new CvNlibLabel;
    ASSERT_EQ(label->SetLabel(CvStdString("DATUM"), 7), 1000);
    named.AddAttribute(label);
    CvNlibCoordinateSystem coloured(kRaised);
    coloured.AddAttribute(new CvNlibColor(0, 0, 100));
    for (const CvNlibCoordinateSystem* cs : {&first, &named, &coloured})
        ASSERT_EQ(creator.WriteCoordinateSystem(cs), 1000);

    EXPECT_THAT(Entities(), ElementsAre(Pair(124, 0), Pair(124, 0), Pair(124, 0)));
    EXPECT_EQ(Label(1), "SYSTEM");
    EXPECT_EQ(Entry(1).entitySubscriptNumber, 1);
    // Three rows of three rotation numbers and a translation. The axes are the columns, and the
    // origin 1, 2, 3 closes the rows.
    ExpectValuesNear(Values(1), {124, 1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3});
    EXPECT_EQ(Label(3), "DATUM");
    EXPECT_EQ(Entry(3).entitySubscriptNumber, 7);
    ExpectValuesNear(Values(3), {124, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});
    EXPECT_EQ(Label(5), "SYSTEM");
    // The default label counts only systems without a label of their own: DATUM used no number, so
    // this is 2 and not 3.
    EXPECT_EQ(Entry(5).entitySubscriptNumber, 2);
    EXPECT_EQ(Entry(5).colorNumber, 4);
    // The system objects keep their own attributes.
    EXPECT_EQ(first.GetFirstAttribute(), nullptr);
    EXPECT_EQ(coloured.GetFirstAttribute()->GetNextAttribute(), nullptr);

    // A system with a plane display size is a plane through its origin.
    CvNlibCoordinateSystem shown(System({0, 0, 2}, {0, 1, 0}, {0, 0, 1}));
    auto* size = new CvNlibPlaneDisplaySize;
    size->SetPlaneDisplaySize(10);
    shown.AddAttribute(size);
    unsigned de = 0;
    ASSERT_EQ(creator.WriteCoordinateSystem(&shown, 1, 0, de), 1000);
    ExpectValuesNear(Values(de), {108, 1, 0, 0, 0, 0, 0, 0, 2, 10});
    EXPECT_EQ(Entry(de).subordinateEntitySwitch, 1);
}

TEST_F(IgesCreatorSurfacesTest, DirectionsAreAlwaysDependent) {
    unsigned de = 0;
    // A direction may exist only as part of another entity: switch 0 is refused and leaves the
    // file empty.
    EXPECT_EQ(creator.WriteVector(point{1, 2, 3}, 0, 0, de), 1005);
    EXPECT_EQ(file.CountDirectoryEntities(), 0u);
    ASSERT_EQ(creator.WriteVector(point{1, 2, 3}, 1, 0, de), 1000);
    ExpectValuesNear(Values(de), {123, 1, 2, 3});
}

} // namespace
