#include "cv_test.h"
#include "sat_processing.h"

#include "CvNlibCurve.h"
#include "CvNlibSurface.h"
#include "CvNlibSurfaceAnalytic.h"
#include "CvNlibSurfaceWrappers.h"
#include "CvSatBSplineCurve.h"
#include "CvSatValues.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

using SatProcessorGeometryTest = CvTest;

// A file of the given version holding one record per line of records (each line is the text
// after the record name's usual common fields, which are added here).
std::string SatText(int version, const std::vector<std::string>& records) {
    std::string text = std::to_string(version) + " 0 1 0\n@4 test @4 ACIS @4 date\n1 1e-06 1e-10\n";
    const std::string common = version >= 700 ? " $-1 -1 $-1 " : " $-1 ";
    for (unsigned i = 0; i < records.size(); ++i) {
        const std::string& record = records[i];
        const std::size_t blank = record.find(' ');
        text += "-" + std::to_string(i) + " " + record.substr(0, blank) + common +
                record.substr(blank + 1) + " #\n";
    }
    return text + "End-of-ACIS-data\n";
}

// The object of the first record of the text, with the conversion's status.
struct Converted {
    Converted(int version, const std::vector<std::string>& records)
        : sat(SatText(version, records), static_cast<unsigned>(version)) {
        EXPECT_EQ(sat.readStatus, 1000);
        status = sat.Convert(0, object);
    }
    const CvNlibSurface* Surface() const {
        return object.get() && object->GetMajorType() == CvNlibMajorSurface
                   ? static_cast<const CvNlibSurface*>(object.get())
                   : nullptr;
    }
    const CvNlibCurve* Curve() const {
        return object.get() && object->GetMajorType() == CvNlibMajorCurve
                   ? static_cast<const CvNlibCurve*>(object.get())
                   : nullptr;
    }

    SatProcessing sat;
    CvStdAutoPtr<CvNlibObject> object;
    long status = 0;
};

// The surface under a wrapper that ignores the parameterisation.
const CvNlibSurface* Unwrapped(const CvNlibSurface* surface) {
    if (surface && surface->GetMinorType() == CvNlibSurfaceMinorIgnoreParameterization)
        return static_cast<const CvNlibIgnoreParameterizationSurface*>(surface)->GetBaseSurface();
    return surface;
}

double Length(const point& p) {
    return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
}

// Samples the surface over its parameter range (its own or the given one) and checks test of
// every point.
void ExpectSamples(const CvNlibSurface* surface, const std::function<void(const point&)>& test) {
    ASSERT_NE(surface, nullptr);
    double umin = 0.0, umax = 0.0, vmin = 0.0, vmax = 0.0;
    ASSERT_EQ(surface->GetParameterRange(umin, umax, vmin, vmax), 1000);
    for (double s : {0.0, 0.3, 0.7}) {
        for (double t : {0.1, 0.5, 0.9}) {
            point p{};
            ASSERT_EQ(surface->Evaluate(umin + s * (umax - umin), vmin + t * (vmax - vmin), p),
                      1000);
            test(p);
        }
    }
}

const std::string kLine01 = "nubs 1 open 2 0 1 1 1 0 0 0 1 1 1";
const std::string kPlaneZ0 = "plane 0 0 0 0 0 1 1 0 0 forward_v I I I I";
const std::string kPcurve01 = "nubs 1 open 2 0 1 1 1 0 0 1 1";

// An intcurve definition on the line from (0, 0, 0) to (1, 1, 0): its full approximation, or
// from version 500 on without one, the same line as a curve in the plane z = 0.
std::string Intcurve(int version, const std::string& sense, bool full) {
    const std::string approx = version < 500 ? kLine01 + " 0"
                               : full        ? "full " + kLine01 + " 0"
                                             : std::string("none F 0 F 1 x");
    return "intcurve-curve " + sense + " { int_cur " + approx + " " + kPlaneZ0 + " " + kPlaneZ0 +
           " " + kPcurve01 + " nullbs F 0 F 1 1 0.5 0 2 0 1 } I I";
}

TEST_F(SatProcessorGeometryTest, PointRecordBecomesAPoint) {
    Converted c(700, {"point 1 2 3"});
    ASSERT_EQ(c.status, 1000);
    ASSERT_EQ(c.object->GetMajorType(), CvNlibMajorPoint);
    const point& p = static_cast<const CvNlibPoint*>(c.object.get())->GetPoint();
    EXPECT_EQ(p.x, 1.0);
    EXPECT_EQ(p.z, 3.0);
}

TEST_F(SatProcessorGeometryTest, PlaneFollowsItsUDirectionAndSenseOfV) {
    struct Case {
        const char* sense;
        double vy;
    };
    for (const Case& c : {Case{"forward_v", 4.0}, Case{"reverse_v", 0.0}}) {
        Converted made(700,
                       {std::string("plane-surface 1 2 3 0 0 1 2 0 0 ") + c.sense + " I I I I"});
        ASSERT_EQ(made.status, 1000);
        const CvNlibSurface* surface = made.Surface();
        ASSERT_NE(surface, nullptr);
        point p{};
        // Parameter 1 along u is the u direction's full length (scale 2).
        ASSERT_EQ(surface->Evaluate(1.0, 0.0, p), 1000);
        EXPECT_NEAR(p.x, 3.0, 1e-9);
        EXPECT_NEAR(p.y, 2.0, 1e-9);
        ASSERT_EQ(surface->Evaluate(0.0, 1.0, p), 1000);
        EXPECT_NEAR(p.y, c.vy, 1e-9) << c.sense;
        EXPECT_NEAR(p.z, 3.0, 1e-9);
    }
}

TEST_F(SatProcessorGeometryTest, PlanesConvertedInTurnEachKeepTheirOwnAxes) {
    // Planes through (1, 2, 3): the same one twice, then ones that differ from it only in the u
    // direction or in the normal, then the first again.
    struct Plane {
        const char* record;
        point u;
        point v;
    };
    const Plane planes[] = {
        {"0 0 1 2 0 0", {2, 0, 0}, {0, 2, 0}},  {"0 0 1 2 0 0", {2, 0, 0}, {0, 2, 0}},
        {"0 0 1 0 2 0", {0, 2, 0}, {-2, 0, 0}}, {"0 0 -1 2 0 0", {2, 0, 0}, {0, -2, 0}},
        {"0 0 1 2 0 0", {2, 0, 0}, {0, 2, 0}},
    };
    std::vector<std::string> records;
    for (const Plane& plane : planes)
        records.push_back(std::string("plane-surface 1 2 3 ") + plane.record +
                          " forward_v I I I I");
    SatProcessing sat(SatText(700, records));
    ASSERT_EQ(sat.readStatus, 1000);
    for (unsigned i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(records[i]);
        CvStdAutoPtr<CvNlibObject> object;
        ASSERT_EQ(sat.Convert(static_cast<int>(i), object), 1000);
        ASSERT_EQ(object->GetMajorType(), CvNlibMajorSurface);
        const auto* plane = dynamic_cast<const CvNlibPlane*>(
            Unwrapped(static_cast<const CvNlibSurface*>(object.get())));
        ASSERT_NE(plane, nullptr);
        // The point at (0.5, 0.25) lies where the plane's vectors say, and its axes take it
        // back to the parameters times the u direction's length.
        const point& u = planes[i].u;
        const point& v = planes[i].v;
        point p{};
        ASSERT_EQ(plane->Evaluate(0.5, 0.25, p), 1000);
        EXPECT_NEAR(p.x, 1 + 0.5 * u.x + 0.25 * v.x, 1e-12);
        EXPECT_NEAR(p.y, 2 + 0.5 * u.y + 0.25 * v.y, 1e-12);
        EXPECT_NEAR(p.z, 3 + 0.5 * u.z + 0.25 * v.z, 1e-12);
        double a = 0.0, b = 0.0, c = 1.0;
        ASSERT_EQ(plane->GetSystem().GlobalToLocal(p, a, b, c), 1000);
        EXPECT_NEAR(a, 1.0, 1e-12);
        EXPECT_NEAR(b, 0.5, 1e-12);
        EXPECT_NEAR(c, 0.0, 1e-12);
    }
}

TEST_F(SatProcessorGeometryTest, SphereAndTorusLieOnTheirDefinitionsAndInvertBySign) {
    struct Case {
        std::string record;
        bool inverted;
        std::function<double(const point&)> error;
    };
    const auto sphereError = [](const point& p) {
        return Length(point{p.x - 1, p.y - 1, p.z - 1}) - 3.0;
    };
    // Distance from the tube's centre circle about z through the origin, at the signed major
    // radius in every half plane through the axis, minus the tube's radius: a tube that crosses
    // the axis keeps the apple for a positive major radius and the lemon for a negative one.
    const auto onTorus = [](double major, double minor) {
        return [major, minor](const point& p) {
            const double ring = std::sqrt(p.x * p.x + p.y * p.y) - major;
            return std::sqrt(ring * ring + p.z * p.z) - minor;
        };
    };
    const std::string sphere = "sphere-surface 1 1 1 ";
    const std::string sphereTail = " 1 0 0 0 0 1 forward_v I I I I";
    const std::string torus = "torus-surface 0 0 0 0 0 1 ";
    const std::string torusTail = " 1 0 0 forward_v I I I I";
    for (const Case& c : {Case{sphere + "3" + sphereTail, false, sphereError},
                          Case{sphere + "-3" + sphereTail, true, sphereError},
                          Case{torus + "5 1" + torusTail, false, onTorus(5, 1)},
                          Case{torus + "-5 1" + torusTail, true, onTorus(5, 1)},
                          Case{torus + "-5 -1" + torusTail, false, onTorus(5, 1)},
                          Case{torus + "1 5" + torusTail, false, onTorus(1, 5)},
                          Case{torus + "-1 5" + torusTail, true, onTorus(-1, 5)},
                          Case{torus + "-1 -5" + torusTail, false, onTorus(-1, 5)}}) {
        Converted made(700, {c.record});
        ASSERT_EQ(made.status, 1000) << c.record;
        ASSERT_NE(made.Surface(), nullptr);
        EXPECT_EQ(made.Surface()->GetMinorType(), CvNlibSurfaceMinorIgnoreParameterization);
        const CvNlibSurface* inner = Unwrapped(made.Surface());
        EXPECT_EQ(inner->GetMinorType() == CvNlibSurfaceMinorInverted, c.inverted) << c.record;
        ExpectSamples(inner,
                      [&](const point& p) { EXPECT_NEAR(c.error(p), 0.0, 1e-9) << c.record; });
    }
}

TEST_F(SatProcessorGeometryTest, ConeAndCylinderAreSwappedDegreeWrappersInvertedUnlessInward) {
    struct Case {
        const char* angles;
        CvNlibSurfaceMinorType outer;
    };
    // sin 0 and cos -1: a cylinder whose normal points in, left as it is; cos 1: inverted.
    for (const Case& c :
         {Case{"0 -1", CvNlibSurfaceMinorSwapped}, Case{"0 1", CvNlibSurfaceMinorInverted},
          Case{"0.6 0.8", CvNlibSurfaceMinorInverted}}) {
        Converted made(700, {std::string("cone-surface 0 0 0 0 0 1 3 0 0 1 I I ") + c.angles +
                             " 1 forward I I I I"});
        ASSERT_EQ(made.status, 1000) << c.angles;
        const CvNlibSurface* surface = made.Surface();
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->GetMinorType(), c.outer) << c.angles;
        // u runs along the axis and v is the angle in radians: at height 0 the base ellipse.
        for (double angle : {0.0, std::numbers::pi / 2, 2.0}) {
            point p{};
            ASSERT_EQ(surface->Evaluate(0.0, angle, p), 1000);
            EXPECT_NEAR(p.x, 3.0 * std::cos(angle), 1e-9) << c.angles;
            EXPECT_NEAR(p.y, 3.0 * std::sin(angle), 1e-9) << c.angles;
            EXPECT_NEAR(p.z, 0.0, 1e-9);
        }
    }
}

// The same line below version 500 from its full approximation, and from 500 on from the full
// approximation or, without one, as the curve on its first surface.
TEST_F(SatProcessorGeometryTest, IntcurveBelowAndFromVersion500) {
    struct Case {
        int version;
        bool full;
        CvNlibCurveMinorType type;
    };
    for (const Case& c :
         {Case{400, true, CvNlibCurveMinorNurbs}, Case{700, true, CvNlibCurveMinorNurbs},
          Case{700, false, CvNlibCurveMinorOnSurface}}) {
        for (const bool reversed : {false, true}) {
            Converted made(c.version,
                           {Intcurve(c.version, reversed ? "reversed" : "forward", c.full)});
            ASSERT_EQ(made.status, 1000) << c.version << c.full;
            const CvNlibCurve* curve = made.Curve();
            ASSERT_NE(curve, nullptr);
            EXPECT_EQ(curve->GetMinorType(), c.type);
            point start{};
            point end{};
            ASSERT_EQ(curve->GetEndPoints(start, end), 1000);
            const point& first = reversed ? end : start;
            const point& last = reversed ? start : end;
            EXPECT_NEAR(Length(first), 0.0, 1e-9) << c.version << c.full << reversed;
            EXPECT_NEAR(last.x, 1.0, 1e-9);
            EXPECT_NEAR(last.y, 1.0, 1e-9);
            double t0 = 0.0;
            double t1 = 0.0;
            ASSERT_EQ(curve->GetParameterRange(t0, t1), 1000);
            // A reversed curve keeps the points at the negated parameters.
            EXPECT_EQ(t0, reversed ? -1.0 : 0.0) << c.version << c.full;
            EXPECT_EQ(t1, reversed ? 0.0 : 1.0);
        }
    }
}

// B-spline data whose control values do not fit its knots, and a null block where the full
// approximation is needed, are refused before any value is read.
TEST_F(SatProcessorGeometryTest, BSplineDataThatDoesNotFitIsRefused) {
    SatProcessing sat(SatText(700, {"point 0 0 0"}), 700);
    CvSatBSplineCurve data;
    data.degree = 2;
    for (const auto& knot : {CvSatKnot(0.0, 2), CvSatKnot(1.0, 2)})
        data.knots.push_back(knot);
    const CvSatInterval whole;
    CvStdAutoPtr<CvNlibCurve> curve;
    // Degree 2 over 0 0 0 1 1 1 takes three points.
    for (unsigned values : {6u, 8u, 9u, 12u}) {
        data.controlValues.clear();
        for (unsigned i = 0; i < values; ++i)
            data.controlValues.push_back(static_cast<double>(i));
        EXPECT_EQ(sat.processor.MakeCurve(&data, whole, false, curve), values == 9 ? 1000 : 1001)
            << values;
    }
    // With multiplicities 3 and 3 the same degree takes five points.
    data.knots[0].second = 3;
    data.knots[1].second = 3;
    data.controlValues.clear();
    for (unsigned i = 0; i < 15; ++i)
        data.controlValues.push_back(1.0);
    EXPECT_EQ(sat.processor.MakeCurve(&data, whole, false, curve), 1000);
    EXPECT_EQ(sat.processor.MakeCurve(nullptr, whole, false, curve), 1001);
}

// A straight spine along z from 0 to 10, for pipes.
const std::string kSpine = "intcurve forward { int_cur nubs 1 open 2 0 1 10 1 0 0 0 0 0 10 0 " +
                           kPlaneZ0 + " " + kPlaneZ0 +
                           " nullbs nullbs F 0 F 10 1 0.5 0 2 0 1 } I I";

// The procedural spline surfaces, below version 500 from their own fields and from 500 on from
// their spline data, checked against their definitions where they are made.
TEST_F(SatProcessorGeometryTest, ProceduralSurfaces) {
    const std::string disc = " 1 0.5 0 2 0 1 1 0.5 0 2 0 1";
    const std::string square =
        "nubs 1 1 open open none none 2 2 0 1 1 1 0 1 1 1 0 0 0 1 0 0 0 1 0 1 1 0";
    const std::string profile = "straight 3 0 0 0 0 1 I I 0 0 0 0 0 1 ";
    using Check = std::function<void(const CvNlibSurface*)>;
    const auto distanceFromZ = [](double radius) -> Check {
        return [radius](const CvNlibSurface* surface) {
            ExpectSamples(surface, [radius](const point& p) {
                EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), radius, 1e-6);
            });
        };
    };
    const auto inPlaneZ = [](double z) -> Check {
        return [z](const CvNlibSurface* surface) {
            ExpectSamples(surface, [z](const point& p) { EXPECT_NEAR(p.z, z, 1e-9); });
        };
    };
    // Surfaces that do not evaluate are checked by the box of their NURBS form.
    const auto boxAround = [](double radius, double height) -> Check {
        return [radius, height](const CvNlibSurface* surface) {
            minmaxbox box{};
            ASSERT_EQ(surface->GetMinMaxBox(box), 1000);
            EXPECT_NEAR(box.xmin, -radius, 0.01);
            EXPECT_NEAR(box.ymax, radius, 0.01);
            EXPECT_NEAR(box.zmin, 0.0, 0.01);
            EXPECT_NEAR(box.zmax, height, 0.01);
        };
    };
    struct Case {
        const char* what;
        int version;
        std::string subtype;
        long status;
        CvNlibSurfaceMinorType type;
        Check test;
    };
    const Case cases[] = {
        {"rotsur 400", 400, "rotsur " + profile + "F 0 F 2 F 0 F 6.2831853071795862" + disc, 1000,
         CvNlibSurfaceMinorRevolution, distanceFromZ(3.0)},
        {"rotsur 400 without a bound", 400, "rotsur " + profile + "I I F 0 F 1" + disc, 1001,
         CvNlibSurfaceMinorNurbs, nullptr},
        {"rotsur 700 ranges", 700,
         "rotsur " + profile + "none F 0 F 2 F 0 F 6.2831853071795862 a b c d" + disc, 1000,
         CvNlibSurfaceMinorRevolution, distanceFromZ(3.0)},
        {"rotsur 700 without a bound", 700,
         "rotsur " + profile + "none F 0 F 2 I F 1 a b c d" + disc, 1001, CvNlibSurfaceMinorNurbs,
         nullptr},
        {"rotsur 700 full", 700, "rotsur " + profile + "full " + square + " 0" + disc, 1000,
         CvNlibSurfaceMinorNurbs, inPlaneZ(0.0)},
        {"sumsur", 400,
         "sumsur straight 0 0 0 1 0 0 I I straight 0 0 0 0 1 0 I I 0 0 0 F 0 F 1 F 0 F 1" + disc,
         1000, CvNlibSurfaceMinorTabulatedCylinder, nullptr},
        {"sumsur along an ellipse", 400,
         "sumsur straight 0 0 0 1 0 0 I I ellipse 0 0 0 0 0 1 1 0 0 1 I I 0 0 0 F 0 F 1 F 0 F 1" +
             disc,
         1001, CvNlibSurfaceMinorNurbs, nullptr},
        {"pipe", 400, "pipesur 2 " + kSpine + " null_curve F 0 F 1" + disc, 1000,
         CvNlibSurfaceMinorPipe, boxAround(2.0, 10.0)},
        {"inward pipe", 400, "pipesur -2 " + kSpine + " null_curve F 0 F 1" + disc, 1000,
         CvNlibSurfaceMinorInverted, nullptr},
        {"sweep", 300,
         "sweepsur normal straight 0 0 0 0 1 0 I I straight 0 0 0 0 0 1 I I normal 1 0 0 0 0 0 1 "
         "0 0 0 1 0 0 0 1 0 1 0 5 7 8 " +
             square + " 0" + disc,
         1000, CvNlibSurfaceMinorInverted, nullptr},
        {"angled sweep", 300,
         "sweepsur angled straight 0 0 0 0 1 0 I I straight 0 0 0 0 0 1 I I normal 1 0 0 0 0 0 1 "
         "0 0 0 1 0 0 0 1 0 1 0 5 7 8 " +
             square + " 0" + disc,
         1001, CvNlibSurfaceMinorNurbs, nullptr},
        {"offset 201", 201, "offsur " + kPlaneZ0 + " 2 1 2 3 4 forward", 1000,
         CvNlibSurfaceMinorOffset, nullptr},
        {"offset 300, second sense reversed", 300,
         "offsur " + kPlaneZ0 + " 2 1 2 3 4 forward reversed" + disc.substr(0, 0), 1001,
         CvNlibSurfaceMinorNurbs, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Converted made(c.version, {"spline-surface forward { " + c.subtype + " } I I I I"});
        EXPECT_EQ(made.status, c.status) << c.what;
        if (c.status != 1000)
            continue;
        const CvNlibSurface* surface = made.Surface();
        ASSERT_NE(surface, nullptr) << c.what;
        EXPECT_EQ(surface->GetMinorType(), c.type) << c.what;
        if (c.test)
            c.test(surface);
    }
}

// A reversed spline surface's normal runs against the one its subtype makes: a pipe's points
// away from the spine, a negative radius turns it inward, and a reversed spline turns it again.
TEST_F(SatProcessorGeometryTest, ReversedSplineSurfaceTurnsItsNormal) {
    struct Case {
        const char* sense;
        const char* radius;
        CvNlibSurfaceMinorType type;
    };
    for (const Case& c : {Case{"forward", "2", CvNlibSurfaceMinorPipe},
                          Case{"reversed", "2", CvNlibSurfaceMinorInverted},
                          Case{"reversed", "-2", CvNlibSurfaceMinorPipe}}) {
        SCOPED_TRACE(std::string(c.sense) + " " + c.radius);
        Converted made(400,
                       {"spline-surface " + std::string(c.sense) + " { pipesur " + c.radius + " " +
                        kSpine + " null_curve F 0 F 1 1 0.5 0 2 0 1 1 0.5 0 2 0 1 } I I I I"});
        ASSERT_EQ(made.status, 1000);
        ASSERT_NE(made.Surface(), nullptr);
        EXPECT_EQ(made.Surface()->GetMinorType(), c.type);
        minmaxbox box{};
        ASSERT_EQ(made.Surface()->GetMinMaxBox(box), 1000);
        EXPECT_NEAR(box.xmax, 2.0, 0.01);
        EXPECT_NEAR(box.zmax, 10.0, 0.01);
    }
}

} // namespace
