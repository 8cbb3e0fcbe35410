// Cones, cylinders, spheres, tori and surfaces of revolution: exact B-spline forms of surfaces
// turned about an axis that answer for their analytic forms.

#include "bspline_test.h"
#include "kit_test.h"

#include "IwCylinder.h"
#include "IwSphere.h"
#include "IwSurfOfRevolution.h"
#include "IwTorus.h"
#include "nlib/records.h"

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace {

using bsplinetest::CurvePtr;
using bsplinetest::ExpectNear;
using AxialSurfaceTest = KitTest;
using std::numbers::pi;

// Deletes through the base object type, so the same deleter serves owners of axial surfaces and of
// plain surfaces.
struct Deleter {
    void operator()(IwObject* object) const { delete object; }
};
using AxialPtr = std::unique_ptr<IwAxialSurface, Deleter>;

// A frame tilted away from the world's, so that axes and origin all take part.
IwAxis2Placement TiltedFrame() {
    IwAxis2Placement frame;
    // The two directions are perpendicular, since -1 + 1 + 0 = 0, but neither has unit length.
    frame.SetCanonical(IwVector3d(1, -2, 0.5), IwVector3d(1, 1, 0), IwVector3d(-1, 1, 1));
    return frame;
}

// Brings a world point into the frame's own coordinates by applying the inverse placement. There z
// is the height along the axis, and x and y give the offset from it, so the analytic formulas can
// be written as if the surface stood upright at the origin.
IwVector3d Local(const IwAxis2Placement& frame, const IwVector3d& world) {
    IwAxis2Placement inverse;
    frame.Invert(inverse);
    IwVector3d local;
    inverse.TransformPoint(world, local);
    return local;
}

// A direction must be rotated but not shifted. Adding the origin first cancels the shift that the
// inverse placement applies to points.
IwVector3d LocalDirection(const IwAxis2Placement& frame, const IwVector3d& world) {
    return Local(frame, frame.GetOrigin() + world);
}

double AxisDistance(const IwVector3d& q) {
    return std::hypot(q.x, q.y);
}

// The profile of the surface of revolution, in the frame's XZ plane away from the axis.
const IwVector3d kProfile[] = {{1, 0, -1}, {2, 0, 0}, {1.5, 0, 1}, {2.5, 0, 2}};

// Each row of the table supplies a way to make a surface, its expected type and v range, a measure
// of how far a point is off the analytic form, and a point on the inner side. One loop then runs
// the same checks on a grid of parameters for all rows.
TEST_F(AxialSurfaceTest, SurfacesLieOnTheirAnalyticFormsWithOutwardNormals) {
    const IwAxis2Placement frame = TiltedFrame();
    CurvePtr profile;
    {
        IwTA<IwVector3d> points;
        for (const IwVector3d& p : kProfile) {
            // The control points are written in frame coordinates but the curve is built in world
            // space, where the surface expects its profile.
            IwVector3d world;
            frame.TransformPoint(p, world);
            points.Add(world);
        }
        IwTA<double> knots;
        knots.Add(0.0);
        knots.Add(0.5);
        knots.Add(2.0);
        IwTA<unsigned long> multiplicities;
        // The multiplicities add up to 7, which is what four control points of degree 2 need: 4 +
        // 2 + 1. Three equal knots at each end make the curve start and end on its outer points,
        // and its range of 0 to 2 is the v range expected of the revolution.
        multiplicities.Add(3);
        multiplicities.Add(1);
        multiplicities.Add(3);
        IwBSplineCurve* made = nullptr;
        ASSERT_EQ(IwBSplineCurve::CreateCanonical(m_context, 3, 2, points, knots, multiplicities,
                                                  nullptr, made),
                  IW_SUCCESS);
        profile.reset(made);
    }
    const double tanAngle = std::tan(0.3);
    struct Case {
        const char* name;
        // Construction is delayed until the row is reached, so each surface has an owner as soon
        // as it exists.
        std::function<IwAxialSurface*()> make;
        IwType type;
        // Serves both as the expected v domain and as the range from which samples are taken.
        IwExtent1d v;
        // How far the local point q at v is off the analytic surface.
        std::function<double(const IwVector3d& q, double v)> offSurface;
        // A point the normal at q points away from.
        std::function<IwVector3d(const IwVector3d& q)> inside;
    };
    // The point on the axis at the same height. Measured from there, a normal only has to have a
    // component away from the axis, so the slant of a cone's normal does not matter.
    const auto onAxis = [](const IwVector3d& q) { return IwVector3d(0, 0, q.z); };
    const Case cases[] = {
        {"cone", [&] { return new (m_context) IwCone(frame, 2.0, 0.3, IwExtent1d(-1, 2)); },
         IW_CONE_TYPE, IwExtent1d(-1, 2),
         [&](const IwVector3d& q, double v) {
             // The radius is 2 at height 0 and about 2.62 at height 2. The second term also
             // requires v to be the height itself and not a rescaled parameter.
             return std::fabs(AxisDistance(q) - (2.0 + q.z * tanAngle)) + std::fabs(q.z - v);
         },
         onAxis},
        {"cylinder", [&] { return new (m_context) IwCylinder(frame, 1.5, IwExtent1d(0, 3)); },
         IW_CYLINDER_TYPE, IwExtent1d(0, 3),
         [](const IwVector3d& q, double v) {
             return std::fabs(AxisDistance(q) - 1.5) + std::fabs(q.z - v);
         },
         onAxis},
        {"sphere", [&] { return new (m_context) IwSphere(frame, 2.0); }, IW_SPHERE_TYPE,
         IwExtent1d(-pi / 2, pi / 2),
         [](const IwVector3d& q, double) { return std::fabs(q.Length() - 2.0); },
         [](const IwVector3d&) { return IwVector3d(); }},
        {"torus", [&] { return new (m_context) IwTorus(frame, 3.0, 1.0); }, IW_TORUS_TYPE,
         IwExtent1d(0, 2 * pi),
         [](const IwVector3d& q, double) {
             // In the half plane through the axis the tube is a circle of radius 1 centred 3 away
             // from the axis, so this is the distance from that circle.
             return std::fabs(std::hypot(AxisDistance(q) - 3.0, q.z) - 1.0);
         },
         [](const IwVector3d& q) {
             // Scales the point's x and y to length 3, which gives the centre of the tube nearest
             // to it. The division is sound because the torus never comes closer to the axis than
             // 3 - 1 = 2.
             const double rho = AxisDistance(q);
             return IwVector3d(3.0 * q.x / rho, 3.0 * q.y / rho, 0);
         }},
        {"revolution", [&] { return new (m_context) IwSurfOfRevolution(frame, *profile); },
         IW_SURFACE_OF_REVOLUTION_TYPE, IwExtent1d(0, 2),
         [&](const IwVector3d& q, double v) {
             // Turning about the axis keeps both height and radius, so the point at v must match
             // the profile point at v in these two values whatever u is. The profile lies in the
             // local XZ plane with x positive, so its x is the radius.
             IwVector3d onProfile;
             profile->EvaluatePoint(v, onProfile);
             const IwVector3d p = Local(frame, onProfile);
             return std::fabs(AxisDistance(q) - p.x) + std::fabs(q.z - p.z);
         },
         onAxis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The owner frees the surface even when a fatal assertion leaves the test early.
        const AxialPtr surface(c.make());
        ASSERT_TRUE(surface->IsAnalytic());
        EXPECT_EQ(surface->GetType(), c.type);
        EXPECT_TRUE(surface->IsKindOf(IW_BSPLINE_SURFACE_TYPE));
        // A cylinder also answers as a kind of cone, while the other three do not.
        EXPECT_EQ(surface->IsKindOf(IW_CONE_TYPE),
                  c.type == IW_CONE_TYPE || c.type == IW_CYLINDER_TYPE);
        EXPECT_TRUE(surface->PassesValidityCheck(1));
        const IwExtent2d domain = surface->GetNaturalUVDomain();
        EXPECT_NEAR(domain.GetMin().x, 0.0, 1e-15);
        EXPECT_NEAR(domain.GetMax().x, 2 * pi, 1e-15);
        EXPECT_NEAR(domain.GetMin().y, c.v.GetMin(), 1e-15);
        EXPECT_NEAR(domain.GetMax().y, c.v.GetMax(), 1e-15);
        EXPECT_NE(surface->IsClosed(domain, IW_SP_U, nullptr), 0);
        // Steps of 30 degrees, with the last one landing on the seam at a full turn, where the
        // surface must meet its start.
        for (int i = 0; i <= 12; ++i) {
            for (int j = 0; j <= 4; ++j) {
                const double u = 2 * pi * i / 12;
                // Samples run from 5% to 95% of the range. Staying off the ends keeps clear of the
                // sphere's poles, where the distance from the axis is zero and neither the turning
                // angle nor the normal is well defined.
                const double v = c.v.GetMin() + c.v.GetLength() * (0.05 + 0.9 * j / 4);
                IwVector3d point;
                ASSERT_EQ(surface->EvaluatePoint(IwVector2d(u, v), point), IW_SUCCESS);
                const IwVector3d q = Local(frame, point);
                EXPECT_LT(c.offSurface(q, v), 1e-9) << u << ", " << v;
                // u turns right-handed about Z from the profile's side of the XZ plane, through
                // each quarter turn exactly and close to the angle between them.
                const double turn = std::atan2(q.y, q.x);
                // The angle from atan2 lies between -pi and pi while u runs to 2 pi, so whole
                // turns are removed first: -pi/2 and 3 pi/2 then differ by zero. A rational arc
                // cannot turn at constant speed, so between quarter turns the angle only roughly
                // follows u.
                EXPECT_NEAR(std::remainder(turn - u, 2 * pi), 0.0, i % 3 == 0 ? 1e-9 : 0.02)
                    << u << ", " << v;
                IwVector3d normal;
                ASSERT_EQ(surface->EvaluateNormal(IwVector2d(u, v), 1, 1, normal), IW_SUCCESS);
                // Only the sign is tested, so the length of the normal plays no part.
                EXPECT_GT(LocalDirection(frame, normal).Dot(q - c.inside(q)), 0.0);
            }
        }
    }
}

TEST_F(AxialSurfaceTest, CanonicalFormsAnswerUntilAnEditMovesTheSurface) {
    const IwAxis2Placement frame = TiltedFrame();
    IwCylinder cylinder(frame, 1.5, IwExtent1d(0, 3));
    IwAxis2Placement placement;
    double radius = 0.0;
    // Starts at 1 so that the zero expected below must have been written by the call.
    double angle = 1.0;
    ASSERT_EQ(cylinder.GetCanonical(placement, radius), IW_SUCCESS);
    EXPECT_EQ(radius, 1.5);
    ExpectNear(placement.GetZAxis(), frame.GetZAxis(), 0.0);
    // The form with an angle describes the cylinder as a cone with no slope.
    ASSERT_EQ(cylinder.GetCanonical(placement, radius, angle), IW_SUCCESS);
    EXPECT_EQ(angle, 0.0);

    // A negative angle is valid and makes the cone narrow upwards: at height 1 the radius is about
    // 2 - 0.26 = 1.74, still positive.
    const IwCone cone(frame, 2.0, -0.25, IwExtent1d(0, 1));
    ASSERT_EQ(cone.GetCanonical(placement, radius, angle), IW_SUCCESS);
    EXPECT_EQ(radius, 2.0);
    EXPECT_EQ(angle, -0.25);

    IwSphere sphere(frame, 4.0);
    IwSurface* copy = nullptr;
    ASSERT_EQ(sphere.Copy(m_context, copy), IW_SUCCESS);
    const std::unique_ptr<IwSurface, Deleter> owned(copy);
    // Fatal on mismatch because the cast on the next line relies on the type.
    ASSERT_EQ(copy->GetType(), IW_SPHERE_TYPE);
    ASSERT_EQ(static_cast<IwSphere*>(copy)->GetCanonical(placement, radius), IW_SUCCESS);
    EXPECT_EQ(radius, 4.0);
    ExpectNear(placement.GetOrigin(), frame.GetOrigin(), 0.0);

    const IwTorus torus(frame, 3.0, 0.5);
    double minor = 0.0;
    ASSERT_EQ(torus.GetCanonical(placement, radius, minor), IW_SUCCESS);
    EXPECT_EQ(radius, 3.0);
    EXPECT_EQ(minor, 0.5);

    // Moved or with u and v exchanged, the surfaces keep their points but are plain NURBS.
    IwVector3d before;
    ASSERT_EQ(sphere.EvaluatePoint(IwVector2d(1, 0.5), before), IW_SUCCESS);
    // The default placement moves nothing, yet the call still ends the analytic form: the edit
    // itself counts, not whether any point changed.
    ASSERT_EQ(sphere.Transform(IwAxis2Placement(), nullptr), IW_SUCCESS);
    ASSERT_EQ(cylinder.SwapUV(), IW_SUCCESS);
    for (const IwAxialSurface* edited :
         {static_cast<IwAxialSurface*>(&sphere), static_cast<IwAxialSurface*>(&cylinder)}) {
        EXPECT_FALSE(edited->IsAnalytic());
    }
    IwVector3d after;
    ASSERT_EQ(sphere.EvaluatePoint(IwVector2d(1, 0.5), after), IW_SUCCESS);
    ExpectNear(after, before, 1e-12);
    EXPECT_EQ(sphere.GetCanonical(placement, radius), IW_ERR_GENERAL);
    EXPECT_EQ(cylinder.GetCanonical(placement, radius), IW_ERR_GENERAL);

    // This torus was never edited and answered above, so the error can only come from the forced
    // result.
    nmtlib::FailCall("IwTorus::GetCanonical", 1, IW_ERR_OUT_OF_MEMORY);
    EXPECT_EQ(torus.GetCanonical(placement, radius, minor), IW_ERR_OUT_OF_MEMORY);
}

TEST_F(AxialSurfaceTest, BadValuesGiveEmptySurfaces) {
    const IwAxis2Placement frame = TiltedFrame();
    const IwExtent1d heights(0, 1);
    // The cone's radius is 0 at height -1 and negative below.
    const IwCone apex(frame, 1.0, pi / 4, IwExtent1d(-1, 1));
    EXPECT_TRUE(apex.IsAnalytic());
    const IwCone crossing(frame, 1.0, pi / 4, IwExtent1d(-2, 1));
    // At a right angle the side would be level, so no radius can be given as a function of height.
    const IwCone flat(frame, 1.0, pi / 2, heights);
    const IwCone noHeight(frame, 1.0, 0.1, IwExtent1d(1, 1));
    // With radius and slope both zero, the whole surface would shrink to a line on the axis.
    const IwCone onlyApex(frame, 0.0, 0.0, heights);
    const IwCylinder noRadius(frame, 0.0, heights);
    const IwCylinder reversed(frame, 1.0, IwExtent1d(1, 0));
    const IwSphere negative(frame, -1.0);
    // Infinity here and NaN below show that values which are not finite are refused as well.
    const IwSphere infinite(frame, INFINITY);
    const IwTorus noTube(frame, 3.0, 0.0);
    const IwTorus noRing(frame, NAN, 1.0);
    // The list type is spelled out because the addresses are of four different classes, from which
    // no common element type can be deduced.
    for (const IwAxialSurface* empty : std::initializer_list<const IwAxialSurface*>{
             &crossing, &flat, &noHeight, &onlyApex, &noRadius, &reversed, &negative, &infinite,
             &noTube, &noRing}) {
        // A constructor returns no status, so callers learn of bad values only through these
        // queries.
        EXPECT_FALSE(empty->IsAnalytic());
        EXPECT_FALSE(empty->PassesValidityCheck(1));
    }
    IwAxis2Placement placement;
    double radius = 0.0;
    double angle = 0.0;
    // The rejected values are not handed back as if they described a surface.
    EXPECT_EQ(crossing.GetCanonical(placement, radius, angle), IW_ERR_GENERAL);
    EXPECT_EQ(negative.GetCanonical(placement, radius), IW_ERR_GENERAL);
}

} // namespace
