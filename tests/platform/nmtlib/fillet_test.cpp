// Rolling-ball fillets: the fillet face between perpendicular planes lies on the quarter
// cylinder of the ball's radius tangent to both, the one between a plane and a cylinder is
// tangent to both supports, supports whose offsets do not meet give no face, the supports are
// left as they were, and failures release what was made.
#include "IwBrep.h"
#include "IwFace.h"
#include "IwFaultInjection.h"
#include "IwFillet.h"
#include "meeting_surfaces.h"

#include <cmath>

namespace {

using meetingtest::MeetingTest;
using meetingtest::NormalAt;
using meetingtest::PointAt;

// The cylinder test checks against this same number, so its slack follows the solver's accuracy
// when either is changed.
constexpr double kTolerance = 1e-4;
const double kHalfPi = std::acos(0.0);

// The context comes from the base fixture. Fillet wraps the whole solver and executive life cycle,
// so a test sees just a status and a B-rep that it must delete itself.
class FilletTest : public MeetingTest {
protected:
    // Runs one solver between a and b (balls of radius r on the normals' sides) from the seeds
    // and takes the fillet B-rep.
    long Fillet(const IwSurface& a, const IwSurface& b, double r, const IwVector2d& seedA,
                const IwVector2d& seedB, IwBrep*& brep) {
        // Cleared first, so each failing path below hands back null, which the failure tests rely
        // on.
        brep = nullptr;
        // The solver is handed the address of this local, so it has to outlive the filleting; the
        // executive is deleted before the function returns.
        IwCircularCrossSectionFSG generator;
        auto* executive = new (m_context) IwFilletExecutive(m_context, nullptr);
        auto* solver =
            new (m_context) IwSurfaceSurfaceFS(kTolerance, 0.5235987755982988, 0.017453292519943295,
                                               r, r, &a, &b, true, true, seedA, seedB);
        // Either allocation may come back null when a test makes it fail, and that becomes a
        // status before anything is dereferenced.
        long status = executive && solver ? IW_SUCCESS : IW_ERR_OUT_OF_MEMORY;
        if (status == IW_SUCCESS) {
            solver->SetCrossSectionGenerator(&generator);
            // Success passes the solver to the executive, after which it must not be deleted here.
            // On failure it still belongs to this function.
            status = executive->LoadFilletSolver(solver);
        }
        if (status != IW_SUCCESS)
            delete solver;
        if (status == IW_SUCCESS)
            status = executive->DoSurfaceFilleting(nullptr);
        // Taking the B-rep moves it out of the executive, so it survives the delete below and
        // belongs to the caller.
        if (status == IW_SUCCESS)
            brep = executive->TakeFilletBrep();
        // Reached on success and failure alike; deleting null is harmless when the executive
        // itself could not be allocated.
        delete executive;
        return status;
    }

    // The reference points into the B-rep, so callers finish with it before they delete the B-rep.
    static const IwSurface& OnlySurface(const IwBrep& brep) {
        IwTA<IwFace*> faces;
        EXPECT_EQ(brep.GetFaces(faces), IW_SUCCESS);
        EXPECT_EQ(faces.GetSize(), 1u);
        return *faces[0]->GetSurface();
    }
};

TEST_F(FilletTest, PerpendicularPlanesGiveTheQuarterCylinderTangentToBoth) {
    // The floor y = 0 (normal +y) and the wall x = 0 (normal +x), both along z over [0, 10].
    const auto floor = Flat({0, 0, 0}, {0, 0, 10}, {10, 0, 0});
    // The order of the two edge vectors sets the normal: (0, 10, 0) x (0, 0, 10) = (100, 0, 0)
    // points to +x. Swapping them would put the ball on the other side of the wall.
    const auto wall = Flat({0, 0, 0}, {0, 10, 0}, {0, 0, 10});
    IwBrep* brep = nullptr;
    // The seeds are the contact points of the ball centred at (2, 2, 5): on the floor (0.5, 0.2)
    // is z = 5, x = 2, on the wall (0.2, 0.5) is y = 2, z = 5.
    ASSERT_EQ(Fillet(*floor, *wall, 2, IwVector2d(0.5, 0.2), IwVector2d(0.2, 0.5), brep),
              IW_SUCCESS);
    ASSERT_NE(brep, nullptr);
    const IwSurface& fillet = OnlySurface(*brep);
    const IwExtent2d domain = fillet.GetNaturalUVDomain();
    for (int i = 0; i <= 10; ++i)
        for (int j = 0; j <= 10; ++j) {
            const IwVector3d p = PointAt(fillet, domain.Evaluate(i / 10.0, j / 10.0));
            // The ball's centre runs along the line x = 2, y = 2. The distance alone would accept
            // the whole cylinder; the two bounds below keep the quarter that faces the corner.
            EXPECT_NEAR(std::hypot(p.x - 2, p.y - 2), 2, 1e-6);
            EXPECT_LE(p.x, 2 + 1e-9);
            EXPECT_LE(p.y, 2 + 1e-9);
        }
    // The u parameter measures length along the spine, here the 10 units of the common edge.
    EXPECT_NEAR(domain.GetUInterval().GetMax() - domain.GetUInterval().GetMin(), 10, 1e-6);
    // Its sides lie on the supports, across them the face runs along them.
    const IwVector2d onFloor = domain.Evaluate(0.5, 0);
    // Across the fillet v = 0 is the side on the first surface passed and v = 1 the side on the
    // second.
    const IwVector2d onWall = domain.Evaluate(0.5, 1);
    EXPECT_NEAR(PointAt(fillet, onFloor).y, 0, 1e-9);
    EXPECT_NEAR(PointAt(fillet, onWall).x, 0, 1e-9);
    // Tangency leaves the sign of the fillet's normal open, hence the absolute value.
    EXPECT_NEAR(std::abs(NormalAt(fillet, onFloor).y), 1, 1e-6);
    EXPECT_NEAR(std::abs(NormalAt(fillet, onWall).x), 1, 1e-6);
    delete brep;
}

TEST_F(FilletTest, PlaneAndCylinderGiveAFilletTangentToBoth) {
    // A collar: the plane z = 5 around a cylinder of radius 5, the ball of radius 1 above the
    // plane and outside the cylinder.
    const auto cylinder = Cylinder(5, 0, 10);
    // The square reaches 10 from the axis on each side, which leaves room for the contact circle
    // of radius 5 + 1 = 6.
    const auto plane = Flat({-10, -10, 5}, {20, 0, 0}, {0, 20, 0});
    IwBrep* brep = nullptr;
    // Here the plane's seed is a rough start: (0.3, 0.6) is the point (-4, 2, 5), about 4.47 from
    // the axis, while contact happens at 6.
    ASSERT_EQ(Fillet(*cylinder, *plane, 1, IwVector2d(0.3, 0.6), IwVector2d(0.3, 0.6), brep),
              IW_SUCCESS);
    ASSERT_NE(brep, nullptr);
    const IwSurface& fillet = OnlySurface(*brep);
    const IwExtent2d domain = fillet.GetNaturalUVDomain();
    for (int i = 0; i <= 16; ++i) {
        const IwVector2d onCylinder = domain.Evaluate(i / 16.0, 0);
        const IwVector2d onPlane = domain.Evaluate(i / 16.0, 1);
        const IwVector3d c = PointAt(fillet, onCylinder);
        const IwVector3d p = PointAt(fillet, onPlane);
        EXPECT_NEAR(std::hypot(c.x, c.y), 5, kTolerance);
        EXPECT_NEAR(p.z, 5, kTolerance);
        // The cylinder's normal has no z part, so the unit vector from the axis to the point
        // stands in for it.
        const IwVector3d radial = IwVector3d(c.x, c.y, 0) * (1 / std::hypot(c.x, c.y));
        EXPECT_NEAR(std::abs(NormalAt(fillet, onCylinder).Dot(radial)), 1, kTolerance);
        EXPECT_NEAR(std::abs(NormalAt(fillet, onPlane).z), 1, kTolerance);
        // The sides j = 0 and j = 4 were checked above, so just the three inner rows remain.
        for (int j = 1; j < 4; ++j) {
            const IwVector3d q = PointAt(fillet, domain.Evaluate(i / 16.0, j / 4.0));
            // The centre runs on a circle of radius 5 + 1 = 6 at height 5 + 1 = 6, and the point
            // must be 1 from it. That circle's length, 2 * pi * 6, is the 12 * pi expected of the
            // u interval below.
            EXPECT_NEAR(std::hypot(std::hypot(q.x, q.y) - 6, q.z - 6), 1, 10 * kTolerance);
        }
    }
    // The spine runs once around the collar.
    EXPECT_NEAR(domain.GetUInterval().GetMax() - domain.GetUInterval().GetMin(),
                12 * std::acos(-1.0), 0.01);
    delete brep;
}

TEST_F(FilletTest, OffsetsThatDoNotMeetGiveNoFace) {
    // Facing planes 10 apart: balls of radius 2 on each never touch both.
    const auto low = Flat({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    // Its edges are swapped against those of the low plane, so the normal points down. The offsets
    // are then z = 2 and z = 8, parallel and apart.
    const auto high = Flat({0, 0, 10}, {0, 10, 0}, {10, 0, 0});
    IwBrep* brep = nullptr;
    // Finding no fillet counts as success with an empty B-rep, not as an error, so callers have to
    // look at the face count.
    ASSERT_EQ(Fillet(*low, *high, 2, IwVector2d(0.5, 0.5), IwVector2d(0.5, 0.5), brep), IW_SUCCESS);
    ASSERT_NE(brep, nullptr);
    IwTA<IwFace*> faces;
    ASSERT_EQ(brep->GetFaces(faces), IW_SUCCESS);
    EXPECT_EQ(faces.GetSize(), 0u);
    delete brep;
}

TEST_F(FilletTest, SupportsAreOnlyRead) {
    const auto floor = Flat({0, 0, 0}, {0, 0, 10}, {10, 0, 0});
    const auto wall = Flat({0, 0, 0}, {0, 10, 0}, {0, 0, 10});
    IwBrep support;
    IwFace* face = nullptr;
    IwSurface* copy = nullptr;
    ASSERT_EQ(floor->Copy(m_context, copy), IW_SUCCESS);
    ASSERT_EQ(support.CreateFaceFromSurface(copy, copy->GetNaturalUVDomain(), face), IW_SUCCESS);
    // A marker value: it is read back after the filleting to show that the support's B-rep was not
    // edited.
    support.SetLocalEdits(1);
    IwBrep* brep = nullptr;
    ASSERT_EQ(
        Fillet(*face->GetSurface(), *wall, 2, IwVector2d(0.5, 0.2), IwVector2d(0.2, 0.5), brep),
        IW_SUCCESS);
    EXPECT_EQ(support.GetLocalEdits(), 1);
    EXPECT_EQ(support.ValidatePointers(), IW_SUCCESS);
    // Parameter (1, 1) is the corner reached by both edge vectors. The comparison is exact, as a
    // surface that was merely read shows no rounding.
    EXPECT_EQ(PointAt(*face->GetSurface(), IwVector2d(1, 1)).DistanceBetween(IwVector3d(10, 0, 10)),
              0.0);
    delete brep;
}

TEST_F(FilletTest, RefusalsAndFailuresReleaseWhatWasMade) {
    const auto floor = Flat({0, 0, 0}, {0, 0, 10}, {10, 0, 0});
    const auto wall = Flat({0, 0, 0}, {0, 10, 0}, {0, 0, 10});
    IwFilletExecutive executive(m_context, nullptr);
    EXPECT_EQ(executive.LoadFilletSolver(nullptr), IW_ERR_GENERAL);
    // No cross-section generator is set on this one, so asking it for a surface has to be refused.
    IwSurfaceSurfaceFS withoutGenerator(kTolerance, 0.5, 0.01, 2, 2, floor.get(), wall.get(), true,
                                        true, IwVector2d(0.5, 0.2), IwVector2d(0.2, 0.5));
    IwBSplineSurface* surface = nullptr;
    EXPECT_EQ(withoutGenerator.CreateFilletSurface(m_context, surface), IW_ERR_GENERAL);
    EXPECT_EQ(surface, nullptr);
    IwCircularCrossSectionFSG generator;
    hpoint section[3];
    // The three points are collinear. Seen from the first, the other two lie half a turn apart,
    // where the end tangents are parallel and three control points have no finite middle one.
    EXPECT_EQ(generator.CreateSection(IwVector3d(0, 0, 0), IwVector3d(1, 0, 0),
                                      IwVector3d(-1, 0, 0), section),
              IW_ERR_GENERAL);

    // Counted after the objects above were made, so whatever they hold is part of the baseline and
    // a difference means something leaked.
    const unsigned long before = m_context.GetObjectCount();
    for (const char* operation :
         {"IwFilletExecutive::LoadFilletSolver", "IwFilletExecutive::DoSurfaceFilleting",
          "IwSurfaceSurfaceFS::CreateFilletSurface", "IwSurface::Evaluate"}) {
        SCOPED_TRACE(operation);
        // The first call of the named operation fails with 1234, a status that has to come out of
        // Fillet unchanged from whatever depth it arose.
        nmtlib::FailCall(operation, 1, 1234);
        IwBrep* brep = nullptr;
        EXPECT_EQ(Fillet(*floor, *wall, 2, IwVector2d(0.5, 0.2), IwVector2d(0.2, 0.5), brep), 1234);
        EXPECT_EQ(brep, nullptr);
        EXPECT_EQ(m_context.GetObjectCount(), before);
        // Without this the failure could carry over into the next operation's run.
        nmtlib::ClearFailures();
    }
    const unsigned failures = sx::test::ForEachAllocationFailure([&](unsigned n) {
        IwBrep* brep = nullptr;
        const long status =
            Fillet(*floor, *wall, 2, IwVector2d(0.5, 0.2), IwVector2d(0.2, 0.5), brep);
        EXPECT_TRUE(status == IW_SUCCESS || status == IW_ERR_OUT_OF_MEMORY) << status;
        // Success and a B-rep go together: a success without one, or a failure that still hands
        // one out, is caught here.
        EXPECT_EQ(status == IW_SUCCESS, brep != nullptr) << "allocation " << n;
        delete brep;
        EXPECT_EQ(m_context.GetObjectCount(), before) << "allocation " << n;
    });
    // Guards against a loop that passes because no allocation was ever made to fail.
    EXPECT_GT(failures, 0u);
}

} // namespace
