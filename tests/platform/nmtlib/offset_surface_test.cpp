// Offset surfaces: points and derivatives of every order along the base's unit normal, poles,
// ownership of the base and copies into another context.
#include "../nlib/nurbs_builders.h"
#include "bspline_test.h"
#include "kit_test.h"
#include "test_geometry.h"

#include "IwBSplineSurface.h"
#include "IwOffsetSurface.h"

#include <cmath>
#include <numbers>

namespace {

using bsplinetest::ExpectNear;

// The sphere R (cos v cos u, cos v sin u, sin v) over [0, 2 pi] x [-pi / 2, pi / 2], its normal
// Su x Sv pointing outwards: offsetting it by d gives the sphere of radius R + d over the same
// parameters, every derivative scaled by (R + d) / R.
kittest::FunctionSurface Sphere(double r) {
    return kittest::FunctionSurface(
        IwExtent2d(IwVector2d(0, -std::numbers::pi / 2),
                   IwVector2d(2 * std::numbers::pi, std::numbers::pi / 2)),
        [r](double u, double v, unsigned long i, unsigned long j, bool) {
            const IwVector3d around = kittest::TurnedCosSin(u, i);
            const IwVector3d up = kittest::TurnedCosSin(v, j);
            return IwVector3d(up.x * around.x, up.x * around.y, i == 0 ? up.y : 0.0) * r;
        });
}

class OffsetSurfaceTest : public KitTest {};

TEST_F(OffsetSurfaceTest, DerivativesOfEveryOrderFollowTheUnitNormal) {
    auto base = Sphere(2.0);
    const auto grown = Sphere(3.0);
    const auto shrunk = Sphere(1.5);
    const struct {
        double distance;
        const kittest::FunctionSurface& expected;
    } cases[] = {{1.0, grown}, {-0.5, shrunk}};
    for (const auto& c : cases) {
        const IwOffsetSurface offset(c.distance, &base, false);
        for (const IwVector2d uv : {IwVector2d(0.3, 0.2), IwVector2d(4.0, -1.1)}) {
            for (const int noMixed : {0, 1}) {
                IwVector3d got[9];
                IwVector3d want[9];
                ASSERT_EQ(offset.Evaluate(uv, 2, 2, 0, 0, noMixed, got), IW_SUCCESS);
                ASSERT_EQ(c.expected.Evaluate(uv, 2, 2, 0, 0, noMixed, want), IW_SUCCESS);
                for (int k = 0; k < 9; ++k) {
                    SCOPED_TRACE(k);
                    if (noMixed && k % 3 != 0 && k >= 3)
                        continue;
                    ExpectNear(got[k], want[k], 1e-12);
                }
            }
        }
    }
}

TEST_F(OffsetSurfaceTest, DomainKnotsAndDegreeAreTheBases) {
    auto roof = kittest::Roof();
    const IwOffsetSurface offset(0.1, &roof, false);
    EXPECT_EQ(offset.GetType(), IW_OFFSET_SURFACE_TYPE);
    EXPECT_TRUE(offset.IsKindOf(IW_SURFACE_TYPE));
    EXPECT_EQ(offset.GetNaturalUVDomain().GetMax().x, 1.0);
    EXPECT_EQ(offset.GetDegree(IW_SP_U), 3u);
    IwTA<double> knots;
    ASSERT_EQ(offset.GetKnots(IW_SP_U, knots, nullptr), IW_SUCCESS);
    ASSERT_EQ(knots.GetSize(), 3u);
    EXPECT_EQ(knots[1], 0.5);
    // The two sides of the ridge move apart along their own normals: the offset breaks there.
    IwContinuityType continuity = IW_CONT_C2;
    ASSERT_EQ(offset.CalculateContinuities(IW_SP_U, continuity), IW_SUCCESS);
    EXPECT_EQ(continuity, IW_CONT_BROKEN);
}

TEST_F(OffsetSurfaceTest, APoleTakesTheNormalFromInsideAndHasNoDerivatives) {
    auto base = Sphere(2.0);
    const IwOffsetSurface offset(1.0, &base, false);
    IwVector3d point;
    ASSERT_EQ(offset.EvaluatePoint(IwVector2d(1.0, std::numbers::pi / 2), point), IW_SUCCESS);
    ExpectNear(point, IwVector3d(0, 0, 3), 1e-8);
    IwVector3d out[4];
    EXPECT_EQ(offset.Evaluate(IwVector2d(1.0, std::numbers::pi / 2), 1, 1, 0, 0, 1, out),
              IW_ERR_GENERAL);
}

TEST_F(OffsetSurfaceTest, AnOwnedBaseGoesWithTheOffsetAndACopyOwnsItsOwnBase) {
    nlib_test::Workspace ws;
    IwSurface* base = new (m_context) IwBSplineSurface(nlib_test::makeSphere(ws(), 2.0));
    ASSERT_NE(base, nullptr);
    auto* offset = new (m_context) IwOffsetSurface(0.5, base, true);
    ASSERT_NE(offset, nullptr);
    EXPECT_TRUE(base->IsOwned());
    EXPECT_EQ(m_context.GetObjectCount(), 2u);

    IwContext other(1000, 200, 200, 200);
    IwSurface* copy = nullptr;
    ASSERT_EQ(offset->Copy(other, copy), IW_SUCCESS);
    EXPECT_EQ(other.GetObjectCount(), 2u);
    auto* offsetCopy = static_cast<IwOffsetSurface*>(copy);
    EXPECT_TRUE(offsetCopy->OwnsBaseSurface());
    EXPECT_NE(offsetCopy->GetBaseSurface(), base);
    EXPECT_EQ(offsetCopy->GetOffsetDistance(), 0.5);
    delete offset;
    EXPECT_EQ(m_context.GetObjectCount(), 0u);
    for (const IwVector2d uv : {IwVector2d(0.1, 0.2), IwVector2d(0.7, 0.9)}) {
        IwVector3d point;
        ASSERT_EQ(copy->EvaluatePoint(uv, point), IW_SUCCESS);
        EXPECT_NEAR(point.Length(), 2.5, 1e-12);
    }
    delete copy;
    EXPECT_EQ(other.GetObjectCount(), 0u);
}

TEST_F(OffsetSurfaceTest, CopiesFailCleanly) {
    nlib_test::Workspace ws;
    IwBSplineSurface base(nlib_test::makeSphere(ws(), 2.0));
    const IwOffsetSurface offset(0.5, &base, false);
    IwContext other(1000, 200, 200, 200);
    IwSurface* copy = nullptr;
    // The base's copy, then the offset's own allocation.
    for (unsigned n : {1u, 2u}) {
        sx::test::AllocationFailure::FailNth(n);
        EXPECT_EQ(offset.Copy(other, copy), IW_ERR_OUT_OF_MEMORY) << n;
        sx::test::AllocationFailure::Disarm();
        EXPECT_EQ(copy, nullptr);
        EXPECT_EQ(other.GetObjectCount(), 0u);
    }
    // A base the kit cannot copy.
    auto sphere = Sphere(1.0);
    const IwOffsetSurface overFunction(0.5, &sphere, false);
    EXPECT_EQ(overFunction.Copy(other, copy), IW_ERR_GENERAL);
    EXPECT_EQ(copy, nullptr);
}

} // namespace
