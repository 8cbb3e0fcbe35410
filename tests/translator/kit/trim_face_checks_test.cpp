// The checks a healed face must pass: loops closed in the parameter space and running as their
// places demand; and the repairs before them, end to end.

#include "kit_test.h"
#include "kit_trim_faces.h"
#include "loop_face_fixture.h"

#include "CvTSLibTrimmingTools.h"

#include <memory>
#include <vector>

namespace {

using namespace sx::test;

// Builds small faces from parameter-space loops and runs CvTSLibTrimmingTools over them, first the
// checks alone, then the repairs followed by the checks. Results come back two ways: a status from
// the call, and entries in nmtlib::ErrorReports(), which can grow even when the status is 1000.
// The reports add up within a test until they are cleared, so the counts expected here cover the
// calls made before as well. Faces and loops are borrowed from the B-rep that the test holds.
class TrimFaceChecksTest : public KitTest {
protected:
    // Without a surface, the LoopFace overload that picks its own is used. The last argument,
    // true, gives the edges their trim curves; MissingTrimCurvesAreMadeBeforeTheCheck leaves it
    // out and finds none.
    std::unique_ptr<IwBrep> Face(const std::vector<UVLoop>& loops, IwSurface* surface = nullptr) {
        return std::unique_ptr<IwBrep>(surface ? LoopFace(context, surface, loops, true)
                                               : LoopFace(context, loops, true));
    }

    // The B-rep must have a face and must outlive the reference.
    static IwFace& First(const IwBrep& brep) {
        IwTA<IwFace*> faces;
        brep.GetFaces(faces);
        return *faces[0];
    }

    static IwTA<IwFace*> Faces(const IwBrep& brep) {
        IwTA<IwFace*> faces;
        brep.GetFaces(faces);
        return faces;
    }

    // The point at fractions (fu, fv) of the cylinder's domain.
    IwVector2d At(double fu, double fv) const { return m_domain.Evaluate(fu, fv); }

    IwSurface* m_cylinder = Cylinder(context);
    // Initialised from m_cylinder, so it has to stay declared after it.
    IwExtent2d m_domain = m_cylinder->GetNaturalUVDomain();
};

TEST_F(TrimFaceChecksTest, FacesPassWhenTheirLoopsRunAsTheirPlacesDemand) {
    // Square takes the low corner and the side: this one runs from 0.1 to 0.9 both ways, the hole
    // from 0.4 to 0.6. A fourth argument of true turns the direction round.
    const UVLoop outer = Square(0.1, 0.1, 0.8);
    const UVLoop hole = Square(0.4, 0.4, 0.2, true);
    struct Row {
        const char* name;
        std::vector<UVLoop> loops;
        long status;
    };
    // The first loop has to run as an outer loop and the later ones as holes. The slit goes out
    // and back along one line, so it encloses no area that could give it a direction, and it is
    // let through.
    const Row rows[] = {
        {"outer loop and hole", {outer, hole}, 1000},
        {"outer loop second", {hole, outer}, 1001},
        {"outer loop running as a hole", {Square(0.1, 0.1, 0.8, true)}, 1001},
        {"hole running as an outer loop", {outer, Square(0.4, 0.4, 0.2)}, 1001},
        {"slit, whose direction cannot be told",
         {outer, Polygon({IwVector2d(0.3, 0.5), IwVector2d(0.7, 0.5)})},
         1000},
    };
    for (const Row& row : rows) {
        const std::unique_ptr<IwBrep> brep = Face(row.loops);
        EXPECT_EQ(CvTSLibTrimmingTools::CheckFace(First(*brep), 1e-6), row.status) << row.name;
        // Also holds for the rows that fail: a loop running the wrong way shows in the status
        // alone.
        EXPECT_TRUE(nmtlib::ErrorReports().empty()) << row.name;
    }
}

TEST_F(TrimFaceChecksTest, MissingTrimCurvesAreMadeBeforeTheCheck) {
    const std::unique_ptr<IwBrep> brep(
        LoopFace(context, {Square(0.1, 0.1, 0.8), Square(0.4, 0.4, 0.2, true)}));
    IwFace& face = First(*brep);
    // CheckFace changes the face it is given: the trim curves absent here are present after it.
    ASSERT_EQ(CvTSLibTrimmingTools::AreUVCurvesPresent(&face), 0);
    EXPECT_EQ(CvTSLibTrimmingTools::CheckFace(face, 1e-6), 1000);
    EXPECT_EQ(CvTSLibTrimmingTools::AreUVCurvesPresent(&face), 1);

    const std::unique_ptr<IwBrep> other(LoopFace(context, {Square(0.1, 0.1, 0.8)}));
    // Set only once the second face is built, so that the building cannot use up the failure.
    // CheckFace answers with its own 2323, not with the 1001 of the failed call.
    nmtlib::FailCall("IwFace::CreateTrimCurves", 1, 1001);
    EXPECT_EQ(CvTSLibTrimmingTools::CheckFace(First(*other), 1e-6), 2323);
}

TEST_F(TrimFaceChecksTest, AnInnerLoopRoundTheSeamPassesWithItsJumpReported) {
    // A band round the cylinder, its sides joined by the seam edge, and a circle round it at
    // mid-height, which does not close in the parameter plane.
    const std::unique_ptr<IwBrep> brep =
        Face({Polygon({At(0, 0), At(1, 0), At(1, 1), At(0, 1)}), {{At(1, 0.5), At(0, 0.5)}}},
             m_cylinder);
    IwFace& face = First(*brep);
    IwTA<IwOrTy> orientations;
    ASSERT_EQ(CvTSLibTrimmingTools::ComputeLoopOrientations(face, orientations), 1000);
    // The circle goes from u fraction 1 to 0 at one height, so its ends lie a whole domain width
    // apart in the plane and no direction can be computed. CheckFace accepts such a loop as it
    // does a slit.
    EXPECT_EQ(orientations[1], IW_OT_UNSET);
    EXPECT_EQ(CvTSLibTrimmingTools::CheckFace(face, 1e-6), 1000);
    ASSERT_EQ(nmtlib::ErrorReports().size(), 1u) << "the circle's ends sit on both sides";
    EXPECT_EQ(nmtlib::ErrorReports()[0].code, 1001);
}

TEST_F(TrimFaceChecksTest, ALoopAcrossTheSeamIsReportedAtEachJumpButPasses) {
    const double w = 0.05;
    // A rectangle over the seam, 0.05 of the domain to each side of it and from 0.4 to 0.6 in
    // height. It jumps from u = 1 to u = 0 after the first line and back after the fourth; the
    // last line ends where the first starts, so two reports are due.
    const UVLoop across{{At(1 - w, 0.4), At(1, 0.4)}, {At(0, 0.4), At(w, 0.4)},
                        {At(w, 0.4), At(w, 0.6)},     {At(w, 0.6), At(0, 0.6)},
                        {At(1, 0.6), At(1 - w, 0.6)}, {At(1 - w, 0.6), At(1 - w, 0.4)}};
    const std::unique_ptr<IwBrep> brep =
        Face({Polygon({At(0, 0), At(1, 0), At(1, 1), At(0, 1)}), across}, m_cylinder);
    const std::vector<IwLoop*> loops = Loops(First(*brep));
    EXPECT_EQ(CvTSLibTrimmingTools::CheckLoop(*m_cylinder, *loops[0], 1e-6), 1000);
    EXPECT_TRUE(nmtlib::ErrorReports().empty()) << "the band's seam uses meet their neighbours";
    EXPECT_EQ(CvTSLibTrimmingTools::CheckLoop(*m_cylinder, *loops[1], 1e-6), 1000);
    EXPECT_EQ(nmtlib::ErrorReports().size(), 2u);
}

TEST_F(TrimFaceChecksTest, GapsBetweenParameterSpaceEndsAreReportedOnlyWhenReal) {
    struct Row {
        const char* name;
        unsigned long use; // whose trim curve's start moves
        double shift;      // along u
        std::size_t reports;
    };
    // CheckLoop is given a tolerance of 0.01 below, so the limit is 0.03: a shift of 0.02 stays
    // under it and 0.05 goes over.
    const Row rows[] = {
        {"1e-11 apart: not even evaluated", 1, 1e-11, 0},
        {"apart but within three tolerances and local", 1, 0.02, 0},
        {"a gap beyond three tolerances", 1, 0.05, 1},
        {"a gap where the loop closes", 0, 0.05, 1},
    };
    // The ends of the first two sides: side i runs from corner i to corner i + 1, so a row's use
    // can be 0 or 1 only.
    const IwVector2d corners[] = {IwVector2d(0.1, 0.1), IwVector2d(0.9, 0.1), IwVector2d(0.9, 0.9)};
    for (const Row& row : rows) {
        // Reports would otherwise carry over from the row before and spoil the count.
        nmtlib::ClearErrorReports();
        const std::unique_ptr<IwBrep> brep = Face({Square(0.1, 0.1, 0.8)});
        const IwLoop& loop = *Loops(First(*brep))[0];
        IwTA<IwEdgeuse*> uses;
        ASSERT_EQ(loop.GetUpwardLoopuse()->GetEdgeuses(uses), 1000);
        const IwVector2d& start = corners[row.use];
        // Only the start moves, so just the joint with the use before opens; for use 0 that is the
        // last use, where the loop closes.
        SetUVLine(*uses[row.use], IwVector2d(start.x + row.shift, start.y), corners[row.use + 1]);
        // The status stays 1000 even with a real gap, which only the reports show.
        EXPECT_EQ(CvTSLibTrimmingTools::CheckLoop(*First(*brep).GetSurface(), loop, 0.01), 1000)
            << row.name;
        EXPECT_EQ(nmtlib::ErrorReports().size(), row.reports) << row.name;
    }
}

TEST_F(TrimFaceChecksTest, FaceListsPassWhenEveryFacePasses) {
    EXPECT_EQ(CvTSLibTrimmingTools::CheckFaces(IwTA<IwFace*>(), 1e-6), 1000);
    const std::unique_ptr<IwBrep> good = Face({Square(0.1, 0.1, 0.8)});
    const std::unique_ptr<IwBrep> bad = Face({Square(0.1, 0.1, 0.8, true)});
    IwTA<IwFace*> faces;
    faces.Add(&First(*good));
    EXPECT_EQ(CvTSLibTrimmingTools::CheckFaces(faces, 1e-6), 1000);
    // The failing face stands between two good ones, so a result taken from the first or the last
    // face alone would be noticed.
    faces.Add(&First(*bad));
    faces.Add(&First(*good));
    EXPECT_EQ(CvTSLibTrimmingTools::CheckFaces(faces, 1e-6), 1001);
}

TEST_F(TrimFaceChecksTest, RepairsThenChecksEndToEnd) {
    // Upside down with its holes listed first: the holes run as outer loops, the outer loop as
    // a hole.
    const std::unique_ptr<IwBrep> brep =
        Face({Square(0.2, 0.2, 0.2), Square(0.1, 0.1, 0.8, true), Square(0.6, 0.6, 0.2)});
    IwFace& face = First(*brep);
    // Remembered before the reordering, to show below that this very loop has moved to the front.
    const IwLoop* outer = Loops(face)[1];
    int changed = 0;
    ASSERT_EQ(CvTSLibTrimmingTools::FixTrimLoopOrder(face, changed), 1000);
    EXPECT_EQ(changed, 1);
    // Starts at a value other than the expected 0, so that the call must have written it. Nothing
    // is left to correct here: once the order is fixed, the loops already run the right way.
    unsigned long corrected = 9;
    ASSERT_EQ(CvTSLibTrimmingTools::FixTrimLoopOrientation(face, corrected), 1000);
    EXPECT_EQ(corrected, 0u);
    EXPECT_EQ(CvTSLibTrimmingTools::CheckFaces(Faces(*brep), 1e-6), 1000);
    EXPECT_EQ(Loops(face)[0], outer);
    for (std::size_t i = 0; i < Loops(face).size(); ++i) {
        IwOrTy orientation = IW_OT_UNSET;
        // Asks the kit for each direction as well, so the result does not rest on CheckFaces
        // alone.
        ASSERT_EQ(face.ComputeLoopOrientation(*Loops(face)[i], orientation, nullptr, 1), 1000);
        EXPECT_EQ(orientation, i == 0 ? IW_OT_SAME : IW_OT_OPPOSITE) << i;
    }
    EXPECT_TRUE(nmtlib::ErrorReports().empty());
    EXPECT_EQ(brep->ValidatePointers(), 1000);
}

TEST_F(TrimFaceChecksTest, FacesThatCannotBeRepairedFailWithoutACrash) {
    // Without loops.
    const std::unique_ptr<IwBrep> empty = Face({Square(0.1, 0.1, 0.8)});
    IwFace& bare = First(*empty);
    IwLoop* loop = Loops(bare)[0];
    ASSERT_EQ(bare.Remove(loop), 1000);
    int changed = 0;
    EXPECT_EQ(CvTSLibTrimmingTools::FixTrimLoopOrder(bare, changed), 1001);
    EXPECT_EQ(CvTSLibTrimmingTools::CheckFace(bare, 1e-6), 1001);
    // The loop is back in its face before the B-rep is destroyed.
    ASSERT_EQ(bare.PostInsert(loop), 1000);

    // Two loops running each way.
    const std::unique_ptr<IwBrep> ambiguous =
        Face({Square(0.05, 0.05, 0.4), Square(0.55, 0.55, 0.4), Square(0.1, 0.1, 0.1, true),
              Square(0.6, 0.6, 0.1, true)});
    IwFace& face = First(*ambiguous);
    // With two loops running each way, direction does not single out one outer loop, and turning
    // everything round would again leave two.
    EXPECT_EQ(CvTSLibTrimmingTools::FixTrimLoopOrder(face, changed), 1005);
    // A single report in all, so the failures on the face without loops must have added none.
    ASSERT_EQ(nmtlib::ErrorReports().size(), 1u);
    EXPECT_EQ(nmtlib::ErrorReports()[0].code, 1005);
    EXPECT_EQ(CvTSLibTrimmingTools::CheckFaces(Faces(*ambiguous), 1e-6), 1001);
}

} // namespace
