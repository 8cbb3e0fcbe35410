/*
 * Exercises surface operations on shapes given by plain functions of u, v and two derivative
 * orders, so nothing but evaluation stands behind the answers. Each test builds its surface, calls
 * the operation and compares the result with a value worked out by hand from the shape. The point
 * searches go through Solve or straight to a foot grid. The later tests also ask for refusals,
 * injected failures and failed allocations, where the returned status is the thing checked.
 */
#include "kit_test.h"

#include "IwBSplineCurve.h"
#include "src/surface_foot.h"
#include "test_geometry.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace {

using SurfaceGenericTest = KitTest;
using kittest::FunctionSurface;

// Searches the whole natural domain for perpendicular feet. By default every foot is asked for and
// no distance limit is set. The status is checked with EXPECT because ASSERT needs a void
// function; after a failed search the list is still returned, so callers assert its size before
// they index it.
IwTA<IwSurfaceSolution> Solve(const IwSurface& surface, const IwVector3d& point, double tolerance,
                              IwSolutionRequest request = IW_SR_ALL,
                              const double* maxDistance = nullptr) {
    IwTA<IwSurfaceSolution> solutions;
    EXPECT_EQ(surface.GlobalPointSolve(surface.GetNaturalUVDomain(), IW_SO_PERPENDICULAR_FEET,
                                       point, tolerance, maxDistance, request, solutions),
              IW_SUCCESS);
    return solutions;
}

TEST_F(SurfaceGenericTest, PointAbovePlanarPatchSolvesToItsFootAtTheExactDistance) {
    const FunctionSurface square = kittest::UnitSquare();
    const IwTA<IwSurfaceSolution> above = Solve(square, IwVector3d(0.3, 0.7, 2.5), 1e-6);
    ASSERT_EQ(above.GetSize(), 1u);
    EXPECT_NEAR(above[0].uv.x, 0.3, 1e-12);
    EXPECT_NEAR(above[0].uv.y, 0.7, 1e-12);
    // Compared without a margin: for a point 2.5 straight above a flat patch the distance has to
    // come out as exactly 2.5, while u and v may be off by rounding.
    EXPECT_EQ(above[0].distance, 2.5);

    // Beyond an edge: no foot, unless within the tolerance, where it is clamped onto the edge.
    EXPECT_EQ(Solve(square, IwVector3d(1.1, 0.5, 1), 1e-3).GetSize(), 0u);
    // This point lies 1e-4 past the edge, inside the tolerance of 1e-3; the one before it lies 0.1
    // past and gets nothing.
    const IwTA<IwSurfaceSolution> near = Solve(square, IwVector3d(1 + 1e-4, 0.5, 1), 1e-3);
    ASSERT_EQ(near.GetSize(), 1u);
    // Exact, because a clamped foot takes the bound itself and not a value close to it.
    EXPECT_EQ(near[0].uv.x, 1.0);
    EXPECT_NEAR(near[0].uv.y, 0.5, 1e-12);

    // A distance limit leaves out feet farther away.
    const double limit = 2.0;
    EXPECT_EQ(Solve(square, IwVector3d(0.3, 0.7, 2.5), 1e-6, IW_SR_ALL, &limit).GetSize(), 0u);
}

TEST_F(SurfaceGenericTest, PointOnCylinderSeamSolvesToTheFootAtTheDomainBound) {
    // Radius 2 and height 3, with u as the angle from 0 to 2 pi and v as the height.
    const FunctionSurface cylinder = kittest::Cylinder(2, 3);
    const IwTA<IwSurfaceSolution> seam = Solve(cylinder, IwVector3d(2, 0, 1), 1e-6);
    // On the seam u = 0 and u = 2 pi name the same point, so one foot or both may be reported. The
    // count is therefore only bounded from below, and each foot returned is checked.
    ASSERT_GE(seam.GetSize(), 1u);
    for (unsigned long i = 0; i < seam.GetSize(); ++i) {
        EXPECT_TRUE(seam[i].uv.x == 0.0 || seam[i].uv.x == 2 * std::numbers::pi) << seam[i].uv.x;
        EXPECT_NEAR(seam[i].uv.y, 1.0, 1e-12);
        EXPECT_LE(seam[i].distance, 1e-12);
    }
    // Outside, the nearest foot lies on the near side; inside a point off the axis has one foot.
    const IwTA<IwSurfaceSolution> outside =
        Solve(cylinder, IwVector3d(0, 5, 2), 1e-6, IW_SR_NEAREST);
    // The point is 5 from the axis, so the near wall at u = pi / 2 is 5 - 2 = 3 away. The far wall
    // at 3 pi / 2 is also square to it, but 7 away.
    ASSERT_EQ(outside.GetSize(), 1u);
    EXPECT_NEAR(outside[0].uv.x, std::numbers::pi / 2, 1e-9);
    EXPECT_NEAR(outside[0].distance, 3.0, 1e-12);
    const IwTA<IwSurfaceSolution> inside = Solve(cylinder, IwVector3d(-1, 0, 2), 1e-6);
    // Every foot is asked for here, yet one is expected: the wall at u = pi, 2 - 1 = 1 away. The
    // opposite wall at u = 0 is square to the point too, but at distance 3 it is the farthest
    // point round the circle, not a nearest one.
    ASSERT_EQ(inside.GetSize(), 1u);
    EXPECT_NEAR(inside[0].uv.x, std::numbers::pi, 1e-9);
    EXPECT_NEAR(inside[0].distance, 1.0, 1e-12);
}

// Waves of z = sin(6 pi u) / 2 over the unit square: a point on one wave is about as near to
// the others at its height, so the grid gives it a seed on each. The nearest foot is the point's
// own, found from the nearest seed; the search for it refines no other seed once a foot lies
// within half the tolerance, where the search for every foot refines them all (the grid,
// evaluated once for both, left out of the count).
TEST_F(SurfaceGenericTest, NearestFootStopsAtAFootOnThePoint) {
    // Raised by the surface's function on every call, so it measures the work a search does. The
    // function holds it by reference, which lets the test reset it between searches.
    int evaluations = 0;
    const double k = 6 * std::numbers::pi;
    const FunctionSurface waves(
        IwExtent2d(IwVector2d(0, 0), IwVector2d(1, 1)),
        [&](double u, double v, unsigned long i, unsigned long j, bool) {
            ++evaluations;
            // The i-th derivative of sin(k u) / 2 in closed form: each derivative brings a factor
            // k and shifts the phase by a quarter turn. For i = 1 this gives k cos(k u) / 2. The
            // height does not depend on v, so any derivative in v is 0.
            const double z =
                j > 0 ? 0.0 : 0.5 * std::pow(k, i) * std::sin(k * u + i * std::numbers::pi / 2);
            // x is u itself for the point, 1 for the first derivative in u and 0 for all others; y
            // does the same with v. The comparisons turn into 1 or 0.
            return IwVector3d(i + j == 0 ? u : i == 1 && j == 0, i + j == 0 ? v : i == 0 && j == 1,
                              z);
        });
    const double u = 0.37;
    // The point lies on the surface, so its own foot is at distance 0. With waves 1/3 long, the
    // same height returns at u near 0.037 and 0.703 on the rising sides, and on the falling sides
    // too, which is where the other feet come from.
    const IwVector3d point(u, 0.6, 0.5 * std::sin(k * u));
    // The grid evaluated once for both searches.
    const nmtlib::SharedFootGrid shared(waves, waves.GetNaturalUVDomain());
    // Its result is dropped: this search runs before counting starts, so that the grid's
    // evaluations fall into neither count.
    Solve(waves, point, 1e-6);
    evaluations = 0;
    const IwTA<IwSurfaceSolution> all = Solve(waves, point, 1e-6);
    // Copied out, because the next search goes on raising the same counter.
    const int allEvaluations = evaluations;
    ASSERT_GE(all.GetSize(), 3u);
    evaluations = 0;
    const IwTA<IwSurfaceSolution> nearest = Solve(waves, point, 1e-6, IW_SR_NEAREST);
    ASSERT_EQ(nearest.GetSize(), 1u);
    EXPECT_NEAR(nearest[0].uv.x, u, 1e-9);
    EXPECT_NEAR(nearest[0].uv.y, 0.6, 1e-9);
    EXPECT_LE(nearest[0].distance, 1e-12);
    // A ratio and not a fixed number, so the test does not depend on how fine the grid is: if all
    // feet take 300 evaluations, the nearest one must take fewer than 100.
    EXPECT_LT(3 * evaluations, allEvaluations) << evaluations << " of " << allEvaluations;
}

TEST_F(SurfaceGenericTest, NearestFootOnAFoldedSurfaceIsFoundBetweenTheSeedingPoints) {
    // Fifteen folds across u: the seeding grid's points fall about one to a fold, so the valley
    // of a point's own foot may hold none of them.
    const double k = 30 * std::numbers::pi;
    // The same wave as in the test above with a larger k: each fold is 1/15 wide, and the slope
    // reaches 15 pi, about 47, so a step that starts on the wrong flank leads to a different foot.
    const FunctionSurface folds(
        IwExtent2d(IwVector2d(0, 0), IwVector2d(1, 1)),
        [&](double u, double v, unsigned long i, unsigned long j, bool) {
            const double z =
                j > 0 ? 0.0 : 0.5 * std::pow(k, i) * std::sin(k * u + i * std::numbers::pi / 2);
            return IwVector3d(i + j == 0 ? u : i == 1 && j == 0, i + j == 0 ? v : i == 0 && j == 1,
                              z);
        });
    // One grid is used for all four points, so a search must not depend on what an earlier one
    // left in it.
    nmtlib::FootGrid grid(folds, folds.GetNaturalUVDomain());
    for (const double u : {0.37, 0.03, 0.52, 0.81}) {
        SCOPED_TRACE(u);
        // Again a point on the surface. A foot on a neighbouring flank would show a distance well
        // above the 1e-9 allowed below, so a near miss cannot pass.
        const IwVector3d point(u, 0.6, 0.5 * std::sin(k * u));
        bool found = false;
        IwSurfaceSolution foot;
        ASSERT_EQ(grid.Nearest(point, 1e-6, nullptr, found, foot), IW_SUCCESS);
        ASSERT_TRUE(found);
        EXPECT_LE(foot.distance, 1e-9);
        EXPECT_NEAR(foot.uv.x, u, 1e-9);
        EXPECT_NEAR(foot.uv.y, 0.6, 1e-9);
    }
}

TEST_F(SurfaceGenericTest, ClosednessSingularityAndContinuity) {
    const FunctionSurface cylinder = kittest::Cylinder(2, 3);
    const FunctionSurface cone = kittest::Cone();
    const FunctionSurface roof = kittest::Roof();
    double period = 0;
    // The answers are 0 for open, 1 for closed with matching tangents and 2 for closed with a
    // tangent break. The period is written through the pointer, which may be null, as in the calls
    // that follow.
    EXPECT_EQ(cylinder.IsClosed(cylinder.GetNaturalUVDomain(), IW_SP_U, &period), 1);
    EXPECT_DOUBLE_EQ(period, 2 * std::numbers::pi);
    EXPECT_EQ(cylinder.IsClosed(cylinder.GetNaturalUVDomain(), IW_SP_V, nullptr), 0);
    // Half the cylinder is open; a roof folded shut over its ridge closes with a tangent break.
    EXPECT_EQ(cylinder.IsClosed(IwExtent2d(IwVector2d(0, 0), IwVector2d(std::numbers::pi, 3)),
                                IW_SP_U, nullptr),
              0);
    // x runs from 0 up to 1 and back to 0, so u = 0 and u = 2 give the same edge. The tangents
    // there are +1 and -1 in x, which makes the closing a fold.
    const FunctionSurface tent(IwExtent2d(IwVector2d(0, 0), IwVector2d(2, 1)),
                               [](double u, double v, unsigned long i, unsigned long j, bool) {
                                   const double s = u <= 1 ? 1.0 : -1.0;
                                   if (i + j == 0)
                                       return IwVector3d(1 - std::abs(u - 1), v, 0);
                                   return i == 1 && j == 0   ? IwVector3d(s, 0, 0)
                                          : i == 0 && j == 1 ? IwVector3d(0, 1, 0)
                                                             : IwVector3d();
                               });
    EXPECT_EQ(tent.IsClosed(tent.GetNaturalUVDomain(), IW_SP_U, nullptr), 2);

    // Starts as the direction that is not expected, so the check below passes only if the call
    // writes its answer.
    IwSurfParamType direction = IW_SP_U;
    // The edge v = 0 is the apex for every u. At v = 0.5 the cone has opened and the point is
    // regular.
    EXPECT_TRUE(cone.IsSingularity(IwVector2d(1.0, 0.0), 1e-9, direction));
    EXPECT_EQ(direction, IW_SP_V);
    EXPECT_FALSE(cone.IsSingularity(IwVector2d(1.0, 0.5), 1e-9, direction));
    EXPECT_FALSE(cylinder.IsSingularity(IwVector2d(0, 0), 1e-9, direction));

    // Starts at C2 so that the C0 of the ridge must have been written. The second call then starts
    // from that C0 and has to write C2 in its turn.
    IwContinuityType continuity = IW_CONT_C2;
    ASSERT_EQ(roof.CalculateContinuities(IW_SP_U, continuity), IW_SUCCESS);
    EXPECT_EQ(continuity, IW_CONT_C0);
    ASSERT_EQ(roof.CalculateContinuities(IW_SP_V, continuity), IW_SUCCESS);
    EXPECT_EQ(continuity, IW_CONT_C2);
}

TEST_F(SurfaceGenericTest, NormalsBoxesAndValidity) {
    const FunctionSurface cylinder = kittest::Cylinder(2, 3);
    const FunctionSurface cone = kittest::Cone();
    IwVector3d normal;
    // At u = pi / 2 the derivatives are (-2, 0, 0) and (0, 0, 1), whose cross product is (0, 2,
    // 0): the normal points outwards.
    ASSERT_EQ(cylinder.EvaluateNormal(IwVector2d(std::numbers::pi / 2, 1), 1, 1, normal),
              IW_SUCCESS);
    EXPECT_LE(normal.DistanceBetween(IwVector3d(0, 1, 0)), 1e-15);
    // At the apex Su vanishes; the normal is taken just inside.
    ASSERT_EQ(cone.EvaluateNormal(IwVector2d(0, 0), 1, 1, normal), IW_SUCCESS);
    // A wider margin than on the cylinder, since the normal belongs to a point slightly off the
    // apex.
    EXPECT_LE(normal.DistanceBetween(IwVector3d(1, 0, -1) * (1 / std::sqrt(2.0))), 1e-6);
    // Every point and derivative is the zero vector, so no step inside finds a normal either, and
    // the call has to fail.
    const FunctionSurface flat(
        IwExtent2d(IwVector2d(0, 0), IwVector2d(1, 1)),
        [](double, double, unsigned long, unsigned long, bool) { return IwVector3d(); });
    EXPECT_EQ(flat.EvaluateNormal(IwVector2d(0.5, 0.5), 1, 1, normal), IW_ERR_GENERAL);

    IwVector3d point;
    IwVector3d du;
    IwVector3d dv;
    ASSERT_EQ(cylinder.Evaluate1stDerivatives(IwVector2d(0, 1), point, du, dv), IW_SUCCESS);
    // Exact equality holds because u = 0 brings in only sin 0 = 0 and cos 0 = 1.
    EXPECT_EQ(du, IwVector3d(0, 2, 0));
    EXPECT_EQ(dv, IwVector3d(0, 0, 1));

    IwExtent3d box;
    // The extremes at x = -2 and y = 2 or -2 are reached inside the range of u, at pi, pi / 2 and
    // 3 pi / 2, so a box of the domain's corners alone would be too small.
    ASSERT_EQ(cylinder.CalculateBoundingBox(cylinder.GetNaturalUVDomain(), box), IW_SUCCESS);
    EXPECT_NEAR(box.GetMin().x, -2, 1e-12);
    EXPECT_NEAR(box.GetMax().y, 2, 1e-12);
    EXPECT_NEAR(box.GetMin().y, -2, 1e-12);
    EXPECT_EQ(box.GetMax().z, 3);
    // A default-constructed domain is refused instead of giving some box.
    EXPECT_EQ(cylinder.CalculateBoundingBox(IwExtent2d(), box), IW_ERR_GENERAL);

    EXPECT_TRUE(cylinder.PassesValidityCheck(1));
    // The same cylinder that passes with 1 is turned down with 2, so the answer depends on the
    // argument too.
    EXPECT_FALSE(cylinder.PassesValidityCheck(2));
    // Finite everywhere but at u = 0.5, where the division by zero gives infinity.
    const FunctionSurface invalid(IwExtent2d(IwVector2d(0, 0), IwVector2d(1, 1)),
                                  [](double u, double, unsigned long, unsigned long, bool) {
                                      return IwVector3d(1 / (u - 0.5), 0, 0);
                                  });
    EXPECT_FALSE(invalid.PassesValidityCheck(1));
    const FunctionSurface empty(IwExtent2d(), [](double, double, unsigned long, unsigned long,
                                                 bool) { return IwVector3d(); });
    EXPECT_FALSE(empty.PassesValidityCheck(1));
}

TEST_F(SurfaceGenericTest, IsoParametricCurvesFollowTheSurfaceWithinTolerance) {
    const FunctionSurface cylinder = kittest::Cylinder(2, 3);
    const FunctionSurface roof = kittest::Roof();
    // The type names the parameter held fixed at value; the curve runs along the other one. The
    // surfaces are held by reference and must outlive the table.
    struct Case {
        const char* name;
        const IwSurface& surface;
        IwSurfParamType type;
        double value;
    } cases[] = {{"circle of the cylinder", cylinder, IW_SP_V, 1.0},
                 {"straight line of the cylinder", cylinder, IW_SP_U, 2.0},
                 {"across the ridge", roof, IW_SP_V, 0.3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IwBSplineCurve* curve = nullptr;
        ASSERT_EQ(c.surface.CreateIsoParametricCurve(m_context, c.type, c.value, 1e-6, curve),
                  IW_SUCCESS);
        const IwExtent2d domain = c.surface.GetNaturalUVDomain();
        // With u fixed the curve takes over the range of v, and the other way round. On the
        // cylinder at v = 1 that is 0 to 2 pi.
        const IwExtent1d running =
            c.type == IW_SP_U ? domain.GetVInterval() : domain.GetUInterval();
        EXPECT_EQ(curve->GetNaturalInterval().GetMin(), running.GetMin());
        EXPECT_EQ(curve->GetNaturalInterval().GetMax(), running.GetMax());
        for (int i = 0; i <= 40; ++i) {
            // The same s goes into the surface and the curve, so the curve must match in its
            // parameter as well as in its shape.
            const double s = running.Evaluate(i / 40.0);
            IwVector3d onSurface;
            IwVector3d onCurve;
            ASSERT_EQ(c.surface.EvaluatePoint(c.type == IW_SP_U ? IwVector2d(c.value, s)
                                                                : IwVector2d(s, c.value),
                                              onSurface),
                      IW_SUCCESS);
            ASSERT_EQ(curve->EvaluatePoint(s, onCurve), IW_SUCCESS);
            EXPECT_LE(onCurve.DistanceBetween(onSurface), 1e-6) << s;
        }
        // The caller owns the curve. Leaving it alive would also upset the object count at the end
        // of the test.
        delete curve;
    }
    IwBSplineCurve* curve = nullptr;
    // The height 3.5 is above the cylinder's 3; the second refusal is for a tolerance of 0.
    EXPECT_EQ(cylinder.CreateIsoParametricCurve(m_context, IW_SP_V, 3.5, 1e-6, curve),
              IW_ERR_GENERAL);
    EXPECT_EQ(cylinder.CreateIsoParametricCurve(m_context, IW_SP_V, 1.0, 0.0, curve),
              IW_ERR_GENERAL);
    // A run in which an allocation failed must report just that and leaves no curve to delete. A
    // run without a failure must succeed.
    sx::test::ForEachAllocationFailure([&](unsigned) {
        const long status = cylinder.CreateIsoParametricCurve(m_context, IW_SP_V, 1, 1e-6, curve);
        if (sx::test::AllocationFailure::Fired()) {
            EXPECT_EQ(status, IW_ERR_OUT_OF_MEMORY);
            return;
        }
        ASSERT_EQ(status, IW_SUCCESS);
        delete curve;
    });
    // Counts what is left from all the runs, so objects abandoned halfway through a failed run
    // would show here.
    EXPECT_EQ(m_context.GetObjectCount(), 0u);
}

TEST_F(SurfaceGenericTest, ChangesNeedASurfaceThatOwnsItsParameterisation) {
    // Not const as in the other tests, because trimming and swapping act on the surface itself.
    FunctionSurface square = kittest::UnitSquare();
    IwSurface* copy = nullptr;
    EXPECT_EQ(square.Copy(m_context, copy), IW_ERR_GENERAL);
    // The quarter asked for lies inside the unit square, so the refusal is not about a bad domain.
    EXPECT_EQ(square.TrimWithDomain(IwExtent2d(IwVector2d(0, 0), IwVector2d(0.5, 0.5))),
              IW_ERR_GENERAL);
    EXPECT_EQ(square.SwapUV(), IW_ERR_GENERAL);
}

TEST_F(SurfaceGenericTest, GenericOperationsPassInjectedFailuresOn) {
    const FunctionSurface square = kittest::UnitSquare();
    const IwExtent2d domain = square.GetNaturalUVDomain();
    IwTA<IwSurfaceSolution> solutions;
    IwExtent3d box;
    // Shared by the operations as inputs and outputs: a is the point to solve for in the first one
    // and receives results in later ones.
    IwVector3d a;
    IwVector3d b;
    IwVector3d c;
    IwContinuityType continuity = IW_CONT_C2;
    // Each name is the key under which the failure is injected, so it has to match the operation
    // called beside it.
    const std::pair<const char*, std::function<long()>> operations[] = {
        {"IwSurface::GlobalPointSolve",
         [&] {
             return square.GlobalPointSolve(domain, IW_SO_PERPENDICULAR_FEET, a, 0.1, nullptr,
                                            IW_SR_ALL, solutions);
         }},
        {"IwSurface::CalculateBoundingBox",
         [&] { return square.CalculateBoundingBox(domain, box); }},
        {"IwSurface::EvaluateNormal", [&] { return square.EvaluateNormal(IwVector2d(), 1, 1, a); }},
        {"IwSurface::Evaluate1stDerivatives",
         [&] { return square.Evaluate1stDerivatives(IwVector2d(), a, b, c); }},
        {"IwSurface::CalculateContinuities",
         [&] { return square.CalculateContinuities(IW_SP_U, continuity); }},
    };
    for (const auto& [name, call] : operations) {
        SCOPED_TRACE(name);
        // The first call must hand back 2332 unchanged. The second must succeed, which shows that
        // the failure is used up and that the operation itself works on these inputs.
        nmtlib::FailCall(name, 1, 2332);
        EXPECT_EQ(call(), 2332);
        EXPECT_EQ(call(), IW_SUCCESS);
    }
}

} // namespace
