// Constructs that other senders write, converted there and back: what comes back keeps its faces
// and the box of its edges, and the summary counts what a reader of the output gets back.

#include "brep_topology.h"
#include "converted_files.h"
#include "converter_run.h"
#include "cv_temp_file.h"
#include "recording_logger.h"

#include "SxConversion.h"
#include "SxConvertLog.h"
#include "SxConvertModel.h"

#include "CvIdentifier.h"
#include "CvNlibCollectionBrep.h"
#include "CvNlibCollectionTrimLoop.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibCurveConics.h"
#include "CvNlibCurveWrappers.h"
#include "CvNlibObject.h"
#include "CvPointFunctions.h"
#include "CvStdAutoPtr.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using ::testing::Contains;

namespace {

using sx::test::kFixtures;
using sx::test::ProgramRun;
using sx::test::RunConverter;

// Each fixture converted into the other format and back: nothing is left out on the way, and both
// files hold one B-rep of the fixture's faces, its edges in the fixture's box within the file's
// resolution.
TEST(SenderConstructs, RoundTripsKeepFacesAndEdgeBoxes) {
    struct Row {
        const char* fixture;
        const char* through;
        unsigned faces;
        minmaxbox box;
        double tolerance;
    };
    const minmaxbox square{0, 10, 0, 10, 0, 0};
    // The loop's parameter-space square on the cone patch, not its flat model-space square.
    const minmaxbox conePatch{
        2.3005919347617048, 8.135647634296264, 2.3005919347617048, 8.135647634296264, 2.5, 7.5};
    for (const Row& row :
         {Row{"sat_intcurve_tails_v2400.sat", ".igs", 1, square, 1e-6},
          Row{"sat_leading_integers_v2600.sat", ".igs", 1, square, 1e-6},
          Row{"sat_cube_v3000.sat", ".igs", 6, {0, 10, 0, 10, 0, 10}, 1e-6},
          Row{"sat_closed_c0_edge_v700.sat", ".igs", 1, square, 1e-6},
          // Its vertex at the curve's start, whose end misses it widely.
          Row{"sat_closed_c0_edge_wide_gap_v700.sat", ".igs", 1, square, 1e-6},
          // Two of its edges tolerant, their curves from parameter-space curves on the face.
          Row{"sat_tolerant_edge_pcurves_v700.sat", ".igs", 1, square, 1e-6},
          Row{"iges_preferred_parameter_loop.igs", ".sat", 1, conePatch, 1e-3},
          // A band round a cylinder: where each of its circles crosses the seam,
          // the circle's parameter-space image jumps from u = 1 back to u = 0.
          Row{"iges_loop_across_seam.igs", ".sat", 1, {-50, 50, -50, 50, 25, 75}, 1e-3}}) {
        SCOPED_TRACE(row.fixture);
        const std::string original = kFixtures + row.fixture;
        const std::string stem = CvTempPath(std::string("construct_") + row.fixture);
        const std::string there = stem + row.through;
        const std::string back =
            stem + "_back" + std::filesystem::path(original).extension().string();
        SxConvertResult result;
        ASSERT_EQ(ConvertFile(original, there, result), 1000);
        EXPECT_EQ(result.notCreated, 0u);
        EXPECT_TRUE(result.lost.IsEmpty());
        ASSERT_EQ(ConvertFile(there, back, result), 1000);
        EXPECT_TRUE(result.lost.IsEmpty());
        for (const std::string& path : {there, back}) {
            const ConvertedFile file(path);
            ASSERT_EQ(file.status, 1000) << path;
            const auto breps = file.Breps();
            ASSERT_EQ(breps.size(), 1u) << path;
            EXPECT_EQ(breps[0]->CountFaces(), row.faces) << path;
            ExpectBox(EdgeBox(*breps[0]), row.box, row.tolerance);
        }
    }
}

// The faces and the total area that the program's --areas run measures in the file at path.
void MeasureAreas(const std::string& path, unsigned& faces, double& area) {
    const ProgramRun run =
        RunConverter({"--areas", "--log", CvTempPath("measured_areas.log"), path});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::size_t at = run.out.find("areas:    ");
    ASSERT_NE(at, std::string::npos) << run.out;
    ASSERT_EQ(std::sscanf(run.out.c_str() + at, "areas: %u faces, area %lf", &faces, &area), 2);
}

// A loop of a sender whose approximated curves miss the exact lines they meet by more than the
// file's resolution: its composite curves leave gaps between their members, in model space and in
// parameter space, and from the last member back to the first. The face is written to SAT and
// back, and keeps its area.
TEST(SenderConstructs, LoopsWithGapsBetweenTheirMembersKeepTheirFaces) {
    const std::string original = kFixtures + "iges_loop_with_gaps.igs";
    const std::string there = CvTempPath("loop_with_gaps.sat");
    const std::string back = CvTempPath("loop_with_gaps_back.igs");
    const ProgramRun toSat = RunConverter({original, there});
    ASSERT_EQ(toSat.exitStatus, 0) << toSat.err;
    EXPECT_NE(toSat.out.find("written:  1 trimmed surface to "), std::string::npos) << toSat.out;
    EXPECT_EQ(toSat.out.find("not given back"), std::string::npos) << toSat.out;
    // The bridges are told.
    EXPECT_NE(toSat.out.find("messages: 1 warnings, 0 errors"), std::string::npos) << toSat.out;
    const ProgramRun toIges = RunConverter({there, back});
    ASSERT_EQ(toIges.exitStatus, 0) << toIges.err;
    EXPECT_NE(toIges.out.find("written:  1 B-rep (1 face) to "), std::string::npos) << toIges.out;
    // An 8 by 8 square whose bottom and top sides bulge out in parabolas 0.4 deep.
    const double exact = 64.0 + 2.0 * (2.0 / 3.0) * 8.0 * 0.4;
    unsigned faces = 0;
    double area = 0.0;
    MeasureAreas(original, faces, area);
    EXPECT_EQ(faces, 1u);
    EXPECT_NEAR(area, exact, 1e-4 * exact);
    for (const std::string& path : {there, back}) {
        unsigned written = 0;
        double kept = 0.0;
        MeasureAreas(path, written, kept);
        EXPECT_EQ(written, 1u) << path;
        EXPECT_NEAR(kept, area, 1e-6 * area) << path;
    }
}

// Gaps that a file's bound allows are closed, each repair that adds geometry with one warning
// for its surface; wider ones are refused with the message of a curve that cannot be converted,
// and as each file holds nothing else, the conversion fails with nothing written. The plate above
// with its right side cut short at both ends: gaps up to half a per cent of the loop's size (0.0624
// here) are bridged by straights, in SAT and in IGES alike (whose writer leaves the gaps within
// twenty of its tolerances as they are). A closed edge whose curve misses its vertex at the far
// end: the whole curve where the miss is within ten of the curve's fitting tolerance (0.001), which
// keeps it as it is; beyond that the edge is a point.
TEST(SenderConstructs, GapsAreClosedWithinTheFilesBoundOnly) {
    struct Row {
        const char* fixture;
        const char* output;
        const char* summary; // refused: nothing is written, and the conversion fails
        const char* messages;
        const char* logged;
    };
    for (const Row& row : {
             Row{"iges_loop_gap_within_bound.igs", "loop_gap.sat",
                 "written:  1 trimmed surface to ", "messages: 1 warnings, 0 errors",
                 "Warning: A trimmed surface is written with 4 gaps between the curves of its "
                 "trim loops bridged by straights, the widest 0.055 across (tolerance 1e-06)"},
             Row{"iges_loop_gap_beyond_bound.igs", "loop_gap.sat", nullptr, nullptr,
                 "Error:   Unable to write trimmed surface 1 of the file: a gap of 0.07 between "
                 "the curves of a trim loop is wider than the 0.0624"},
             Row{"iges_loop_gap_within_bound.igs", "loop_gap.igs",
                 "written:  1 trimmed surface to ", "messages: 1 warnings, 0 errors",
                 "Warning: A trimmed surface is written with 3 gaps between the curves of its "
                 "trim loops bridged by straights, the widest 0.055 across (tolerance 1e-06)"},
             Row{"iges_loop_gap_beyond_bound.igs", "loop_gap.igs", nullptr, nullptr,
                 "Error:   Unable to write trimmed surface 1 of the file: a gap of 0.07 between "
                 "the curves of a trim loop is wider than the 0.0624"},
             Row{"sat_closed_c0_edge_gap_within_closing_v700.sat", "closing_gap.igs",
                 "written:  1 B-rep (1 face) to ", "messages: 0 warnings, 0 errors", ""},
             Row{"sat_closed_c0_edge_gap_beyond_closing_v700.sat", "closing_gap.igs", nullptr,
                 nullptr,
                 "Error:   Unable to write B-rep 1 of the file: its 3D trimmed NURBS curve could "
                 "not be converted"},
         }) {
        SCOPED_TRACE(row.fixture);
        const std::string log = CvTempPath("closed_gap.log");
        const ProgramRun run =
            RunConverter({"--log", log, kFixtures + row.fixture, CvTempPath(row.output)});
        if (row.summary) {
            ASSERT_EQ(run.exitStatus, 0) << run.err;
            EXPECT_NE(run.out.find(row.summary), std::string::npos) << run.out;
            EXPECT_NE(run.out.find(row.messages), std::string::npos) << run.out;
        } else {
            EXPECT_EQ(run.exitStatus, 1) << run.out;
            EXPECT_NE(run.err.find("nothing of what was read was written"), std::string::npos)
                << run.err;
        }
        EXPECT_NE(CvReadWholeFile(log).find(row.logged), std::string::npos) << CvReadWholeFile(log);
    }
}

// The most control points of any NURBS curve (126) of an IGES file: each entity's parameters
// start a line of the parameter section with its type and its last control point's index.
int MostCurvePoints(const std::string& iges) {
    std::istringstream lines(iges);
    int most = 0;
    for (std::string line; std::getline(lines, line);) {
        int last = 0;
        if (line.size() > 72 && line[72] == 'P' && std::sscanf(line.c_str(), "126,%d,", &last) == 1)
            most = std::max(most, last + 1);
    }
    return most;
}

// A sender that declares a resolution of 1e-8 but rounds the poles of its parameter-space curves
// on a sphere of revolution (u 3.141592644 for pi), half a micrometre off the pole in model space.
// The face's own model-space curves, two half circles, agree with those curves as far as the
// sender's parameters do: they are written as they are, not fitted to the parameter-space curves
// with thousands of pieces, and the face keeps its area, 1.5 radians of a sphere of radius 49.
TEST(SenderConstructs, ParameterLoopsRoundedAtPolesKeepTheirOwnModelSpaceCurves) {
    const std::string original = kFixtures + "iges_sphere_wedge_pole_rounding.igs";
    const std::string there = CvTempPath("wedge_pole_rounding.igs");
    SxConvertResult result;
    ASSERT_EQ(ConvertFile(original, there, result), 1000);
    EXPECT_EQ(result.written.trimmedSurfaces, 1u);
    EXPECT_EQ(MostCurvePoints(CvReadWholeFile(there)), 5);
    const double exact = 1.5 * 2.0 * 49.0 * 49.0;
    for (const std::string& path : {original, there}) {
        unsigned faces = 0;
        double area = 0.0;
        MeasureAreas(path, faces, area);
        EXPECT_EQ(faces, 1u) << path;
        EXPECT_NEAR(area, exact, 1e-4 * exact) << path;
    }
}

// Points along c, member by member through composite curves.
void AddPointsAlong(const CvNlibCurve& c, std::vector<point>& points) {
    if (c.GetMinorType() == CvNlibCurveMinorComposite) {
        const auto& composite = static_cast<const CvNlibCompositeCurve&>(c);
        for (CvNlibCurve* const* member = composite.Begin(); member != composite.End(); ++member)
            AddPointsAlong(**member, points);
        return;
    }
    ASSERT_TRUE(c.CanEvaluate());
    double start = 0.0, end = 0.0;
    ASSERT_EQ(c.GetParameterRange(start, end), 1000);
    for (int i = 0; i <= 32; ++i) {
        point p{};
        ASSERT_EQ(c.Evaluate(start + (end - start) * i / 32, p), 1000);
        points.push_back(p);
    }
}

// The same wedge, its one loop running clockwise in the surface's parameters as the sender wrote
// it: SAT gives loops their sense, and a reader takes the face on the left of its loop on a
// surface closed all round, so the loop is written turned, anticlockwise in the parameters of the
// surface written. Points near the poles, which have no place along the surface's closed
// direction, are left out of the loop's polygon there.
TEST(SenderConstructs, LoopOfAFaceOnASurfaceOfRevolutionIsWrittenWithTheFaceOnItsLeft) {
    const std::string there = CvTempPath("wedge_pole_rounding.sat");
    SxConvertResult result;
    ASSERT_EQ(ConvertFile(kFixtures + "iges_sphere_wedge_pole_rounding.igs", there, result), 1000);
    const ConvertedFile file(there);
    ASSERT_EQ(file.status, 1000);
    ASSERT_EQ(file.Breps().size(), 1u);
    CvStdVector<CvNlibTrimmedSurface*> faces;
    ASSERT_EQ(file.Breps()[0]->MakeTrimmedSurfaces(faces), 1000);
    ASSERT_EQ(faces.size(), 1u);
    const CvStdAutoPtr<CvNlibTrimmedSurface> face(faces[0]);
    const CvNlibSurface* surface = face->GetSurface();
    ASSERT_TRUE(surface && surface->CanDropPoint());
    ASSERT_EQ(face->GetTrimLoops().size(), 1u);
    std::vector<point> points;
    AddPointsAlong(*face->GetTrimLoops()[0]->GetModelSpaceLoop(), points);
    double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
    ASSERT_EQ(surface->GetParameterRange(u0, u1, v0, v1), 1000);
    bool closedU = false, closedV = false;
    ASSERT_EQ(surface->IsClosed(closedU, closedV), 1000);
    ASSERT_TRUE(!closedU && closedV);
    std::vector<point> polygon;
    for (const point& p : points) {
        double u = 0.0, v = 0.0;
        ASSERT_EQ(surface->DropPoint(p, u, v), 1000);
        if (u - u0 < 1e-3 * (u1 - u0) || u1 - u < 1e-3 * (u1 - u0))
            continue;
        // Along the closed direction each point is taken within half a period of the one before.
        if (!polygon.empty())
            v -= (v1 - v0) * std::round((v - polygon.back().y) / (v1 - v0));
        polygon.push_back(point{u, v, 0.0});
    }
    ASSERT_GE(polygon.size(), 8u);
    double twiceArea = 0.0;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
        twiceArea += polygon[j].x * polygon[i].y - polygon[i].x * polygon[j].y;
    EXPECT_GT(twiceArea, 0.0);
}

// The written wedge read back: its one loop starts at a pole and passes both, where a point
// dropped onto the pole takes any parameter along it. As written, its pcurve runs along each pole
// it passes. Without the pcurve the way round each pole comes from the loop's sense: so read,
// and turned, the same loop bounds the rest of the sphere. Turned with its pcurve (the coedge
// and the pcurve both reversed), the pcurve runs clockwise in the parameters and bounds the rest
// of the sphere too, as read and as converted to IGES and to SAT again.
TEST(SenderConstructs, LoopThroughBothPolesBoundsTheFaceOnItsLeft) {
    const std::string there = CvTempPath("wedge_through_poles.sat");
    SxConvertResult result;
    ASSERT_EQ(ConvertFile(kFixtures + "iges_sphere_wedge_pole_rounding.igs", there, result), 1000);
    const std::string written = CvReadWholeFile(there);
    // The coedge record's sense, its loop and its pcurve.
    const std::string coedgeEnd = "$7 forward $5 $11";
    const std::size_t coedge = written.find(coedgeEnd);
    ASSERT_NE(coedge, std::string::npos);
    std::string withoutPcurve = written;
    withoutPcurve.replace(coedge, coedgeEnd.size(), "$7 forward $5 $-1");
    std::string turned = written;
    turned.replace(coedge, coedgeEnd.size(), "$7 reversed $5 $-1");
    std::string turnedWithPcurve = written;
    turnedWithPcurve.replace(coedge, coedgeEnd.size(), "$7 reversed $5 $11");
    const std::string pcurveSense = "pcurve $-1 0 forward";
    const std::size_t pcurve = turnedWithPcurve.find(pcurveSense);
    ASSERT_NE(pcurve, std::string::npos);
    turnedWithPcurve.replace(pcurve, pcurveSense.size(), "pcurve $-1 0 reversed");
    const double wedge = 1.5 * 2.0 * 49.0 * 49.0;
    const double sphere = 4.0 * M_PI * 49.0 * 49.0;
    const struct {
        const char* name;
        std::string text;
        double area;
    } cases[] = {{"as written", written, wedge},
                 {"without its pcurve", withoutPcurve, wedge},
                 {"turned, without its pcurve", turned, sphere - wedge},
                 {"turned with its pcurve", turnedWithPcurve, sphere - wedge}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stem = CvTempPath("wedge_" + std::to_string(&c - cases));
        const std::string path =
            CvWriteTempFile("wedge_" + std::to_string(&c - cases) + ".sat", c.text);
        const std::string converted[] = {stem + "_again.igs", stem + "_again.sat"};
        for (const std::string& to : converted) {
            SxConvertResult result;
            ASSERT_EQ(ConvertFile(path, to, result), 1000) << to;
        }
        for (const std::string& measured : {path, converted[0], converted[1]}) {
            unsigned faces = 0;
            double area = 0.0;
            MeasureAreas(measured, faces, area);
            EXPECT_EQ(faces, 1u) << measured;
            EXPECT_NEAR(area, c.area, 1e-5 * c.area) << measured;
        }
    }
}

// SAT has free surfaces and points only as a reader gives them back: a surface as a one-face
// sheet body, a point as a point; the summary counts them and says what the surface becomes.
TEST(SenderConstructs, FreeSurfacesAndPointsComeBackFromSat) {
    const std::string there = CvTempPath("free_surface.sat");
    const std::string back = CvTempPath("free_surface_back.igs");
    SxConvertResult result;
    ASSERT_EQ(ConvertFile(kFixtures + "iges_free_surface_and_points.igs", there, result), 1000);
    EXPECT_EQ(result.written.points, 2u);
    EXPECT_EQ(result.written.surfaces, 1u);
    EXPECT_TRUE(result.lost.IsEmpty());
    EXPECT_EQ(SxComesBackAs(SxFormat::Sat, result.written), "surfaces as one-face sheet bodies");
    ASSERT_EQ(ConvertFile(there, back, result), 1000);
    for (const std::string& path : {there, back}) {
        const ConvertedFile file(path);
        ASSERT_EQ(file.status, 1000) << path;
        EXPECT_EQ(file.counts.points, 2u) << path;
        EXPECT_EQ(file.counts.breps, 1u) << path;
        EXPECT_EQ(file.counts.brepFaces, 1u) << path;
        ASSERT_EQ(file.Breps().size(), 1u);
        ExpectBox(EdgeBox(*file.Breps()[0]), {0, 10, 0, 10, 0, 2}, 1e-6);
    }
    EXPECT_EQ(SxComesBackAs(SxFormat::Iges, result.written), "");
}

// An object that cannot be written is reported with its kind and the kind of the curve that could
// not be converted, and the rest of the file is written; what a reader of the output would not
// give back is counted as lost: coordinate systems in SAT.
TEST(SenderConstructs, WhatCannotBeWrittenIsReportedAndTheRestWritten) {
    const CvNlibStraight line(0, 0, 0, 10, 0, 0);
    // Both ends at one point inside an open line: no curve runs from there back to there.
    CvNlib3DTrimmedCurve nowhere;
    ASSERT_EQ(nowhere.SetBaseCurve(&line, CvMakePoint(5, 0, 0), CvMakePoint(5, 0, 0)), 1000);
    CvNlibCoordinateSystem system;
    ASSERT_EQ(system.SetStandardGlobalSystem(), 1000);
    SxConvertModel model;
    const CvNoIdentifier id;
    ASSERT_EQ(model.PassTolerance(1e-6), 1000);
    ASSERT_EQ(model.PassCurve(id, &line), 1000);
    ASSERT_EQ(model.PassCurve(id, &nowhere), 1000);
    ASSERT_EQ(model.PassCoordinateSystem(id, &system), 1000);
    for (const char* name : {"unwritable.igs", "unwritable.sat"}) {
        SCOPED_TRACE(name);
        sx::test::RecordingLogger logger;
        SxObjectCounts written, lost;
        ASSERT_EQ(
            SxWriteFile(model, CvTempPath(name), CvExportOptions(), logger, nullptr, written, lost),
            1000);
        EXPECT_EQ(written.curves, 1u);
        EXPECT_EQ(lost.curves, 1u);
        const bool sat = SxFormatOf(name) == SxFormat::Sat;
        EXPECT_EQ(written.coordinateSystems, sat ? 0u : 1u);
        EXPECT_EQ(lost.coordinateSystems, sat ? 1u : 0u);
        EXPECT_THAT(logger.calls, Contains("5 Unable to write curve 2 of the file: its 3D "
                                           "trimmed straight could not be converted"));
        const ConvertedFile file(CvTempPath(name));
        ASSERT_EQ(file.status, 1000);
        EXPECT_EQ(file.counts.curves, 1u);
        EXPECT_EQ(file.counts.coordinateSystems, written.coordinateSystems);
    }
}

} // namespace
