// Pole splitting: an edge through the apex of a cone is split there, and only when the split
// leaves two real pieces of an edge that truly passes the apex.

#include "CvTSLibTrimmingTools.h"
#include "face_of_loops.h"
#include "kit_shapes.h"
#include "kit_surfaces.h"
#include "kit_test.h"
#include "kit_trim_faces.h"

#include "IwEdge.h"
#include "IwFaultInjection.h"
#include "IwVertex.h"

namespace {

using sx::test::Tools;

constexpr double kPoleSplitTolerance = 1e-3;
const IwVector3d kApex(0, 0, 1);
// The run of the test lines through (or past) the apex.
const IwVector3d kRun(-2, 0, 1);

class PoleSplitTest : public KitTest {};

TEST_F(PoleSplitTest, EdgeIsSplitAtTheApexOnlyWhenBothPiecesAndTheFootCount) {
    struct Case {
        const char* name;
        double apexAt; // fraction of the line at which it passes the apex
        double offset; // distance at which it passes it
        unsigned long edges;
    };
    const Case cases[] = {
        {"through the apex", 0.5, 0.0, 3},
        {"within ten times the tolerance", 0.5, 5 * kPoleSplitTolerance, 3},
        {"farther than ten times the tolerance", 0.5, 20 * kPoleSplitTolerance, 2},
        {"starting at the apex", 0.0, 0.0, 2},
        {"a piece under twice the tolerance", 4e-4, 0.0, 2}};
    for (const Case& c : cases) {
        IwBrep* brep = new (context) IwBrep(kPoleSplitTolerance);
        const IwVector3d through = kApex + IwVector3d(0, c.offset, 0);
        const IwVector3d start = through - kRun * c.apexAt;
        const IwVector3d end = through + kRun * (1 - c.apexAt);
        IwFace* face = sx::test::FaceOfLoops(
            *brep, sx::test::ConeTip(context),
            {{{sx::test::Line(context, start, end), true},
              {sx::test::Spline(context, 2, {end, {0, -3, 1}, start}), true}}});
        ASSERT_NE(face, nullptr) << c.name;
        ASSERT_EQ(Tools::SplitAtPoles(context, kPoleSplitTolerance, brep), 1000) << c.name;
        IwTA<IwEdge*> edges;
        brep->GetEdges(edges);
        EXPECT_EQ(edges.GetSize(), c.edges) << c.name;
        EXPECT_EQ(brep->ValidatePointers(), 1000) << c.name;
        if (edges.GetSize() == 3) {
            EXPECT_LE(edges[0]->GetEndVertex()->GetPoint().DistanceBetween(through),
                      kPoleSplitTolerance)
                << c.name;
        }
        EXPECT_EQ(brep->GetLocalEdits(), 0) << c.name;
        delete brep;
    }
}

// The point nearest the apex is sought only on edges whose control boxes come within its reach:
// with that search armed to fail, a face whose edges keep clear of the apex is left as it is, and
// one whose edge passes it meets the failure.
TEST_F(PoleSplitTest, OnlyEdgesReachingTheApexAreSearched) {
    struct Case {
        const char* name;
        double offset; // distance at which the edges keep clear of the apex
        long status;
    };
    const Case cases[] = {{"clear by more than the reach", 20 * kPoleSplitTolerance, 1000},
                          {"within the reach", 5 * kPoleSplitTolerance, 4242}};
    for (const Case& c : cases) {
        IwBrep* brep = new (context) IwBrep(kPoleSplitTolerance);
        const IwVector3d through = kApex + IwVector3d(0, c.offset, 0);
        const IwVector3d start = through - kRun * 0.5;
        const IwVector3d end = through + kRun * 0.5;
        IwFace* face = sx::test::FaceOfLoops(
            *brep, sx::test::ConeTip(context),
            {{{sx::test::Line(context, start, end), true},
              {sx::test::Spline(context, 2, {end, through + IwVector3d(0, 3, 0), start}), true}}});
        ASSERT_NE(face, nullptr) << c.name;
        nmtlib::FailCall("IwCurve::DropPoint", 1, 4242);
        EXPECT_EQ(Tools::SplitAtPoles(context, kPoleSplitTolerance, brep), c.status) << c.name;
        nmtlib::ClearFailures();
        IwTA<IwEdge*> edges;
        brep->GetEdges(edges);
        EXPECT_EQ(edges.GetSize(), 2u) << c.name;
        delete brep;
    }
}

TEST_F(PoleSplitTest, TrimCurvesAreClearedOnlyOnASurfaceWithAPole) {
    IwBrep* brep = new (context) IwBrep(kPoleSplitTolerance);
    const IwVector3d start = kApex - kRun * 0.5;
    const IwVector3d end = kApex + kRun * 0.5;
    IwFace* cone =
        sx::test::FaceOfLoops(*brep, sx::test::ConeTip(context),
                              {{{sx::test::Line(context, start, end), true},
                                {sx::test::Spline(context, 2, {end, {0, -3, 1}, start}), true}}});
    IwFace* plane = sx::test::FaceOver(*brep, sx::test::UnitSquare(context));
    ASSERT_NE(cone, nullptr);
    ASSERT_NE(plane, nullptr);
    // Any curves do for the cone: only whether they stay is looked at.
    const IwTA<IwEdgeuse*> coneUses = sx::test::OuterUses(*cone);
    for (unsigned long i = 0; i < coneUses.GetSize(); ++i)
        sx::test::SetUVLine(*coneUses[i], {0.1 * i, 0.5}, {0.1 * i + 0.1, 0.5});
    ASSERT_EQ(Tools::AreUVCurvesPresent(cone), 1);
    ASSERT_EQ(Tools::CreateUVTrimCurves(plane), 1000);
    ASSERT_EQ(Tools::SplitAtPoles(context, kPoleSplitTolerance, brep), 1000);
    EXPECT_EQ(Tools::AreUVCurvesPresent(cone), 0);
    EXPECT_EQ(Tools::AreUVCurvesPresent(plane), 1);
    delete brep;
}

TEST_F(PoleSplitTest, FaceWithoutSurfaceIsRefused) {
    EXPECT_EQ(Tools::SplitAtPoles(context, kPoleSplitTolerance, static_cast<IwFace*>(nullptr)),
              1001);
    EXPECT_EQ(Tools::SplitAtPoles(context, kPoleSplitTolerance, static_cast<IwBrep*>(nullptr)),
              1001);
}

} // namespace
