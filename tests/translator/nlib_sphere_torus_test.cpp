/*
 * Checks analytic spheres and tori by setting them from a centre or axes, evaluating points,
 * projecting points back to parameters and building NURBS forms. On both surfaces u turns about
 * the system's Z axis; v is the latitude on a sphere and the angle round the tube on a torus. A
 * torus whose minor radius exceeds its major one crosses its own axis, so it keeps one of two
 * sheets, and much of the torus code verifies which. The calls return 1000 on success, and a set
 * call must succeed before the surface is used, hence the fatal assertions around them. NURBS
 * forms are built in a CvNlibStack that stays in scope while they are read.
 */
#include "cv_test.h"
#include "nlib_matrices.h"
#include "nlib_surface_samples.h"

#include "CvNlibStack.h"
#include "CvNlibSurfaceSphereTorus.h"
#include "CvPointFunctions.h"

#include "nlib/access.h"
#include "nlib/evaluation.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

using NlibSphereTorusTest = CvTest;

// Latitude pi/2 is the pole on the Z axis, so centre (1, 2, 3) with radius 2 gives (1, 2, 5)
// whatever u is.
TEST_F(NlibSphereTorusTest, SphereEvaluatesProjectsAndMeasuresDistance) {
    CvNlibSphere sphere;
    const point centre = P(1, 2, 3);
    ASSERT_EQ(sphere.SetSphere(centre, 2), 1000);
    ExpectPointNear(At(sphere, 0, std::numbers::pi / 2), P(1, 2, 5));
    double u = 0, v = 0;
    // The point lies at (0, -3, 0) from the centre. Its angle comes back as 3 pi / 2 and not -pi /
    // 2, which keeps u inside the range 0 to 2 pi.
    ASSERT_EQ(sphere.ProjectToSphere(P(1, -1, 3), u, v), 1000);
    EXPECT_NEAR(u, 3 * std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(v, 0, 1e-12);
    // The offset (3, 3, 3) points along (1, 1, 1) / sqrt(3), so the dropped point is the centre
    // plus 2 / sqrt(3) on each axis.
    ASSERT_EQ(sphere.DropPoint(P(4, 5, 6), u, v), 1000);
    ExpectPointNear(At(sphere, u, v),
                    P(1 + 2 / std::sqrt(3.0), 2 + 2 / std::sqrt(3.0), 3 + 2 / std::sqrt(3.0)));
    // The centre has no direction to the sphere, so no parameters can be chosen and the projection
    // returns 1001.
    EXPECT_EQ(sphere.ProjectToSphere(centre, u, v), 1001);

    double d = 0;
    // A negative radius is accepted and counts by its size here: the point is 5 from the centre,
    // and 5 - 2 gives the distance 3.
    ASSERT_EQ(sphere.SetSphere(centre, -2), 1000);
    EXPECT_EQ(sphere.CanFindDistanceToSurface(), 1u);
    ASSERT_EQ(sphere.FindDistanceToSurface(P(1, 2, 8), d), 1000);
    EXPECT_DOUBLE_EQ(d, 3);

    // A tilted system makes x, y and z all depend on the axes, so a mixed-up axis in the
    // derivatives would show. The two parameter pairs lie on opposite sides of the equator.
    ASSERT_EQ(sphere.SetSphere(TiltedSystem(), 1.5), 1000);
    ExpectDerivativesMatchDifferences(sphere, 0.7, -0.4);
    ExpectDerivativesMatchDifferences(sphere, 4.0, 1.1);
    double umin = 0, umax = 0, vmin = 0, vmax = 0;
    ASSERT_EQ(sphere.GetParameterRange(umin, umax, vmin, vmax), 1000);
    EXPECT_EQ(umax, 2 * std::numbers::pi);
    EXPECT_EQ(vmin, -std::numbers::pi / 2);
    EXPECT_EQ(vmax, std::numbers::pi / 2);
}

TEST_F(NlibSphereTorusTest, SphereNurbsIsTheSphereWithAnOutwardNormal) {
    CvNlibSphere sphere;
    ASSERT_EQ(sphere.SetSphere(TiltedSystem(), 2.5), 1000);
    CvNlibStack ws;
    surface* nurbs = nullptr;
    ASSERT_EQ(sphere.MakeNurbs(ws(), 0.01, nurbs), 1000);
    const point centre = sphere.GetSystem().GetOrigin();
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    Rectangle(nurbs, u0, u1, v0, v1);
    for (int i = 0; i <= 8; ++i) {
        // The rows at both ends of v are left out because they are the poles, where a whole row of
        // parameters meets in one point and the derivative along u vanishes. The columns run
        // through both ends of u, so the seam is covered.
        for (int j = 1; j < 8; ++j) {
            const double u = u0 + (u1 - u0) * i / 8, v = v0 + (v1 - v0) * j / 8;
            const point p = AtNurbs(nurbs, u, v);
            EXPECT_NEAR(Distance(p, centre), 2.5, 1e-12);
            point q{}, normal{};
            ASSERT_EQ(N_surnor(nurbs, u, v, i < 8 ? 1 : 2, 1, &q, &normal), 0);
            // With a unit normal this product is the radius, 2.5, when the normal points straight
            // out, and -2.5 when it points in. The bound 2.4 therefore tests direction and sense
            // together.
            EXPECT_GT((q.x - centre.x) * normal.x + (q.y - centre.y) * normal.y +
                          (q.z - centre.z) * normal.z,
                      2.4);
        }
    }
    // A zero radius has no meridian; a bounded form and bounds are not offered.
    ASSERT_EQ(sphere.SetSphere(centre, 0), 1000);
    EXPECT_EQ(sphere.MakeNurbs(ws(), 0.01, nurbs), 1001);
    EXPECT_EQ(sphere.MakeNurbs(ws(), 0.01, 0, 1, 0, 1, nurbs), 1001);
    EXPECT_FALSE(sphere.IsInfinite());
    EXPECT_EQ(sphere.BoundInfinite(0, 1, 0, 1), 1001);
}

TEST_F(NlibSphereTorusTest, SphereRealignsTheMiddleOfARectangleOntoX) {
    CvNlibSphere sphere;
    ASSERT_EQ(sphere.SetSphere(TiltedSystem(), 3), 1000);
    // The middle of the rectangle given to Realign is (2.0, 0.3), from (1.5 + 2.5) / 2 and (0.1 +
    // 0.5) / 2. Both points are taken before the call because the same parameters name other
    // points afterwards.
    const point middle = At(sphere, 2.0, 0.3);
    const point other = At(sphere, 1.0, -0.5);
    ASSERT_EQ(sphere.Realign(1.5, 2.5, 0.1, 0.5), 1000);
    ExpectPointNear(At(sphere, 0, 0), middle);
    double u = 0, v = 0;
    // Projecting a point away from the middle and evaluating it again shows that only the
    // parameters moved: the old point still lies on the sphere.
    ASSERT_EQ(sphere.ProjectToSphere(other, u, v), 1000);
    ExpectPointNear(At(sphere, u, v), other, 1e-12);
    // At a pole the turned axes are dependent.
    EXPECT_NE(sphere.Realign(0, 0, std::numbers::pi / 2, std::numbers::pi / 2), 1000);
}

TEST_F(NlibSphereTorusTest, TransformsNeedAUniformScaleAndCopiesKeepEverything) {
    CvNlibStack ws;
    CvNlibSphere sphere;
    ASSERT_EQ(sphere.SetSphere(P(1, 0, 0), 2), 1000);
    // The scale works about the global origin, so it moves the centre from (1, 0, 0) to (3, 0, 0)
    // as well as tripling the radius. Unequal factors would make an ellipsoid, which a sphere
    // cannot hold.
    ASSERT_EQ(sphere.Transform(MakeScale(ws(), 3, 3, 3)), 1000);
    EXPECT_DOUBLE_EQ(sphere.GetRadius(), 6);
    ExpectPointNear(sphere.GetSystem().GetOrigin(), P(3, 0, 0));
    EXPECT_NE(sphere.Transform(MakeScale(ws(), 1, 2, 1)), 1000);

    CvNlibTorus torus;
    ASSERT_EQ(torus.SetDegenerateTorus(P(0, 0, 1), P(0, 0, 1), 1, 2, true), 1000);
    ASSERT_EQ(torus.Transform(MakeScale(ws(), 2, 2, 2)), 1000);
    EXPECT_DOUBLE_EQ(torus.GetMajorRadius(), 2);
    EXPECT_DOUBLE_EQ(torus.GetMinorRadius(), 4);

    CvNlibSurface* copy = nullptr;
    ASSERT_EQ(torus.MakeCopy(copy), 1000);
    // MakeCopy hands over a raw pointer that the caller must delete, so it goes into the
    // unique_ptr at once.
    std::unique_ptr<CvNlibSurface> owned(copy);
    const auto* torusCopy = dynamic_cast<const CvNlibTorus*>(copy);
    ASSERT_NE(torusCopy, nullptr);
    EXPECT_TRUE(torusCopy->GetSelectOuter());
    ExpectPointNear(At(*copy, 0.3, 0.4), At(torus, 0.3, 0.4));
    // The raw pointer is overwritten while the unique_ptr still holds the torus copy. The reset
    // then deletes that copy, so torusCopy dangles from there on and must not be used.
    ASSERT_EQ(sphere.MakeCopy(copy), 1000);
    owned.reset(copy);
    EXPECT_EQ(copy->GetMinorType(), CvNlibSurfaceMinorSphere);
    ExpectPointNear(At(*copy, 0.3, 0.4), At(sphere, 0.3, 0.4));
    CvStdString text;
    ASSERT_EQ(copy->GetTypeString(text), 1000);
    EXPECT_STREQ(text.c_str(), "sphere");
    ASSERT_EQ(torus.GetTypeString(text), 1000);
    EXPECT_STREQ(text.c_str(), "torus");
}

TEST_F(NlibSphereTorusTest, TorusSetOperationsAcceptOrRefuseDegenerateTori) {
    const point o = P(0, 0, 0), x = P(1, 0, 0), y = P(0, 1, 0), z = P(0, 0, 1);
    CvNlibTorus torus;
    // Major radius 1 is below minor radius 2, which the forms of SetTorus taking an axis or three
    // axes refuse. A zero major radius or a zero axis is refused too.
    EXPECT_EQ(torus.SetTorus(o, x, y, z, 1, 2), 1001);
    EXPECT_EQ(torus.SetTorus(o, z, 1, 2), 1001);
    EXPECT_EQ(torus.SetTorus(o, x, y, z, 0, 2), 1001);
    EXPECT_EQ(torus.SetTorus(o, P(0, 0, 0), 3, 1), 1001);
    // The degenerate setter has the opposite condition: 3 and 1 make a ring that never reaches the
    // axis, so there is no sheet to choose.
    EXPECT_EQ(torus.SetDegenerateTorus(o, x, y, z, 3, 1, true), 1001);
    EXPECT_EQ(torus.SetDegenerateTorus(o, x, y, z, 1, -2, true), 1001);

    // The signed distance from the axis is 1 + 2 cos v, which is zero at v = 2 pi / 3 and 4 pi /
    // 3. The outer sheet is the part where it is positive, the inner sheet the part where it is
    // negative.
    struct {
        bool outer;
        double vmin, vmax;
    } const sheets[] = {{true, -2 * std::numbers::pi / 3, 2 * std::numbers::pi / 3},
                        {false, 2 * std::numbers::pi / 3, 4 * std::numbers::pi / 3}};
    for (const auto& sheet : sheets) {
        ASSERT_EQ(torus.SetDegenerateTorus(o, x, y, z, 1, 2, sheet.outer), 1000);
        EXPECT_TRUE(torus.IsDegenerate());
        double umin = 0, umax = 0, vmin = 0, vmax = 0;
        ASSERT_EQ(torus.GetParameterRange(umin, umax, vmin, vmax), 1000);
        EXPECT_EQ(umin, 0);
        EXPECT_EQ(umax, 2 * std::numbers::pi);
        EXPECT_NEAR(vmin, sheet.vmin, 1e-12);
        EXPECT_NEAR(vmax, sheet.vmax, 1e-12);
    }

    CvCoordinateSystem system;
    ASSERT_EQ(system.SetStandardGlobalSystem(), 1000);
    // Unlike the forms that take axes, the form that takes a whole system accepts 1 and 2 and
    // yields a degenerate torus.
    ASSERT_EQ(torus.SetTorus(system, 1, 2), 1000);
    EXPECT_TRUE(torus.IsDegenerate());
    EXPECT_FALSE(torus.GetSelectOuter());
    ASSERT_EQ(torus.SetTorus(o, z, 3, 1), 1000);
    double umin = 0, umax = 0, vmin = 0, vmax = 0;
    ASSERT_EQ(torus.GetParameterRange(umin, umax, vmin, vmax), 1000);
    EXPECT_EQ(vmin, 0);
    EXPECT_EQ(vmax, 2 * std::numbers::pi);
    // What a torus does not offer.
    point du{}, dv{}, duv{};
    double u = 0, v = 0, d = 0;
    // Each capability query has to agree with its operation: a caller told no gets 1001 if it
    // calls anyway.
    EXPECT_FALSE(torus.CanEvaluateDeriv());
    EXPECT_EQ(torus.EvaluateDeriv(0, 0, du, dv, duv), 1001);
    EXPECT_FALSE(torus.CanDropPoint());
    EXPECT_EQ(torus.DropPoint(o, u, v), 1001);
    EXPECT_EQ(torus.CanFindDistanceToSurface(), 0u);
    EXPECT_EQ(torus.FindDistanceToSurface(o, d), 1001);
}

TEST_F(NlibSphereTorusTest, TorusProjectsOntoItsSheetAndRealigns) {
    CvNlibTorus torus;
    const point o = P(0, 0, 0), x = P(1, 0, 0), y = P(0, 1, 0), z = P(0, 0, 1);
    // Each sheet of a degenerate torus has its own angle about the axis for a point; a ring
    // torus has only the outer sheet whatever its flag says.
    struct {
        // For major 1, minor 2 and the inner sheet, u = 0 and v = pi give a distance of 1 - 2 = -1
        // and the point (-1, 0, 0). Its plain angle about the axis is pi, yet the projection must
        // answer u = 0.
        double major;
        bool outer;
        double u, v;
    } const cases[] = {{1, true, std::numbers::pi, 0},  {1, true, 1.0, -1.5},
                       {1, false, 0, std::numbers::pi}, {1, false, 2.0, 2.5},
                       {3, false, std::numbers::pi, 0}, {3, false, 0.5, 4.0}};
    for (const auto& c : cases) {
        // The major radius alone picks the setter: 1 goes with minor radius 2 and a sheet, 3 with
        // minor radius 1 and no sheet argument.
        if (c.major < 2)
            ASSERT_EQ(torus.SetDegenerateTorus(o, x, y, z, c.major, 2, c.outer), 1000);
        else
            ASSERT_EQ(torus.SetTorus(o, x, y, z, c.major, 1), 1000);
        const point p = At(torus, c.u, c.v);
        double u = 0, v = 0;
        ASSERT_EQ(torus.ProjectToTorus(p, u, v), 1000);
        // Cosine and sine are compared so that angles a whole turn apart count as equal. For v the
        // evaluated point does the same job, as -1.5 may come back with 2 pi added.
        EXPECT_NEAR(std::cos(u), std::cos(c.u), 1e-12);
        EXPECT_NEAR(std::sin(u), std::sin(c.u), 1e-12);
        ExpectPointNear(At(torus, u, v), p);
    }
    ASSERT_EQ(torus.SetTorus(P(1, 2, 3), P(1, 1, 1), 3, 1), 1000);
    const point p = At(torus, 2.5, 1.2);
    double u = 0, v = 0;
    ASSERT_EQ(torus.ProjectToTorus(p, u, v), 1000);
    ExpectPointNear(At(torus, u, v), p);
    // Realign takes a range of u only, so the middle is u = 1.0 at v = 0. The turn is about the
    // torus's own axis, which must stay the normalised (1, 1, 1).
    const point middle = At(torus, 1.0, 0.0);
    ASSERT_EQ(torus.Realign(0.5, 1.5), 1000);
    ExpectPointNear(At(torus, 0, 0), middle);
    ExpectPointNear(torus.GetSystem().GetZAxis(),
                    P(1 / std::sqrt(3.0), 1 / std::sqrt(3.0), 1 / std::sqrt(3.0)));
    EXPECT_DOUBLE_EQ(torus.GetMajorRadius(), 3);
}

// One kind of torus to convert. The flag degenerate selects the setter, outer is passed on only
// when degenerate is set, and name becomes the suffix of the test's name.
struct TorusCase {
    const char* name;
    double major, minor;
    bool degenerate, outer;
};

class TorusNurbs : public ::testing::TestWithParam<TorusCase> {};

// Every point of the NURBS form lies on the torus and on the kept sheet, and its ends reach
// the ends of the kept sheet.
TEST_P(TorusNurbs, LiesOnTheKeptSheet) {
    const TorusCase c = GetParam();
    CvNlibTorus torus;
    const point origin = P(1, -2, 0.5), axis = P(0, 1, 1);
    ASSERT_EQ(c.degenerate ? torus.SetDegenerateTorus(origin, axis, c.major, c.minor, c.outer)
                           : torus.SetTorus(origin, axis, c.major, c.minor),
              1000);
    CvNlibStack ws;
    surface* nurbs = nullptr;
    ASSERT_EQ(torus.MakeNurbs(ws(), 0.01, nurbs), 1000);
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    Rectangle(nurbs, u0, u1, v0, v1);
    double rhoMin = 1e9, rhoMax = -1e9;
    for (int i = 0; i <= 8; ++i) {
        for (int j = 0; j <= 12; ++j) {
            // In the torus's own system its axis is Z, so the distance from the axis is just the
            // length of (x, y).
            const point p = LocalPoint(
                torus.GetSystem(), AtNurbs(nurbs, u0 + (u1 - u0) * i / 8, v0 + (v1 - v0) * j / 12));
            const double tube = std::hypot(p.x, p.y);
            // The profile circle can cross the axis, where its signed distance turns negative, so
            // both signs are tried. For major 1 and minor 2, the inner point at tube 1 and z 0
            // gives 0 - 4 = -4 with the positive sign but 4 - 4 = 0 with the negative one, so rho
            // is -1.
            const double radial = tube - c.major;
            const double inner = -tube - c.major;
            const double onOuter = radial * radial + p.z * p.z - c.minor * c.minor;
            const double onInner = inner * inner + p.z * p.z - c.minor * c.minor;
            EXPECT_TRUE(std::fabs(onOuter) < 1e-9 || std::fabs(onInner) < 1e-9);
            // The signed distance from the axis in the plane of the profile.
            const double rho = std::fabs(onOuter) < 1e-9 ? tube : -tube;
            rhoMin = std::min(rhoMin, rho);
            rhoMax = std::max(rhoMax, rho);
        }
    }
    // With radii 1 and 2 the outer sheet spans 0 to 3 and the inner one -1 to 0. The limits are
    // met to 1e-9 only if a sampled row falls on the extreme itself, so the number of steps in v
    // matters.
    if (c.degenerate) {
        EXPECT_NEAR(c.outer ? rhoMin : rhoMax, 0, 1e-9);
        EXPECT_NEAR(c.outer ? rhoMax : rhoMin, c.outer ? c.major + c.minor : c.major - c.minor,
                    1e-9);
    } else {
        EXPECT_NEAR(rhoMax, c.major + c.minor, 1e-9);
        EXPECT_NEAR(rhoMin, c.major - c.minor, 1e-9);
    }
    // Equal radii give the distance 2 + 2 cos v, which is zero at v = pi. The lower v edge of the
    // NURBS form thus shrinks to the torus's centre.
    if (c.major == c.minor) {
        // The profile starts where the tube touches the axis.
        ExpectPointNear(AtNurbs(nurbs, u0, v0), origin, 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TorusNurbs,
                         ::testing::Values(TorusCase{"Ring", 3, 1, false, true},
                                           TorusCase{"Touching", 2, 2, false, true},
                                           TorusCase{"OuterSheet", 1, 2, true, true},
                                           TorusCase{"InnerSheet", 1, 2, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
