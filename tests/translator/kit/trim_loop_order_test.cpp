// Loop order and orientation repair on faces made from records: which loop is the outer one,
// which way each runs in the parameter space, and putting the outer one first.

#include "kit_surfaces.h"
#include "kit_test.h"
#include "loop_face_fixture.h"

#include "CvTSLibTrimmingTools.h"

#include "IwBSplineCurve.h"
#include "IwFaceuse.h"
#include "IwLoopuse.h"

#include <memory>
#include <numbers>
#include <vector>

namespace {

using namespace sx::test;
using Roles = std::vector<IwOrTy>;

// Runs the loop repairs and queries of CvTSLibTrimmingTools on small faces and on bare curve
// arrays. Face builds a brep from loop records and First takes out the face to work on. The
// repairs change that face in place, so tests note its loops or roles beforehand and compare
// afterwards. The outcome can be read in two ways: StoredRoles takes the roles the loop uses
// carry, Directions has the kit work them out from the way the loops run. Tests without a face use
// Curves, whose lines the fixture owns.
class TrimLoopOrderTest : public KitTest {
protected:
    // The roles the loop uses carry, in loop order.
    static Roles StoredRoles(const IwFace& face) {
        Roles roles;
        for (const IwLoop* loop : Loops(face)) {
            IwTA<IwLoopuse*> uses;
            EXPECT_EQ(loop->GetLoopuses(uses), 1000);
            // The two uses of a loop must agree on its role, so the first one can speak for both
            // below.
            EXPECT_EQ(uses[0]->GetOrientation(), uses[1]->GetOrientation());
            roles.push_back(uses[0]->GetOrientation());
        }
        return roles;
    }

    // The roles the kit reads from the loops' running directions, in loop order.
    static Roles Directions(const IwFace& face) {
        Roles roles;
        for (const IwLoop* loop : Loops(face)) {
            IwOrTy orientation = IW_OT_UNSET;
            EXPECT_EQ(face.ComputeLoopOrientation(*loop, orientation, nullptr, 1), 1000);
            roles.push_back(orientation);
        }
        return roles;
    }

    // The caller owns the brep and must keep it in a variable for as long as it uses faces or
    // loops taken from it.
    std::unique_ptr<IwBrep> Face(const std::vector<UVLoop>& loops, bool trimCurves = false) {
        return std::unique_ptr<IwBrep>(LoopFace(context, loops, trimCurves));
    }

    // Takes the first face without looking at the size of the list, so the brep must have at least
    // one.
    static IwFace& First(const IwBrep& brep) {
        IwTA<IwFace*> faces;
        brep.GetFaces(faces);
        return *faces[0];
    }

    // Straight parameter-space curves through the corners, closing back to the first, kept for
    // the test.
    IwTA<IwCurve*> Curves(const std::vector<IwVector2d>& corners) {
        IwTA<IwCurve*> curves;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const IwVector2d& a = corners[i];
            // The index wraps, so n corners give n lines, the last one leading back to the first
            // corner. Two corners give a line out and a line back.
            const IwVector2d& b = corners[(i + 1) % corners.size()];
            IwBSplineCurve* line = nullptr;
            EXPECT_EQ(
                IwBSplineCurve::CreateLineSegment(context, 2, {a.x, a.y, 0}, {b.x, b.y, 0}, line),
                1000);
            // Ownership stays with m_curves while the arrays hold plain pointers, so tests can
            // copy, swap and reverse arrays without affecting who deletes the lines.
            m_curves.emplace_back(line);
            curves.Add(line);
        }
        return curves;
    }

    std::vector<std::unique_ptr<IwCurve>> m_curves;
};

// Two corners enclose no area, so this loop runs neither way round; the tests expect it to be
// taken as a hole.
const UVLoop kSlit = Polygon({IwVector2d(0.3, 0.5), IwVector2d(0.7, 0.5)});

TEST_F(TrimLoopOrderTest, LoopOrderRepairTable) {
    struct Row {
        const char* name;
        std::vector<UVLoop> loops;
        long status;
        // In these rows 0 or 1 and not a count of loops: splitting off two loops gives 1, and
        // turning over a face with a single loop gives 0.
        int changed;
        // The faces in the brep afterwards: the repaired one and one more for each loop split off,
        // so three outer loops end as 3.
        unsigned long faces;
        std::size_t first; // the original loop that then comes first
        Roles roles;       // of the first face's loops afterwards
        long reported;     // a report to the error hook, or 0
    };
    // A square with true as its last argument runs as a hole. Turning the face over swaps the
    // roles of its loops, which is why faces with holes only end with IW_OT_SAME: two holes become
    // two outer loops, and one of them is then split off. In the ambiguous row the loops, their
    // roles and the number of faces stay as they were.
    const Row rows[] = {
        {"a single hole-oriented loop turns the face over",
         {Square(0.2, 0.2, 0.6, true)},
         1000,
         0,
         1,
         0,
         {IW_OT_SAME},
         0},
        {"an outer loop listed second moves to the front",
         {Square(0.4, 0.4, 0.2, true), Square(0.1, 0.1, 0.8)},
         1000,
         1,
         1,
         1,
         {IW_OT_SAME, IW_OT_OPPOSITE},
         0},
        {"three outer-oriented loops: two split off",
         {Square(0.1, 0.1, 0.2), Square(0.5, 0.5, 0.2), Square(0.1, 0.6, 0.2)},
         1000,
         1,
         3,
         0,
         {IW_OT_SAME},
         0},
        {"two holes and no outer loop: reported, turned over, one split off",
         {Square(0.1, 0.1, 0.2, true), Square(0.5, 0.5, 0.2, true)},
         1000,
         1,
         2,
         0,
         {IW_OT_SAME},
         1001},
        {"an orientation of 0 is a hole",
         {Square(0.1, 0.1, 0.8), kSlit},
         1000,
         0,
         1,
         0,
         {IW_OT_SAME, IW_OT_OPPOSITE},
         0},
        {"a hole listed first running the wrong way is turned round and put behind",
         {Square(0.4, 0.4, 0.2), Square(0.1, 0.1, 0.8)},
         1000,
         1,
         1,
         1,
         {IW_OT_SAME, IW_OT_OPPOSITE},
         0},
        {"a hole running the wrong way beside a right one does not turn the face over",
         {Square(0.1, 0.1, 0.8), Square(0.2, 0.2, 0.2), Square(0.6, 0.6, 0.2, true)},
         1000,
         1,
         1,
         0,
         {IW_OT_SAME, IW_OT_OPPOSITE, IW_OT_OPPOSITE},
         0},
        {"two outer-oriented and two hole-oriented loops are ambiguous",
         {Square(0.05, 0.05, 0.4), Square(0.55, 0.55, 0.4), Square(0.1, 0.1, 0.1, true),
          Square(0.6, 0.6, 0.1, true)},
         1005,
         0,
         1,
         0,
         {IW_OT_SAME, IW_OT_SAME, IW_OT_OPPOSITE, IW_OT_OPPOSITE},
         1005},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The reports are kept outside the fixture and would pile up from row to row; the size
        // checks below need an empty list to start from.
        nmtlib::ClearErrorReports();
        const std::unique_ptr<IwBrep> brep = Face(row.loops, true);
        IwFace& face = First(*brep);
        // Kept so that loops can be compared by identity after the repair; row.first is an index
        // into this list.
        const std::vector<IwLoop*> before = Loops(face);
        // No row expects -1, so a call that leaves changed unwritten is noticed.
        int changed = -1;
        EXPECT_EQ(CvTSLibTrimmingTools::FixTrimLoopOrder(face, changed), row.status);
        EXPECT_EQ(changed, row.changed);
        IwTA<IwFace*> faces;
        // Read after the repair, so the list also holds the faces split off, and CheckFaces below
        // covers them too.
        brep->GetFaces(faces);
        EXPECT_EQ(faces.GetSize(), row.faces);
        EXPECT_EQ(Loops(face)[0], before[row.first]);
        EXPECT_EQ(StoredRoles(face), row.roles);
        EXPECT_EQ(nmtlib::ErrorReports().size(), row.reported ? 1u : 0u);
        EXPECT_TRUE(row.reported == 0 || Reported(row.reported));
        // Comes before the status test because a refused face must leave the brep consistent as
        // well.
        EXPECT_EQ(brep->ValidatePointers(), 1000);
        if (row.status != 1000)
            continue;
        // Every face now passes the face check, its report list untouched.
        EXPECT_EQ(CvTSLibTrimmingTools::CheckFaces(faces, 1e-6), 1000);
        EXPECT_EQ(nmtlib::ErrorReports().size(), row.reported ? 1u : 0u);
    }
}

TEST_F(TrimLoopOrderTest, FaceWithoutLoopsHasNoOrderToRepair) {
    IwBrep brep;
    IwFace* face = nullptr;
    ASSERT_EQ(brep.CreateFaceFromSurface(
                  BSplineSurface(context, 1, 1, 2, 2, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}),
                  IwExtent2d(IwVector2d(0, 0), IwVector2d(1, 1)), face),
              1000);
    IwLoop* loop = Loops(*face)[0];
    ASSERT_EQ(face->Remove(loop), 1000);
    int changed = -1;
    EXPECT_EQ(CvTSLibTrimmingTools::FixTrimLoopOrder(*face, changed), 1001);
    EXPECT_EQ(changed, 0);
    // While it is removed, the loop is in no face's list, so it goes back before the brep is
    // destroyed.
    ASSERT_EQ(face->PostInsert(loop), 1000);
}

TEST_F(TrimLoopOrderTest, CurveGroupsTurnByTheirSignedArea) {
    const double pi = std::numbers::pi;
    // Curves 0 to 3 are the square run counterclockwise, 4 to 7 the same square clockwise, and 8
    // is the single line added last. The groups below pick them by index.
    IwTA<IwCurve*> curves = Curves({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    const IwTA<IwCurve*> clockwise = Curves({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    for (unsigned long i = 0; i < clockwise.GetSize(); ++i)
        curves.Add(clockwise[i]);
    // A loop running once round a cylinder: from one side of the domain to the other.
    curves.Add(Curves({{0, 0}, {2 * pi, 0}})[0]);
    IwTA<IwOrTy> entries;
    entries.ReSize(4, IW_OT_SAME); // the clockwise square's and the last curve's entries are past
                                   // the array's end: forward
    struct Group {
        unsigned long first, end;
        long status;
        IwOrTy orientation;
    };
    // The end index is exclusive. The line encloses no area and gives IW_OT_UNSET with status
    // 1000, a valid answer and not a failure. An empty group (2 to 2) and one reaching past the
    // nine curves (7 to 10) are refused with 1001.
    const Group groups[] = {
        {0, 4, 1000, IW_OT_SAME},  {4, 8, 1000, IW_OT_OPPOSITE}, {8, 9, 1000, IW_OT_UNSET},
        {2, 2, 1001, IW_OT_UNSET}, {7, 10, 1001, IW_OT_UNSET},
    };
    for (const Group& group : groups) {
        IwOrTy orientation = IW_OT_UNSET;
        EXPECT_EQ(CvTSLibTrimmingTools::ComputeLoopOrientation(curves, entries, group.first,
                                                               group.end, orientation),
                  group.status)
            << group.first;
        EXPECT_EQ(orientation, group.orientation) << group.first;
    }
    // The square with every entry reversed and the curves in the other order runs clockwise.
    IwTA<IwCurve*> reversed;
    IwTA<IwOrTy> backward;
    // Counts 3, 2, 1, 0; the test comes before the decrement, so the unsigned index does not wrap
    // inside the body. Curve 3 used backward leads from (0, 0) to (0, 1), where curve 2 used
    // backward takes over.
    for (unsigned long i = 4; i-- > 0;) {
        reversed.Add(curves[i]);
        backward.Add(IW_OT_OPPOSITE);
    }
    IwOrTy orientation = IW_OT_UNSET;
    EXPECT_EQ(CvTSLibTrimmingTools::ComputeLoopOrientation(reversed, backward, 0, 4, orientation),
              1000);
    EXPECT_EQ(orientation, IW_OT_OPPOSITE);
}

TEST_F(TrimLoopOrderTest, LoopOrientationsOfAFaceLeaveVertexLoopsAndSlitsAsHoles) {
    const std::unique_ptr<IwBrep> brep =
        Face({Square(0.1, 0.1, 0.8), LoneVertex(IwVector2d(0.2, 0.8)), Square(0.3, 0.3, 0.1, true),
              kSlit, Square(0.6, 0.2, 0.1)});
    IwTA<IwOrTy> orientations;
    // An entry already in the array must survive: it stays at index 0 and the five loops of the
    // face follow at 1 to 5.
    orientations.Add(IW_OT_UNSET);
    ASSERT_EQ(CvTSLibTrimmingTools::ComputeLoopOrientations(First(*brep), orientations), 1000);
    ASSERT_EQ(orientations.GetSize(), 6u) << "appended";
    // The last square lies inside the outer one and still gets IW_OT_SAME, because the call
    // reports the direction a loop runs in and does not judge whether it suits the loop's place.
    const Roles expected{IW_OT_UNSET,    IW_OT_SAME,     IW_OT_OPPOSITE,
                         IW_OT_OPPOSITE, IW_OT_OPPOSITE, IW_OT_SAME};
    for (unsigned long i = 0; i < orientations.GetSize(); ++i)
        EXPECT_EQ(orientations[i], expected[i]) << i;

    // The status of a failing kit call must come back unchanged.
    nmtlib::FailCall("IwFace::CreateOrientedTrimBoundary", 1, 1007);
    EXPECT_EQ(CvTSLibTrimmingTools::ComputeLoopOrientations(First(*brep), orientations), 1007);
}

TEST_F(TrimLoopOrderTest, OrientUVLoopsReversesOnlyLoopsRunningAgainstTheirRoles) {
    // Outer: a triangle whose curves are stored counterclockwise and all used backward, so that
    // it runs clockwise. Then a right hole and a hole running counterclockwise.
    IwTA<IwCurve*> curves = Curves({{0, 0}, {0.9, 0.1}, {0.5, 0.9}});
    curves.Swap(0, 2); // used backward in this order: p0 -> p2 -> p1 -> p0
    const IwTA<IwCurve*> rightHole = Curves({{0.4, 0.3}, {0.4, 0.4}, {0.5, 0.4}, {0.5, 0.3}});
    const IwTA<IwCurve*> wrongHole = Curves({{0.3, 0.2}, {0.35, 0.2}, {0.35, 0.25}, {0.3, 0.25}});
    for (const IwTA<IwCurve*>* hole : {&rightHole, &wrongHole})
        for (unsigned long i = 0; i < hole->GetSize(); ++i)
            curves.Add((*hole)[i]);
    IwTA<IwOrTy> entries;
    // Here 1 is a forward use and 2 a backward one: three backward for the triangle, then eight
    // forward for the two holes.
    for (int entry : {2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1})
        entries.Add(static_cast<IwOrTy>(entry));
    // The loops lie one after another in curves, so the counts must add up to its size: 3 + 4 + 4
    // = 11.
    IwTA<unsigned long> counts;
    for (unsigned long count : {3, 4, 4})
        counts.Add(count);
    // OrientUVLoops reorders the array in place, so the original order is kept here for the
    // indices in order to refer to.
    const IwTA<IwCurve*> before = [&] {
        IwTA<IwCurve*> copy;
        copy.Copy(curves);
        return copy;
    }();

    ASSERT_EQ(CvTSLibTrimmingTools::OrientUVLoops(counts, curves, entries), 1000);
    // Turning a loop round reverses the order of its curves and flips each entry. The triangle
    // goes from 0, 1, 2 backward to 2, 1, 0 forward, the right hole at 3 to 6 is untouched, and
    // the wrong hole goes from 7 to 10 forward to 10 to 7 backward.
    const unsigned long order[] = {2, 1, 0, 3, 4, 5, 6, 10, 9, 8, 7};
    const IwOrTy after[] = {IW_OT_SAME,     IW_OT_SAME,     IW_OT_SAME,    IW_OT_SAME,
                            IW_OT_SAME,     IW_OT_SAME,     IW_OT_SAME,    IW_OT_OPPOSITE,
                            IW_OT_OPPOSITE, IW_OT_OPPOSITE, IW_OT_OPPOSITE};
    for (unsigned long i = 0; i < curves.GetSize(); ++i) {
        EXPECT_EQ(curves[i], before[order[i]]) << i;
        EXPECT_EQ(entries[i], after[i]) << i;
    }
    // Start of the current loop within curves: 0, then 3, then 7. The first loop must run as the
    // outer one, the later ones as holes.
    unsigned long first = 0;
    for (unsigned long loop = 0; loop < counts.GetSize(); ++loop) {
        IwOrTy orientation = IW_OT_UNSET;
        ASSERT_EQ(CvTSLibTrimmingTools::ComputeLoopOrientation(curves, entries, first,
                                                               first + counts[loop], orientation),
                  1000);
        EXPECT_EQ(orientation, loop == 0 ? IW_OT_SAME : IW_OT_OPPOSITE) << loop;
        first += counts[loop];
    }

    // Counts adding up to 10 do not match eleven curves and are refused; with the count restored,
    // ten entries for eleven curves are refused too.
    counts[2] = 3;
    EXPECT_EQ(CvTSLibTrimmingTools::OrientUVLoops(counts, curves, entries), 1001);
    counts[2] = 4;
    entries.RemoveAt(10);
    EXPECT_EQ(CvTSLibTrimmingTools::OrientUVLoops(counts, curves, entries), 1001);
}

TEST_F(TrimLoopOrderTest, OrientationRepairTurnsTheFaceOverOnceAndJudgesLaterLoopsAfterIt) {
    // The outer loop runs as a hole; the first hole runs as an outer loop, which is right once
    // the face is turned over; the second hole runs right now and wrong after.
    const std::unique_ptr<IwBrep> brep =
        Face({Square(0.1, 0.1, 0.8, true), Square(0.2, 0.2, 0.2), Square(0.6, 0.6, 0.2, true)});
    IwFace& face = First(*brep);
    // Noted before the repair, because turning the face over changes which use is the upward one;
    // a second turn would bring this one back.
    const IwFaceuse* upward = face.GetUpwardFaceuse();
    unsigned long count = 0;
    ASSERT_EQ(CvTSLibTrimmingTools::FixTrimLoopOrientation(face, count), 1000);
    // One for the outer loop, put right by turning the face over, and one for the second hole,
    // reversed afterwards. The first hole needs no change of its own.
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(face.GetUpwardFaceuse(), upward->GetOtherFaceuse()) << "turned over once";
    EXPECT_EQ(Directions(face), (Roles{IW_OT_SAME, IW_OT_OPPOSITE, IW_OT_OPPOSITE}));
    EXPECT_EQ(brep->ValidatePointers(), 1000);

    // A repaired face has nothing left to repair, and count drops from 2 to 0, so each call sets
    // it afresh and does not add to it.
    ASSERT_EQ(CvTSLibTrimmingTools::FixTrimLoopOrientation(face, count), 1000);
    EXPECT_EQ(count, 0u);
}

TEST_F(TrimLoopOrderTest, OneLoopOrientationRepairCountsZeroAsWrong) {
    const std::unique_ptr<IwBrep> brep = Face({Square(0.1, 0.1, 0.8), Square(0.2, 0.2, 0.2)});
    IwFace& face = First(*brep);
    IwLoop* hole = Loops(face)[1];
    // One entry for each loop, in loop order. The hole at index 1 is entered as unset although it
    // runs as an outer loop, and this alone must be enough to have it reversed.
    IwTA<IwOrTy> orientations;
    orientations.Add(IW_OT_SAME);
    orientations.Add(IW_OT_UNSET);
    int changed = 0;
    ASSERT_EQ(
        CvTSLibTrimmingTools::FixTrimLoopOrientation(face, 1, *hole, false, orientations, changed),
        1000);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Directions(face), (Roles{IW_OT_SAME, IW_OT_OPPOSITE}));
    EXPECT_EQ(orientations[1], IW_OT_UNSET) << "the entry of an inner loop stays";

    // Index 2 is past the two entries and is refused.
    EXPECT_EQ(
        CvTSLibTrimmingTools::FixTrimLoopOrientation(face, 2, *hole, false, orientations, changed),
        1001);
    // The hole's entry is still unset, so the next call tries to flip the loop again, although it
    // already runs the right way, and meets this failure.
    nmtlib::FailCall("IwLoop::FlipLoopOrientation", 1, 1007);
    EXPECT_EQ(
        CvTSLibTrimmingTools::FixTrimLoopOrientation(face, 1, *hole, false, orientations, changed),
        1007);
    // It was 1 after the successful repair and must not keep that value when the flip fails.
    EXPECT_EQ(changed, 0);
}

TEST_F(TrimLoopOrderTest, OuterLoopContainmentStopsAtASecondLoopInsideTheFirst) {
    struct Row {
        const char* name;
        std::vector<UVLoop> loops;
        int changed;
        std::size_t first;
    };
    // In the first row the second square (0.4 to 0.5) lies inside the first (0.3 to 0.7), which
    // settles the matter before the third is looked at. In the next row the first two lie apart,
    // so the search goes on to the third (0.1 to 0.9), which holds the first and moves to the
    // front.
    const Row rows[] = {
        {"second inside first, though a third holds the first",
         {Square(0.3, 0.3, 0.4), Square(0.4, 0.4, 0.1), Square(0.1, 0.1, 0.8)},
         0,
         0},
        {"the third holds the first",
         {Square(0.3, 0.3, 0.1), Square(0.5, 0.5, 0.1), Square(0.1, 0.1, 0.8)},
         1,
         2},
        {"none holds the first", {Square(0.3, 0.3, 0.1), Square(0.5, 0.5, 0.1)}, 0, 0},
        {"a single loop", {Square(0.3, 0.3, 0.1)}, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<IwBrep> brep = Face(row.loops, true);
        IwFace& face = First(*brep);
        const std::vector<IwLoop*> before = Loops(face);
        const Roles roles = StoredRoles(face);
        int changed = -1;
        ASSERT_EQ(CvTSLibTrimmingTools::CheckOuterLoopContainsOthers(face, changed), 1000);
        EXPECT_EQ(changed, row.changed);
        EXPECT_EQ(Loops(face)[0], before[row.first]);
        if (row.changed) {
            // The roles change along with the order: the loop now in front becomes the outer one
            // and the loop behind it a hole.
            EXPECT_EQ(StoredRoles(face)[0], IW_OT_SAME);
            EXPECT_EQ(StoredRoles(face)[1], IW_OT_OPPOSITE);
        } else {
            EXPECT_EQ(StoredRoles(face), roles);
        }
    }
}

TEST_F(TrimLoopOrderTest, LoopuseBoxesAndContainment) {
    const std::unique_ptr<IwBrep> brep =
        Face({Square(0.1, 0.2, 0.7), Square(0.3, 0.3, 0.1), Square(0.85, 0.85, 0.1)}, true);
    IwTA<IwLoopuse*> uses;
    ASSERT_EQ(First(*brep).GetUpwardLoopuses(uses), 1000);
    IwExtent2d box;
    // The square starts at (0.1, 0.2) and has sides of 0.7, so its box ends at (0.8, 0.9).
    ASSERT_EQ(CvTSLibTrimmingTools::GetLoopuseUVExtent(*uses[0], box), 1000);
    EXPECT_NEAR(box.GetMin().x, 0.1, 1e-12);
    EXPECT_NEAR(box.GetMin().y, 0.2, 1e-12);
    EXPECT_NEAR(box.GetMax().x, 0.8, 1e-12);
    EXPECT_NEAR(box.GetMax().y, 0.9, 1e-12);
    // A use without curves of its own reads its mate's.
    ASSERT_EQ(CvTSLibTrimmingTools::GetLoopuseUVExtent(*uses[0]->GetMate(), box), 1000);
    EXPECT_NEAR(box.GetMax().y, 0.9, 1e-12);

    // The relation is 1 when the first loop holds the second, 2 when it lies inside the second and
    // 0 when neither holds the other. Square 2 starts at x = 0.85, beyond square 0, which ends at
    // 0.8, although their y ranges overlap.
    const struct { unsigned a, b, relation; } pairs[] = {{0, 1, 1}, {1, 0, 2}, {0, 2, 0}};
    for (const auto& pair : pairs) {
        // 9 is none of the expected answers, so a call that writes nothing is noticed.
        unsigned relation = 9;
        ASSERT_EQ(CvTSLibTrimmingTools::LoopuseContainment(*uses[pair.a], *uses[pair.b], relation),
                  1000);
        EXPECT_EQ(relation, pair.relation) << pair.a << " " << pair.b;
    }
}

TEST_F(TrimLoopOrderTest, MovingALoopNeedsItsUsesInTheirFaceUses) {
    // A loop made on its own has no uses to move.
    IwLoop lone;
    EXPECT_EQ(CvTSLibTrimmingTools::MoveLoopToFront(lone), 1006);

    const std::unique_ptr<IwBrep> brep = Face({Square(0.1, 0.1, 0.8), Square(0.2, 0.2, 0.2)});
    IwLoop* hole = Loops(First(*brep))[1];
    IwLoopuse* use = hole->GetUpwardLoopuse();
    // Fetched before the removal so that the use can be put back where it came from.
    IwFaceuse* owner = use->GetFaceuse();
    ASSERT_EQ(owner->Remove(use), 1000);
    EXPECT_EQ(CvTSLibTrimmingTools::MoveLoopToFront(*hole), 1006);
    ASSERT_EQ(owner->PostInsert(use), 1000);
    // Only the position counts here: the inner square goes in front of the square around it.
    EXPECT_EQ(CvTSLibTrimmingTools::MoveLoopToFront(*hole), 1000);
    EXPECT_EQ(Loops(First(*brep))[0], hole);
}

TEST_F(TrimLoopOrderTest, ATinyClosedEdgeMakesALoopAnHourglass) {
    // A square tube along z: its bottom and top edges are closed, four times side long.
    for (const double side : {1e-4, 1.0}) {
        // Filled with z running fastest, two points for each corner, which gives the 5 by 2 net.
        // The fifth corner repeats the first, and this closes the tube.
        std::vector<IwVector3d> net;
        const double corners[5][2] = {{0, 0}, {side, 0}, {side, side}, {0, side}, {0, 0}};
        for (const auto& corner : corners)
            for (double z : {0.0, 1.0})
                net.emplace_back(corner[0], corner[1], z);
        IwBrep brep(1e-6);
        IwFace* face = nullptr;
        IwSurface* tube = BSplineSurface(context, 1, 1, 5, 2, net);
        ASSERT_EQ(brep.CreateFaceFromSurface(tube, tube->GetNaturalUVDomain(), face), 1000);
        // The closed edges are 4e-4 long for the small tube and 4 for the large one. The 0.001
        // only tells these two cases apart; it does not pin down the limit the check uses.
        EXPECT_EQ(CvTSLibTrimmingTools::CheckLoopForMiniHourglass(*Loops(*face)[0]),
                  side < 0.001 ? 1001 : 1000)
            << side;
    }
}

} // namespace
