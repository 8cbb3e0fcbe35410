// The faces the kit road makes of the fixtures and of the other kernel's layouts stay the faces
// it made when the table below was recorded: each file read into the kit and every B-rep
// cleaned, as the converter does before writing, and the result compared by its counts, its
// vertex positions and the end points of its parameter-space curves.

#include "../cv_temp_file.h"
#include "kit_read.h"
#include "kit_test.h"

#include "generators/exchange_files.h"

#include "CvHeaderInfo.h"
#include "CvTSLibClean.h"
#include "CvTSLibIgesRead.h"
#include "CvTSLibSatRead.h"
#include "CvTranslationOptions.h"

#include "IwBSplineCurve.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwLoopuse.h"
#include "IwVertex.h"

#include <string>

namespace {

// What the comparison reads of the B-reps of one file: counts, and sums over the vertices and
// over both ends of every parameter-space curve. A face whose vertex or curve end moves by more
// than the tolerance changes a sum by that much; a curve refined otherwise changes the count of
// the curves' points.
struct Digest {
    unsigned long breps = 0;
    unsigned long faces = 0;
    unsigned long loops = 0;
    unsigned long uses = 0;
    unsigned long vertices = 0;
    IwVector3d vertexSum{0, 0, 0};
    IwVector2d uvEndSum{0, 0};
    // The points of the parameter-space curves, all of them polylines or cubic pieces.
    unsigned long uvPoints = 0;
};

void Add(const IwBrep& brep, Digest& digest) {
    ++digest.breps;

    IwTA<IwVertex*> vertices;
    ASSERT_EQ(brep.GetVertices(vertices), IW_SUCCESS);
    digest.vertices += vertices.GetSize();
    for (unsigned long v = 0; v < vertices.GetSize(); ++v)
        digest.vertexSum = digest.vertexSum + vertices[v]->GetPoint();
    IwTA<IwFace*> faces;
    ASSERT_EQ(brep.GetFaces(faces), IW_SUCCESS);
    digest.faces += faces.GetSize();
    for (unsigned long f = 0; f < faces.GetSize(); ++f) {
        IwTA<IwLoopuse*> loopuses;
        ASSERT_EQ(faces[f]->GetUpwardLoopuses(loopuses), IW_SUCCESS);
        digest.loops += loopuses.GetSize();
        for (unsigned long l = 0; l < loopuses.GetSize(); ++l) {
            IwTA<IwEdgeuse*> uses;
            ASSERT_EQ(loopuses[l]->GetEdgeuses(uses), IW_SUCCESS);
            digest.uses += uses.GetSize();
            for (unsigned long u = 0; u < uses.GetSize(); ++u) {
                const IwCurve* uv = uses[u]->GetUVTrimCurvePointer();
                if (!uv)
                    continue;
                if (const auto* spline = dynamic_cast<const IwBSplineCurve*>(uv))
                    digest.uvPoints += spline->GetNumberControlPoints();
                const IwExtent1d interval = uv->GetNaturalInterval();
                for (const double t : {interval.GetMin(), interval.GetMax()}) {
                    IwVector3d end;
                    ASSERT_EQ(uv->EvaluatePoint(t, end), IW_SUCCESS);
                    digest.uvEndSum = digest.uvEndSum + IwVector2d(end.x, end.y);
                }
            }
        }
    }
}

class KitFaceDigestTest : public KitTest {
protected:
    // The digest of the B-reps the kit road writes of the file at path: each cleaned, or as
    // read where it cannot be cleaned.
    Digest Make(const std::string& path) {
        sx::test::KitReadArrays read;
        CvHeaderInfo header;
        const bool iges = path.ends_with(".igs");
        const long status =
            iges ? CvTSLibIgesRead(context, path.c_str(), logger, CvImportOptions(), header,
                                   &read.points, &read.curves, &read.surfaces, &read.breps,
                                   &read.instances, nullptr)
                 : CvTSLibSatRead(context, path.c_str(), logger, CvImportOptions(), header,
                                  &read.points, &read.curves, &read.surfaces, &read.breps,
                                  &read.instances, nullptr);
        EXPECT_EQ(status, 1000);
        Digest digest;
        for (unsigned long i = 0; i < read.breps.GetSize(); ++i) {
            IwBrep* cleaned = nullptr;
            if (CvTSLibBrepClean(context, read.breps[i], read.breps[i]->GetTolerance(), cleaned) ==
                1000) {
                Add(*cleaned, digest);
                delete cleaned;
            } else {
                Add(*read.breps[i], digest);
            }
        }
        return digest;
    }

    sx::test::RecordingLogger logger;
};

struct DigestCase {
    const char* file;
    Digest expected;
};

// The fixture of the given name, or the file of a generated layout: "kernel_faces.igs", six faces
// of the other kernel's layout (three circles, three pentagons); "kernel_solid.igs", its small
// solid; "exchange.igs", the first faces of the project's generated exchange file, whose
// model-space curves run far from their surfaces.
std::string InputPath(const std::string& name) {
    if (name == "kernel_faces.igs")
        return CvWriteTempFile(name, sx::bench::GenerateIgesKernelFaces(6, 20261216));
    if (name == "kernel_solid.igs")
        return CvWriteTempFile(name, sx::bench::GenerateIgesKernelSolid());
    if (name == "exchange.igs") {
        const std::string path = CvTempPath(name);
        sx::bench::WriteIgesExchangeFile(path, 40000, 20261213);
        return path;
    }
    return sx::test::FixturePath(name);
}

// Within this of the recorded sums, per vertex or curve end summed.
constexpr double kMoved = 1e-6;

void ExpectNear(double actual, double recorded, unsigned long terms) {
    EXPECT_NEAR(actual, recorded, kMoved * static_cast<double>(terms));
}

TEST_F(KitFaceDigestTest, FacesStayAsRecorded) {
    // Files read into the kit with B-reps, and the generated layouts.
    const DigestCase cases[] = {
        {"iges_cube_bad_loop.igs", {1, 5, 5, 20, 8, {4, 4, 4}, {4, -20}, 40}},
        {"iges_cube_missing_curve.igs", {1, 4, 4, 16, 8, {4, 4, 4}, {8, -16}, 32}},
        {"iges_cube_open_outer.igs", {2, 6, 6, 24, 12, {4, 6, 6}, {8.008, -15.992}, 48}},
        {"iges_cube_open_void.igs", {1, 6, 6, 24, 8, {4, 4, 4}, {-8.881784197e-16, -24}, 48}},
        {"iges_cube_pcurves.igs", {1, 6, 6, 24, 8, {4, 4, 4}, {24, 24}, 48}},
        {"iges_cube_reversed_faces.igs", {1, 6, 6, 24, 8, {4, 4, 4}, {8.024, -24}, 48}},
        {"iges_cube_solid.igs", {1, 6, 6, 24, 8, {4, 4, 4}, {-8.881784197e-16, -24}, 48}},
        {"iges_cube_split_shell.igs", {5, 6, 6, 24, 24, {12, 12, 12}, {16.032, 8.032}, 48}},
        {"iges_cylinder_solid.igs", {1, 3, 3, 6, 2, {2, 0, 2}, {4, 2.22044604925e-16}, 106}},
        {"iges_free_surface_and_points.igs", {1, 1, 1, 4, 4, {20, 20, 4}, {4, 4}, 8}},
        {"iges_hole_outside_loop.igs", {1, 1, 2, 8, 8, {28, 28, 0}, {56, -56}, 16}},
        {"iges_kit_whole_sphere.igs",
         {1, 1, 1, 4, 2, {0, 1.22464679915e-15, -2.99951956532e-31}, {12.5663706144, 1440}, 8}},
        {"iges_kit_cone_short_of_apex.igs", {3, 3, 3, 8, 8, {0, 0, 249.99975}, {6, 1082}, 84}},
        {"iges_kit_sphere_pole_seam.igs",
         {1,
          1,
          1,
          18,
          18,
          {85.2567726746, -59.0402194322, 131.069250403},
          {25.9947622166, 11504.9257505},
          306}},
        {"iges_preferred_parameter_loop.igs",
         {1, 1, 1, 4, 4, {19.4682451594, 19.4682451594, 20}, {4, 4}, 8}},
        {"iges_read_surfaces.igs", {2, 2, 2, 8, 6, {4, 4, 2}, {8, 0}, 16}},
        {"iges_read_trimmed.igs", {3, 3, 4, 16, 16, {24, 24, 8}, {24.016, 24.016}, 32}},
        {"iges_trimmed_cone.igs", {3, 3, 3, 8, 8, {0, 0, 200}, {206, -196}, 110}},
        {"iges_unused_face.igs", {1, 1, 1, 4, 4, {4, 2, 0}, {4.008, 8.008}, 8}},
        {"sat_cube_exploded_v700.sat",
         {1, 6, 6, 24, 8, {40, 40, 40}, {240, 1.06581410364e-14}, 48}},
        {"sat_cube_missing_edge_v700.sat", {1, 5, 5, 20, 8, {40, 40, 40}, {200, -40}, 40}},
        {"sat_cube_v3000.sat", {1, 6, 6, 24, 8, {40, 40, 40}, {240, 1.06581410364e-14}, 48}},
        {"sat_cube_v700.sat", {1, 6, 6, 24, 8, {40, 40, 40}, {240, 1.06581410364e-14}, 48}},
        {"sat_cube_void_v700.sat",
         {1, 12, 12, 48, 16, {80, 80, 80}, {336.048, -1.37667655054e-14}, 96}},
        {"sat_dimpled_cube_v700.sat",
         {1, 8, 10, 28, 10, {42, 47, 55}, {249.797381681, 2.41421356237}, 1468}},
        // The dimpled cube with one dimple's ellipse half a unit off both its faces: the image on
        // the sphere follows the ellipse's feet in a few cubic spans.
        {"sat_dimpled_cube_ellipse_off_face_v700.sat",
         {1, 8, 10, 28, 10, {42, 47, 55}, {249.797381681, 2.45364129293}, 1468}},
        {"sat_intcurve_tails_v2400.sat", {1, 1, 1, 4, 4, {20, 20, 0}, {40, 40}, 8}},
        {"sat_leading_integers_v2600.sat", {1, 1, 1, 4, 4, {20, 20, 0}, {40, 40}, 8}},
        {"sat_sphere_cap_around_pole_v700.sat",
         {1, 1, 1, 1, 1, {-13.2287565553, 0, 0}, {1, 1.46216660023}, 493}},
        {"kernel_faces.igs",
         {6,
          6,
          6,
          18,
          18,
          {8670.43891619, 922.808570946, 0.683709115283},
          {20.9394891214, 18.5010101876},
          57}},
        {"exchange.igs",
         {2, 2, 2, 8, 8, {357.186827747, -201.707016683, -20.520801086}, {7.953252, 6.351062}, 44}},
        {"kernel_solid.igs",
         {1, 7, 7, 30, 10, {500, 0, 273.205081}, {30.4641016, 30.4641016}, 340}},
    };
    for (const DigestCase& c : cases) {
        SCOPED_TRACE(c.file);
        const Digest d = Make(InputPath(c.file));
        const Digest& e = c.expected;
        EXPECT_EQ(d.breps, e.breps);
        EXPECT_EQ(d.faces, e.faces);
        EXPECT_EQ(d.loops, e.loops);
        EXPECT_EQ(d.uses, e.uses);
        ASSERT_EQ(d.vertices, e.vertices);
        ExpectNear(d.vertexSum.x, e.vertexSum.x, e.vertices);
        ExpectNear(d.vertexSum.y, e.vertexSum.y, e.vertices);
        ExpectNear(d.vertexSum.z, e.vertexSum.z, e.vertices);
        ExpectNear(d.uvEndSum.x, e.uvEndSum.x, 2 * e.uses);
        ExpectNear(d.uvEndSum.y, e.uvEndSum.y, 2 * e.uses);
        EXPECT_EQ(d.uvPoints, e.uvPoints);
    }
}

} // namespace
