/*
 * Checks a coordinate system of an origin and three axes: how it is set, how matrices move it, and
 * how points convert between its local coordinates and global ones. Expected values come from Dot,
 * Cross and hand-worked numbers instead of from the class under test alone. Calls answer 1000 on
 * success, 1001 for refused geometry, 1002 for a failed allocation and 1005 when a result fails a
 * consistency check, which also leaves an error report. Many tests start from Tilted(), whose
 * origin, X and Y differ from the global ones, so that a missed offset or turn shows.
 */
#include "cv_test.h"
#include "nlib_matrices.h"

#include "CvCoordinateSystem.h"
#include "CvPointFunctions.h"

#include "nlib/testing.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

using CoordinateSystemTest = CvTest;

double Dot(const point& a, const point& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

point Cross(const point& a, const point& b) {
    return CvMakeVector(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// Unit axes, pairwise perpendicular within 1e-6, right-handed.
void ExpectOrthonormalRightHanded(const CvCoordinateSystem& s) {
    // Lengths are held to 1e-12 but right angles only to 1e-6, because the system accepts axes
    // that lean slightly. For the hand only the sign of (X x Y) . Z matters: near 1 for a
    // right-handed system, near -1 for a left-handed one.
    const point axes[3] = {s.GetXAxis(), s.GetYAxis(), s.GetZAxis()};
    for (const point& axis : axes)
        EXPECT_NEAR(Dot(axis, axis), 1.0, 1e-12);
    EXPECT_LE(std::fabs(Dot(axes[0], axes[1])), 1e-6);
    EXPECT_LE(std::fabs(Dot(axes[0], axes[2])), 1e-6);
    EXPECT_LE(std::fabs(Dot(axes[1], axes[2])), 1e-6);
    EXPECT_GT(Dot(Cross(axes[0], axes[1]), axes[2]), 0.0);
}

// A tilted system at (1, 2, 3): X along (1, 1, 0), Z along (0, 0, 1).
CvCoordinateSystem Tilted() {
    // With h = sqrt(0.5) the axes come out as X = (h, h, 0), Y = Z x X = (-h, h, 0) and Z = (0, 0,
    // 1).
    CvCoordinateSystem s;
    EXPECT_EQ(s.SetSystemNormal(CvMakePoint(1, 2, 3), CvMakeVector(0, 0, 1), CvMakeVector(1, 1, 0)),
              1000);
    return s;
}

TEST_F(CoordinateSystemTest, SetSystemAcceptsOnlyRightHandedOrthogonalAxes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        point x, y, z;
        long status;
    };
    // Directions count, not lengths: the turned axes give X x Y = (0, 0, 2), which points the same
    // way as Z = (0, 0, 4). The slanted Y is about 0.001 off the right angle, far above the
    // tolerance. The last case guards the form of the comparisons: ordered comparisons with a NaN
    // are false, so a test for "too large" would let it pass.
    const Case cases[] = {
        {"unit axes", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1000},
        {"axes of any length", {3, 0, 0}, {0, 0.5, 0}, {0, 0, 7}, 1000},
        {"turned axes", {0, 1, 0}, {-2, 0, 0}, {0, 0, 4}, 1000},
        {"left-handed", {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, 1001},
        {"null axis", {1, 0, 0}, {0, 0, 0}, {0, 0, 1}, 1001},
        {"not perpendicular", {1, 0, 0}, {0.001, 1, 0}, {0, 0, 1}, 1001},
        {"not a number", {1, 0, 0}, {0, nan, 0}, {0, 0, 1}, 1001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CvCoordinateSystem s;
        EXPECT_EQ(s.SetSystem(CvMakePoint(4, 5, 6), c.x, c.y, c.z), c.status);
        if (c.status != 1000)
            continue;
        ExpectOrthonormalRightHanded(s);
        ExpectPointNear(s.GetOrigin(), CvMakePoint(4, 5, 6));
        const double length = std::sqrt(Dot(c.x, c.x));
        ExpectPointNear(s.GetXAxis(), CvMakeVector(c.x.x / length, c.x.y / length, c.x.z / length));
    }
}

TEST_F(CoordinateSystemTest, SetSystemTakesItsOwnAxesAsArguments) {
    CvCoordinateSystem s;
    // If SetSystem stored the new X before it had read both arguments, the y argument would
    // already show (0, 1, 0) and the two axes would coincide.
    s.SetStandardSystem(CvMakePoint(1, 1, 1));
    // The axes swapped through references to the system's own fields: Z becomes -Z.
    EXPECT_EQ(s.SetSystem(s.GetOrigin(), s.GetYAxis(), s.GetXAxis()), 1000);
    ExpectPointNear(s.GetXAxis(), CvMakeVector(0, 1, 0));
    ExpectPointNear(s.GetYAxis(), CvMakeVector(1, 0, 0));
    ExpectPointNear(s.GetZAxis(), CvMakeVector(0, 0, -1));
}

TEST_F(CoordinateSystemTest, SetSystemNormalWithReference) {
    CvCoordinateSystem s;
    EXPECT_EQ(s.SetSystemNormal(CvMakePoint(0, 0, 0), CvMakeVector(0, 0, 5), CvMakeVector(2, 0, 0)),
              1000);
    ExpectPointNear(s.GetXAxis(), CvMakeVector(1, 0, 0));
    ExpectPointNear(s.GetYAxis(), CvMakeVector(0, 1, 0));
    ExpectPointNear(s.GetZAxis(), CvMakeVector(0, 0, 1));
    // A reference not perpendicular to the normal: the unit vectors' dot product is 2e-6.
    EXPECT_EQ(
        s.SetSystemNormal(CvMakePoint(0, 0, 0), CvMakeVector(0, 0, 1), CvMakeVector(1, 0, 2e-6)),
        1001);
    EXPECT_EQ(
        s.SetSystemNormal(CvMakePoint(0, 0, 0), CvMakeVector(0, 0, 1), CvMakeVector(1, 0, 5e-7)),
        1000);
}

TEST_F(CoordinateSystemTest, SetSystemNormalChoosesAxesFromTheNormal) {
    CvCoordinateSystem s;
    ASSERT_EQ(s.SetSystemNormal(CvMakePoint(1, 2, 3), CvMakeVector(0, 0, 1)), 1000);
    ExpectPointNear(s.GetXAxis(), CvMakeVector(0, 1, 0));
    ExpectPointNear(s.GetYAxis(), CvMakeVector(-1, 0, 0));
    ExpectPointNear(s.GetZAxis(), CvMakeVector(0, 0, 1));

    // The last normal has a component of 1e-11 but a length of 1, and is accepted. The vector
    // after the loop is only about 1.4e-11 long as a whole and counts as null.
    const point normals[] = {{1, 0, 0}, {0, -3, 0}, {1, 2, 3}, {-0.2, 0.1, -5}, {1e-11, 0, 1}};
    for (const point& n : normals) {
        SCOPED_TRACE(testing::Message() << n.x << " " << n.y << " " << n.z);
        ASSERT_EQ(s.SetSystemNormal(CvMakePoint(0, 0, 0), n), 1000);
        ExpectOrthonormalRightHanded(s);
        const double length = std::sqrt(Dot(n, n));
        ExpectPointNear(s.GetZAxis(), CvMakeVector(n.x / length, n.y / length, n.z / length));
    }
    EXPECT_EQ(s.SetSystemNormal(CvMakePoint(0, 0, 0), CvMakeVector(1e-11, -1e-11, 0)), 1001);
}

TEST_F(CoordinateSystemTest, SetSystemTolerantlyStraightensY) {
    // y stands at 89 degrees to x, so their unit dot product is about 0.017, far beyond the
    // right-angle tolerance of SetSystem. Taking away the part along X leaves (0, 0, sin 89),
    // which normalises to (0, 0, 1), and Z = X x Y is then (0, -1, 0).
    const double angle = 89.0 * M_PI / 180.0;
    const point x = CvMakeVector(2, 0, 0);
    const point y = CvMakeVector(std::cos(angle), 0, std::sin(angle));
    CvCoordinateSystem s;
    ASSERT_EQ(s.SetSystemTolerantly(CvMakePoint(0, 0, 0), x, y), 1000);
    ExpectOrthonormalRightHanded(s);
    ExpectPointNear(s.GetXAxis(), CvMakeVector(1, 0, 0));
    // Exactly perpendicular to X, in the plane of x and y, on y's side.
    EXPECT_EQ(s.GetYAxis().x, 0.0);
    ExpectPointNear(s.GetYAxis(), CvMakeVector(0, 0, 1), 1e-15);
    ExpectPointNear(s.GetZAxis(), CvMakeVector(0, -1, 0), 1e-15);

    EXPECT_EQ(s.SetSystemTolerantly(CvMakePoint(0, 0, 0), x, CvMakeVector(-3, 0, 0)), 1001);
    EXPECT_EQ(s.SetSystemTolerantly(CvMakePoint(0, 0, 0), x, CvMakeVector(0, 0, 0)), 1001);
}

TEST_F(CoordinateSystemTest, FlipSystemIsAHalfTurnAboutX) {
    CvCoordinateSystem s = Tilted();
    // Copies are taken, because the flip changes the axes the getters give. Z is not compared on
    // its own: with X kept and Y negated, a right-handed system leaves only -Z.
    const point x = s.GetXAxis();
    const point y = s.GetYAxis();
    EXPECT_EQ(s.FlipSystem(), 1000);
    ExpectOrthonormalRightHanded(s);
    ExpectPointNear(s.GetXAxis(), x);
    ExpectPointNear(s.GetYAxis(), CvMakeVector(-y.x, -y.y, -y.z));
}

// A system converts points many times over: each change of its origin or axes must reach the
// conversions that follow it.
TEST_F(CoordinateSystemTest, ConversionsFollowEveryChangeOfTheSystem) {
    CvNlibStack ws;
    struct Case {
        const char* name;
        std::function<long(CvCoordinateSystem&)> change;
    };
    const Case cases[] = {
        {"standard system",
         [](CvCoordinateSystem& s) {
             return s.SetStandardSystem({4, 0, 1});
         }},
        {"given axes",
         [](CvCoordinateSystem& s) {
             return s.SetSystem({0, 0, 0}, {0, 1, 0}, {0, 0, 1});
         }},
        {"from a normal",
         [](CvCoordinateSystem& s) {
             return s.SetSystemNormal({1, 1, 1}, {1, 0, 0});
         }},
        {"tolerantly",
         [](CvCoordinateSystem& s) {
             return s.SetSystemTolerantly({2, 0, 0}, {0, 0, 1}, {1, 0, 0});
         }},
        {"flipped", [](CvCoordinateSystem& s) { return s.FlipSystem(); }},
        {"moved",
         [&ws](CvCoordinateSystem& s) { return s.Transform(MakeTurnAboutZ(ws(), 30, 1, 2, 3)); }},
        {"scaled",
         [&ws](CvCoordinateSystem& s) {
             double scale = 0;
             return s.Transform(MakeScale(ws(), 2, 2, 2), scale);
         }},
    };
    const point p = CvMakePoint(3, -1, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new system and converts p once before the change, so that
        // anything kept from the first conversion would show as a stale result in the second.
        CvCoordinateSystem s = Tilted();
        double u = 0, v = 0, w = 0;
        ASSERT_EQ(s.GlobalToLocal(p, u, v, w), 1000);
        ASSERT_EQ(c.change(s), 1000);
        // The expected coordinates are the dot products of p minus the origin with each axis. In
        // the flipped case the offset is (2, -3, 4), so u = -h, v = 5h and w = -4 with h =
        // sqrt(0.5), where the system before the flip gave v = -5h and w = 4.
        point offset{};
        A_compoi(&p, 1.0, &s.GetOrigin(), -1.0, &offset);
        ASSERT_EQ(s.GlobalToLocal(p, u, v, w), 1000);
        ExpectPointNear(CvMakePoint(u, v, w),
                        CvMakePoint(Dot(offset, s.GetXAxis()), Dot(offset, s.GetYAxis()),
                                    Dot(offset, s.GetZAxis())));
        ASSERT_EQ(s.ProjectToXYPlane(p, u, v), 1000);
        EXPECT_NEAR(u, Dot(offset, s.GetXAxis()), 1e-12);
        EXPECT_NEAR(v, Dot(offset, s.GetYAxis()), 1e-12);
    }
}

TEST_F(CoordinateSystemTest, RigidMotionMovesTheSystem) {
    CvNlibStack ws;
    CvCoordinateSystem s;
    s.SetStandardSystem(CvMakePoint(1, 0, 0));
    EXPECT_EQ(s.Transform(MakeTurnAboutZ(ws(), 90, 0, 0, 5)), 1000);
    ExpectPointNear(s.GetOrigin(), CvMakePoint(0, 1, 5));
    ExpectPointNear(s.GetXAxis(), CvMakeVector(0, 1, 0));
    ExpectPointNear(s.GetYAxis(), CvMakeVector(-1, 0, 0));
    ExpectPointNear(s.GetZAxis(), CvMakeVector(0, 0, 1));
    // An empty matrix is no motion.
    rmatrix empty{};
    EXPECT_EQ(s.Transform(&empty), 1000);
    ExpectPointNear(s.GetOrigin(), CvMakePoint(0, 1, 5));
}

TEST_F(CoordinateSystemTest, ScalingMotionsAreToldApart) {
    CvNlibStack ws;
    // The overloads differ in the scaling they let through: without a scale result none, with one
    // result only a uniform scale, with three a separate factor for each axis. Each attempt starts
    // from a freshly set system, so no result depends on what a refused one left behind.
    rmatrix* uniform = MakeScale(ws(), 2, 2, 2);
    rmatrix* nonUniform = MakeScale(ws(), 2, 3, 2);
    CvCoordinateSystem s = Tilted();
    EXPECT_EQ(s.Transform(uniform), 1001);

    s = Tilted();
    double scale = 0;
    EXPECT_EQ(s.Transform(uniform, scale), 1000);
    EXPECT_NEAR(scale, 2.0, 1e-12);
    ExpectPointNear(s.GetOrigin(), CvMakePoint(2, 4, 6));
    ExpectOrthonormalRightHanded(s);

    s = Tilted();
    EXPECT_EQ(s.Transform(nonUniform, scale), 1001);
    double sx = 0, sy = 0, sz = 0;
    // The global axes lie along the scaling directions, so they stay perpendicular and the factors
    // read off as 2, 3 and 2. The tilted X and Y would map along (2, 3) and (-2, 3), which are not
    // perpendicular.
    s.SetStandardGlobalSystem();
    EXPECT_EQ(s.Transform(nonUniform, sx, sy, sz), 1000);
    EXPECT_DOUBLE_EQ(sx, 2.0);
    EXPECT_DOUBLE_EQ(sy, 3.0);
    EXPECT_DOUBLE_EQ(sz, 2.0);
}

TEST_F(CoordinateSystemTest, MirrorAndShearKeepXAndStayRightHanded) {
    CvNlibStack ws;
    // The mirror sends Z to (0, 0, -1), yet the result has Z = (0, 0, 1), since X and Y are
    // unchanged and the system has to stay right-handed. The shear sends Y to (1, 1, 0): its
    // length sqrt(2) is the factor returned, while the stored axis is straightened against X.
    const MatrixRows mirror = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}};
    const MatrixRows shear = {{1, 1, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    CvCoordinateSystem s;
    s.SetStandardGlobalSystem();
    EXPECT_EQ(s.Transform(MakeMatrix(ws(), mirror)), 1000);
    ExpectPointNear(s.GetZAxis(), CvMakeVector(0, 0, 1));
    ExpectOrthonormalRightHanded(s);

    s.SetStandardGlobalSystem();
    double sx = 0, sy = 0, sz = 0;
    EXPECT_EQ(s.Transform(MakeMatrix(ws(), shear), sx, sy, sz), 1000);
    EXPECT_NEAR(sy, std::sqrt(2.0), 1e-12);
    ExpectPointNear(s.GetXAxis(), CvMakeVector(1, 0, 0));
    ExpectOrthonormalRightHanded(s);
}

TEST_F(CoordinateSystemTest, DegenerateMotionsFail) {
    CvNlibStack ws;
    const MatrixRows noDivisor = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}};
    const MatrixRows projective = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}};
    struct Case {
        const char* name;
        rmatrix* m;
    };
    const Case cases[] = {
        {"collapses x and y", MakeScale(ws(), 0, 0, 1)},
        {"zero divisor", MakeMatrix(ws(), noDivisor)},
        {"zero divisor for vectors", MakeMatrix(ws(), projective)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CvCoordinateSystem s;
        // The origin's x of 1 matters for the projective matrix: its last row gives this origin
        // the divisor 1, so the point itself maps and the failure has to come from the axes.
        s.SetStandardSystem(CvMakePoint(1, 0, 0));
        EXPECT_EQ(s.Transform(c.m), 1001);
    }
}

TEST_F(CoordinateSystemTest, LocalAndGlobalCoordinatesConvertBothWays) {
    const CvCoordinateSystem s = Tilted();
    const double h = std::sqrt(0.5);
    point p{};
    // The point is the origin plus 2X + Y - Z, so x = 1 + 2h - h, y = 2 + 2h + h and z = 3 - 1.
    // The vector form below leaves the origin out.
    s.LocalToGlobal(2, 1, -1, p);
    ExpectPointNear(p, CvMakePoint(1 + 2 * h - h, 2 + 2 * h + h, 2));
    point vec{};
    s.LocalVectorToGlobal(2, 1, -1, vec);
    ExpectPointNear(vec, CvMakeVector(h, 3 * h, -1));

    double u = 0, v = 0, w = 0;
    EXPECT_EQ(s.GlobalToLocal(p, u, v, w), 1000);
    EXPECT_NEAR(u, 2, 1e-12);
    EXPECT_NEAR(v, 1, 1e-12);
    EXPECT_NEAR(w, -1, 1e-12);
    EXPECT_EQ(s.GlobalVectorToLocal(vec, u, v, w), 1000);
    EXPECT_NEAR(u, 2, 1e-12);
    EXPECT_NEAR(v, 1, 1e-12);
    EXPECT_NEAR(w, -1, 1e-12);
    EXPECT_TRUE(nmtlib::ErrorReports().empty());
}

TEST_F(CoordinateSystemTest, TransformsBetweenSystems) {
    CvNlibStack ws;
    const CvCoordinateSystem s = Tilted();
    CvCoordinateSystem other;
    other.SetStandardSystem(CvMakePoint(-5, 0, 0));
    point local{};
    s.LocalToGlobal(3, -2, 4, local);

    // MakeTransformTo maps a point to the one with the same local coordinates in the other system:
    // (3, -2, 4) there is the global point (-2, -2, 4). MakeTransformFrom is the inverse and has
    // to bring that point back.
    rmatrix* to = nullptr;
    ASSERT_EQ(s.MakeTransformTo(ws(), other, to), 1000);
    point expected{};
    other.LocalToGlobal(3, -2, 4, expected);
    ExpectPointNear(Image(to, local), expected);

    rmatrix* from = nullptr;
    ASSERT_EQ(s.MakeTransformFrom(ws(), other, from), 1000);
    ExpectPointNear(Image(from, expected), local);

    rmatrix* toLocal = nullptr;
    rmatrix* toGlobal = nullptr;
    ASSERT_EQ(s.GlobalToLocalTransform(ws(), toLocal), 1000);
    ASSERT_EQ(s.LocalToGlobalTransform(ws(), toGlobal), 1000);
    ExpectPointNear(Image(toLocal, local), CvMakePoint(3, -2, 4));
    ExpectPointNear(Image(toGlobal, CvMakePoint(3, -2, 4)), local);
}

TEST_F(CoordinateSystemTest, TransformAllocationFailureIsReported) {
    CvNlibStack ws;
    const CvCoordinateSystem s = Tilted();
    rmatrix* m = nullptr;
    nlib_test_fail_allocation(1);
    EXPECT_EQ(s.MakeTransformTo(ws(), s, m), 1002);
    EXPECT_EQ(m, nullptr);
    ASSERT_EQ(nmtlib::ErrorReports().size(), 1u);
    EXPECT_EQ(nmtlib::ErrorReports()[0].code, 1002);
    EXPECT_EQ(nmtlib::ErrorReports()[0].file, ".\\src\\CvCoordinateSystem");
    EXPECT_FALSE(nmtlib::ErrorReports()[0].text);

    double u = 0, v = 0, w = 0;
    // Converting a point allocates in the kit too, so a conversion can fail with 1002 on a
    // properly set system.
    nlib_test_fail_allocation(1);
    EXPECT_EQ(s.GlobalToLocal(CvMakePoint(0, 0, 0), u, v, w), 1002);
    nlib_test_fail_allocation(0);
}

TEST_F(CoordinateSystemTest, UnsetSystemHasNoLocalCoordinates) {
    const CvCoordinateSystem unset;
    double u = 0, v = 0, w = 0;
    EXPECT_EQ(unset.GlobalToLocal(CvMakePoint(1, 2, 3), u, v, w), 1001);
    double angle = 0;
    EXPECT_EQ(unset.GetXYCircleAngle(CvMakePoint(1, 2, 3), angle), 1001);
}

TEST_F(CoordinateSystemTest, SeveralPointsConvertAsEachAlone) {
    const CvCoordinateSystem s = Tilted();
    const point points[] = {CvMakePoint(1, 2, 3), CvMakePoint(-4, 0.5, 9), CvMakePoint(0, 0, 0)};
    point local[3];
    point uv[3];
    ASSERT_EQ(s.GlobalToLocal(points, local), 1000);
    ASSERT_EQ(s.ProjectToXYPlane(points, uv), 1000);
    for (int i = 0; i < 3; ++i) {
        double u = 0, v = 0, w = 0;
        ASSERT_EQ(s.GlobalToLocal(points[i], u, v, w), 1000);
        // Exact equality, not nearness: converting several points at once must give the same
        // values as one call per point.
        EXPECT_EQ(local[i].x, u);
        EXPECT_EQ(local[i].y, v);
        EXPECT_EQ(local[i].z, w);
        EXPECT_EQ(uv[i].x, u);
        EXPECT_EQ(uv[i].y, v);
    }
    EXPECT_TRUE(nmtlib::ErrorReports().empty());
    EXPECT_EQ(CvCoordinateSystem().GlobalToLocal(points, local), 1001);
    EXPECT_EQ(CvCoordinateSystem().ProjectToXYPlane(points, uv), 1001);
}

TEST_F(CoordinateSystemTest, PointsThatDoNotConvertBackAreReported) {
    // Z leans 5e-7 towards Y, which the system accepts as perpendicular: heights along it are off
    // in proportion to a point's distance along Y. A far origin loses a near point to rounding.
    CvCoordinateSystem leaning;
    ASSERT_EQ(leaning.SetSystem({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 5e-7, 1}), 1000);
    CvCoordinateSystem far;
    far.SetStandardSystem(CvMakePoint(1e12, 0, 0));
    struct Case {
        const char* name;
        const CvCoordinateSystem& system;
        point p;
        long located, projected;
    };
    // For (0, 100, 0) the local height is 0, but the distance along Z is 100 * 5e-7 = 5e-5, which
    // is too much; for y = 0.001 it is 5e-10 and passes. Near 1e12 doubles are about 1.2e-4 apart,
    // so 0.1 comes back as about 0.09998, while the whole numbers of the last case stay exact.
    const Case cases[] = {
        {"leaning, near the origin", leaning, {0, 0.001, 0}, 1000, 1000},
        {"leaning, far along Y", leaning, {0, 100, 0}, 1000, 1005},
        {"leaning, far along X", leaning, {1e6, 0, 0}, 1000, 1000},
        {"far origin", far, {0.1, 0, 0}, 1005, 1005},
        {"far origin, far point", far, {2e12, 0, 3}, 1000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The point in question stands between two that convert exactly, so a check of the first
        // or last point alone would miss it. One report is expected for the call, not one per
        // point.
        const point points[] = {c.system.GetOrigin(), c.p, c.system.GetOrigin()};
        point local[3];
        nmtlib::ClearErrorReports();
        EXPECT_EQ(c.system.GlobalToLocal(points, local), c.located);
        EXPECT_EQ(nmtlib::ErrorReports().size(), c.located == 1000 ? 0u : 1u);
        nmtlib::ClearErrorReports();
        EXPECT_EQ(c.system.ProjectToXYPlane(points, local), c.projected);
        EXPECT_EQ(nmtlib::ErrorReports().size(), c.projected == 1000 ? 0u : 1u);
        if (!nmtlib::ErrorReports().empty()) {
            EXPECT_EQ(nmtlib::ErrorReports()[0].code, 1005);
        }
    }
}

TEST_F(CoordinateSystemTest, ProjectionOntoTheLocalPlane) {
    const CvCoordinateSystem s = Tilted();
    point global{};
    s.LocalToGlobal(2, -1, 7, global);
    point projection{};
    s.ProjectToXYPlane(global, projection);
    point expected{};
    s.LocalToGlobal(2, -1, 0, expected);
    ExpectPointNear(projection, expected);
    double u = 0, v = 0;
    EXPECT_EQ(s.ProjectToXYPlane(global, u, v), 1000);
    EXPECT_NEAR(u, 2, 1e-12);
    EXPECT_NEAR(v, -1, 1e-12);
    EXPECT_NEAR(s.DistanceAlongZAxis(global), 7, 1e-12);
    EXPECT_TRUE(nmtlib::ErrorReports().empty());
}

TEST_F(CoordinateSystemTest, CylindricalCoordinatesInDegrees) {
    const CvCoordinateSystem s = Tilted();
    struct Case {
        double u, v, w;
        double angle, radius;
    };
    // Angles on the negative Y side are negative, so (0, -2) gives -90 and not 270. A point on the
    // Z axis has no direction of its own and gets angle 0 with radius 0.
    const Case cases[] = {
        {0, -2, 1, -90, 2}, {3, 0, 0, 0, 3}, {-1, 1, -4, 135, std::sqrt(2.0)}, {0, 0, 2, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.u << " " << c.v << " " << c.w);
        point p{};
        s.LocalToGlobal(c.u, c.v, c.w, p);
        double angle = 0, radius = 0, height = 0;
        EXPECT_EQ(s.GlobalToLocalCylindrical(p, angle, radius, height), 1000);
        EXPECT_NEAR(angle, c.angle, 1e-10);
        EXPECT_NEAR(radius, c.radius, 1e-12);
        EXPECT_NEAR(height, c.w, 1e-12);
        EXPECT_EQ(s.GetXYCircleAngle(p, angle), 1000);
        EXPECT_NEAR(angle, c.angle, 1e-10);
    }
}

TEST_F(CoordinateSystemTest, ConsistencyChecksReportSkewedAxes) {
    // A refused system keeps its normalised, skewed axes: its local coordinates are oblique, so
    // the projection along Z and the distance along Z disagree with them.
    CvCoordinateSystem skewed;
    ASSERT_EQ(skewed.SetSystem(CvMakePoint(0, 0, 0), CvMakeVector(1, 0, 0), CvMakeVector(0, 1, 0),
                               CvMakeVector(1, 0, 1)),
              1001);
    // Z is stored as (h, 0, h) with h = sqrt(0.5). Solving p = uX + vY + wZ gives u = -1 and w =
    // sqrt(2), but the distance along Z is p . Z = h, and p - hZ is (-0.5, 0, 0.5). The two ways
    // disagree, so each of the three calls below leaves a 1005 report, and the last two still
    // deliver their results.
    const point p = CvMakePoint(0, 0, 1);
    testing::internal::CaptureStderr();
    double u = 0, v = 0;
    EXPECT_EQ(skewed.ProjectToXYPlane(p, u, v), 1005);
    point projection{};
    skewed.ProjectToXYPlane(p, projection);
    ExpectPointNear(projection, CvMakePoint(-0.5, 0, 0.5));
    EXPECT_NEAR(skewed.DistanceAlongZAxis(p), std::sqrt(0.5), 1e-12);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(nmtlib::ErrorReports().size(), 3u);
    for (const nmtlib::ErrorReport& report : nmtlib::ErrorReports()) {
        EXPECT_EQ(report.code, 1005);
        EXPECT_EQ(report.file, ".\\src\\CvCoordinateSystem");
    }
}

} // namespace
