#include "cv_test.h"
#include "recording_importer.h"
#include "recording_logger.h"
#include "sat_mutation.h"
#include "sat_processing.h"

#include "generators/exchange_files.h"

#include "CvNlibCollectionBrep.h"
#include "CvNlibCollectionSolidComponents.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibCurve.h"
#include "CvNlibSat.h"
#include "CvNlibSurface.h"
#include "CvNlibSurfaceSphereTorus.h"
#include "CvNlibSurfaceWrappers.h"
#include "CvPointFunctions.h"
#include "CvTranslationOptions.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>
#include <random>

using sx::test::RecordingImporter;
using sx::test::RecordingLogger;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

using SatReadTest = CvTest;

const std::string kCube = SX_FIXTURES_DIR "/sat_cube_v700.sat";

// The worker over a text given as the options' input source, under a name no file has.
struct TextRead {
    explicit TextRead(std::string text, CvSatFile* file = nullptr) : source(std::move(text)) {
        options.inputSource = static_cast<CvLowLevelAsciiInput*>(&source);
        status = CvNlibSatRead(CvStdString("no/such/file.sat"), file, workspace(), importer, logger,
                               options, nullptr);
    }

    CvTextSource source;
    CvImportOptions options;
    CvNlibStack workspace;
    RecordingImporter importer;
    RecordingLogger logger;
    long status = 0;
};

// Deletes what a vector form handed over.
template <class T> void DeleteAll(CvStdVector<T*>& objects) {
    for (T* object : objects)
        delete object;
}

TEST_F(SatReadTest, CubeReadsAsOneBrepWithStageMessagesInOrder) {
    CvNlibStack workspace;
    RecordingImporter importer;
    RecordingLogger logger;
    CvSatFile file;
    const CvImportOptions options;
    ASSERT_EQ(CvNlibSatRead(CvStdString(kCube.c_str()), &file, workspace(), importer, logger,
                            options, nullptr),
              1000);
    // The counts twice: once from the driver, once with the header inside the hand-over.
    EXPECT_THAT(importer.calls, ElementsAre("counts 0 0 0 0 1 6", "header", "counts 0 0 0 0 1 6",
                                            "tolerance 1e-06", "brep 0 6"));
    std::vector<std::string> stages;
    for (const std::string& call : logger.calls) {
        if (call.rfind("2 ", 0) == 0)
            stages.push_back(call);
    }
    EXPECT_THAT(stages,
                ElementsAre("2 CV SAT v1.0.6", "2 Reading " + kCube, "2 Processing " + kCube,
                            "2 Transferring " + kCube, "2 Finished with " + kCube));
    EXPECT_EQ(logger.calls.back(), "2 Finished with " + kCube);
    // The caller's file model holds the parsed records.
    EXPECT_EQ(file.GetNumberEntities(), 89u);
}

TEST_F(SatReadTest, InputSourceIsReadInsteadOfTheNamedFile) {
    TextRead read(SatFixtureText("sat_cube_v700.sat"));
    EXPECT_EQ(read.status, 1000);
    EXPECT_THAT(read.importer.calls, Contains("brep 0 6"));
    EXPECT_THAT(read.logger.calls, Contains("2 Reading no/such/file.sat"));
}

TEST_F(SatReadTest, FailuresOfOpeningParsingAndHandingOver) {
    CvNlibStack workspace;
    RecordingImporter importer;
    RecordingLogger logger;
    const CvImportOptions options;
    EXPECT_EQ(CvNlibSatRead(CvStdString(SX_FIXTURES_DIR "/missing.sat"), nullptr, workspace(),
                            importer, logger, options, nullptr),
              1001);
    EXPECT_TRUE(importer.calls.empty());

    // A failed hand-over ends the read with its status; the caller's file still holds the file.
    CvSatFile file;
    RecordingImporter refusing;
    refusing.FailCall(5, 1001);
    EXPECT_EQ(CvNlibSatRead(CvStdString(kCube.c_str()), &file, workspace(), refusing, logger,
                            options, nullptr),
              1001);
    EXPECT_EQ(file.GetNumberEntities(), 89u);

    RecordingLogger silent;
    silent.FailCall(1, 1001);
    EXPECT_EQ(CvNlibSatRead(CvStdString(kCube.c_str()), nullptr, workspace(), importer, silent,
                            options, nullptr),
              1001);
}

// The header's tolerance, units and body count, the records sent and the ones left.
TEST_F(SatReadTest, HeaderDecidesToleranceUnitsAndHowManyRecordsAreSent) {
    const auto text = [](const std::string& counts, const std::string& units) {
        return counts + "\n@4 test @4 ACIS @4 date\n" + units +
               "\n-0 body $-1 -1 $-1 $-1 $-1 $-1 #\n-1 point $-1 -1 $-1 1 2 3 #\n"
               "-2 point $-1 -1 $-1 4 5 6 #\nEnd-of-ACIS-data\n";
    };
    {
        // A body count of 2 sends the first two records: the body (which makes nothing) and the
        // point after it.
        TextRead read(text("700 0 2 0", "25.4 1e-06 1e-10"));
        EXPECT_EQ(read.status, 1000);
        EXPECT_THAT(read.importer.calls,
                    ElementsAre("counts 0 0 0 0 1 0", "header", "counts 0 0 0 0 1 0",
                                "tolerance 1e-06", "point 1 (1, 2, 3)"));
    }
    {
        // Without a count, as many records as there are bodies; without a tolerance, 1e-5.
        TextRead read(text("700 0 0 0", "1 0 1e-10"));
        EXPECT_EQ(read.status, 1000);
        EXPECT_THAT(read.importer.calls, Contains("tolerance 1e-05"));
        EXPECT_THAT(read.importer.calls, Not(Contains("point 1 (1, 2, 3)")));
        EXPECT_THAT(read.logger.calls,
                    Contains("4 Unable to find tolerance in file.  Using 1e-5."));
    }
}

// What the vector forms hand over, deleted with it.
struct VectorForms {
    ~VectorForms() {
        DeleteAll(points);
        DeleteAll(curves);
        DeleteAll(surfaces);
        DeleteAll(trimmed);
        DeleteAll(breps);
    }

    CvNlibStack workspace;
    double tolerance = 0.0;
    CvStdVector<CvNlibPoint*> points;
    CvStdVector<CvNlibCurve*> curves;
    CvStdVector<CvNlibSurface*> surfaces;
    CvStdVector<CvNlibTrimmedSurface*> trimmed;
    CvStdVector<CvNlibBrep*> breps;
};

TEST_F(SatReadTest, VectorFormsCollectCopiesTheCallerOwns) {
    VectorForms read;
    CvNlibStack& workspace = read.workspace;
    const CvImportOptions options;
    double& tolerance = read.tolerance;
    CvStdVector<CvNlibPoint*>& points = read.points;
    CvStdVector<CvNlibCurve*>& curves = read.curves;
    CvStdVector<CvNlibSurface*>& surfaces = read.surfaces;
    CvStdVector<CvNlibTrimmedSurface*>& trimmed = read.trimmed;
    CvStdVector<CvNlibBrep*>& breps = read.breps;
    EXPECT_EQ(CvNlibSatRead(kCube.c_str(), workspace(), options, tolerance, points, curves,
                            surfaces, trimmed, breps, nullptr),
              1000);
    EXPECT_EQ(tolerance, 1e-6);
    ASSERT_EQ(breps.size(), 1u);
    EXPECT_EQ(breps[0]->CountFaces(), 6u);
    // Without a B-rep vector the B-rep arrives as its faces.
    EXPECT_EQ(CvNlibSatRead(kCube.c_str(), workspace(), options, tolerance, points, curves,
                            surfaces, trimmed, nullptr),
              1000);
    EXPECT_EQ(trimmed.size(), 6u);
    EXPECT_EQ(CvNlibSatRead(nullptr, workspace(), options, tolerance, points, curves, surfaces,
                            trimmed, nullptr),
              1002);
}

// A reversed sphere face whose loop goes around the sphere's pole: the sphere is turned so that
// the loop keeps off its poles and its seam, and writers give the face the loop bounds.
TEST_F(SatReadTest, SphereCapAroundThePoleIsTurnedOffThePole) {
    VectorForms read;
    const std::string cap = SX_FIXTURES_DIR "/sat_sphere_cap_around_pole_v700.sat";
    ASSERT_EQ(CvNlibSatRead(cap.c_str(), read.workspace(), CvImportOptions(), read.tolerance,
                            read.points, read.curves, read.surfaces, read.trimmed, read.breps,
                            nullptr),
              1000);
    ASSERT_EQ(read.breps.size(), 1u);
    const CvNlibSolidComponents& store = read.breps[0]->GetComponents();
    ASSERT_EQ(store.GetNumberFaces(), 1u);
    const CvNlibSurface* surface = store.GetFace(0)->m_surface;
    ASSERT_EQ(surface->GetMinorType(), CvNlibSurfaceMinorInverted);
    surface = static_cast<const CvNlibInvertedSurface*>(surface)->GetBaseSurface();
    ASSERT_EQ(surface->GetMinorType(), CvNlibSurfaceMinorIgnoreParameterization);
    surface = static_cast<const CvNlibIgnoreParameterizationSurface*>(surface)->GetBaseSurface();
    ASSERT_EQ(surface->GetMinorType(), CvNlibSurfaceMinorSphere);
    double box[4] = {};
    ASSERT_EQ(FindSphereLoopBox(static_cast<const CvNlibSphere*>(surface), store.GetEdge(0).curve,
                                box[0], box[1], box[2], box[3]),
              1000);
    // The circle of 41.4 degrees around the pole lies around the middle of the parameters (as
    // far as ten samples of it tell).
    const double reach = std::acos(15.0 / 20.0);
    EXPECT_NEAR(box[0], std::numbers::pi - reach, 0.06);
    EXPECT_NEAR(box[1], std::numbers::pi + reach, 0.06);
    EXPECT_NEAR(box[2], -reach, 0.06);
    EXPECT_NEAR(box[3], reach, 0.06);
}

// A face on a rolling-ball blend of radius 1 between the planes z = 0 and x = 0, carried (as
// version 3100 files carry it) by its centre and contact curves only: the centre runs along
// (1, t * t / 10, 1), unevenly in its parameter. The surface made is the ball's: every point lies
// at the radius from the centre at its v, u is the share of the arc's angle from the first
// contact, and the surface meets each plane tangentially; the face's edges are its contacts.
TEST_F(SatReadTest, RollingBallBlendFaceIsMadeOnTheBallsSurface) {
    VectorForms read;
    const std::string blend = SX_FIXTURES_DIR "/sat_rolling_ball_blend_face_v3100.sat";
    ASSERT_EQ(CvNlibSatRead(blend.c_str(), read.workspace(), CvImportOptions(), read.tolerance,
                            read.points, read.curves, read.surfaces, read.trimmed, read.breps,
                            nullptr),
              1000);
    ASSERT_EQ(read.breps.size(), 1u);
    const CvNlibSolidComponents& store = read.breps[0]->GetComponents();
    ASSERT_EQ(store.GetNumberFaces(), 1u);
    const CvNlibSurface* surface = store.GetFace(0)->m_surface;
    ASSERT_TRUE(surface->CanEvaluate() && surface->CanEvaluateDeriv());
    double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
    ASSERT_EQ(surface->GetParameterRange(u0, u1, v0, v1), 1000);
    EXPECT_DOUBLE_EQ(u0, 0.0);
    EXPECT_DOUBLE_EQ(u1, 1.0);
    EXPECT_DOUBLE_EQ(v0, 0.0);
    EXPECT_DOUBLE_EQ(v1, 10.0);
    const double quarter = std::numbers::pi / 2.0;
    for (int i = 0; i <= 8; ++i) {
        for (int j = 0; j <= 40; ++j) {
            const double u = i / 8.0, v = j / 4.0;
            point p{};
            ASSERT_EQ(surface->Evaluate(u, v, p), 1000);
            // From the centre (1, y, 1) down to the plane z = 0, turning towards x = 0.
            const point expected{1.0 - std::sin(u * quarter), v * v / 10.0,
                                 1.0 - std::cos(u * quarter)};
            EXPECT_NEAR(p.x, expected.x, 1e-6) << u << " " << v;
            EXPECT_NEAR(p.y, expected.y, 1e-6) << u << " " << v;
            EXPECT_NEAR(p.z, expected.z, 1e-6) << u << " " << v;
            point du{}, dv{}, duv{};
            ASSERT_EQ(surface->EvaluateDeriv(u, v, du, dv, duv), 1000);
            // Across the blend at a quarter turn of the radius per unit of u.
            EXPECT_NEAR(std::hypot(du.x, du.y, du.z), quarter, 1e-4) << u << " " << v;
            if (i == 0) {
                EXPECT_NEAR(du.z, 0.0, 1e-4) << v;
            }
            if (i == 8) {
                EXPECT_NEAR(du.x, 0.0, 1e-4) << v;
            }
        }
    }
    // The edges along the blend are the contacts with the planes.
    for (unsigned e = 0; e < store.GetNumberEdges(); ++e) {
        const CvNlibCurve* curve = store.GetEdge(e).curve;
        double t0 = 0.0, t1 = 0.0;
        ASSERT_EQ(curve->GetParameterRange(t0, t1), 1000);
        point p{};
        ASSERT_EQ(curve->Evaluate(0.5 * (t0 + t1), p), 1000);
        EXPECT_NEAR(std::hypot(p.x - 1.0, p.z - 1.0), 1.0, 1e-6) << e;
    }
}

// A square whose bottom edge is an intersection curve: its approximation starts at the edge's
// start vertex (0, 0, 0), but its range starts 0.05 further on. Each edge's curve, in its NURBS
// form, runs from its start vertex to its end vertex: the bottom one takes the whole approximation
// rather than stop 0.05 short of its vertex.
TEST_F(SatReadTest, EdgeOfIntcurveWhoseRangeStopsShortOfItsVertexReachesIt) {
    VectorForms read;
    const std::string square = SX_FIXTURES_DIR "/sat_intcurve_range_short_of_vertex_v700.sat";
    ASSERT_EQ(CvNlibSatRead(square.c_str(), read.workspace(), CvImportOptions(), read.tolerance,
                            read.points, read.curves, read.surfaces, read.trimmed, read.breps,
                            nullptr),
              1000);
    ASSERT_EQ(read.breps.size(), 1u);
    const CvNlibSolidComponents& store = read.breps[0]->GetComponents();
    ASSERT_EQ(store.GetNumberEdges(), 4u);
    for (unsigned e = 0; e < store.GetNumberEdges(); ++e) {
        const CvNlibSolidEdge& edge = store.GetEdge(e);
        curve* nurbs = nullptr;
        ASSERT_EQ(edge.curve->MakeSingleNurbs(read.workspace(), CvNlibCurveNurbsExact, 1e-7, nurbs),
                  1000);
        const CvNlibCURVE form(nurbs, read.workspace());
        point start{}, end{};
        ASSERT_EQ(form.GetEndPoints(start, end), 1000);
        EXPECT_LT(Distance(start, store.GetVertex(edge.startVertex)), 1e-6) << e;
        EXPECT_LT(Distance(end, store.GetVertex(edge.endVertex)), 1e-6) << e;
    }
}

TEST_F(SatReadTest, CExportReturnsZeroOrOneAndWritesOnlyOnSuccess) {
    CvNlibStack workspace;
    long pointCount = -7;
    point* points = nullptr;
    long curveCount = -7;
    curve** curves = nullptr;
    long surfaceCount = -7;
    surface** surfaces = nullptr;
    EXPECT_EQ(CvNlibSatRead(SX_FIXTURES_DIR "/missing.sat", workspace(), &pointCount, &points,
                            &curveCount, &curves, &surfaceCount, &surfaces),
              1);
    EXPECT_EQ(pointCount, -7);
    EXPECT_EQ(surfaceCount, -7);
    EXPECT_EQ(CvNlibSatRead((std::string(SX_FIXTURES_DIR) + "/sat_wires_v700.sat").c_str(),
                            workspace(), &pointCount, &points, &curveCount, &curves, &surfaceCount,
                            &surfaces),
              0);
    // One curve from the first body, six from the assembly of the second.
    EXPECT_EQ(pointCount, 0);
    EXPECT_EQ(curveCount, 7);
    EXPECT_EQ(surfaceCount, 0);
    ASSERT_NE(curves, nullptr);
    EXPECT_NE(curves[6], nullptr);
    EXPECT_EQ(CvNlibSatRead(kCube.c_str(), workspace(), &pointCount, &points, &curveCount, &curves,
                            &surfaceCount, &surfaces),
              0);
    EXPECT_EQ(surfaceCount, 6);
    EXPECT_EQ(CvNlibSatRead(kCube.c_str(), workspace(), nullptr, &points, &curveCount, &curves,
                            &surfaceCount, &surfaces),
              1);
}

// Files of later versions keep their bodies: curves whose data ends with a tail, subtypes that
// carry their numbers (a curve on a surface of revolution whose profile is referred to again),
// bodies with one more integer.
TEST_F(SatReadTest, LaterVersionsKeepTheirBodies) {
    for (const auto& [name, brep] :
         {std::pair<const char*, const char*>{"sat_intcurve_tails_v2400.sat", "brep 0 1"},
          {"sat_leading_integers_v2600.sat", "brep 0 1"},
          {"sat_cube_v3000.sat", "brep 0 6"},
          {"sat_intcurve_on_revolved_surface_v3100.sat", "curve 1"}}) {
        const std::string path = std::string(SX_FIXTURES_DIR "/") + name;
        CvNlibStack workspace;
        RecordingImporter importer;
        RecordingLogger logger;
        ASSERT_EQ(CvNlibSatRead(CvStdString(path.c_str()), nullptr, workspace(), importer, logger,
                                CvImportOptions(), nullptr),
                  1000)
            << name;
        EXPECT_THAT(importer.calls, Contains(brep)) << name;
        for (const std::string& call : logger.calls)
            EXPECT_TRUE(call.rfind("4 ", 0) != 0 && call.rfind("5 ", 0) != 0) << name << call;
    }
}

// A lone edge outside any body gives its curve: in a version 1900 file its exactcur data ends
// with the tail of later versions. A record that cannot be read is reported and makes nothing.
TEST_F(SatReadTest, LoneEdgeGivesItsCurveAndAnUnreadableRecordIsReported) {
    TextRead edge(SatFixtureText("sat_exactcur_edge_v1900.sat"));
    EXPECT_EQ(edge.status, 1000);
    EXPECT_THAT(edge.importer.calls, Contains("curve 0"));
    for (const std::string& call : edge.logger.calls)
        EXPECT_TRUE(call.rfind("4 ", 0) != 0 && call.rfind("5 ", 0) != 0) << call;

    // Read with the layout of version 1800 the curve does not fit, and the edge says why.
    std::string older = SatFixtureText("sat_exactcur_edge_v1900.sat");
    older.replace(0, 4, "1800");
    TextRead failed(older);
    EXPECT_EQ(failed.status, 1000);
    EXPECT_THAT(failed.importer.calls, Not(Contains("curve 0")));
    EXPECT_THAT(failed.logger.calls,
                Contains("4 SAT record 3 (intcurve-curve) cannot be read; kept as text"));
    EXPECT_THAT(failed.logger.calls,
                Contains("5 Unable to make edge #0: the curve of edge #0, record #3 "
                         "(intcurve-curve), could not be read"));

    TextRead unreadable(SatFixtureText("sat_unreadable_record_only.sat"));
    EXPECT_EQ(unreadable.status, 1000);
    EXPECT_THAT(unreadable.logger.calls,
                Contains("4 SAT record 0 (straight-curve) cannot be read; kept as text"));
}

// Whatever damage a fixture suffers, reading and converting it ends with a status, under the
// sanitizers, and never loops.
TEST_F(SatReadTest, DamagedFixturesEndWithStatusesOnly) {
    std::mt19937 random(20261214);
    for (const char* name : {"sat_cube_v700.sat", "sat_cube_open_v700.sat", "sat_wires_v700.sat",
                             "sat_cube_missing_edge_v700.sat", "sat_records_v1100.sat",
                             "sat_subtypes_v700.sat", "sat_intcurve_tails_v2400.sat"}) {
        const std::string original = SatFixtureText(name);
        for (int round = 0; round < 60; ++round) {
            const std::string text = Mutate(original, random);
            TextRead read(text);
            EXPECT_TRUE(read.status == 1000 || read.status == 1001) << read.status << " for\n"
                                                                    << text;
        }
    }
}

// The benchmark's body: six sides of n by n faces read as one closed B-rep whose shared edges
// and vertices are made once.
TEST_F(SatReadTest, GeneratedBodyReadsAsOneClosedBrep) {
    TextRead read(sx::bench::GenerateSatBody(54));
    EXPECT_EQ(read.status, 1000);
    EXPECT_THAT(read.importer.calls, Contains("counts 0 0 0 0 1 54"));
    EXPECT_THAT(read.importer.calls, Contains("brep 0 54"));
}

} // namespace
