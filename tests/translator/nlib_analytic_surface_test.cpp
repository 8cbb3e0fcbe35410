/*
 * Checks planes, cylinders, cones and the helpers beneath them by setting a shape, limiting it
 * where it is infinite, and comparing its own evaluation with that of the NURBS made from it. An
 * unbounded shape has no NURBS form and answers 2326 until BoundInfinite or a bounded setter gives
 * it a parameter range. The surfaces and curves live on a CvNlibStack declared in the test, so a
 * test reads them while that stack exists and does not free them. Status 1000 stands for success
 * throughout, and other codes are compared exactly. Angles along u are in degrees, while a cone's
 * semi-angle is in radians.
 */
#include "cv_test.h"
#include "nlib_matrices.h"
#include "nlib_surface_samples.h"

#include "../../translator/src/CvNlibSurfaceShared.h"
#include "CvNlibStack.h"
#include "CvNlibSurfaceAnalytic.h"
#include "CvPointFunctions.h"

#include "nlib/access.h"
#include "nlib/evaluation.h"

#include <gmock/gmock.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

using NlibAnalyticSurfaceTest = CvTest;

// The four numbers are a, b, c and d of ax + by + cz = d. With 0, 0, 2, 4 the plane is z = 2 and
// its normal is brought to unit length. The sign of d turns the normal: 0, 0, 1, -3 gives z = -3
// with the normal pointing down, away from the global origin. Three zero coefficients leave no
// normal and give 1001.
TEST_F(NlibAnalyticSurfaceTest, PlaneEquationsGiveAPointAndAnOrientedNormal) {
    CvNlibPlane plane;
    EXPECT_EQ(plane.SetPlane(0, 0, 0, 5), 1001);
    ASSERT_EQ(plane.SetPlane(0, 0, 2, 4), 1000);
    ExpectPointNear(plane.GetSystem().GetOrigin(), P(0, 0, 2));
    ExpectPointNear(plane.GetSystem().GetZAxis(), P(0, 0, 1));
    ASSERT_EQ(plane.SetPlane(0, 0, 1, -3), 1000);
    ExpectPointNear(plane.GetSystem().GetOrigin(), P(0, 0, -3));
    ExpectPointNear(plane.GetSystem().GetZAxis(), P(0, 0, -1));
    EXPECT_TRUE(plane.IsInfinite());

    // The first two points fix the X axis. The third, at (1, 4, 0) from the first, only settles
    // the side of Y, which comes out as (0, 1, 0) because its part along X is removed.
    ASSERT_EQ(plane.SetPlaneFromPoints(P(1, 1, 1), P(3, 1, 1), P(2, 5, 1)), 1000);
    ExpectPointNear(plane.GetSystem().GetXAxis(), P(1, 0, 0));
    ExpectPointNear(plane.GetSystem().GetYAxis(), P(0, 1, 0));
    double distance = 0;
    // The point lies below the plane z = 1, at z = -2, yet the distance comes back as a positive
    // 3.
    ASSERT_EQ(plane.FindDistanceToSurface(P(7, 8, -2), distance), 1000);
    EXPECT_NEAR(distance, 3.0, 1e-12);
}

TEST_F(NlibAnalyticSurfaceTest, BoundedPlaneBecomesABilinearPatch) {
    CvNlibPlane plane;
    ASSERT_EQ(plane.SetPlane(TiltedSystem()), 1000);
    CvNlibStack ws;
    surface* s = nullptr;
    // The plane has a coordinate system but no limits yet, so neither a patch nor a box can be
    // formed.
    EXPECT_EQ(plane.MakeNurbs(ws(), 0.001, s), 2326);
    minmaxbox box{};
    EXPECT_EQ(plane.GetMinMaxBox(box), 2326);
    ASSERT_EQ(plane.BoundInfinite(0, 2, 0, 3), 1000);
    EXPECT_FALSE(plane.IsInfinite());
    ASSERT_EQ(plane.MakeNurbs(ws(), 0.001, s), 1000);
    // Two equal knots at both ends are the knot vector of a degree 1 patch, and they hold the
    // plane's own limits. A pair (u, v) therefore means the same point on the plane and on the
    // patch, which the comparisons below depend on.
    EXPECT_THAT(std::vector<double>(s->knotsU, s->knotsU + 4), ::testing::ElementsAre(0, 0, 2, 2));
    EXPECT_THAT(std::vector<double>(s->knotsV, s->knotsV + 4), ::testing::ElementsAre(0, 0, 3, 3));
    const CvCoordinateSystem& sys = plane.GetSystem();
    point expected{};
    sys.LocalToGlobal(2, 3, 0, expected);
    ExpectPointNear(AtNurbs(s, 2, 3), expected);
    ExpectPointNear(AtNurbs(s, 0.5, 1.2), At(plane, 0.5, 1.2));
    // Its parameterization cannot be carried to the NURBS form.
    EXPECT_EQ(plane.MakeNurbs(ws(), 0.001, 0, 1, 0, 1, s), 1001);
    ExpectDerivativesMatchDifferences(plane, 0.3, 0.7);

    // A plane bounded with its rows reversed is a programming error the conversion refuses.
    ASSERT_EQ(plane.BoundInfinite(0, 2, 3, 0), 1000);
    // BoundInfinite stores the reversed v range 3 to 0 without complaint; the order is only
    // examined when the patch is built.
    EXPECT_EQ(plane.MakeNurbs(ws(), 0.001, s), 1005);
}

TEST_F(NlibAnalyticSurfaceTest, PlaneBoundsCoverABoxAndProjectWithItsScale) {
    CvCoordinateSystem global;
    global.SetStandardGlobalSystem();
    CvNlibPlane plane;
    // The last argument is a scale: one parameter unit covers two units of length. The box from -1
    // to 2 in x thus becomes u from -0.5 to 1, and y from 0 to 3 becomes v from 0 to 1.5. That the
    // box lies at z 5 to 6, off the plane, does not matter.
    ASSERT_EQ(plane.SetPlane(global, 0, 0, 0, 0, 2), 1000);
    const minmaxbox box{-1, 2, 0, 3, 5, 6};
    ASSERT_EQ(plane.BoundInfinite(&box), 1000);
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    plane.GetParameterRange(u0, u1, v0, v1);
    EXPECT_DOUBLE_EQ(u0, -0.5);
    EXPECT_DOUBLE_EQ(u1, 1.0);
    EXPECT_DOUBLE_EQ(v0, 0.0);
    EXPECT_DOUBLE_EQ(v1, 1.5);
    double u = 0, v = 0;
    // Projection drops the z of 9 and divides by the scale, so (4, 6) becomes (2, 3).
    ASSERT_EQ(plane.DropPoint(P(4, 6, 9), u, v), 1000);
    EXPECT_DOUBLE_EQ(u, 2.0);
    EXPECT_DOUBLE_EQ(v, 3.0);

    CvNlibStack ws;
    ASSERT_EQ(plane.Transform(MakeScale(ws(), 3, 3, 3)), 1000);
    // Parameters (1, 1) meant (2, 2, 0) before the transform. Scaling by 3 moves the point to (6,
    // 6, 0) while its parameters stay the same, and the copy has to carry that state too.
    ExpectPointNear(At(plane, 1, 1), P(6, 6, 0));
    CvNlibSurface* copy = nullptr;
    ASSERT_EQ(plane.MakeCopy(copy), 1000);
    // MakeCopy hands over a new object that the caller must delete.
    std::unique_ptr<CvNlibSurface> owned(copy);
    ExpectPointNear(At(*copy, 1, 1), P(6, 6, 0));
}

TEST_F(NlibAnalyticSurfaceTest, UnboundedCylinderIsBoundedWithAMargin) {
    CvNlibCylinder cylinder;
    ASSERT_EQ(cylinder.SetCylinder(TiltedSystem(), 5), 1000);
    EXPECT_TRUE(cylinder.IsInfinite());
    CvNlibStack ws;
    surface* s = nullptr;
    EXPECT_EQ(cylinder.MakeNurbs(ws(), 0.001, s), 2326);
    ASSERT_EQ(cylinder.BoundInfinite(0, 360, 0, 10), 1000);
    ASSERT_EQ(cylinder.MakeNurbs(ws(), 0.001, s), 1000);
    double a0 = 0, a1 = 0, b0 = 0, b1 = 0;
    Rectangle(s, a0, a1, b0, b1);
    const CvCoordinateSystem system = TiltedSystem();
    // Bounded from 0 to 10, the cylinder is converted from -1 to 11: one unit, a tenth of the
    // height, is added at both ends.
    ExpectPointNear(AtNurbs(s, a0, b0), At(cylinder, 0, -1), 1e-9);
    ExpectPointNear(AtNurbs(s, a1, b1), At(cylinder, 360, 11), 1e-9);
    // Walks the diagonal of the patch, so angle and height change together. A rational arc is an
    // exact circle, hence the distance from the axis must be 5 between the control points as well.
    for (int i = 0; i <= 10; ++i) {
        double x = 0, y = 0, z = 0;
        ASSERT_EQ(system.GlobalToLocal(AtNurbs(s, a0 + (a1 - a0) * i / 10, b0 + (b1 - b0) * i / 10),
                                       x, y, z),
                  1000);
        EXPECT_NEAR(std::hypot(x, y), 5.0, 1e-9);
    }
    ASSERT_EQ(cylinder.BoundInfinite(0, 360, 1e-13, 4), 1000);
    // v0 starts at 1 so that the zero expected below can only come from the call. The lower limit
    // 1e-13 is read back as exactly 0, and 4 comes back with no margin added.
    double u0 = 0, u1 = 0, v0 = 1, v1 = 0;
    cylinder.GetParameterRange(u0, u1, v0, v1);
    EXPECT_EQ(v0, 0.0);
    EXPECT_EQ(v1, 4.0);
}

TEST_F(NlibAnalyticSurfaceTest, EllipticCylinderEvaluatesProjectsAndConverts) {
    CvCoordinateSystem global;
    global.SetStandardGlobalSystem();
    CvNlibCylinder unit;
    ASSERT_EQ(unit.SetCylinder(global, 1, 1, -5, 5, 1), 1000);
    double u = 0, v = 0;
    ASSERT_EQ(unit.ProjectToCylinder(P(0, -1, 2), u, v), 1000);
    // The angle is given as -90 and not 270, although both name the same point.
    EXPECT_DOUBLE_EQ(u, -90.0);
    EXPECT_DOUBLE_EQ(v, 2.0);

    CvNlibCylinder cylinder;
    ASSERT_EQ(cylinder.SetCylinder(TiltedSystem(), 3, 2, -1, 2, 0.5), 1000);
    ExpectDerivativesMatchDifferences(cylinder, 40, 0.5);
    CvNlibStack ws;
    surface* s = nullptr;
    ASSERT_EQ(cylinder.MakeNurbs(ws(), 0.001, 30, 120, 0, 1, s), 1000);
    double a0 = 0, a1 = 0, b0 = 0, b1 = 0;
    Rectangle(s, a0, a1, b0, b1);
    // Only the corners are compared by position, since the parameter of a rational arc does not
    // advance evenly with the angle. A point between them is tested below by its distance to the
    // cylinder.
    ExpectPointNear(AtNurbs(s, a0, b0), At(cylinder, 30, 0), 1e-9);
    ExpectPointNear(AtNurbs(s, a1, b1), At(cylinder, 120, 1), 1e-9);
    double distance = 1;
    ASSERT_EQ(cylinder.FindDistanceToSurface(AtNurbs(s, (a0 + a1) / 3, b1), distance), 1000);
    EXPECT_NEAR(distance, 0.0, 1e-9);
    ASSERT_EQ(cylinder.MakeNurbs(ws(), 0.001, s), 1000);

    ASSERT_EQ(cylinder.Transform(MakeScale(ws(), 2, 2, 2)), 1000);
    EXPECT_DOUBLE_EQ(cylinder.GetRadius(), 6.0);
    EXPECT_DOUBLE_EQ(cylinder.GetMinorRadius(), 4.0);
    CvStdString text;
    ASSERT_EQ(cylinder.GetTypeString(text), 1000);
    EXPECT_STREQ(text.c_str(), "cylinder");
}

TEST_F(NlibAnalyticSurfaceTest, ConeFromTwoRadiiAndAHeight) {
    CvNlibCone cone;
    ASSERT_EQ(cone.SetCone(P(0, 0, 0), CvMakeVector(1, 0, 0), CvMakeVector(0, 1, 0),
                           CvMakeVector(0, 0, 1), 1, 2, 1),
              1000);
    // The radius grows from 1 to 2 over a height of 1, so the semi-angle is atan(1 / 1), a quarter
    // of pi. At 90 degrees and v = 1 the radius is 2, which gives (0, 2, 1).
    EXPECT_DOUBLE_EQ(cone.GetSemiAngle(), std::numbers::pi / 4);
    double u0 = 0, u1 = 0, v0 = 1, v1 = 0;
    cone.GetParameterRange(u0, u1, v0, v1);
    EXPECT_EQ(v0, 0.0);
    EXPECT_EQ(v1, 1.0);
    ExpectPointNear(At(cone, 90, 1), P(0, 2, 1));
    CvNlibCone tilted;
    ASSERT_EQ(tilted.SetCone(TiltedSystem(), 2, 1.5, 0.3, -1, 2, 0.7), 1000);
    ExpectDerivativesMatchDifferences(tilted, 200, 0.4);
    double u = 0, v = 0;
    // DropPoint gives 1001 on this cone, whereas the plane above answers it.
    EXPECT_EQ(tilted.DropPoint(P(0, 0, 0), u, v), 1001);
}

TEST_F(NlibAnalyticSurfaceTest, ConeNurbsKeepsTheLongerNappe) {
    CvCoordinateSystem global;
    global.SetStandardGlobalSystem();
    struct Case {
        double vmin, vmax, lowest, highest;
    };
    // Radius 1 and 45 degrees put the apex at v = -1, and the patch keeps one side of it. From -2
    // to 1 the parts are 1 and 2 long, so the upper stays. From -3 to 1 both are 2 long and the
    // lower one is kept. From 0 to 2 the apex is outside and nothing is cut.
    const Case cases[] = {{-2, 1, -1, 1}, {-3, 1, -3, -1}, {0, 2, 0, 2}};
    for (const Case& c : cases) {
        CvNlibCone cone;
        ASSERT_EQ(cone.SetCone(global, 1, std::numbers::pi / 4, c.vmin, c.vmax, 1), 1000);
        CvNlibStack ws;
        surface* s = nullptr;
        ASSERT_EQ(cone.MakeNurbs(ws(), 0.001, s), 1000);
        double a0 = 0, a1 = 0, b0 = 0, b1 = 0;
        Rectangle(s, a0, a1, b0, b1);
        EXPECT_NEAR(AtNurbs(s, a0, b0).z, c.lowest, 1e-12);
        EXPECT_NEAR(AtNurbs(s, a0, b1).z, c.highest, 1e-12);
        for (double t : {0.1, 0.5, 0.9}) {
            const point p = AtNurbs(s, a0 + (a1 - a0) * t, b0 + (b1 - b0) * t);
            // The radius at height z is |1 + z|; the absolute value makes the same check hold
            // below the apex, where 1 + z is negative.
            EXPECT_NEAR(std::hypot(p.x, p.y), std::fabs(1 + p.z), 1e-9);
        }
    }
    CvNlibCone unbounded;
    unbounded.SetCone(global, 1, 0.3);
    CvNlibStack ws;
    surface* s = nullptr;
    EXPECT_EQ(unbounded.MakeNurbs(ws(), 0.001, s), 2326);
    const minmaxbox box{-1, 1, -1, 1, -2, 3};
    ASSERT_EQ(unbounded.BoundInfinite(&box), 1000);
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    unbounded.GetParameterRange(u0, u1, v0, v1);
    // The limits are the z range of the box as it stands, read back without a margin.
    EXPECT_EQ(v0, -2.0);
    EXPECT_EQ(v1, 3.0);
}

TEST_F(NlibAnalyticSurfaceTest, EllipseArcsTurnCollapseAndClose) {
    CvCoordinateSystem global;
    global.SetStandardGlobalSystem();
    CvNlibStack ws;
    curve* c = nullptr;
    // Negative radii turn the arc by half a circle: the start at 0 degrees falls on (-2, 0)
    // instead of (2, 0).
    ASSERT_EQ(MakeEllipseArc(0, 90, 1, -2, -2, global, ws(), c), 1000);
    point p{};
    N_curevn(c, 0, 2, &p);
    ExpectPointNear(p, P(-2, 0, 1));
    N_curevn(c, 1, 1, &p);
    ExpectPointNear(p, P(0, -2, 1));

    // With both radii zero the arc shrinks to its centre at height 1. The control points must
    // still have nonzero weights, as they are divided by them here.
    ASSERT_EQ(MakeEllipseArc(0, 90, 1, 0, 0, global, ws(), c), 1000);
    for (long i = 0; i <= c->maxPoint; ++i) {
        const hpoint& h = c->points[i];
        ExpectPointNear(P(h.x / h.w, h.y / h.w, h.z / h.w), P(0, 0, 1));
    }

    ASSERT_EQ(MakeEllipseArc(0, 360, 0, 3, 1, global, ws(), c), 1000);
    const hpoint& first = c->points[0];
    const hpoint& last = c->points[c->maxPoint];
    // Exact equality is intended, because rounding in the sine and cosine of 360 degrees would
    // otherwise leave a tiny gap in the closed curve.
    EXPECT_EQ(first.x, last.x);
    EXPECT_EQ(first.y, last.y);
    EXPECT_EQ(first.w, last.w);
    N_curevn(c, 0.3, 1, &p);
    EXPECT_NEAR(p.x * p.x / 9 + p.y * p.y, 1.0, 1e-12);
}

TEST_F(NlibAnalyticSurfaceTest, AxesFromANormalMakeARightHandedFrame) {
    // The normals have lengths 1, 2 and the root of 14, yet the X axis must come out with length
    // 1.
    for (const point& n : {CvMakeVector(0, 0, 1), CvMakeVector(0, -2, 0), CvMakeVector(1, 2, -3)}) {
        point x{}, y{};
        ASSERT_EQ(MakeAxesFromNormal(y, n, x), 1000);
        EXPECT_TRUE(IsRightHandedFrame(n, y, x));
        EXPECT_NEAR(Distance(x, CvMakePoint(0, 0, 0)), 1.0, 1e-15);
    }
    point x{}, y{};
    EXPECT_EQ(MakeAxesFromNormal(y, CvMakeVector(0, 0, 0), x), 1001);
    // The two vectors are far from parallel, and their y parts have opposite signs, but they still
    // count as pointing the same way. A zero vector has no direction and gives false.
    EXPECT_TRUE(SameDirection(CvMakeVector(0, 1e-9, 2), CvMakeVector(5, -3, 1)));
    EXPECT_FALSE(SameDirection(CvMakeVector(0, 0, 0), CvMakeVector(5, -3, 1)));

    CvNlibCylinder cylinder;
    ASSERT_EQ(cylinder.SetCylinder(P(1, 2, 3), CvMakeVector(0, 0, 2), 1.5), 1000);
    ExpectPointNear(cylinder.GetSystem().GetZAxis(), P(0, 0, 1));
    EXPECT_TRUE(cylinder.IsInfinite());
}

} // namespace
