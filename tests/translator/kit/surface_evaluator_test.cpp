// The kit surface answered by an object-model surface: what it reports to the kit, evaluation in
// the kit's derivative order with outside points clamped, the kit's own operations running on
// it, and its life apart from the object-model surface.
#include "kit_test.h"

#include "CvNlibSurfaceAnalytic.h"
#include "CvNlibSurfaceDerived.h"
#include "CvNlibSurfaceSphereTorus.h"
#include "CvTSLibSurfaceInternalNlib.h"

#include <cmath>
#include <numbers>

namespace {

// Checks a kit surface that answers its queries from an object-model surface it points to. The
// fixture builds a sphere and a plane with known rectangles; each test wraps one of them, or an
// offset of the plane, in an evaluator and compares the answers with the object model or with
// values worked out by hand. The evaluator does not own the surface it wraps, so that surface has
// to outlive it.
IwVector3d KitVector(const point& p) {
    return IwVector3d(p.x, p.y, p.z);
}

void ExpectSame(const IwVector3d& a, const IwVector3d& b) {
    // The bound is absolute and close to rounding error at these coordinates, so the evaluator has
    // to pass on the object model's own numbers, not an approximation of them.
    EXPECT_LE(a.DistanceBetween(b), 1e-14)
        << "(" << a.x << ", " << a.y << ", " << a.z << ") against (" << b.x << ", " << b.y << ", "
        << b.z << ")";
}

class SurfaceEvaluatorTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on a
        // half-built surface.
        ASSERT_EQ(sphere.SetSphere(point{1, 2, 3}, 2.0), 1000);
        ASSERT_EQ(plane.SetPlane(point{0, 0, 0}, point{1, 0, 0}, point{0, 1, 0}, -1, 2, 0, 5),
                  1000);
    }

    CvNlibSphere sphere;
    CvNlibPlane plane;
};

TEST_F(SurfaceEvaluatorTest, ReportsACubicSingleSpanOverTheObjectModelRectangle) {
    const CvTSLibSurfaceInternalNlib evaluator(&plane);
    EXPECT_EQ(evaluator.GetType(), IW_SURFACE_TYPE);
    const IwExtent2d domain = evaluator.GetNaturalUVDomain();
    EXPECT_EQ(domain.GetMin(), IwVector2d(-1, 0));
    EXPECT_EQ(domain.GetMax(), IwVector2d(2, 5));
    const IwExtent2d continuous =
        evaluator.GetDomainWithContinuity(IW_CONT_C2, IwVector2d(0, 1), IwVector2d(1, 2));
    // A single span has no inner knot where continuity could drop, so asking for C2 gives back the
    // full rectangle.
    EXPECT_EQ(continuous.GetMin(), domain.GetMin());
    EXPECT_EQ(continuous.GetMax(), domain.GetMax());
    const struct {
        IwSurfParamType direction;
        double first, last;
    } cases[] = {{IW_SP_U, -1, 2}, {IW_SP_V, 0, 5}};
    for (const auto& c : cases) {
        // Degree 3 is reported although the plane is linear in both directions.
        EXPECT_EQ(evaluator.GetDegree(c.direction), 3u);
        IwTA<double> knots;
        IwTA<unsigned long> multiplicities;
        // The stale 99 shows that GetKnots replaces what the array held: appending would give
        // three knots, not two.
        knots.Add(99.0);
        ASSERT_EQ(evaluator.GetKnots(c.direction, knots, &multiplicities), IW_SUCCESS);
        ASSERT_EQ(knots.GetSize(), 2u);
        EXPECT_EQ(knots[0], c.first);
        EXPECT_EQ(knots[1], c.last);
        ASSERT_EQ(multiplicities.GetSize(), 2u);
        // Four is the degree plus one, so each end knot is clamped and the two of them bound one
        // cubic span.
        EXPECT_EQ(multiplicities[0], 4u);
        EXPECT_EQ(multiplicities[1], 4u);
    }
}

TEST_F(SurfaceEvaluatorTest, DerivativesGoInTheKitsOrder) {
    const CvTSLibSurfaceInternalNlib evaluator(&sphere);
    const double u = 0.7;
    const double v = 0.4;
    point p{};
    point su{};
    point sv{};
    point suv{};
    ASSERT_EQ(sphere.Evaluate(u, v, p), 1000);
    ASSERT_EQ(sphere.EvaluateDeriv(u, v, su, sv, suv), 1000);
    const IwVector3d untouched(7, 7, 7);
    // V runs fastest: the derivative of order i in u and j in v lands in slot i * (nv + 1) + j.
    // For nu = nv = 1 that puts sv in slot 1, su in slot 2 and suv in slot 3, while for nu = 1, nv
    // = 0 su moves to slot 1.
    const struct {
        unsigned long nu, nv;
        int noMixed;
        std::vector<point> expected;
    } cases[] = {
        {0, 0, 0, {p}},
        {1, 0, 0, {p, su}},
        {0, 1, 0, {p, sv}},
        {1, 1, 0, {p, sv, su, suv}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nu << ", " << c.nv);
        IwVector3d out[4] = {untouched, untouched, untouched, untouched};
        ASSERT_EQ(evaluator.Evaluate(IwVector2d(u, v), c.nu, c.nv, 0, 0, c.noMixed, out),
                  IW_SUCCESS);
        for (std::size_t k = 0; k < c.expected.size(); ++k)
            ExpectSame(out[k], KitVector(c.expected[k]));
    }
    IwVector3d out[4] = {untouched, untouched, untouched, untouched};
    // With noMixed set, the slot for suv keeps its old value, so a caller must not read it.
    ASSERT_EQ(evaluator.Evaluate(IwVector2d(u, v), 1, 1, 0, 0, 1, out), IW_SUCCESS);
    ExpectSame(out[3], untouched);
    // Second derivatives are refused in either direction, even when no mixed one is asked for.
    EXPECT_EQ(evaluator.Evaluate(IwVector2d(u, v), 2, 0, 0, 0, 0, out), IW_ERR_GENERAL);
    EXPECT_EQ(evaluator.Evaluate(IwVector2d(u, v), 0, 2, 0, 0, 0, out), IW_ERR_GENERAL);
}

TEST_F(SurfaceEvaluatorTest, PointsOutsideTheRectangleTakeTheNearestPointInside) {
    const CvTSLibSurfaceInternalNlib evaluator(&plane);
    const struct {
        // Each coordinate is clamped by itself to u in [-1, 2] and v in [0, 5]: (3, 6) goes to the
        // corner (2, 5), while (-4, 2) moves only in u.
        IwVector2d asked, inside;
    } cases[] = {{{3, 6}, {2, 5}}, {{-4, 2}, {-1, 2}}, {{1, -0.5}, {1, 0}}, {{0.5, 1}, {0.5, 1}}};
    for (const auto& c : cases) {
        IwVector3d out[3];
        ASSERT_EQ(evaluator.Evaluate(c.asked, 1, 0, 0, 0, 0, out), IW_SUCCESS);
        ExpectSame(out[0], IwVector3d(c.inside.x, c.inside.y, 0));
        // The derivative is the plane's own at the clamped point. It does not drop to zero outside
        // the rectangle.
        ExpectSame(out[1], IwVector3d(1, 0, 0));
        IwVector3d p;
        ASSERT_EQ(evaluator.EvaluatePoint(c.asked, p), IW_SUCCESS);
        ExpectSame(p, out[0]);
    }
}

TEST_F(SurfaceEvaluatorTest, TheKitWorksOnItAndDeletingItLeavesTheSurface) {
    auto* evaluator = new (context) CvTSLibSurfaceInternalNlib(&sphere);
    ASSERT_NE(evaluator, nullptr);
    EXPECT_EQ(context.GetObjectCount(), 1u);
    IwVector3d normal;
    ASSERT_EQ(evaluator->EvaluateNormal(IwVector2d(0.0, 0.0), 0, 0, normal), IW_SUCCESS);
    // At (0, 0) the sphere's point is (3, 2, 3), which is +x from the centre, so the normal has to
    // point outwards.
    EXPECT_NEAR(normal.Dot(IwVector3d(1, 0, 0)), 1.0, 1e-12);
    IwTA<IwSurfaceSolution> feet;
    ASSERT_EQ(evaluator->GlobalPointSolve(evaluator->GetNaturalUVDomain(), IW_SO_PERPENDICULAR_FEET,
                                          IwVector3d(1, 2, 10), 1e-9, nullptr, IW_SR_NEAREST, feet),
              IW_SUCCESS);
    ASSERT_EQ(feet.GetSize(), 1u);
    // The point (1, 2, 10) lies straight above the centre, so its nearest foot is the pole (1, 2,
    // 5). Every u meets there, which leaves only v to compare.
    EXPECT_NEAR(feet[0].uv.y, std::numbers::pi / 2, 1e-6);

    // The copy sits on the stack and is not in the context's count, which therefore falls to 0
    // while the copy is alive. It points to the same sphere and still evaluates after the first
    // evaluator is gone.
    const CvTSLibSurfaceInternalNlib copy(*evaluator);
    delete evaluator;
    EXPECT_EQ(context.GetObjectCount(), 0u);
    EXPECT_EQ(copy.GetNlibSurface(), &sphere);
    IwVector3d p;
    ASSERT_EQ(copy.EvaluatePoint(IwVector2d(0.0, 0.0), p), IW_SUCCESS);
    ExpectSame(p, IwVector3d(3, 2, 3));
}

TEST_F(SurfaceEvaluatorTest, ASurfaceThatCannotEvaluateGives1001) {
    CvNlibOffsetSurface offset;
    // Creating the offset succeeds; the error appears only on evaluation, and (0, 1) is inside the
    // plane's rectangle, so clamping plays no part in it.
    ASSERT_EQ(offset.Create(&plane, 1.0), 1000);
    const CvTSLibSurfaceInternalNlib evaluator(&offset);
    IwVector3d out[4];
    EXPECT_EQ(evaluator.EvaluatePoint(IwVector2d(0, 1), out[0]), IW_ERR_GENERAL);
    EXPECT_EQ(evaluator.Evaluate(IwVector2d(0, 1), 1, 1, 0, 0, 0, out), IW_ERR_GENERAL);
}

} // namespace
