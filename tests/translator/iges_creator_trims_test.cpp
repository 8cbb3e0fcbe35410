/*
 * Checks how trimmed surfaces are written as a 143 with 141 boundaries or as a 144 with 142
 * curves. NewTrimmed builds a square with a hole over a chosen base and sets the orientation and
 * order marks. The writer picks the entity from the marks and the base, and the tests follow the
 * pointers from the surface to its boundaries and on to their curves. DEsOf reads only the
 * fixture's file, so a test with its own model walks the pointers through GetParameters. The loop
 * switches hold for later writes on the same writer.
 */
#include "../platform/nlib/nurbs_builders.h"
#include "iges_creator_fixture.h"
#include "trim_loop_samples.h"

#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibStack.h"
#include "CvNlibSurfaceAnalytic.h"
#include "CvNlibSurfaceWrappers.h"

#include <memory>

namespace {

enum class BaseSurface { Plane, InvertedPlane, Nurbs };

// Trimmed surfaces over a plane or a NURBS surface of the fixture's workspace.
class IgesCreatorTrimsTest : public IgesCreatorTest {
protected:
    // Returns a new heap object for the caller to hand on. The NURBS kind wraps a surface made in
    // ws, so it must not outlive the fixture.
    CvNlibSurface* NewBase(BaseSurface kind) {
        if (kind == BaseSurface::Nurbs)
            return new CvNlibSURFACE(nlib_test::makeWavySurface(ws()), ws());
        auto* plane = new CvNlibPlane;
        EXPECT_EQ(plane->SetPlane(CvMakePoint(0, 0, 0), CvMakeVector(1, 0, 0),
                                  CvMakeVector(0, 1, 0), 0, 10, 0, 10),
                  1000);
        if (kind == BaseSurface::Plane)
            return plane;
        // Deletes the plane on return, once the inverted surface has been made from it, so the
        // result has to stand without the plane.
        std::unique_ptr<CvNlibPlane> owned(plane);
        CvNlibSurface* inverted = nullptr;
        EXPECT_EQ(CvNlibInvertedSurface::MakeInvertedSurface(plane, inverted), 1000);
        return inverted;
    }

    // A square loop [x0, x1]^2 with its curves in model and parameter space.
    static CvNlibTrimLoop* NewLoop(double x0, double x1, std::uint32_t preference,
                                   bool withParameterCurve = true) {
        // Both spaces use the same numbers, x0 to x1 in each direction, but separate curve
        // objects. A null second curve stands for a loop without a parameter-space curve.
        return new CvNlibTrimLoop(Square(x0, x1, x0, x1),
                                  withParameterCurve ? Square(x0, x1, x0, x1) : nullptr, preference,
                                  true);
    }

    // A square and a hole inside it, with only the marks asked for.
    std::unique_ptr<CvNlibTrimmedSurface> NewTrimmed(BaseSurface kind, bool oriented, bool ordered,
                                                     bool holeHasParameterCurve = true) {
        auto trimmed = std::make_unique<CvNlibTrimmedSurface>(NewBase(kind), true);
        // The outer loop must be added first: with the order mark set, the first loop is written
        // as the outer boundary and the later one as a hole. The preferences differ, parameter
        // space outside and model space for the hole, so a test can tell which loop a written
        // value came from.
        EXPECT_EQ(
            trimmed->AddTrimLoop(NewLoop(0, 10, CvNlibTrimLoopPreferenceParameterSpace), true),
            1000);
        EXPECT_EQ(
            trimmed->AddTrimLoop(
                NewLoop(4, 6, CvNlibTrimLoopPreferenceModelSpace, holeHasParameterCurve), true),
            1000);
        if (oriented)
            trimmed->MarkTrimLoopsCorrectlyOriented();
        if (ordered)
            trimmed->MarkTrimLoopsCorrectlyOrdered();
        return trimmed;
    }

    // The DEs of the entities of a type, in order.
    std::vector<unsigned> DEsOf(int type) const {
        // Filled in directory order. Entities of earlier writes in the same test are included,
        // which is why checks after a second write use higher indices.
        std::vector<unsigned> des;
        for (auto* pair = file.BeginDirectory(); pair != file.EndDirectory(); ++pair)
            if (pair->second->entityType == type)
                des.push_back(pair->first);
        return des;
    }

    CvNlibStack ws;
};

TEST_F(IgesCreatorTrimsTest, MarksAndSurfaceKindChooseTheEntity) {
    // Orientation allows 143 and order allows 144. With both marks a NURBS base goes to 144, while
    // the planes, inverted or not, go to 143. With neither mark the write fails with 1001, and the
    // type 0 is not looked at.
    struct Case {
        BaseSurface base;
        bool oriented;
        bool ordered;
        long status;
        int type;
    } cases[] = {
        {BaseSurface::Plane, true, false, 1000, 143},
        {BaseSurface::Plane, true, true, 1000, 143},
        {BaseSurface::InvertedPlane, true, true, 1000, 143},
        {BaseSurface::Nurbs, true, true, 1000, 144},
        {BaseSurface::Nurbs, false, true, 1000, 144},
        {BaseSurface::Nurbs, true, false, 1000, 143},
        {BaseSurface::Plane, false, false, 1001, 0},
    };
    for (const Case& c : cases) {
        CvIgesFile model;
        CvNlibIgesCreator writer(model, kTolerance);
        ASSERT_EQ(writer.Prelude(CvStdString("t.igs")), 1000);
        const auto trimmed = NewTrimmed(c.base, c.oriented, c.ordered);
        unsigned de = 0;
        EXPECT_EQ(writer.WriteTrimmedSurface(trimmed.get(), 0, 0, de), c.status);
        if (c.status == 1000) {
            EXPECT_EQ(model.GetDirectory(de).entityType, c.type);
        }
        const CvNlibObject* object = trimmed.get();
        EXPECT_EQ(writer.WriteObject(object, 0, 0, de), c.status);
    }
}

TEST_F(IgesCreatorTrimsTest, BoundedSurfaceCarriesBoundariesWithSwappedPreference) {
    // A NURBS base with parameter-space curves on every loop: TYPE 1 and K 1.
    auto trimmed = NewTrimmed(BaseSurface::Nurbs, true, false);
    unsigned de = 0;
    ASSERT_EQ(creator.Write143(trimmed.get(), 0, 0, de), 1000);
    const std::vector<unsigned> boundaries = DEsOf(141);
    ASSERT_EQ(boundaries.size(), 2u);
    const unsigned surfaceDE = DEsOf(128)[0];
    EXPECT_EQ(surfaceDE, 1u);
    EXPECT_EQ(Values(de), (std::vector<double>{143, 1, double(surfaceDE), 2, double(boundaries[0]),
                                               double(boundaries[1])}));
    EXPECT_EQ(Entry(surfaceDE).subordinateEntitySwitch, 1);
    // Outer loop: preference parameter space (1) becomes 2; its curves come just before it.
    std::vector<double> outer = Values(boundaries[0]);
    // The nine values are four leading ones, the curve count 1, the model-space curve, its sense,
    // K 1 and the parameter-space curve. Without that last curve eight remain, as checked in the
    // second half.
    ASSERT_EQ(outer.size(), 9u);
    EXPECT_EQ(std::vector<double>(outer.begin(), outer.begin() + 4),
              (std::vector<double>{141, 1, 2, double(surfaceDE)}));
    EXPECT_EQ(outer[4], 1);
    EXPECT_LT(outer[5], boundaries[0]);
    EXPECT_EQ(outer[6], 1);
    EXPECT_EQ(outer[7], 1);
    // Use flag 5 marks a curve in parameter space, so this check and the next show that the two
    // curves are not swapped.
    EXPECT_EQ(Entry(unsigned(outer[8])).entityUseFlag, 5);
    EXPECT_EQ(Entry(unsigned(outer[5])).entityUseFlag, 0);
    EXPECT_EQ(Values(boundaries[1])[2], 1); // model space (2) becomes 1
    EXPECT_EQ(Entry(boundaries[0]).subordinateEntitySwitch, 1);

    // A loop without a parameter-space curve: TYPE 0 and K 0 everywhere.
    CvIgesFile model;
    CvNlibIgesCreator writer(model, kTolerance);
    ASSERT_EQ(writer.Prelude(CvStdString("t.igs")), 1000);
    // Only the hole lacks a parameter-space curve, but the outer boundary must do without its own
    // too, because TYPE holds for the whole surface.
    auto partial = NewTrimmed(BaseSurface::Nurbs, true, false, false);
    ASSERT_EQ(writer.Write143(partial.get(), 0, 0, de), 1000);
    EXPECT_EQ(model.GetParameters(de).GetInteger(1), 0);
    for (unsigned i = 0; i < 2; ++i) {
        const unsigned boundary = static_cast<unsigned>(model.GetParameters(de).GetInteger(4 + i));
        EXPECT_EQ(model.GetParameters(boundary).Size(), 8u);
        EXPECT_EQ(model.GetParameters(boundary).GetInteger(7), 0);
    }
}

TEST_F(IgesCreatorTrimsTest, TrimmedSurfaceListsOuterAndInnerBoundaries) {
    auto trimmed = NewTrimmed(BaseSurface::Nurbs, false, true);
    unsigned de = 0;
    ASSERT_EQ(creator.Write144(trimmed.get(), 0, 0, de), 1000);
    std::vector<unsigned> curves = DEsOf(142);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(Values(de),
              (std::vector<double>{144, 1, 1, 1, double(curves[0]), double(curves[1])}));
    // Parameter-space curve first, then the model-space one; the preference unchanged.
    const std::vector<double> outer = Values(curves[0]);
    ASSERT_EQ(outer.size(), 6u);
    EXPECT_EQ(outer[0], 142);
    EXPECT_EQ(outer[1], 0);
    EXPECT_EQ(outer[2], 1);
    EXPECT_LT(outer[3], outer[4]);
    EXPECT_EQ(Entry(unsigned(outer[3])).entityUseFlag, 5);
    EXPECT_EQ(outer[5], 1);

    // A natural outer boundary: every loop is an inner one.
    ASSERT_EQ(trimmed->NaturalOuterTrimLoop(), 1000);
    ASSERT_EQ(creator.Write144(trimmed.get(), 0, 0, de), 1000);
    curves = DEsOf(142);
    EXPECT_EQ(Values(de), (std::vector<double>{144, double(DEsOf(128)[1]), 0, 2, 0,
                                               double(curves[2]), double(curves[3])}));
}

TEST_F(IgesCreatorTrimsTest, LoopSwitchesChooseTheCurvesOfEachBoundary) {
    // Either switch alone leaves one kind of curve; both together are contradictory, so the write
    // fails with 1001.
    struct Case {
        bool modelOnly;
        bool parameterOnly;
        long status;
        bool bptr;
        bool cptr;
    } cases[] = {
        {true, false, 1000, false, true},
        {false, true, 1000, true, false},
        {true, true, 1001, false, false},
    };
    for (const Case& c : cases) {
        CvIgesFile model;
        CvNlibIgesCreator writer(model, kTolerance);
        ASSERT_EQ(writer.Prelude(CvStdString("t.igs")), 1000);
        writer.SetModelSpaceLoopsOnly(c.modelOnly);
        writer.SetParameterSpaceLoopsOnly(c.parameterOnly);
        auto ordered = NewTrimmed(BaseSurface::Nurbs, false, true);
        unsigned de = 0;
        ASSERT_EQ(writer.Write144(ordered.get(), 0, 0, de), c.status);
        if (c.status != 1000)
            continue;
        const unsigned outer = static_cast<unsigned>(model.GetParameters(de).GetInteger(4));
        const CvFreeFormattedData& values = model.GetParameters(outer);
        EXPECT_EQ(values.GetInteger(3) != 0, c.bptr);
        EXPECT_EQ(values.GetInteger(4) != 0, c.cptr);
        EXPECT_EQ(values.GetInteger(5), 1);

        auto oriented = NewTrimmed(BaseSurface::Nurbs, true, false);
        ASSERT_EQ(writer.Write143(oriented.get(), 0, 0, de), 1000);
        const unsigned boundary = static_cast<unsigned>(model.GetParameters(de).GetInteger(4));
        const CvFreeFormattedData& boundaryValues = model.GetParameters(boundary);
        // Model space only: TYPE 0, PREF 1, K 0.
        EXPECT_EQ(boundaryValues.GetInteger(1), c.modelOnly ? 0 : 1);
        // The parameter-only switch changes nothing in these fields of a 143: TYPE 1, preference 2
        // and K 1 are what the outer loop gets with no switch set.
        EXPECT_EQ(boundaryValues.GetInteger(2), c.modelOnly ? 1 : 2);
        EXPECT_EQ(boundaryValues.GetInteger(7), c.modelOnly ? 0 : 1);
    }

    // A loop without a parameter-space curve keeps its model-space curve.
    creator.SetParameterSpaceLoopsOnly(true);
    // The hole has no parameter-space curve to offer, so the switch cannot apply to it. Parameter
    // 5 of the 144 is the first inner boundary, which must show a null parameter-space pointer
    // beside a real model-space one.
    auto partial = NewTrimmed(BaseSurface::Nurbs, false, true, false);
    unsigned de = 0;
    ASSERT_EQ(creator.Write144(partial.get(), 0, 0, de), 1000);
    const unsigned hole = static_cast<unsigned>(file.GetParameters(de).GetInteger(5));
    EXPECT_EQ(file.GetParameters(hole).GetInteger(3), 0);
    EXPECT_NE(file.GetParameters(hole).GetInteger(4), 0);
}

TEST_F(IgesCreatorTrimsTest, OnlyLoopsClosedInModelSpaceGetAClosingFiller) {
    // Open chains of straights through the corners.
    const auto chain = [](const std::vector<point>& corners) {
        auto* c = new CvNlibCompositeCurve;
        for (std::size_t i = 0; i + 1 < corners.size(); ++i)
            EXPECT_EQ(c->AddCurve(new CvNlibStraight(corners[i], corners[i + 1])), 1000);
        return c;
    };
    // The model-space chain ends gap from its start, within ten model tolerances or not; the
    // parameter-space chain ends 0.01 from its start, more than the filler threshold.
    struct Case {
        // Four lines plus a filler make 5 members. With a tolerance of 0.001 the limit is 10 *
        // 0.001 = 0.01, so 0.005 counts as closed and 0.5 does not.
        double gap;
        int members;
    } cases[] = {{0.005, 5}, {0.5, 4}};
    for (const Case& c : cases) {
        auto* model = chain({CvMakePoint(c.gap, 0, 0), CvMakePoint(10, 0, 0),
                             CvMakePoint(10, 10, 0), CvMakePoint(0, 10, 0), CvMakePoint(0, 0, 0)});
        auto* uv = chain({CvMakePoint(0.01, 0, 0), CvMakePoint(1, 0, 0), CvMakePoint(1, 1, 0),
                          CvMakePoint(0, 1, 0), CvMakePoint(0, 0, 0)});
        auto trimmed = std::make_unique<CvNlibTrimmedSurface>(NewBase(BaseSurface::Nurbs), true);
        ASSERT_EQ(trimmed->AddOuterTrimLoop(new CvNlibTrimLoop(model, uv, 3, true), true), 1000);
        unsigned de = 0;
        ASSERT_EQ(creator.Write144(trimmed.get(), 0, 0, de), 1000);
        const unsigned onSurface = static_cast<unsigned>(file.GetParameters(de).GetInteger(4));
        // This is the parameter-space curve. Its own gap of 0.01 is the same in both cases, so the
        // member count, parameter 1 of the 102, can differ only through the model-space gap.
        const unsigned written = static_cast<unsigned>(file.GetParameters(onSurface).GetInteger(3));
        ASSERT_EQ(Entry(written).entityType, 102);
        EXPECT_EQ(file.GetParameters(written).GetInteger(1), c.members) << c.gap;
    }
}

} // namespace
