/*
 * Checks trimmed surfaces: a surface with a list of trim loops, either owned together or referred
 * to together. Giving a loop to a face that owns nothing, or changing such a face, makes it copy
 * its components first, after which the caller's pieces no longer matter to it. Other tests follow
 * the flags for loop order, orientation and the natural outer loop, and the making of that loop
 * from the parameter rectangle. Ownership passes through raw pointers, so the tests release their
 * smart pointers only when the face has really taken the object.
 */
#include "counted_attribute.h"
#include "cv_test.h"
#include "nlib_matrices.h"
#include "nlib_surface_samples.h"
#include "test_point.h"
#include "trim_loop_samples.h"

#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibGenericSurfaceConstruction.h"
#include "CvNlibStack.h"
#include "CvNlibSurfaceAnalytic.h"

#include "nlib/access.h"

#include <memory>
#include <vector>

namespace {

using NlibTrimmedSurfaceTest = CvTest;
using sx::test::AllocationFailure;

// The plane z = 1 over [0, 2] x [0, 1] (bounded) or without bounds.
std::unique_ptr<CvNlibPlane> RaisedPlane(bool bounded) {
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    auto plane = std::make_unique<CvNlibPlane>();
    if (bounded)
        EXPECT_EQ(plane->SetPlane(P(0, 0, 1), P(1, 0, 0), P(0, 1, 0), 0, 2, 0, 1), 1000);
    else
        EXPECT_EQ(plane->SetPlane(P(0, 0, 1), P(0, 0, 1)), 1000);
    return plane;
}

// A loop around [x0, x1] x [y0, y1] of the plane z = 1, owning both its curves.
std::unique_ptr<CvNlibTrimLoop> Loop(double x0, double x1, double y0, double y1) {
    // The final true makes the loop delete both new curves; the model-space one lies at z = 1, in
    // the raised plane.
    return std::make_unique<CvNlibTrimLoop>(Square(x0, x1, y0, y1, 1),
                                            Square(x0 / 2, x1 / 2, y0, y1),
                                            CvNlibTrimLoopPreferenceEither, true);
}

// A surface, two loops and a trimmed surface that refers to the surface and the first loop,
// all held by the test as their owner.
struct SharedFace {
    // The face is declared last because it refers to the plane; it is also destroyed first, while
    // the pieces it points to still exist.
    std::unique_ptr<CvNlibPlane> plane = RaisedPlane(true);
    std::unique_ptr<CvNlibTrimLoop> first = Loop(0.5, 1.5, 0.25, 0.75);
    std::unique_ptr<CvNlibTrimLoop> second = Loop(0.1, 0.2, 0.1, 0.2);
    CvNlibTrimmedSurface face{plane.get(), false};

    // The face owns nothing and is not given the loop, so it keeps the caller's pointer. The
    // second loop stays outside until a test adds it.
    SharedFace() { EXPECT_EQ(face.AddTrimLoop(first.get(), false), 1000); }

    std::vector<const CvNlibTrimLoop*> Loops() const {
        std::vector<const CvNlibTrimLoop*> loops;
        // The status of the list is asked for before its elements are read.
        EXPECT_EQ(face.GetTrimLoops().IsOkay(), 1000);
        for (const CvNlibTrimLoop* loop : face.GetTrimLoops())
            loops.push_back(loop);
        return loops;
    }
};

TEST_F(NlibTrimmedSurfaceTest, GivenLoopMakesANonOwnerCopyItsComponentsFirst) {
    SharedFace shared;
    // A face cannot own one loop and merely refer to the rest, so accepting this loop makes it
    // copy the plane and the first loop.
    ASSERT_EQ(shared.face.AddTrimLoop(shared.second.get(), true), 1000);
    // The face deletes the loop from here on; without the release it would be deleted twice.
    const CvNlibTrimLoop* given = shared.second.release();
    const auto loops = shared.Loops();
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_NE(shared.face.GetSurface(), shared.plane.get());
    EXPECT_NE(loops[0], shared.first.get());
    // The given loop itself is stored, not a copy of it.
    EXPECT_EQ(loops[1], given);
    // Changing the face leaves the caller's pieces as they were, and they may go before it.
    CvNlibStack ws;
    ASSERT_EQ(shared.face.Transform(MakeTranslation(ws(), 0, 0, 10)), 1000);
    ExpectPointNear(At(*shared.plane, 0, 0), P(0, 0, 1));
    ExpectPointNear(Ends(shared.first->GetModelSpaceLoop()).first, P(0.5, 0.25, 1));
    shared.plane.reset();
    shared.first.reset();
    EXPECT_EQ(shared.face.IsOkay(), 1000);
    // The face's own plane moved from z = 1 to 11. The caller's plane was still at 1 when it was
    // destroyed.
    ExpectPointNear(At(*shared.face.GetSurface(), 0, 0), P(0, 0, 11));
    ExpectPointNear(Ends(loops[0]->GetModelSpaceLoop()).first, P(0.5, 0.25, 11));
    // The parameter-space curve does not take part in the transformation.
    ExpectPointNear(Ends(loops[0]->GetParameterSpaceLoop()).first, P(0.25, 0.25));
}

TEST_F(NlibTrimmedSurfaceTest, FourWaysOfAddingALoop) {
    struct Case {
        bool owner;
        bool give;
        // True where the face stores the very loop it was passed: because it was given it, or
        // because it refers to its pieces anyway. An owner that is not given the loop stores a
        // copy.
        bool keepsTheLoop;
        // True only for a non-owner that is given a loop, since it has to become the owner of its
        // surface as well.
        bool copiesTheSurface;
    };
    const Case cases[] = {
        {false, true, true, true},
        {true, true, true, false},
        {true, false, false, false},
        {false, false, true, false},
    };
    for (const Case& c : cases) {
        auto plane = RaisedPlane(true);
        // An owning face deletes the plane, so the test lets go of it. Otherwise the plane stays
        // with the test, declared before the face so that it outlives it.
        CvNlibPlane* base = c.owner ? plane.release() : plane.get();
        CvNlibTrimmedSurface face(base, c.owner);
        auto loop = Loop(0, 1, 0, 1);
        ASSERT_EQ(face.AddOuterTrimLoop(loop.get(), c.give), 1000);
        ASSERT_EQ(face.GetTrimLoops().IsOkay(), 1000);
        EXPECT_EQ(face.GetTrimLoops()[0] == loop.get(), c.keepsTheLoop) << c.owner << c.give;
        EXPECT_EQ(face.GetSurface() != base, c.copiesTheSurface) << c.owner << c.give;
        EXPECT_EQ(face.IsOkay(), 1000);
        // The release waits until the comparison above has used the pointer.
        if (c.give)
            loop.release();
        // A face that keeps its own loop does not need the caller's any more.
        if (c.owner || c.give) {
            // For a given loop the pointer is already empty and this does nothing; for an owner
            // with its own copy it destroys the caller's loop.
            loop.reset();
            EXPECT_EQ(face.IsOkay(), 1000);
        }
    }
}

TEST_F(NlibTrimmedSurfaceTest, FailedOwnershipLeavesEverythingAsItWas) {
    CvNlibStack ws;
    const rmatrix* m = MakeTranslation(ws(), 1, 0, 0);
    struct Change {
        const char* what;
        long (*run)(SharedFace&, const rmatrix*);
    };
    const Change changes[] = {
        {"give a loop to a non-owner",
         [](SharedFace& s, const rmatrix*) { return s.face.AddTrimLoop(s.second.get(), true); }},
        {"give an outer loop to a non-owner",
         [](SharedFace& s, const rmatrix*) {
             return s.face.AddOuterTrimLoop(s.second.get(), true);
         }},
        {"transform", [](SharedFace& s, const rmatrix* t) { return s.face.Transform(t); }},
        {"invert", [](SharedFace& s, const rmatrix*) { return s.face.Invert(); }},
    };
    for (const Change& change : changes) {
        // Declared outside the loop because the check after it needs the final count.
        unsigned n = 1;
        for (;; ++n) {
            // A new face for each n, built before the failure is armed so that only allocations of
            // the operation are counted.
            SharedFace shared;
            AllocationFailure::FailNth(n);
            const long status = change.run(shared, m);
            const bool fired = AllocationFailure::Fired();
            AllocationFailure::Disarm();
            if (!fired) {
                EXPECT_EQ(status, 1000) << change.what;
                // Two loops mean that the face accepted the second one and will delete it.
                // Transforming and inverting leave one loop, and a failed run leaves the second
                // loop with the test.
                if (shared.Loops().size() == 2)
                    shared.second.release();
                break;
            }
            EXPECT_EQ(status, 1002) << change.what << " " << n;
            // The surface pointer tells whether ownership was taken. If it is unchanged, the list
            // must still hold just the caller's first loop.
            if (shared.face.GetSurface() == shared.plane.get()) {
                const auto loops = shared.Loops();
                ASSERT_EQ(loops.size(), 1u) << change.what << " " << n;
                EXPECT_EQ(loops[0], shared.first.get()) << change.what << " " << n;
            } else {
                // Only inverting allocates after taking ownership: the face then owns copies of
                // the same geometry.
                EXPECT_STREQ(change.what, "invert");
                ExpectPointNear(At(*shared.face.GetSurface(), 0, 0), P(0, 0, 1));
            }
        }
        // More than 3 means that at least three different allocations failed in turn, so the
        // copying was interrupted at several stages.
        EXPECT_GT(n, 3u) << change.what;
    }
}

TEST_F(NlibTrimmedSurfaceTest, OwnerKeepsACopyOfALoopItIsNotGiven) {
    CvNlibTrimmedSurface face(RaisedPlane(true).release(), true);
    auto loop = Loop(0, 1, 0, 1);
    unsigned n = 1;
    // The same face is used for each attempt. This works because a failed addition leaves the list
    // empty, so the next attempt starts from the same state.
    for (;; ++n) {
        AllocationFailure::FailNth(n);
        const long status = face.AddTrimLoop(loop.get(), false);
        const bool fired = AllocationFailure::Fired();
        AllocationFailure::Disarm();
        ASSERT_EQ(face.GetTrimLoops().IsOkay(), 1000);
        if (!fired) {
            EXPECT_EQ(status, 1000);
            EXPECT_EQ(face.GetTrimLoops().size(), 1u);
            break;
        }
        EXPECT_EQ(status, 1002) << n;
        EXPECT_EQ(face.GetTrimLoops().size(), 0u) << n;
    }
    EXPECT_GT(n, 3u);
    // The owner stores a copy, so the test keeps its own loop and has nothing to release.
    EXPECT_NE(face.GetTrimLoops()[0], loop.get());
}

TEST_F(NlibTrimmedSurfaceTest, LoopOrderIsKnownOrEvident) {
    // Without loops there is nothing to contradict the questions, so each one is answered with
    // true.
    CvNlibTrimmedSurface empty(RaisedPlane(true).release(), true);
    EXPECT_TRUE(empty.AreTrimLoopsCorrectlyOrdered());
    EXPECT_TRUE(empty.HasModelSpaceLoops());
    EXPECT_TRUE(empty.HasParameterSpaceLoops());
    EXPECT_TRUE(empty.DoParameterSpaceLoopsLookOkay());
    EXPECT_TRUE(empty.AreAllParameterCurvesIsoCurves());

    // One loop is the outer one on an open surface, not on one closed in u.
    CvNlibTrimmedSurface open(RaisedPlane(true).release(), true);
    ASSERT_EQ(open.AddTrimLoop(Loop(0, 1, 0, 1).release(), true), 1000);
    EXPECT_TRUE(open.AreTrimLoopsCorrectlyOrdered());
    CvCoordinateSystem axes;
    axes.SetStandardGlobalSystem();
    auto* cylinder = new CvNlibCylinder;
    // This cylinder is closed in u, so a single loop need not be the outer one there.
    ASSERT_EQ(cylinder->SetCylinder(axes, 2, 1, 1), 1000);
    CvNlibTrimmedSurface closed(cylinder, true);
    ASSERT_EQ(closed.AddTrimLoop(Loop(0, 1, 0, 1).release(), true), 1000);
    EXPECT_FALSE(closed.AreTrimLoopsCorrectlyOrdered());
    // The caller's statement settles what the face could not work out by itself.
    closed.MarkTrimLoopsCorrectlyOrdered();
    EXPECT_TRUE(closed.AreTrimLoopsCorrectlyOrdered());

    // Two loops are in order only once an outer one is added in front.
    auto* inner = Loop(0.1, 0.2, 0.1, 0.2).release();
    // Neither loop was added as the outer one, so the order of the two is no longer evident.
    ASSERT_EQ(open.AddTrimLoop(inner, true), 1000);
    EXPECT_FALSE(open.AreTrimLoopsCorrectlyOrdered());
    // Declares the outer boundary natural; the explicit outer loop added below withdraws that
    // again.
    ASSERT_EQ(open.NaturalOuterTrimLoop(), 1000);
    EXPECT_TRUE(open.IsOuterTrimLoopNatural());
    // This loop has no parameter-space curve, which is what turns two of the answers at the end of
    // the test to false.
    auto* outer = new CvNlibTrimLoop(Square(0, 2, 0, 1, 1), nullptr,
                                     CvNlibTrimLoopPreferenceModelSpace, true);
    ASSERT_EQ(open.AddOuterTrimLoop(outer, true), 1000);
    EXPECT_FALSE(open.IsOuterTrimLoopNatural());
    EXPECT_TRUE(open.AreTrimLoopsCorrectlyOrdered());
    ASSERT_EQ(open.GetTrimLoops().IsOkay(), 1000);
    ASSERT_EQ(open.GetTrimLoops().size(), 3u);
    // The outer loop went to the front, and the loops added earlier moved back in their old order,
    // leaving inner last.
    EXPECT_EQ(open.GetTrimLoops()[0], outer);
    EXPECT_EQ(open.GetTrimLoops()[2], inner);
    EXPECT_TRUE(open.HasModelSpaceLoops());
    EXPECT_FALSE(open.HasParameterSpaceLoops());
    EXPECT_FALSE(open.DoParameterSpaceLoopsLookOkay());
    // The missing curve does not count against this, unlike in the two checks before it.
    EXPECT_TRUE(open.AreAllParameterCurvesIsoCurves());
}

TEST_F(NlibTrimmedSurfaceTest, InvertReversesLoopsOnlyWhenTheyAreKnownToBeOriented) {
    for (bool oriented : {false, true}) {
        SharedFace shared;
        if (oriented)
            shared.face.MarkTrimLoopsCorrectlyOriented();
        ASSERT_EQ(shared.face.Invert(), 1000);
        EXPECT_EQ(shared.face.GetSurface()->GetMinorType(), CvNlibSurfaceMinorInverted);
        // The face wraps a plane of its own; the caller's plane is not replaced or changed.
        EXPECT_EQ(shared.plane->GetMinorType(), CvNlibSurfaceMinorPlane);
        const auto loops = shared.Loops();
        const auto sides = MemberEnds(loops[0]->GetModelSpaceLoop());
        // The first side starts at (0.5, 0.25) either way. It ends at (1.5, 0.25) in the old
        // direction and at (0.5, 0.75) once the loop is reversed.
        ExpectPointNear(sides[0].second, oriented ? P(0.5, 0.75, 1) : P(1.5, 0.25, 1));
    }
}

TEST_F(NlibTrimmedSurfaceTest, CopyOwnsCopiesWithFlagsAndAttributes) {
    SharedFace shared;
    // The flags are set away from a new face's state so that the copy has something to carry over.
    shared.face.MarkTrimLoopsCorrectlyOriented();
    shared.face.NaturalOuterTrimLoop();
    int deletions = 0;
    shared.face.AddAttribute(new CountedAttribute(deletions, 4));
    CvNlibObject* object = nullptr;
    ASSERT_EQ(static_cast<const CvNlibObject&>(shared.face).MakeCopy(object), 1000);
    std::unique_ptr<CvNlibObject> copy(object);
    ASSERT_EQ(copy->GetMajorType(), CvNlibMajorTrimmedSurface);
    const auto* face = static_cast<const CvNlibTrimmedSurface*>(copy.get());
    EXPECT_TRUE(face->AreTrimLoopsCorrectlyOriented());
    EXPECT_TRUE(face->IsOuterTrimLoopNatural());
    EXPECT_EQ(ChainValues(face->GetFirstAttribute()), std::vector<int>{4});
    ASSERT_EQ(face->GetTrimLoops().IsOkay(), 1000);
    ASSERT_EQ(face->GetTrimLoops().size(), 1u);
    EXPECT_NE(face->GetTrimLoops()[0], shared.first.get());
    EXPECT_NE(face->GetSurface(), shared.plane.get());
    // With the originals gone, the remaining checks depend on the copy's own surface and loop.
    shared.plane.reset();
    shared.first.reset();
    EXPECT_EQ(face->IsOkay(), 1000);
    minmaxbox box{};
    ASSERT_EQ(face->GetMinMaxBox(box), 1000);
    // The box follows the surface, which reaches x = 2, and not the loop, which ends at 1.5.
    EXPECT_NEAR(box.xmax, 2, 0.01);
}

// The sides of a natural loop: its parameter-space rectangle and its model-space boundary,
// each side from corner i to corner i + 1 of (umin, vmin), (umax, vmin), (umax, vmax),
// (umin, vmax).
void ExpectNaturalLoop(const CvNlibTrimLoop& loop, const CvNlibSurface& s) {
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    ASSERT_EQ(s.GetParameterRange(u0, u1, v0, v1), 1000);
    // The first corner is repeated as the fifth, so the last side can read corner i + 1 without
    // wrapping round.
    const double corners[5][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}, {u0, v0}};
    EXPECT_EQ(loop.GetPreference(), CvNlibTrimLoopPreferenceUnstated);
    const auto uv = MemberEnds(loop.GetParameterSpaceLoop());
    const auto model = MemberEnds(loop.GetModelSpaceLoop());
    // The sizes are asserted before the loop because it indexes four sides in each list.
    ASSERT_EQ(uv.size(), 4u);
    ASSERT_EQ(model.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        ExpectPointNear(uv[i].first, P(corners[i][0], corners[i][1]));
        ExpectPointNear(uv[i].second, P(corners[i + 1][0], corners[i + 1][1]));
        // Evaluating the surface at the same corners ties the two curves together: each
        // model-space side must begin and end where its parameter-space side maps to.
        ExpectPointNear(model[i].first, At(s, corners[i][0], corners[i][1]), 1e-9);
        ExpectPointNear(model[i].second, At(s, corners[i + 1][0], corners[i + 1][1]), 1e-9);
    }
}

TEST_F(NlibTrimmedSurfaceTest, NaturalLoopOfASplinePatchRunsAroundItsRectangle) {
    CvNlibStack ws;
    const double u[2] = {2, 4};
    const double v[2] = {0, 1};
    // Indexed by u first and v second: z[1][0] = 0.5 is the height at u = 4, v = 0.
    const double z[2][2] = {{0, 1}, {0.5, 2}};
    const double dzdu[2][2] = {{1, -1}, {0, 2}};
    const double dzdv[2][2] = {{0.5, 0}, {1, -0.5}};
    const double twist[2][2] = {{0, 1}, {-1, 0.25}};
    surface* nurbs = nullptr;
    ASSERT_EQ(CvMakeSplinePatch(ws(), u, v, z, dzdu, dzdv, twist, nurbs), 1000);
    // The parameters are changed to [0, 1] x [0, 2] so that they differ from the x and y of the
    // points, and a loop that mixed up the two would be noticed.
    ASSERT_EQ(U_surkts(nurbs, 0, 1, 0, 2, 3), 0);
    CvNlibSURFACE patch(nurbs, ws());
    const CvNlibTrimmedSurface face(&patch, false);
    CvNlibTrimLoop* made = nullptr;
    ASSERT_EQ(face.MakeNaturalOuterTrimLoop(made, 0.001, ws()), 1000);
    std::unique_ptr<CvNlibTrimLoop> loop(made);
    ExpectNaturalLoop(*loop, patch);
    // Parameter (1, 0) is the corner at x = 4, y = 0, with the height 0.5 from the table.
    ExpectPointNear(At(patch, 1, 0), P(4, 0, 0.5));
}

TEST_F(NlibTrimmedSurfaceTest, PlaneBoundFromItsLoopsGetsANaturalLoopAroundThem) {
    SharedFace shared;
    shared.plane = RaisedPlane(false);
    // A separate face is built over the unbounded plane and starts without loops, so there is
    // nothing yet to take bounds from and the first attempt to bind is refused.
    CvNlibTrimmedSurface face(shared.plane.get(), false);
    EXPECT_EQ(face.BindInfiniteSurface(), 1001);
    ASSERT_EQ(face.AddTrimLoop(shared.first.get(), false), 1000);
    ASSERT_EQ(face.AddTrimLoop(shared.second.get(), false), 1000);
    EXPECT_TRUE(face.IsSurfaceInfinite());
    ASSERT_EQ(face.BindInfiniteSurface(), 1000);
    EXPECT_FALSE(face.IsSurfaceInfinite());
    // The bounds went to a surface of the face's own, so the caller's plane is still infinite.
    EXPECT_TRUE(shared.plane->IsInfinite());
    CvNlibStack ws;
    CvNlibTrimLoop* made = nullptr;
    ASSERT_EQ(face.MakeNaturalOuterTrimLoop(made, 0.001, ws()), 1000);
    std::unique_ptr<CvNlibTrimLoop> loop(made);
    // The face's surface is passed rather than the caller's plane, because only the former has a
    // finite range to take corners from.
    ExpectNaturalLoop(*loop, *face.GetSurface());
    // The rectangle covers the loops.
    minmaxbox box{};
    ASSERT_EQ(loop->GetMinMaxBox(box), 1000);
    // Together the two loops span x from 0.1 to 1.5 and y from 0.1 to 0.75. Inequalities are used
    // because the bounds may leave a margin around them.
    EXPECT_LE(box.xmin, 0.1);
    EXPECT_GE(box.xmax, 1.5);
    EXPECT_LE(box.ymin, 0.1);
    EXPECT_GE(box.ymax, 0.75);

    // A bounded surface is not bound again; a loop without a model-space curve gives no box.
    EXPECT_EQ(face.BindInfiniteSurface(), 1005);
    CvNlibTrimmedSurface noModel(RaisedPlane(false).release(), true);
    // The loop is given to an owning face and has a parameter-space curve only, so binding is
    // refused with the same status as for a face without loops.
    ASSERT_EQ(noModel.AddTrimLoop(new CvNlibTrimLoop(nullptr, Square(0, 1, 0, 1),
                                                     CvNlibTrimLoopPreferenceParameterSpace, true),
                                  true),
              1000);
    EXPECT_EQ(noModel.BindInfiniteSurface(), 1001);
}

} // namespace
