// The face assembler: loops put in order and oriented as far as the caller leaves it open,
// refusals of loop sets without one outer loop, and the face made from them.

#include "kit_test.h"
#include "recording_logger.h"
#include "trim_loop_shapes.h"

#include "CvTSLibIwFaceAssembler.h"
#include "CvTSLibSurface.h"
#include "CvTSLibTrimLoop2d.h"
#include "CvTSLibTrimLoop3d.h"

#include "IwBrep.h"
#include "IwFace.h"
#include "IwLoop.h"

#include <memory>
#include <vector>

namespace {

using namespace sx::test;

// Squares of the unit parameter square: counterclockwise runs as an outer loop.
std::vector<IwVector3d> SquarePoints(double low, double high, bool counterclockwise,
                                     double scale = 1) {
    std::vector<IwVector3d> corners = {IwVector3d(low, low, 0), IwVector3d(high, low, 0),
                                       IwVector3d(high, high, 0), IwVector3d(low, high, 0)};
    for (IwVector3d& c : corners)
        c = IwVector3d(c.x * scale, c.y * scale, 0);
    if (!counterclockwise)
        std::swap(corners[1], corners[3]);
    return corners;
}

const std::vector<IwVector3d> kOuter = SquarePoints(0.1, 0.9, true);
const std::vector<IwVector3d> kHoleA = SquarePoints(0.2, 0.3, false);
const std::vector<IwVector3d> kHoleB = SquarePoints(0.6, 0.7, false);
const std::vector<IwVector3d> kSecondOuter = SquarePoints(0.4, 0.5, true);

class FaceAssemblerTest : public KitTest {
protected:
    RecordingLogger logger;
    CvTSLibContext trimming{context, logger, 0.01, 1e-4};

    // The wrapper of surface, set up, for the assembler to take over.
    CvTSLibSurface* Wrapper(IwSurface* surface) {
        auto* wrapper = new CvTSLibSurface(trimming);
        EXPECT_EQ(wrapper->SetupSurface(surface), 1000);
        return wrapper;
    }

    template <class Loop>
    CvStdVector<Loop*> MakeLoops(CvTSLibSurface* surface,
                                 const std::vector<std::vector<IwVector3d>>& squares, unsigned dim,
                                 std::vector<std::unique_ptr<Loop>>& owner) {
        CvStdVector<Loop*> loops;
        for (const std::vector<IwVector3d>& square : squares) {
            owner.push_back(std::make_unique<Loop>(trimming, surface));
            EXPECT_EQ(owner.back()->SetupTrimLoop(PolygonLoop(context, square, dim)), 1000);
            loops.push_back(owner.back().get());
        }
        loops.IsOkay();
        return loops;
    }

    // The face of kOuter with the hole kHoleA on a plane, made by assembler.
    void MakeSquareWithHole(CvTSLibIwFaceAssembler& assembler,
                            std::vector<std::unique_ptr<CvTSLibTrimLoop2d>>& owner) {
        CvTSLibSurface* surface = Wrapper(PlanePatch(context));
        assembler.SetSurface(surface);
        CvStdVector<CvTSLibTrimLoop2d*> loops =
            MakeLoops<CvTSLibTrimLoop2d>(surface, {kOuter, kHoleA}, 2, owner);
        ASSERT_EQ(assembler.SetLoops(loops, true, true), 1000);
        ASSERT_EQ(assembler.MakeFace(), 1000);
    }
};

TEST_F(FaceAssemblerTest, OrientedParameterSpaceLoopsNeedExactlyOneOuterLoop) {
    struct Case {
        const char* name;
        std::vector<std::vector<IwVector3d>> squares;
        long status;
    };
    const Case cases[] = {
        {"outer loop third", {kHoleA, kHoleB, kOuter}, 1000},
        {"two outer loops", {kOuter, kHoleA, kSecondOuter}, 2304},
        {"no outer loop", {kHoleA, kHoleB}, 2305},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CvTSLibIwFaceAssembler assembler(trimming);
        CvTSLibSurface* surface = Wrapper(PlanePatch(context));
        assembler.SetSurface(surface);
        std::vector<std::unique_ptr<CvTSLibTrimLoop2d>> owner;
        CvStdVector<CvTSLibTrimLoop2d*> loops =
            MakeLoops<CvTSLibTrimLoop2d>(surface, c.squares, 2, owner);
        ASSERT_EQ(assembler.SetLoops(loops, false, true), c.status);
        if (c.status != 1000)
            continue;
        EXPECT_EQ(loops[0], owner[2].get());
        EXPECT_EQ(loops[2], owner[0].get());
        ASSERT_EQ(assembler.MakeFace(), 1000);
        ASSERT_EQ(assembler.CheckFace(), 1000);
        IwTA<IwFace*> faces;
        ASSERT_EQ(assembler.GetBrep()->GetFaces(faces), 1000);
        ASSERT_EQ(faces.GetSize(), 1u);
        IwTA<IwLoop*> made;
        ASSERT_EQ(faces[0]->GetLoops(made), 1000);
        EXPECT_EQ(made.GetSize(), 3u);
    }
}

TEST_F(FaceAssemblerTest, LoopsWithoutOrderOrOrientationAreRefused) {
    CvTSLibIwFaceAssembler assembler(trimming);
    CvTSLibSurface* surface = Wrapper(PlanePatch(context));
    assembler.SetSurface(surface);
    std::vector<std::unique_ptr<CvTSLibTrimLoop2d>> owner;
    CvStdVector<CvTSLibTrimLoop2d*> loops =
        MakeLoops<CvTSLibTrimLoop2d>(surface, {kOuter}, 2, owner);
    EXPECT_EQ(assembler.SetLoops(loops, false, false), 2203);
}

// A second MakeFace finds the surface handed over already: the trimming fails, the B-rep it
// made is deleted and the face made before is kept.
TEST_F(FaceAssemblerTest, FailedTrimmingKeepsThePreviousBrep) {
    CvTSLibIwFaceAssembler assembler(trimming);
    std::vector<std::unique_ptr<CvTSLibTrimLoop2d>> owner;
    ASSERT_NO_FATAL_FAILURE(MakeSquareWithHole(assembler, owner));
    IwBrep* first = assembler.GetBrep();
    EXPECT_EQ(assembler.MakeFace(), 1001);
    EXPECT_EQ(assembler.GetBrep(), first);
    EXPECT_EQ(assembler.CheckFace(), 1000);
}

// A hole turned to run as an outer loop after the face is made: the check fails, the seam split
// (nothing to split on a plane) does not mend it, and CheckFace gives 2201.
TEST_F(FaceAssemblerTest, FaceStillFailingAfterTheSeamSplitGives2201) {
    CvTSLibIwFaceAssembler assembler(trimming);
    std::vector<std::unique_ptr<CvTSLibTrimLoop2d>> owner;
    ASSERT_NO_FATAL_FAILURE(MakeSquareWithHole(assembler, owner));
    IwTA<IwFace*> faces;
    ASSERT_EQ(assembler.GetBrep()->GetFaces(faces), 1000);
    IwTA<IwLoop*> made;
    ASSERT_EQ(faces[0]->GetLoops(made), 1000);
    ASSERT_EQ(made.GetSize(), 2u);
    ASSERT_EQ(made[1]->FlipLoopOrientation(), 1000);
    logger.calls.clear();
    EXPECT_EQ(assembler.CheckFace(), 2201);
    EXPECT_EQ(logger.calls, (std::vector<std::string>{"0 Loop orientation is wrong",
                                                      "0 Loop orientation is wrong"}));
}

// Ordered model-space loops whose hole runs the wrong way: on a smooth surface they reach the
// trimming as they are, on a surface with a tangent break they are oriented here.
TEST_F(FaceAssemblerTest, OrderedModelSpaceLoopsAreOrientedOnlyOnC0Surfaces) {
    struct Case {
        const char* name;
        bool folded;
    };
    for (const Case c : {Case{"smooth", false}, Case{"C0", true}}) {
        SCOPED_TRACE(c.name);
        CvTSLibIwFaceAssembler assembler(trimming);
        CvTSLibSurface* surface = Wrapper(
            c.folded
                ? BSplineSurface(context, 1, 1, 3, 2,
                                 {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 1}, {2, 1, 1}})
                : PlanePatch(context));
        assembler.SetSurface(surface);
        EXPECT_EQ(surface->IsSurfaceNoBetterThanC0Continuous(), c.folded);
        const double scale = c.folded ? 1.0 : 10.0;
        std::vector<std::unique_ptr<CvTSLibTrimLoop3d>> owner;
        CvStdVector<CvTSLibTrimLoop3d*> loops = MakeLoops<CvTSLibTrimLoop3d>(
            surface, {SquarePoints(0.1, 0.9, true, scale), SquarePoints(0.2, 0.3, true, scale)}, 3,
            owner);
        ASSERT_EQ(assembler.SetLoops(loops, true, false), 1000);
        EXPECT_FALSE(owner[0]->IsReversed());
        EXPECT_EQ(owner[1]->IsReversed(), c.folded);
    }
}

} // namespace
