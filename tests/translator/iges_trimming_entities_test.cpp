#include "iges_entity_fixture.h"
#include "nlib_matrices.h"

#include "CvNlibCollectionAssembly.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibObjectAttributes.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using sx::test::IgesFileBuilder;
using sx::test::RecordingLogger;
using ::testing::Contains;

class IgesTrimmingEntitiesTest : public IgesEntityTest {
protected:
    template <class T> const T* At(unsigned de, CvNlibObjectMajorType type) const {
        return static_cast<const T*>(ObjectAt(de, type));
    }

    // The unit square of the xy-plane as four lines (DE 1 to 7), the plane z = 0 of 0 <= x, y
    // <= 2 as a bilinear B-spline surface (DE 9), and the parameter-space square of the loop
    // (DE 11 to 17, in z = 0 too).
    void SquareOnAPlane() {
        builder.Entity(1, 110, {0.0, 0.0, 0.0, 1.0, 0.0, 0.0});
        builder.Entity(3, 110, {1.0, 0.0, 0.0, 1.0, 1.0, 0.0});
        // Drawn the other way round: a boundary uses it reversed.
        builder.Entity(5, 110, {0.0, 1.0, 0.0, 1.0, 1.0, 0.0});
        builder.Entity(7, 110, {0.0, 1.0, 0.0, 0.0, 0.0, 0.0});
        builder.Entity(9, 128, {1,   1,   1,   1,   0,   0,   1,   0,   0,   0.0, 0.0, 1.0, 1.0,
                                0.0, 0.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.0, 0.0, 0.0, 2.0, 0.0,
                                0.0, 0.0, 2.0, 0.0, 2.0, 2.0, 0.0, 0.0, 1.0, 0.0, 1.0});
        builder.Entity(11, 110, {0.0, 0.0, 0.0, 0.5, 0.0, 0.0});
        builder.Entity(13, 110, {0.5, 0.0, 0.0, 0.5, 0.5, 0.0});
        builder.Entity(15, 110, {0.5, 0.5, 0.0, 0.0, 0.5, 0.0});
        builder.Entity(17, 110, {0.0, 0.5, 0.0, 0.0, 0.0, 0.0});
    }
};

TEST_F(IgesTrimmingEntitiesTest, BoundaryMakesOwningCompositesWithTheLoopPreference) {
    SquareOnAPlane();
    // Model space preferred (1), the third line reversed, two parameter-space curves each.
    builder.Entity(21, 141, {1, 1, 9, 4, 1, 1, 1, 11, 3, 1, 1, 13, 5, 2, 1, 15, 7, 1, 1, 17});
    // No parameter-space curves: model space whatever PREF says.
    builder.Entity(23, 141, {0, 2, 9, 2, 1, 1, 1, 11, 3, 1, 0});
    builder.Entity(25, 141, {1, 2, 9, 1, 1, 1, 0});
    Process();
    const auto* full = At<CvNlibTrimLoop>(21, CvNlibMajorTrimLoop);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->GetPreference(), 2u);
    ASSERT_NE(full->GetModelSpaceLoop(), nullptr);
    ASSERT_NE(full->GetParameterSpaceLoop(), nullptr);
    point start{};
    point end{};
    ASSERT_EQ(full->GetModelSpaceLoop()->GetEndPoints(start, end), 1000);
    ExpectPointNear(start, {0, 0, 0}, 1e-12);
    ExpectPointNear(end, {0, 0, 0}, 1e-12);
    for (const auto& call : logger.calls)
        EXPECT_EQ(call.find("Had to reverse"), std::string::npos) << call;
    for (unsigned de : {23u, 25u}) {
        const auto* loop = At<CvNlibTrimLoop>(de, CvNlibMajorTrimLoop);
        ASSERT_NE(loop, nullptr) << de;
        EXPECT_EQ(loop->GetPreference(), 2u) << de;
        EXPECT_EQ(loop->GetParameterSpaceLoop(), nullptr) << de;
    }
}

TEST_F(IgesTrimmingEntitiesTest, CurveOnSurfaceKeepsWhatCouldBeMade) {
    SquareOnAPlane();
    builder.DirectoryOnly(19, 110);
    // Flagged dependent, as the loops of trimmed surfaces are: an independent one that nothing
    // uses would be read as its preferred curve.
    builder.Entity(21, 142, {0, 9, 11, 1, 3}).subordinateEntitySwitch = 1;
    builder.Entity(23, 142, {0, 9, 19, 1, 3}).subordinateEntitySwitch = 1;
    builder.Entity(25, 142, {0, 9, 11, 19, 3}).subordinateEntitySwitch = 1;
    builder.Entity(27, 142, {0, 9, 19, 19, 3}).subordinateEntitySwitch = 1;
    CvNlibIges& context = Process();
    const auto* both = At<CvNlibTrimLoop>(21, CvNlibMajorTrimLoop);
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->GetPreference(), 3u);
    CvNlibObject* stored = nullptr;
    ASSERT_EQ(context.GetObjectNoProcess(1, stored), 1000);
    EXPECT_EQ(both->GetModelSpaceLoop(), stored);
    const auto* modelOnly = At<CvNlibTrimLoop>(23, CvNlibMajorTrimLoop);
    ASSERT_NE(modelOnly, nullptr);
    EXPECT_EQ(modelOnly->GetPreference(), 2u);
    EXPECT_THAT(logger.calls, Contains("4 Unable to create parameter space trimming loop"));
    const auto* uvOnly = At<CvNlibTrimLoop>(25, CvNlibMajorTrimLoop);
    ASSERT_NE(uvOnly, nullptr);
    EXPECT_EQ(uvOnly->GetPreference(), 1u);
    EXPECT_THAT(logger.calls, Contains("4 Unable to create model space trimming loop"));
    EXPECT_FALSE(context.IsObjectPresent(27));
}

TEST_F(IgesTrimmingEntitiesTest, TrimmedSurfacesReferToTheirStoredLoops) {
    SquareOnAPlane();
    builder.Entity(21, 142, {0, 9, 0, 1, 2});
    builder.Entity(23, 144, {9, 1, 0, 21});
    // No outer loop given: natural, whatever PTO says.
    builder.Entity(25, 144, {9, 0, 0, 21});
    builder.Entity(27, 143, {0, 9, 1, 21});
    CvNlibIges& context = Process();
    CvNlibObject* loop = nullptr;
    ASSERT_EQ(context.GetObjectNoProcess(21, loop), 1000);
    const auto* explicitOuter = At<CvNlibTrimmedSurface>(23, CvNlibMajorTrimmedSurface);
    ASSERT_NE(explicitOuter, nullptr);
    ASSERT_EQ(explicitOuter->GetTrimLoops().size(), 1u);
    EXPECT_EQ(explicitOuter->GetTrimLoops()[0], loop);
    EXPECT_FALSE(explicitOuter->IsOuterTrimLoopNatural());
    const auto* natural = At<CvNlibTrimmedSurface>(25, CvNlibMajorTrimmedSurface);
    ASSERT_NE(natural, nullptr);
    EXPECT_TRUE(natural->IsOuterTrimLoopNatural());
    const auto* bounded = At<CvNlibTrimmedSurface>(27, CvNlibMajorTrimmedSurface);
    ASSERT_NE(bounded, nullptr);
    EXPECT_TRUE(bounded->AreTrimLoopsCorrectlyOriented());
    EXPECT_EQ(bounded->GetTrimLoops().size(), 1u);
}

// A patch of the cylinder of radius 5 (a line turned about the z-axis, u up the line, v the angle
// over [0, 2 pi]) a radian wide across the seam: its parameter-space loop is six lines, two of
// them ending 1e-7 short of the seam at v = 2 pi and the next two starting 1e-7 past it at v = 0.
// A composite of them (a curve on the surface's, 142) and a boundary on the surface (141) keep
// every line's direction: each line's end meets the next line's start a period away, where the
// nearer end of a line is no end at all. A line truly drawn the other way, next to the seam, is
// still turned round, and the turn is told.
TEST_F(IgesTrimmingEntitiesTest, ParameterSpaceLoopsAcrossASeamKeepTheirLinesDirections) {
    const double twoPi = 2.0 * std::numbers::pi;
    const double past = 1e-7;
    const point loop[6][2] = {{{0.25, twoPi - 0.5, 0}, {0.75, twoPi - 0.5, 0}},
                              {{0.75, twoPi - 0.5, 0}, {0.75, twoPi - past, 0}},
                              {{0.75, past, 0}, {0.75, 0.5, 0}},
                              {{0.75, 0.5, 0}, {0.25, 0.5, 0}},
                              {{0.25, 0.5, 0}, {0.25, past, 0}},
                              {{0.25, twoPi - past, 0}, {0.25, twoPi - 0.5, 0}}};
    for (const bool drawnBackwards : {false, true}) {
        SCOPED_TRACE(drawnBackwards ? "third line drawn backwards" : "as the loop runs");
        builder.Entity(1, 110, {0.0, 0.0, 0.0, 0.0, 0.0, 1.0});
        builder.Entity(3, 110, {5.0, 0.0, 0.0, 5.0, 0.0, 4.0});
        builder.Entity(5, 120, {1, 3, 0.0, twoPi});
        for (unsigned i = 0; i < 6; ++i) {
            const bool backwards = drawnBackwards && i == 2;
            const point& a = loop[i][backwards ? 1 : 0];
            const point& b = loop[i][backwards ? 0 : 1];
            builder.Entity(11 + 2 * i, 110, {a.x, a.y, 0.0, b.x, b.y, 0.0});
        }
        builder.Entity(23, 102, {6, 11, 13, 15, 17, 19, 21});
        builder.Entity(25, 142, {0, 5, 23, 0, 1}).subordinateEntitySwitch = 1;
        builder.Entity(27, 141, {1, 2, 5, 1, 1, 1, 6, 11, 13, 15, 17, 19, 21});
        Process();
        const auto* curveOnSurface = At<CvNlibTrimLoop>(25, CvNlibMajorTrimLoop);
        const auto* boundary = At<CvNlibTrimLoop>(27, CvNlibMajorTrimLoop);
        for (const CvNlibTrimLoop* made : {curveOnSurface, boundary}) {
            ASSERT_NE(made, nullptr);
            const auto* uv =
                static_cast<const CvNlibCompositeCurve*>(made->GetParameterSpaceLoop());
            ASSERT_NE(uv, nullptr);
            ASSERT_EQ(uv->End() - uv->Begin(), 6);
            for (unsigned i = 0; i < 6; ++i) {
                point start{};
                point end{};
                ASSERT_EQ(uv->Begin()[i]->GetEndPoints(start, end), 1000);
                ExpectPointNear(start, loop[i][0], 1e-12);
                ExpectPointNear(end, loop[i][1], 1e-12);
            }
        }
        for (const char* told : {"4 Had to reverse segments in composite curve",
                                 "4 Had to reverse segments in parameter space trim loop"}) {
            EXPECT_EQ(std::count(logger.calls.begin(), logger.calls.end(), told),
                      drawnBackwards ? 1 : 0)
                << told;
        }
        logger.calls.clear();
    }
}

TEST_F(IgesTrimmingEntitiesTest, SolidAssemblyPlacesItsItemsByTheirMatrices) {
    builder.Entity(1, 116, {1.0, 2.0, 3.0});
    builder.Entity(3, 116, {4.0, 5.0, 6.0});
    builder.Entity(5, 124, {1.0, 0.0, 0.0, 10.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0});
    builder.Entity(7, 184, {3, 1, 3, 9, 5, 0, 0});
    builder.Entity(11, 184, {1, 9, 0});
    for (const bool store : {false, true}) {
        SCOPED_TRACE(store);
        Process(store);
        const auto* instance = At<CvNlibAssemblyInstance>(7, CvNlibMajorAssemblyInstance);
        ASSERT_NE(instance, nullptr);
        ASSERT_EQ(instance->End() - instance->Begin(), 2);
        const auto* moved = static_cast<const CvNlibPoint*>(instance->Begin()[0]);
        const auto* transform = FindAttribute<CvNlibTransformProperty>(moved->GetFirstAttribute());
        ExpectPointNear(moved->GetPoint(), store ? point{1, 2, 3} : point{11, 2, 3}, 1e-12);
        EXPECT_EQ(transform != nullptr, store);
        EXPECT_THAT(logger.calls,
                    Contains("4 Unable to add object (DE 9) to subfigure definition"));
        EXPECT_THAT(logger.calls, Contains("4 No usable entities in subfigure DE 11"));
        ASSERT_NE(At<CvNlibAssemblyInstance>(11, CvNlibMajorAssemblyInstance), nullptr);
    }
}

} // namespace
