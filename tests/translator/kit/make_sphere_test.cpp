// Spheres made as kit B-spline surfaces through NLib's builders.
#include "alloc_failure_expect.h"
#include "kit_test.h"

#include "CvMakeSphere.h"

#include <memory>

namespace {

class MakeSphereTest : public KitTest {};

// The builder's surface comes back as a bare pointer that the caller owns, so it goes straight
// into a unique_ptr before any check can leave the test.
TEST_F(MakeSphereTest, EveryPointLiesAtTheRadiusFromTheCentre) {
    const IwVector3d centre(1, 1, 1);
    IwBSplineSurface* made = nullptr;
    ASSERT_EQ(CvMakeSphere(context, centre, 2.0, made), 1000);
    const std::unique_ptr<IwBSplineSurface> sphere(made);
    const IwExtent2d domain = sphere->GetNaturalUVDomain();
    IwExtent3d seen;
    constexpr int kSteps = 12;
    // Both ends are included, so this is a 13 by 13 grid whose fractions run from 0/12 to exactly
    // 12/12.
    for (int i = 0; i <= kSteps; ++i) {
        for (int j = 0; j <= kSteps; ++j) {
            IwVector3d p;
            ASSERT_EQ(
                sphere->EvaluatePoint(domain.Evaluate(double(i) / kSteps, double(j) / kSteps), p),
                IW_SUCCESS);
            EXPECT_NEAR(p.DistanceBetween(centre), 2.0, 1e-9);
            seen.AddPoint3d(p);
        }
    }
    // The whole sphere: both poles and the equator all round.
    EXPECT_NEAR(seen.GetMin().x, -1.0, 1e-9);
    // Centre 1 plus radius 2 gives 3, and 1 - 2 gives the minima of -1. A tolerance of 1e-9 holds
    // only if samples land on the extreme points themselves, not merely near them.
    EXPECT_NEAR(seen.GetMax().y, 3.0, 1e-9);
    EXPECT_NEAR(seen.GetMin().z, -1.0, 1e-9);
    EXPECT_NEAR(seen.GetMax().z, 3.0, 1e-9);
}

TEST_F(MakeSphereTest, ARefusedBuilderGives1001) {
    for (const double radius : {0.0, -1.0}) {
        IwBSplineSurface* sphere = nullptr;
        EXPECT_EQ(CvMakeSphere(context, IwVector3d(0, 0, 0), radius, sphere), 1001);
        EXPECT_EQ(sphere, nullptr);
    }
    // A refusal must also release whatever was begun in the context for either radius.
    EXPECT_EQ(context.GetObjectCount(), 0u);
}

TEST_F(MakeSphereTest, RunningOutOfMemoryIsReportedAndGivesNoSurface) {
    const unsigned failures = ExpectEachAllocationFailureReported(
        [&](unsigned n) {
            // Reports from the previous round would otherwise satisfy or spoil the check for 1002.
            nmtlib::ClearErrorReports();
            IwBSplineSurface* sphere = nullptr;
            sx::test::AllocationFailure::FailNth(n);
            const long status = CvMakeSphere(context, IwVector3d(0, 0, 0), 1.0, sphere);
            EXPECT_EQ(status != 1000, sphere == nullptr);
            EXPECT_EQ(status != 1000, Reported(1002));
            // The surface goes before the object count is taken by the second callback; deleting
            // null does nothing.
            delete sphere;
            return status;
        },
        [&](unsigned n, long) { EXPECT_EQ(context.GetObjectCount(), 0u) << n; });
    // At least one round must really have failed, or the checks above would have proved nothing
    // about running out of memory.
    EXPECT_GE(failures, 1u);
}

} // namespace
