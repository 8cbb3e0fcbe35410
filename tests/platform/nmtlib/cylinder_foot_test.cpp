// Nearest points on cylinder walls held as rational B-splines: found in closed form, they agree
// with the general search everywhere (across the seam, near the axis, off the ends and sides),
// and cost a handful of evaluations.
#include "../nlib/nurbs_builders.h"
#include "bspline_test.h"
#include "kit_test.h"
#include "test_geometry.h"

#include "IwAxis2Placement.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

using bsplinetest::SurfacePtr;
using nlib_test::weighted;

using kittest::Counting;
using kittest::Opaque;

class CylinderFootTest : public KitTest {
protected:
    // Radius 2 about z from z = 0 to z = 3: u round the full circle over [0, 1] (seam at angle
    // 0), v along the axis over [0, 1].
    SurfacePtr Cylinder() {
        std::vector<std::vector<hpoint>> net;
        for (const hpoint& c : nlib_test::unitCircle())
            net.push_back({weighted(2 * c.x / c.w, 2 * c.y / c.w, 0, c.w),
                           weighted(2 * c.x / c.w, 2 * c.y / c.w, 3, c.w)});
        return SurfacePtr(new (m_context) IwBSplineSurface(
            nlib_test::makeSurface(m_ws(), 2, 1, net, nlib_test::circleKnots(), {0, 0, 1, 1})));
    }

    // The nearest foot of point over the surface's domain, as GlobalPointSolve gives it.
    static bool Nearest(const IwSurface& surface, const IwVector3d& point,
                        IwSurfaceSolution& foot) {
        IwTA<IwSurfaceSolution> feet;
        EXPECT_EQ(surface.GlobalPointSolve(surface.GetNaturalUVDomain(), IW_SO_PERPENDICULAR_FEET,
                                           point, 1e-6, nullptr, IW_SR_NEAREST, feet),
                  IW_SUCCESS);
        if (feet.GetSize() == 0)
            return false;
        foot = feet[0];
        return true;
    }

    nlib_test::Workspace m_ws;
};

// A point asked of the wall, and whether it lies next to the axis, where every angle is as near.
struct Target {
    IwVector3d point;
    bool nearAxis;
};

// Points round the wall in its own frame: angles across the seam, on and between the arcs' joints,
// heights within the wall, on its ends and beyond them, radii on, inside and outside the wall
// and next to the axis.
std::vector<Target> Targets() {
    std::vector<Target> targets;
    const double angles[] = {0.0,
                             1e-9,
                             -1e-9,
                             0.3,
                             1.0,
                             std::numbers::pi / 2,
                             2.0,
                             std::numbers::pi,
                             3.5,
                             4.0,
                             2 * std::numbers::pi - 1e-7};
    const double heights[] = {0.0, 1e-10, 1.2, 3.0, 3.2, -0.4};
    const double radii[] = {2.0, 1.0, 3.5, 1e-7};
    for (const double angle : angles)
        for (const double height : heights)
            for (const double radius : radii)
                targets.push_back(
                    {{radius * std::cos(angle), radius * std::sin(angle), height}, radius < 1e-3});
    return targets;
}

TEST_F(CylinderFootTest, ClosedFormAgreesWithTheGeneralSearch) {
    IwAxis2Placement tilted;
    ASSERT_EQ(
        tilted.SetCanonical(IwVector3d(5, -2, 7), IwVector3d(0.6, 0.8, 0), IwVector3d(0, 0, 1)),
        IW_SUCCESS);
    const IwVector3d stretch(1.5, 1, 1);
    const IwAxis2Placement unmoved;
    struct Case {
        const char* name;
        // Changes the wall; the targets are stretched and moved as it is.
        std::function<long(IwBSplineSurface&)> change;
        IwVector3d scale;
        const IwAxis2Placement& placement;
    };
    const IwVector3d same(1, 1, 1);
    const Case cases[] = {
        {"as made", [](IwBSplineSurface&) { return long(IW_SUCCESS); }, same, unmoved},
        {"moved and turned", [&](IwBSplineSurface& s) { return s.Transform(tilted, nullptr); },
         same, tilted},
        {"u and v exchanged", [](IwBSplineSurface& s) { return s.SwapUV(); }, same, unmoved},
        {"part of the arc and height",
         [](IwBSplineSurface& s) {
             return s.TrimWithDomain(IwExtent2d(IwVector2d(0.1, 0.2), IwVector2d(0.6, 0.9)));
         },
         same, unmoved},
        {"elliptic, not a cylinder",
         [&](IwBSplineSurface& s) { return s.Transform(unmoved, &stretch); }, stretch, unmoved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurfacePtr wall = Cylinder();
        ASSERT_EQ(c.change(*wall), IW_SUCCESS);
        const Opaque general(*wall);
        for (const auto& [local, nearAxis] : Targets()) {
            IwVector3d target;
            c.placement.TransformPoint(
                IwVector3d(local.x * c.scale.x, local.y * c.scale.y, local.z * c.scale.z), target);
            IwSurfaceSolution closed;
            IwSurfaceSolution searched;
            const bool found = Nearest(*wall, target, closed);
            ASSERT_EQ(found, Nearest(general, target, searched))
                << target.x << ", " << target.y << ", " << target.z;
            if (!found)
                continue;
            EXPECT_NEAR(closed.distance, searched.distance, 1e-9);
            IwVector3d at;
            ASSERT_EQ(wall->EvaluatePoint(closed.uv, at), IW_SUCCESS);
            bsplinetest::ExpectNear(at, closed.point, 1e-12);
            if (!nearAxis)
                bsplinetest::ExpectNear(closed.point, searched.point, 1e-7);
        }
    }
}

TEST_F(CylinderFootTest, FeetOnTheWallCostAFewEvaluations) {
    SurfacePtr made = Cylinder();
    ASSERT_EQ(made->TrimWithDomain(IwExtent2d(IwVector2d(0.1, 0), IwVector2d(0.9, 1))), IW_SUCCESS);
    const Counting wall(*made);
    for (const double angle : {1.0, 2.5, 4.0, 5.5}) {
        const IwVector3d target(2.5 * std::cos(angle), 2.5 * std::sin(angle), 1.7);
        wall.evaluations = 0;
        IwSurfaceSolution foot;
        ASSERT_TRUE(Nearest(wall, target, foot));
        EXPECT_NEAR(foot.distance, 0.5, 1e-12);
        EXPECT_LE(wall.evaluations, 1);
    }
}

} // namespace
