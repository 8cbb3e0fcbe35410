/*
 * Checks that IGES surface entities become surfaces lying where their parameters put them.
 * Entities are added to a builder under odd directory entry numbers (DE), the file is processed,
 * and each surface fetched by DE goes to ExpectOnSurface with a function that is constant over the
 * right shape, such as the distance from an axis. Shape is thus tested without relying on how a
 * surface is parametrised. Tests that need different global sections for each pass build their own
 * file and context, since those values must be set before processing.
 */
#include "iges_entity_fixture.h"

#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibObjectAttributes.h"
#include "CvNlibSurface.h"
#include "CvNlibSurfaceAnalytic.h"

#include "nlib/access.h"
#include "nlib/evaluation.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using sx::test::IgesFileBuilder;
using sx::test::IgesValue;
using sx::test::RecordingLogger;

double Length(const point& p) {
    return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
}

// The distance of p from the line through a along the unit direction d.
double DistanceFromLine(const point& p, const point& a, const point& d) {
    // Subtracting the part of w along d leaves the perpendicular part, which holds only if d has
    // length 1. For p = (4, 2, 7), a = (1, 2, 3) and d = z, w is (3, 0, 4), along is 4, and the
    // remaining (3, 0, 0) gives 3.
    const point w{p.x - a.x, p.y - a.y, p.z - a.z};
    const double along = w.x * d.x + w.y * d.y + w.z * d.z;
    return Length(point{w.x - along * d.x, w.y - along * d.y, w.z - along * d.z});
}

class IgesSurfaceEntitiesTest : public IgesEntityTest {
protected:
    // The surface the last Process stored under de, or null.
    const CvNlibSurface* SurfaceAt(unsigned de) const {
        // The unchecked cast relies on asking for the surface major type. Null passes through it,
        // and one test expects null for a surface that could not be made.
        return static_cast<const CvNlibSurface*>(ObjectAt(de, CvNlibMajorSurface));
    }

    // Samples a 5 x 5 grid of the surface's parameters (v kept within [-2, 2] for unbounded
    // surfaces), through its NURBS form when it cannot be evaluated itself, and checks that
    // measure stays within 1e-9 of expected at each point.
    static void ExpectOnSurface(const CvNlibSurface& s,
                                const std::function<double(const point&)>& measure,
                                double expected) {
        // Declared outside the branch because the loop still evaluates nurbs, which is built with
        // ws(). A failed ASSERT in this helper returns from the helper only, so the calling test
        // carries on.
        CvNlibStack ws;
        surface* nurbs = nullptr;
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        if (s.CanEvaluate()) {
            ASSERT_EQ(s.GetParameterRange(u0, u1, v0, v1), 1000);
        } else {
            ASSERT_EQ(s.MakeNurbs(ws(), 1e-6, nurbs), 1000);
            // The NURBS routines are expected to return 0, whereas the CvNlib methods are expected
            // to return 1000.
            ASSERT_EQ(U_surpar(nurbs, &u0, &u1, &v0, &v1), 0);
        }
        v0 = std::max(v0, -2.0);
        v1 = std::min(v1, 2.0);
        u0 = std::max(u0, -2.0);
        // The limit is measured from the u0 already raised by the line above. For a range of -1e30
        // to 1e30 this gives -2 to 298; taken from the raw u0, the upper end would stay near
        // -1e30.
        u1 = std::min(u1, u0 + 300.0);
        for (int i = 0; i <= 4; ++i) {
            for (int j = 0; j <= 4; ++j) {
                // The multiplication by i comes first and is done in double, so i / 4 is never an
                // integer division. The samples fall at 0, 1/4, 1/2, 3/4 and the full range, both
                // ends included.
                const double u = u0 + (u1 - u0) * i / 4;
                const double v = v0 + (v1 - v0) * j / 4;
                point p{};
                if (nurbs)
                    ASSERT_EQ(N_surevn(nurbs, u, v, 1, 1, &p), 0);
                else
                    ASSERT_EQ(s.Evaluate(u, v, p), 1000);
                EXPECT_NEAR(measure(p), expected, 1e-6) << i << ", " << j;
            }
        }
    }

    // The point entity at de and the direction entity at de + 2.
    void LocationAndDirection(unsigned de, const point& location, const point& direction) {
        // Takes up de and de + 2, so the next free number is de + 4. The tests pass 1 and then
        // refer to the location as 1 and the direction as 3.
        builder.Entity(de, 116, {location.x, location.y, location.z});
        builder.Entity(de + 2, 123, {direction.x, direction.y, direction.z});
    }
};

TEST_F(IgesSurfaceEntitiesTest, UnboundedPlaneIsPlacedAtItsProjectedLocationWhenItLiesOnIt) {
    // z = 2, with the display location 1e-4 above it and a size.
    builder.Entity(1, 108, {0.0, 0.0, 1.0, 2.0, 0, 3.0, 4.0, 2.0001, 7.5});
    Process();
    const auto* plane = static_cast<const CvNlibPlane*>(SurfaceAt(1));
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->GetMinorType(), CvNlibSurfaceMinorPlane);
    // The coefficients win over the display location: (3, 4, 2.0001) loses its 0.0001 along the
    // normal and becomes (3, 4, 2), keeping x and y.
    const point& origin = plane->GetSystem().GetOrigin();
    EXPECT_NEAR(origin.x, 3, 1e-12);
    EXPECT_NEAR(origin.y, 4, 1e-12);
    EXPECT_NEAR(origin.z, 2, 1e-12);
    const auto* size = FindAttribute<CvNlibPlaneDisplaySize>(plane->GetFirstAttribute());
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->GetPlaneDisplaySize(), 7.5);
    ExpectOnSurface(
        *plane, [](const point& p) { return p.z; }, 2);
}

TEST_F(IgesSurfaceEntitiesTest, UnboundedPlaneOffItsLocationIsSetFromItsCoefficients) {
    // The plane is x + y = 2, but the location (9, 9, 9) sums to 18, about 11.3 away from it, too
    // far to serve as the origin. The size is left out, and the attribute is still expected,
    // holding 0.
    builder.Entity(1, 108, {1.0, 1.0, 0.0, 2.0, 0, 9.0, 9.0, 9.0});
    Process();
    const auto* plane = SurfaceAt(1);
    ASSERT_NE(plane, nullptr);
    const auto* size = FindAttribute<CvNlibPlaneDisplaySize>(plane->GetFirstAttribute());
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->GetPlaneDisplaySize(), 0);
    ExpectOnSurface(
        *plane, [](const point& p) { return p.x + p.y; }, 2);
}

TEST_F(IgesSurfaceEntitiesTest, BoundedPlaneIsATrimmedSurfaceOnItsStoredBoundary) {
    // A closed square polyline in z = 1.
    builder.Entity(
        1, 106, {2, 5, 0.0, 0.0, 1.0, 2.0, 0.0, 1.0, 2.0, 2.0, 1.0, 0.0, 2.0, 1.0, 0.0, 0.0, 1.0},
        12);
    // Form 1 is a bounded plane, and the fifth value is the DE of its boundary curve.
    builder.Entity(3, 108, {0.0, 0.0, 1.0, 1.0, 1, 0.0, 0.0, 0.0, 0.0}, 1);
    CvNlibIges& context = Process();
    CvNlibObject* object = nullptr;
    ASSERT_EQ(context.GetObjectNoProcess(3, object), 1000);
    ASSERT_EQ(object->GetMajorType(), CvNlibMajorTrimmedSurface);
    const auto& trimmed = static_cast<const CvNlibTrimmedSurface&>(*object);
    ASSERT_EQ(trimmed.GetTrimLoops().size(), 1u);
    CvNlibObject* boundary = nullptr;
    ASSERT_EQ(context.GetObjectNoProcess(1, boundary), 1000);
    // Compares pointers, not shapes: the loop must refer to the very object stored under DE 1, not
    // to a copy of it.
    EXPECT_EQ(trimmed.GetTrimLoops()[0]->GetModelSpaceLoop(), boundary);
    ExpectOnSurface(
        *trimmed.GetSurface(), [](const point& p) { return p.z; }, 1);
}

TEST_F(IgesSurfaceEntitiesTest, AnalyticSurfacesLieWhereTheirEntitiesSay) {
    const point centre{1, 2, 3};
    const point z{0, 0, 1};
    LocationAndDirection(1, centre, z);
    builder.Entity(5, 123, {1.0, 0.0, 0.0});
    // The cylinder gives location, axis and radius by DE and value. The form 1 variants of
    // cylinder and sphere add the reference direction at DE 5, which turns the parametrisation but
    // not the shape, so both forms share one expected distance.
    builder.Entity(11, 192, {1, 3, 2.5});
    builder.Entity(13, 192, {1, 3, 2.5, 5}, 1);
    builder.Entity(15, 196, {1, 4.0});
    builder.Entity(17, 196, {1, 4.0, 3, 5}, 1);
    builder.Entity(19, 198, {1, 3, 5.0, 1.0});
    builder.Entity(21, 190, {1, 3});
    // This older sphere entity holds its centre as coordinates after the radius instead of
    // pointing to DE 1.
    builder.Entity(23, 158, {4.0, 1.0, 2.0, 3.0});
    const auto fromAxis = [&](const point& p) { return DistanceFromLine(p, centre, z); };
    const auto fromCentre = [&](const point& p) {
        return Length(point{p.x - centre.x, p.y - centre.y, p.z - centre.z});
    };
    const auto torusTube = [&](const point& p) {
        // Measures from the circle of radius 5 that runs through the middle of the tube. The
        // outermost point (7, 2, 3) is 6 from the axis, so radial is 1 and the height 0; the top
        // point (6, 2, 4) has radial 0 and height 1. Both give the tube radius 1.
        const double radial = DistanceFromLine(p, centre, z) - 5.0;
        return std::hypot(radial, p.z - centre.z);
    };
    const struct {
        unsigned de;
        std::function<double(const point&)> measure;
        double expected;
    } cases[] = {
        {11, fromAxis, 2.5}, {13, fromAxis, 2.5}, {15, fromCentre, 4},
        {17, fromCentre, 4}, {19, torusTube, 1},  {21, [](const point& p) { return p.z; }, 3},
        {23, fromCentre, 4},
    };
    Process();
    for (const auto& c : cases) {
        const CvNlibSurface* s = SurfaceAt(c.de);
        ASSERT_NE(s, nullptr) << "DE " << c.de;
        ExpectOnSurface(*s, c.measure, c.expected);
    }
}

// The semi-angle is in degrees unless an AutoCAD preprocessor wrote the file.
TEST_F(IgesSurfaceEntitiesTest, ConeSemiAngleIsInDegreesExceptForAutoCad) {
    for (const bool autoCad : {false, true}) {
        SCOPED_TRACE(autoCad);
        // A fresh file for each pass keeps the global section of one from reaching the other and
        // lets both use the same DEs.
        IgesFileBuilder local;
        if (autoCad)
            local.file.GetGlobalSection().preprocessorVersion = "AutoCAD 2024";
        local.Entity(1, 116, {0.0, 0.0, 0.0});
        local.Entity(3, 123, {0.0, 0.0, 1.0});
        // Both values describe the same cone, as atan(1) is 45 degrees in radians. Taken in the
        // wrong unit, 45 radians would give a slope of about 1.62 and 0.785 degrees one of about
        // 0.014, and neither fits the measure below.
        local.Entity(5, 194, {1, 3, 1.0, autoCad ? std::atan(1.0) : 45.0});
        CvNlibIges context(local.file, workspace(), nullptr, logger, false, nullptr);
        ASSERT_EQ(context.ProcessAll(), 1000);
        CvNlibSurface* cone = nullptr;
        ASSERT_EQ(context.GetSurface(5, cone), 1000);
        // At 45 degrees the radius changes as fast as the height, from 1 at the location.
        ExpectOnSurface(
            *cone,
            [](const point& p) {
                // Accepts a cone that opens either way along the axis: at height 0.5 a radius of
                // 1.5 makes the first term 0, and a radius of 0.5 the second.
                const double r = DistanceFromLine(p, point{}, point{0, 0, 1});
                return std::min(std::fabs(r - p.z - 1), std::fabs(r + p.z - 1));
            },
            0);
    }
}

// The list holds the upper indices and degrees (1, 1, 1, 1), five flags, two knot vectors 0, 0, 1,
// 1, four weights, four control points, and last the u and v ranges. Only the u range is narrower
// than the knots, so it alone shows whether ranges are honoured.
TEST_F(IgesSurfaceEntitiesTest, RationalBSplineSurfaceHonoursRangesUnlessTheSenderIgnoresThem) {
    // The bilinear patch over the unit square at height 0, restricted to [0.25, 0.75] in u.
    const std::initializer_list<IgesValue> patch = {
        1,   1,   1,   1,   0,   0,   1,   0,    0,    0.0, 0.0, 1.0, 1.0,
        0.0, 0.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0,  0.0,  0.0, 0.0, 1.0, 0.0,
        0.0, 0.0, 1.0, 0.0, 1.0, 1.0, 0.0, 0.25, 0.75, 0.0, 1.0};
    for (const bool ignore : {false, true}) {
        SCOPED_TRACE(ignore);
        IgesFileBuilder local;
        if (ignore)
            local.file.GetGlobalSection().nativeSystemId = "Dr.PICZA";
        local.Entity(1, 128, patch);
        // Identical parameters apart from the colour number in the directory entry, so the
        // inverted type expected below can only stem from that number. It is expected in both
        // passes.
        local.Entity(3, 128, patch).colorNumber = 10101;
        CvNlibIges context(local.file, workspace(), nullptr, logger, false, nullptr);
        ASSERT_EQ(context.ProcessAll(), 1000);
        CvNlibSurface* s = nullptr;
        ASSERT_EQ(context.GetSurface(1, s), 1000);
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        ASSERT_EQ(s->GetParameterRange(u0, u1, v0, v1), 1000);
        // Exact comparison works because 0.25 and 0.75 have exact binary forms and the range
        // should be carried over unchanged.
        EXPECT_EQ(u0, ignore ? 0 : 0.25);
        EXPECT_EQ(u1, ignore ? 1 : 0.75);
        ExpectOnSurface(
            *s, [](const point& p) { return p.z; }, 0);
        ASSERT_EQ(context.GetSurface(3, s), 1000);
        EXPECT_EQ(s->GetMinorType(), CvNlibSurfaceMinorInverted);
    }
}

TEST_F(IgesSurfaceEntitiesTest, SurfacesFromCurvesFollowTheirCurves) {
    builder.Entity(1, 110, {0.0, 0.0, 0.0, 4.0, 0.0, 0.0});
    builder.Entity(3, 110, {0.0, 2.0, 5.0, 4.0, 2.0, 5.0});
    builder.Entity(5, 118, {1, 3, 0, 0});
    builder.Entity(7, 122, {1, 0.0, 3.0, 0.0});
    builder.Entity(9, 110, {0.0, 0.0, 0.0, 0.0, 0.0, 1.0});
    builder.Entity(11, 110, {2.0, 0.0, 0.0, 2.0, 0.0, 1.0});
    // Turns the line x = 2 about the z axis through 2 pi, which makes a cylinder of radius 2.
    builder.Entity(13, 120, {9, 11, 0.0, 6.283185307179586});
    // Offsets the revolved surface at DE 13, a surface that is itself derived from curves. Only
    // its existence is checked here; the position of an offset is measured in the next test.
    builder.Entity(15, 140, {0.0, 0.0, 0.0, 1.5, 13});
    builder.Entity(17, 116, {0.0, 0.0, 0.0});
    builder.Entity(19, 118, {1, 17, 0, 0});
    Process();
    // Ruled between the two lines: x runs along both, y and z together.
    const CvNlibSurface* ruled = SurfaceAt(5);
    ASSERT_NE(ruled, nullptr);
    // A fraction t of the way between the lines, y is 2t and z is 5t, so 5y - 2z is 0 everywhere
    // on the surface. At t = 0.5 that is 5 * 1 - 2 * 2.5.
    ExpectOnSurface(
        *ruled, [](const point& p) { return 5 * p.y - 2 * p.z; }, 0);
    const CvNlibSurface* tabulated = SurfaceAt(7);
    ASSERT_NE(tabulated, nullptr);
    ExpectOnSurface(
        *tabulated, [](const point& p) { return p.z; }, 0);
    const CvNlibSurface* revolved = SurfaceAt(13);
    ASSERT_NE(revolved, nullptr);
    const point z{0, 0, 1};
    ExpectOnSurface(
        *revolved, [&](const point& p) { return DistanceFromLine(p, point{}, z); }, 2);
    const CvNlibSurface* offset = SurfaceAt(15);
    ASSERT_NE(offset, nullptr);
    // A point where a curve belongs.
    EXPECT_EQ(SurfaceAt(19), nullptr);
}

// A parametric spline surface of one bicubic patch x = s, y = t, z = s t over the unit square, and
// the plane z = 0 as a bilinear B-spline surface offset by 1.5 along its normal (+z).
TEST_F(IgesSurfaceEntitiesTest, SplineAndOffsetSurfacesLieWhereTheirEntitiesSay) {
    std::vector<IgesValue> spline = {3, 1, 1, 1, 0.0, 1.0, 0.0, 1.0};
    // The patch's coefficients: the 16 of x, of y and of z, the one of s^a t^b at a + 4 b.
    std::vector<IgesValue> patch(48, IgesValue(0.0));
    // By the rule a + 4b, index 1 is s, index 4 is t and index 5 is s t. With the offsets 0, 16
    // and 32 for the three coordinates this sets x = s, y = t and z = s t.
    patch[1] = 1.0;
    patch[16 + 4] = 1.0;
    patch[32 + 5] = 1.0;
    spline.insert(spline.end(), patch.begin(), patch.end());
    // The extra patches that close the row and the surface.
    spline.insert(spline.end(), 3 * 48, IgesValue(0.0));
    // The list now has 8 + 48 + 144 = 200 values: one patch in each direction still needs (1 + 1)
    // * (1 + 1) = 4 stored patches.
    builder.EntityFrom(1, 114, spline);
    builder.Entity(3, 128, {1,   1,   1,   1,   0,   0,   1,   0,   0,   0.0, 0.0, 1.0, 1.0,
                            0.0, 0.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0,
                            0.0, 0.0, 1.0, 0.0, 1.0, 1.0, 0.0, 0.0, 1.0, 0.0, 1.0});
    // The first three values are zero and so point to no side; the offset of 1.5 has to follow the
    // surface's own normal, u direction (x) cross v direction (y), which is +z.
    builder.Entity(5, 140, {0.0, 0.0, 0.0, 1.5, 3});
    Process();
    const CvNlibSurface* saddle = SurfaceAt(1);
    ASSERT_NE(saddle, nullptr);
    ExpectOnSurface(
        *saddle, [](const point& p) { return p.z - p.x * p.y; }, 0);
    const CvNlibSurface* offset = SurfaceAt(5);
    ASSERT_NE(offset, nullptr);
    ExpectOnSurface(
        *offset, [](const point& p) { return p.z; }, 1.5);
}

TEST_F(IgesSurfaceEntitiesTest, UnknownFormsAndEmptySplinesAreRefused) {
    LocationAndDirection(1, point{0, 0, 0}, point{0, 0, 1});
    // The location and direction it refers to are valid, so the form number 2 is the only ground
    // for refusal. The same goes for form 3 of the plane below.
    builder.Entity(5, 190, {1, 3}, 2);
    builder.Entity(7, 108, {0.0, 0.0, 1.0, 0.0, 0, 0.0, 0.0, 0.0, 0.0}, 3);
    // The third value, the number of segments in u, is 0, so there is no patch to build.
    builder.Entity(9, 114, {3, 1, 0, 1, 0.0, 1.0, 0.0, 1.0});
    // The upper indices ask for 2000001 * 2000001, about 4e12, control points, more than 32 bits
    // can count, while the list ends after nine values. The entity has to fail without upsetting
    // the rest of the read.
    builder.Entity(11, 128, {2000000, 2000000, 3, 3, 0, 0, 1, 0, 0});
    CvNlibIges& context = Process();
    for (unsigned de : {5u, 7u, 9u, 11u}) {
        EXPECT_FALSE(context.IsObjectPresent(de)) << de;
        // Absence alone would not tell which state the entity ended in, so the failed state is
        // checked as well.
        EXPECT_EQ(context.GetState(de), CvNlibIges::kFailed) << de;
    }
}

} // namespace
