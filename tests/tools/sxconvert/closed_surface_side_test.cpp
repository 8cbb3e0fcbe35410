// Faces on a sphere and a torus bounded by circles, one side or the other of them as the loops'
// senses and the face's sense say, through the program: read, written to IGES and to SAT, and
// measured each time.

#include "converter_run.h"
#include "cv_temp_file.h"
#include "read_objects.h"

#include "CvNlibCollectionTrimLoop.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibIgesRead.h"
#include "CvNlibStack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using sx::test::ProgramRun;
using sx::test::RunConverter;

// A circle of radius r at height z about the Z axis, running counterclockwise seen from above
// when n is 1 and clockwise when it is -1.
struct Circle {
    double z;
    double r;
    int n;
};

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// A SAT body of one face on surface (a SAT surface record without its index), bounded by the
// circles, each a loop of one coedge on a closed edge with one vertex.
std::string OneFaceBody(const std::string& surface, const std::vector<Circle>& circles,
                        const char* sense) {
    std::vector<std::string> records = {
        "body $-1 -1 $-1 $1 $-1 $-1 #", "lump $-1 -1 $-1 $-1 $2 $0 #",
        "shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #",
        "face $-1 -1 $-1 $-1 $5 $2 $-1 $4 " + std::string(sense) + " single #", surface};
    for (std::size_t i = 0; i < circles.size(); ++i) {
        const Circle& c = circles[i];
        const auto at = [&](int k) { return "$" + std::to_string(5 + 6 * i + k); };
        const std::string next = i + 1 < circles.size() ? at(6) : "$-1";
        const std::string z = Number(c.z);
        records.push_back("loop $-1 -1 $-1 " + next + " " + at(1) + " $3 #");
        records.push_back("coedge $-1 -1 $-1 " + at(1) + " " + at(1) + " $-1 " + at(2) +
                          " forward " + at(0) + " $-1 #");
        records.push_back("edge $-1 -1 $-1 " + at(3) + " -3.141592653589793 " + at(3) +
                          " 3.141592653589793 " + at(1) + " " + at(4) + " forward @7 unknown #");
        records.push_back("vertex $-1 -1 $-1 " + at(2) + " " + at(5) + " #");
        records.push_back("ellipse-curve $-1 -1 $-1 0 0 " + z + " 0 0 " + std::to_string(c.n) +
                          " " + Number(c.r) + " 0 0 1 I I #");
        records.push_back("point $-1 -1 $-1 " + Number(-c.r) + " 0 " + z + " #");
    }
    std::string text = "700 0 1 0\n12 Hand written 7 ACIS 7 24 Wed Dec 16 05:15:00 2026\n"
                       "1 9.9999999999999995e-07 1e-10\n";
    for (std::size_t i = 0; i < records.size(); ++i)
        text += "-" + std::to_string(i) + " " + records[i] + "\n";
    return text + "End-of-ACIS-data\n";
}

// The area and the centre's height of the one face --areas prints for path.
void MeasureFace(const std::string& path, double& area, double& z) {
    const ProgramRun run = RunConverter({"--areas", path});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    double x = 0.0, y = 0.0;
    const std::size_t at = run.out.find("face 1 of object 1: area ");
    ASSERT_NE(at, std::string::npos) << run.out;
    ASSERT_EQ(std::sscanf(run.out.c_str() + at, "face 1 of object 1: area %lf centre %lf %lf %lf",
                          &area, &x, &y, &z),
              4)
        << run.out;
}

// The outer loop flag of the one face (510) of an IGES file: 1 when its first loop bounds it
// from outside, 0 when its loops are holes in the surface's whole domain.
int OuterLoopFlag(const std::string& iges) {
    const std::size_t at = iges.find("\n510,");
    if (at == std::string::npos)
        return -1;
    int surface = 0, loops = 0, flag = -1;
    return std::sscanf(iges.c_str() + at + 1, "510,%d,%d,%d", &surface, &loops, &flag) == 3 ? flag
                                                                                            : -1;
}

// Whether at lies inside the closed polygon by the even-odd rule.
bool InsidePolygon(const std::vector<point>& polygon, const point& at) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const point& a = polygon[i];
        const point& b = polygon[j];
        if ((a.y > at.y) != (b.y > at.y) && at.x < a.x + (at.y - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
    }
    return inside;
}

// Reads the one face of an IGES file as an outside reader would: its surface, its loops'
// model-space curves dropped into the surface's parameters, and the outer loop flag. The loops
// must close in the parameters without crossing the surface's seam, and, taken as polygons there,
// bound the region that holds inside and not outside: the first loop less the others when the
// flag names it the outer loop, else the whole parameter range less every loop.
void CheckParameterLoops(const std::string& iges, const point& inside, const point& outside) {
    CvNlibStack workspace;
    CvReadObjects read;
    double tolerance = 0.0;
    ASSERT_EQ(CvNlibIgesRead(iges.c_str(), workspace(), false, tolerance, read.points, read.curves,
                             read.surfaces, read.trimmed, nullptr),
              1000);
    ASSERT_EQ(read.trimmed.size(), 1u);
    const CvNlibTrimmedSurface& face = *read.trimmed[0];
    const CvNlibSurface& surface = *face.GetSurface();
    ASSERT_TRUE(surface.CanDropPoint());
    double umin = 0.0, umax = 0.0, vmin = 0.0, vmax = 0.0;
    ASSERT_EQ(surface.GetParameterRange(umin, umax, vmin, vmax), 1000);
    std::vector<std::vector<point>> polygons;
    for (const CvNlibTrimLoop* loop : face.GetTrimLoops()) {
        ASSERT_EQ(loop->GetModelSpaceLoop()->GetMinorType(), CvNlibCurveMinorComposite);
        const auto* chain = static_cast<const CvNlibCompositeCurve*>(loop->GetModelSpaceLoop());
        std::vector<point> polygon;
        for (const CvNlibCurve* const* member = chain->Begin(); member != chain->End(); ++member) {
            double t0 = 0.0, t1 = 0.0;
            ASSERT_EQ((*member)->GetParameterRange(t0, t1), 1000);
            for (int k = 0; k < 360; ++k) {
                point p{}, uv{};
                ASSERT_EQ((*member)->Evaluate(t0 + k * (t1 - t0) / 360.0, p), 1000);
                ASSERT_EQ(surface.DropPoint(p, uv.x, uv.y), 1000);
                if (!polygon.empty()) {
                    const point& before = polygon.back();
                    EXPECT_LT(std::fabs(uv.x - before.x), 0.25 * (umax - umin)) << "seam";
                    EXPECT_LT(std::fabs(uv.y - before.y), 0.25 * (vmax - vmin)) << "seam";
                }
                polygon.push_back(uv);
            }
        }
        polygons.push_back(polygon);
    }
    const int flag = OuterLoopFlag(CvReadWholeFile(iges));
    ASSERT_TRUE(flag == 0 || flag == 1);
    const auto inRegion = [&](const point& p) {
        point uv{};
        EXPECT_EQ(surface.DropPoint(p, uv.x, uv.y), 1000);
        bool in = flag == 0 || InsidePolygon(polygons[0], uv);
        for (std::size_t i = flag == 1 ? 1 : 0; i < polygons.size(); ++i)
            in = in && !InsidePolygon(polygons[i], uv);
        return in;
    };
    EXPECT_TRUE(inRegion(inside));
    EXPECT_FALSE(inRegion(outside));
}

constexpr char kSphere[] = "sphere-surface $-1 -1 $-1 0 0 15 20 1 0 0 0 0 1 forward_v I I I I #";
constexpr char kTorus[] = "torus-surface $-1 -1 $-1 0 0 0 0 0 1 20 5 1 0 0 forward_v I I I I #";

// The top and the bottom of the sphere of centre (0, 0, 15) and radius 20.
constexpr point kTop{0.0, 0.0, 35.0};
constexpr point kBottom{0.0, 0.0, -5.0};

// On that sphere, the radius of the circle at height z.
double OnSphere(double z) {
    return std::sqrt(400.0 - (z - 15.0) * (z - 15.0));
}

TEST(ClosedSurfaceSides, FacesKeepTheirSideThroughIgesAndSat) {
    // On the sphere, the radii of the circles half a unit and 10 from the centre's height.
    const double nearCentre = OnSphere(15.5);
    const double band = OnSphere(5.0);
    const struct Case {
        const char* name;
        const char* surface;
        std::vector<Circle> circles;
        const char* sense;
        double area;
        double z;
        // Whether the written IGES face names its loop as its outer boundary.
        int outerFlag;
        // Whether the files written read back as the same face here. They hold the surface's
        // NURBS form: the side of the loops is read from their senses on a NURBS sphere, not
        // yet on a NURBS torus, where the region inside the loops is taken.
        bool readBack;
        // On the sphere, a point of the face and one off it, to be told apart by the IGES
        // face's loops in its surface's parameters.
        bool onSphere = false;
        point inside{};
        point outside{};
    } cases[] = {
        // clang-format off
        // A circle just above or below the centre bounds a cap or the larger part of the sphere.
        {"cap above", kSphere, {{15.5, nearCentre, 1}}, "forward", 2450.44, 25.25, 1, true,
         true, kTop, kBottom},
        {"part below", kSphere, {{15.5, nearCentre, -1}}, "forward", 2576.11, 5.25, 0, true,
         true, kBottom, kTop},
        {"part above", kSphere, {{14.5, nearCentre, 1}}, "forward", 2576.11, 24.75, 0, true,
         true, kTop, kBottom},
        {"cap below", kSphere, {{14.5, nearCentre, -1}}, "forward", 2450.44, 4.75, 1, true,
         true, kBottom, kTop},
        {"part below, reversed", kSphere, {{15.5, nearCentre, 1}}, "reversed", 2576.11, 5.25, 0,
         true, true, kBottom, kTop},
        // Two circles around both poles: the band between them.
        {"band", kSphere, {{5.0, band, 1}, {25.0, band, -1}}, "forward", 2513.27, 15.0, 0, true,
         true, point{12.0, 16.0, 15.0}, kTop},
        // Two circles at height 3 on a torus of radii 20 and 5: the strip over the top of the
        // tube between them, or the rest of the torus.
        {"torus strip", kTorus, {{3.0, 24.0, 1}, {3.0, 16.0, -1}}, "forward", 1165.27, 4.31362, 0,
         true},
        {"torus less the strip", kTorus, {{3.0, 24.0, -1}, {3.0, 16.0, 1}}, "forward", 2782.57,
         -1.80640, 0, false},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stem = std::string("side_") + std::to_string(&c - cases);
        const std::string input =
            CvWriteTempFile(stem + ".sat", OneFaceBody(c.surface, c.circles, c.sense));
        const std::string iges = CvTempPath(stem + "_out.igs");
        const std::string sat = CvTempPath(stem + "_out.sat");
        for (const std::string& output : {iges, sat}) {
            const ProgramRun run = RunConverter({input, output});
            ASSERT_EQ(run.exitStatus, 0) << run.err;
        }
        for (const std::string& path : {input, iges, sat}) {
            if (path != input && !c.readBack)
                continue;
            SCOPED_TRACE(path);
            double area = 0.0, z = 0.0;
            MeasureFace(path, area, z);
            EXPECT_NEAR(area, c.area, 1e-3 * c.area);
            EXPECT_NEAR(z, c.z, 1e-3 * (std::fabs(c.z) + 1.0));
        }
        EXPECT_EQ(OuterLoopFlag(CvReadWholeFile(iges)), c.outerFlag);
        if (c.onSphere)
            CheckParameterLoops(iges, c.inside, c.outside);
    }
}

// IGES gives the loops of a trimmed surface no sense: the outer boundary of this cap of a NURBS
// sphere runs clockwise about it. On a surface closed all round the loops' senses alone tell a
// reader of SAT the face's side, so the SAT written must give the loop the face's sense.
TEST(ClosedSurfaceSides, TrimmedSurfaceLoopsTakeTheFaceSenseInSat) {
    // A copy, so that the program's log is not left among the fixtures.
    const std::string input =
        CvWriteTempFile("cap_clockwise.igs",
                        CvReadWholeFile(SX_FIXTURES_DIR "/iges_sphere_cap_clockwise_outer.igs"));
    const std::string sat = CvTempPath("cap_clockwise_out.sat");
    const ProgramRun run = RunConverter({input, sat});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    for (const std::string& path : {input, sat}) {
        SCOPED_TRACE(path);
        double area = 0.0, z = 0.0;
        MeasureFace(path, area, z);
        EXPECT_NEAR(area, 2450.44, 2.45);
        EXPECT_NEAR(z, 25.25, 0.03);
    }
}

} // namespace
