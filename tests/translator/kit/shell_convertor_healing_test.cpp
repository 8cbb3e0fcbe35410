// The healing of converted solids: faces on closed surfaces split at their seams, loops put in
// order, every edge use given a trim curve along its edge, the vertices left where they were.
#include "converted_brep.h"
#include "kit_test.h"
#include "object_solids.h"
#include "recording_logger.h"

#include "CvNlibObjectToTSLib.h"

#include "IwFaultInjection.h"
#include "IwLoop.h"

#include <memory>

namespace {

constexpr double kHealing3dTolerance = 0.001;

class ShellConvertorHealingTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        toKit.Set3DTolerance(kHealing3dTolerance);
    }

    std::unique_ptr<IwBrep> Convert(const CvNlibBrep& brep) {
        IwBrep* out = nullptr;
        EXPECT_EQ(toKit.ConvertBrep(&brep, out), 1000);
        return std::unique_ptr<IwBrep>(out);
    }

    static std::vector<IwVector3d> StoreVertices(const CvNlibSolidComponents& from) {
        std::vector<IwVector3d> points;
        for (unsigned v = 0; v < from.GetNumberVertices(); ++v) {
            const point p = from.GetVertex(v);
            points.emplace_back(p.x, p.y, p.z);
        }
        return points;
    }

    // The healed B-rep's trim curves follow their edges and its vertices stay where they are in
    // the store it was converted from.
    static void ExpectFaithful(const IwBrep& brep, const CvNlibSolidComponents& from) {
        ExpectHealed(brep);
        EXPECT_LE(LargestTrimCurveDeviation(brep), brep.GetTolerance());
        EXPECT_TRUE(VerticesStayAt(brep, StoreVertices(from), brep.GetTolerance()));
    }

    sx::test::RecordingLogger logger;
    CvNlibObjectToTSLib toKit{context, logger};
    CvNlibSolidComponents store;
};

// The number of times face runs each of its edges, one entry per loop.
std::vector<unsigned long> LoopSizes(const IwFace& face) {
    IwTA<IwLoopuse*> loopuses;
    EXPECT_EQ(face.GetUpwardLoopuses(loopuses), IW_SUCCESS);
    std::vector<unsigned long> sizes;
    for (unsigned long l = 0; l < loopuses.GetSize(); ++l) {
        IwTA<IwEdgeuse*> uses;
        EXPECT_EQ(loopuses[l]->GetEdgeuses(uses), IW_SUCCESS);
        sizes.push_back(uses.GetSize());
    }
    return sizes;
}

TEST_F(ShellConvertorHealingTest, CylinderBetweenTwoCirclesComesOutSplitAtItsSeam) {
    const auto cylinder = Solid(store, AsStored(AddCylinder(store, 1.0, 2.0)));
    const auto brep = Convert(*cylinder);
    ASSERT_TRUE(brep);
    const BrepCounts counts = Count(*brep);
    EXPECT_EQ(counts.shells, (std::vector<unsigned long>{1, 1}));
    EXPECT_EQ(counts.faces, 3u);
    // The lateral face: one loop of both circles joined by the seam, run up and down.
    IwTA<IwFace*> faces;
    ASSERT_EQ(brep->GetFaces(faces), IW_SUCCESS);
    EXPECT_EQ(LoopSizes(*faces[0]), (std::vector<unsigned long>{4}));
    ExpectFaithful(*brep, store);
}

TEST_F(ShellConvertorHealingTest, HoleLoopListedFirstIsPutBehindTheOuterLoopAndRunAsAHole) {
    for (const bool wrongWay : {false, true}) {
        SCOPED_TRACE(wrongWay ? "hole running the wrong way" : "hole running as a hole");
        CvNlibSolidComponents holed;
        const auto box = Solid(holed, AddBoxWithHole(holed, 2.0, 1.0, 1.0, wrongWay));
        const auto brep = Convert(*box);
        ASSERT_TRUE(brep);
        const BrepCounts counts = Count(*brep);
        EXPECT_EQ(counts.shells, (std::vector<unsigned long>{1, 1}));
        IwTA<IwFace*> faces;
        ASSERT_EQ(brep->GetFaces(faces), IW_SUCCESS);
        // Bottom and top: the square first as the outer loop, the circle behind it as a hole
        // running as one round the face's upward side.
        for (const unsigned long f : {4ul, 5ul}) {
            SCOPED_TRACE(f);
            EXPECT_EQ(LoopSizes(*faces[f]), (std::vector<unsigned long>{4, 1}));
            IwTA<IwLoopuse*> loopuses;
            ASSERT_EQ(faces[f]->GetUpwardLoopuses(loopuses), IW_SUCCESS);
            ASSERT_EQ(loopuses.GetSize(), 2u);
            EXPECT_EQ(loopuses[0]->GetOrientation(), IW_OT_SAME);
            EXPECT_EQ(loopuses[1]->GetOrientation(), IW_OT_OPPOSITE);
            for (unsigned long l = 0; l < 2; ++l) {
                IwOrTy running = IW_OT_UNSET;
                ASSERT_EQ(
                    faces[f]->ComputeLoopOrientation(*loopuses[l]->GetLoop(), running, nullptr, 1),
                    IW_SUCCESS);
                EXPECT_EQ(running, loopuses[l]->GetOrientation()) << l;
            }
        }
        ExpectFaithful(*brep, holed);
    }
}

// A healing step that fails is named in the log, with the face it failed on, before the failure
// goes back to the caller.
TEST_F(ShellConvertorHealingTest, FailedStepIsNamedWithItsFace) {
    struct Case {
        const char* call;
        long status;
        long returned;
        const char* logged;
    };
    const Case cases[] = {
        {"IwFace::CreateTrimCurves", 1001, 2323,
         "0 The B-rep cannot be made: face 1: its parameter-space curves could not be made"},
        {"IwBrep::ValidatePointers", 1001, 1001,
         "0 The B-rep cannot be made: its topology does not hold together"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        CvNlibSolidComponents own;
        const auto box =
            Solid(own, AsStored(AddBox(own, CvMakePoint(0, 0, 0), CvMakePoint(1, 1, 1))));
        logger.calls.clear();
        nmtlib::FailCall(c.call, 1, c.status);
        IwBrep* out = nullptr;
        EXPECT_EQ(toKit.ConvertBrep(box.get(), out), c.returned);
        EXPECT_EQ(out, nullptr);
        ASSERT_FALSE(logger.calls.empty());
        EXPECT_EQ(logger.calls.back(), c.logged);
    }
}

} // namespace
