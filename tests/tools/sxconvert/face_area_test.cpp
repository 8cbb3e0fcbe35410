// The developer's face-area measure: faces of known area read as a conversion reads them and as
// written to SAT, loops round and over a ball, and the program's --areas run.

#include "converted_files.h"
#include "converter_run.h"
#include "cv_temp_file.h"
#include "recording_logger.h"

#include "SxConvertLog.h"
#include "SxFaceArea.h"
#include "SxFaceAreas.h"

#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibCurveConics.h"
#include "CvNlibSurfaceFromCurves.h"
#include "CvNlibSurfaceSphereTorus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using sx::test::kFixtures;
using sx::test::ProgramRun;
using sx::test::RunConverter;

constexpr double kPi = std::numbers::pi;

// Measures every face of the fixture of that name into result, as `--areas` does.
void MeasureFixture(const std::string& fixture, SxAreaResult& result) {
    sx::test::RecordingLogger logger;
    SxConvertLog log(logger, nullptr);
    ASSERT_EQ(SxMeasureAreas(kFixtures + fixture, log, nullptr, result), 1000);
}

TEST(SxFaceAreas, FacesOfKnownAreaAsTheConversionReadsThem) {
    struct Case {
        const char* fixture;
        std::vector<double> areas;
    };
    const Case cases[] = {
        // A 10 by 10 square less a hole of radius 2.
        {"sat_plane_square_hole_v700.sat", {100.0 - 4.0 * kPi}},
        // A cylinder of radius 5 between two circles 4 apart, each running round it.
        {"sat_cylinder_band_v700.sat", {40.0 * kPi}},
        // The cap of depth 5 of a sphere of radius 20, its loop on a reversed face.
        {"sat_sphere_cap_around_pole_v700.sat", {200.0 * kPi}},
        // A 10 by 10 square on a flat spline patch, two of its edges tolerant: one's pcurve
        // refers to the parameter-space curve of its intcurve against the intcurve's sense, the
        // other's runs against its own data.
        {"sat_tolerant_edge_pcurves_v700.sat", {100.0}},
        // The cap round the apex of a lemon (major radius -3, tube radius 5) down to the circle
        // of radius 1 at height 3, the apex a loop of its own.
        {"sat_lemon_torus_cap_v700.sat",
         {10.0 * kPi * (1.0 - 3.0 * (std::acos(0.6) - std::acos(0.8)))}},
        // A cylinder of radius 1 and height 2: its two discs and the side between seam edges.
        {"iges_cylinder_solid.igs", {kPi, kPi, 4.0 * kPi}},
        // A whole sphere of radius 10 on its natural boundary.
        {"iges_kit_whole_sphere.igs", {400.0 * kPi}},
        // A surface on its own, a flat patch 10 by 10 rising 2 along one side, is one face over
        // its whole parameter range; the points beside it have no face.
        {"iges_free_surface_and_points.igs", {10.0 * std::sqrt(104.0)}},
        // A band 50 high round a cylinder of radius 50, each loop's parameter-space image jumping
        // back across the seam a quarter of the way round.
        {"iges_loop_across_seam.igs", {5000.0 * kPi}},
        // The cylinder of radius 50 and height 100 less a hole a quarter of the way round and 50
        // high, the hole's loop jumping across the seam and back.
        {"iges_hole_across_seam.igs", {8750.0 * kPi}},
        // A quarter of the cap 45 degrees round the pole of a sphere of radius 50, its loop going
        // along the pole and jumping back a period there: it still bounds the quarter only.
        {"iges_loop_along_pole.igs", {625.0 * kPi * (2.0 - std::numbers::sqrt2)}},
        // A sliver of a sphere of radius 10 at its pole, between meridians 0.0123 apart, whose
        // one pcurve comes up a meridian, runs along the pole down to the seam and round again
        // to the other meridian, then goes down it: turning sharp corners at its knots, it
        // bounds the sliver, not the rest of the sphere.
        {"sat_sphere_pole_lap_pcurve_v500.sat", {0.0281133}},
        // A whole sphere of radius 10 bounded by one seam edge used out and back, without
        // parameter-space curves: dropped, both runs fall on one line.
        {"sat_whole_sphere_seam_v700.sat", {400.0 * kPi}},
        // A patch 120 degrees round and 10 high of a tube of radius 5 across its seam, less a
        // hole 40 degrees round and 4 high, without parameter-space curves: the hole's loop
        // starts on the other side of the seam from the outer one.
        {"iges_tube_patch_across_seam.igs", {100.0 * kPi / 3.0 - 40.0 * kPi / 9.0}},
        // A quarter of a tube of radius 5 and height 10, on a tabulated cylinder, which has no
        // points of its own but its NURBS form.
        {"iges_tabulated_cylinder_face.igs", {25.0 * kPi}},
        // A square of side 10 offset by 2 along its normal: an offset surface is measured
        // through its base.
        {"iges_offset_surface_face.igs", {100.0}},
        // A torus of radii 20 and 5, a spline surface closed both ways, less two holes that
        // cross its seams (one both, one only round the axis); their loops, on a bounded surface,
        // run clockwise and name no outer boundary: the face is the whole torus less the holes.
        {"iges_torus_holes_across_seams.igs",
         {400.0 * kPi * kPi - 2.0 * (16.0 + 10.0 * std::sin(0.4)) - 18.0}},
        // The caps of a sphere of radius 10 north of latitude 60 and south of latitude -30, each
        // bounded by its circle and a seam edge out to the pole and back: each circle's curve
        // closes away from its vertex on the seam, where the loop runs on into the seam edge.
        {"iges_sphere_caps_circles_start_off_vertex.igs",
         {200.0 * kPi * (1.0 - std::sqrt(3.0) / 2.0), 100.0 * kPi}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        SxAreaResult result;
        ASSERT_NO_FATAL_FAILURE(MeasureFixture(c.fixture, result));
        EXPECT_EQ(result.unmeasured, 0u);
        ASSERT_EQ(result.faces.size(), c.areas.size());
        for (std::size_t i = 0; i < c.areas.size(); ++i) {
            EXPECT_EQ(result.faces[i].failure, "");
            EXPECT_NEAR(result.faces[i].measure.area, c.areas[i], 1e-4 * c.areas[i]) << i;
        }
    }
}

// Faces written to SAT through the object model measure there as in the file: spline surfaces
// whose loops have no parameter-space curves any more, dropped onto them and integrated along
// lines of either parameter.
TEST(SxFaceAreas, FacesWrittenToSatMeasureAsInTheFile) {
    const char* const fixtures[] = {
        // A whole sphere, its poles at the ends of its meridians.
        "iges_kit_whole_sphere.igs",
        // A sphere's cap round its pole, and a small one off it.
        "iges_sphere_cap_clockwise_outer.igs",
        "iges_kit_small_sphere_cap.igs",
        // A torus less two holes across its seams.
        "iges_torus_holes_across_seams.igs",
        // A cylinder's discs and its side between seam edges.
        "iges_cylinder_solid.igs",
    };
    for (const char* fixture : fixtures) {
        SCOPED_TRACE(fixture);
        const std::string written = CvTempPath(std::string(fixture) + ".sat");
        SxConvertResult converted;
        ASSERT_EQ(ConvertFile(kFixtures + fixture, written, converted), 1000);
        SxAreaResult file, sat;
        ASSERT_NO_FATAL_FAILURE(MeasureFixture(fixture, file));
        sx::test::RecordingLogger logger;
        SxConvertLog log(logger, nullptr);
        ASSERT_EQ(SxMeasureAreas(written, log, nullptr, sat), 1000);
        EXPECT_EQ(sat.unmeasured, 0u);
        ASSERT_EQ(sat.faces.size(), file.faces.size());
        for (std::size_t i = 0; i < file.faces.size(); ++i)
            EXPECT_NEAR(sat.faces[i].measure.area, file.faces[i].measure.area,
                        1e-6 * file.faces[i].measure.area)
                << i;
    }
}

// Flat faces, whose area element is the same everywhere, take their area and centre exactly from
// the region their loops bound: a square on a flat spline patch, and a square less a hole centred
// in it on a plane (the hole followed as a polygon, its area within the share given).
TEST(SxFaceAreas, FlatFacesTakeTheirCentreExactly) {
    struct Case {
        const char* fixture;
        double area;
        double areaShare;
        point centre;
    };
    const Case cases[] = {
        {"sat_tolerant_edge_pcurves_v700.sat", 100.0, 1e-14, {5.0, 5.0, 0.0}},
        {"sat_plane_square_hole_v700.sat", 100.0 - 4.0 * kPi, 1e-4, {5.0, 5.0, 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        SxAreaResult result;
        ASSERT_NO_FATAL_FAILURE(MeasureFixture(c.fixture, result));
        ASSERT_EQ(result.faces.size(), 1u);
        const SxFaceArea& measure = result.faces[0].measure;
        EXPECT_NEAR(measure.area, c.area, c.areaShare * c.area);
        EXPECT_NEAR(measure.centre.x, c.centre.x, 1e-12);
        EXPECT_NEAR(measure.centre.y, c.centre.y, 1e-12);
        EXPECT_NEAR(measure.centre.z, c.centre.z, 1e-12);
    }
}

// Faces that go round an axis, where the area element is the same all the way round but the
// points swing about the axis: their centres lie where the whole face puts them, however few
// cells the region needs.
TEST(SxFaceAreas, FacesRoundAnAxisTakeTheirCentreFromTheWholeTurn) {
    struct Case {
        const char* fixture;
        double area;
        point centre;
    };
    const Case cases[] = {
        // A band 2 high round a cylinder of radius 60, its one loop going up a seam edge, round
        // the top circle, down the seam edge again and round the bottom circle: on the axis.
        {"sat_cylinder_band_seam_edge_v700.sat", 240.0 * kPi, {0.0, 0.0, 29.0}},
        // A band 4 high round a cylinder of radius 5, a loop at each end.
        {"sat_cylinder_band_v700.sat", 40.0 * kPi, {0.0, 0.0, 2.0}},
        // A quarter turn of a torus of radii 20 and 5 between two circles round its tube: at
        // (2 R^2 + r^2) / (pi R) from the axis each way.
        {"sat_torus_quarter_v700.sat",
         100.0 * kPi * kPi,
         {825.0 / (20.0 * kPi), 825.0 / (20.0 * kPi), 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        SxAreaResult result;
        ASSERT_NO_FATAL_FAILURE(MeasureFixture(c.fixture, result));
        ASSERT_EQ(result.faces.size(), 1u);
        const SxFaceArea& measure = result.faces[0].measure;
        EXPECT_NEAR(measure.area, c.area, 1e-6 * c.area);
        const double near = 1e-5 * std::sqrt(c.area);
        EXPECT_NEAR(measure.centre.x, c.centre.x, near);
        EXPECT_NEAR(measure.centre.y, c.centre.y, near);
        EXPECT_NEAR(measure.centre.z, c.centre.z, near);
    }
}

// One unit cube placed five times by instances: moved, scaled by 2, turned about z and moved,
// moved through a nested definition, and moved again. Every placement has its own faces, with the
// cube's areas (four times as large where scaled) and centres placed as the cube is.
TEST(SxFaceAreas, EachPlacementOfAMemberTakesItsAreasAndPlacedCentres) {
    const point cubeCentres[6] = {{0.5, 0.5, 0.0}, {0.5, 0.5, 1.0}, {0.5, 0.0, 0.5},
                                  {1.0, 0.5, 0.5}, {0.5, 1.0, 0.5}, {0.0, 0.5, 0.5}};
    // p goes to the turn about z of scale * p, moved by the translation.
    const struct {
        double scale;
        double turn;
        point translation;
    } placements[] = {{1.0, 0.0, {5.0, 0.0, 0.0}},
                      {2.0, 0.0, {0.0, 5.0, 0.0}},
                      {1.0, kPi / 6.0, {0.0, -5.0, 0.0}},
                      {1.0, 0.0, {10.0, 0.0, 3.0}},
                      {1.0, 0.0, {5.0, 0.0, 5.0}}};
    SxAreaResult result;
    ASSERT_NO_FATAL_FAILURE(MeasureFixture("iges_cube_placements.igs", result));
    EXPECT_EQ(result.unmeasured, 0u);
    ASSERT_EQ(result.faces.size(), 30u);
    EXPECT_NEAR(result.area, 48.0, 1e-9);
    for (std::size_t i = 0; i < result.faces.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& placement = placements[i / 6];
        const point& p = cubeCentres[i % 6];
        const double c = std::cos(placement.turn), s = std::sin(placement.turn);
        const point x{placement.scale * p.x, placement.scale * p.y, placement.scale * p.z};
        const SxMeasuredFace& face = result.faces[i];
        EXPECT_EQ(face.object, i / 6 + 1);
        EXPECT_EQ(face.failure, "");
        EXPECT_NEAR(face.measure.area, placement.scale * placement.scale, 1e-9);
        EXPECT_NEAR(face.measure.centre.x, c * x.x - s * x.y + placement.translation.x, 1e-9);
        EXPECT_NEAR(face.measure.centre.y, s * x.x + c * x.y + placement.translation.y, 1e-9);
        EXPECT_NEAR(face.measure.centre.z, x.z + placement.translation.z, 1e-9);
    }
}

// Loops without parameter-space curves on a ball of radius 10, as a sphere (which finds points
// itself) and as a half circle revolved (found from a grid of its points). A loop that runs round
// bounds the side on its left: the cap above height 6 when it runs counterclockwise seen from
// above, the rest of the ball the other way. A loop through both poles bounds half the ball.
TEST(SxFaceAreas, LoopsRoundAndOverABallBoundTheirSide) {
    CvNlibSphere sphere;
    ASSERT_EQ(sphere.SetSphere(point{0.0, 0.0, 0.0}, 10.0), 1000);
    CvNlibCircle meridian;
    ASSERT_EQ(meridian.SetCircle(point{0.0, 0.0, 0.0}, point{0.0, 0.0, 1.0}, point{1.0, 0.0, 0.0},
                                 10.0, 0.0, kPi),
              1000);
    CvNlibSurfaceOfRevolution revolved;
    ASSERT_EQ(
        revolved.Create(point{0.0, 0.0, 0.0}, point{0.0, 0.0, 1.0}, &meridian, 0.0, 2.0 * kPi),
        1000);
    ASSERT_FALSE(revolved.CanDropPoint());

    CvNlibCircle latitude;
    ASSERT_EQ(latitude.SetCircle(point{0.0, 0.0, 6.0}, point{1.0, 0.0, 0.0}, point{0.0, 1.0, 0.0},
                                 8.0, 0.0, 2.0 * kPi),
              1000);
    CvNlibCurve* reversed = nullptr;
    ASSERT_EQ(latitude.MakeReversedCopy(reversed), 1000);
    const std::unique_ptr<CvNlibCurve> owner(reversed);
    CvNlibCircle overThePoles;
    ASSERT_EQ(overThePoles.SetCircle(point{0.0, 0.0, 0.0}, point{1.0, 0.0, 0.0},
                                     point{0.0, 0.0, 1.0}, 10.0, 0.0, 2.0 * kPi),
              1000);
    const struct {
        const CvNlibCurve* loop;
        double area;
        double centreZ;
    } loops[] = {{&latitude, 80.0 * kPi, 8.0},
                 {reversed, 320.0 * kPi, -2.0},
                 {&overThePoles, 200.0 * kPi, 0.0}};
    for (CvNlibSurface* ball :
         {static_cast<CvNlibSurface*>(&sphere), static_cast<CvNlibSurface*>(&revolved)}) {
        for (const auto& c : loops) {
            SCOPED_TRACE(std::to_string(ball->GetMinorType()) + " " + std::to_string(c.area));
            CvNlibTrimLoop loop(const_cast<CvNlibCurve*>(c.loop), nullptr,
                                CvNlibTrimLoopPreferenceModelSpace, false);
            CvNlibTrimmedSurface face(ball, false);
            ASSERT_EQ(face.AddOuterTrimLoop(&loop, false), 1000);
            SxFaceArea measure;
            std::string failure;
            ASSERT_EQ(SxMeasureFace(face, measure, failure), 1000) << failure;
            EXPECT_NEAR(measure.area, c.area, 1e-4 * c.area);
            EXPECT_NEAR(measure.centre.z, c.centreZ, 1e-3);
        }
    }
}

// Two circles round a torus of radii 20 and 5 about z, its outer equator and its top or bottom
// circle, part it in a quarter and the rest; without parameter-space curves, neither loop named
// the outer one, the face is the part on the loops' left. On the tube revolved from a circle that
// starts on the outer equator, that circle lies on the seam across the loops, where it may be
// dropped at either end of the period (the circle runs down the outside of the tube, so that the
// normal points out of it): the senses still tell the quarter from the rest.
TEST(SxFaceAreas, CirclesRoundATorusBoundTheSideOnTheirLeft) {
    CvNlibTorus torus;
    ASSERT_EQ(torus.SetTorus(point{0.0, 0.0, 0.0}, point{0.0, 0.0, 1.0}, 20.0, 5.0), 1000);
    CvNlibCircle tube;
    ASSERT_EQ(tube.SetCircle(point{20.0, 0.0, 0.0}, point{1.0, 0.0, 0.0}, point{0.0, 0.0, -1.0},
                             5.0, 0.0, 2.0 * kPi),
              1000);
    CvNlibSurfaceOfRevolution revolved;
    ASSERT_EQ(revolved.Create(point{0.0, 0.0, 0.0}, point{0.0, 0.0, 1.0}, &tube, 0.0, 2.0 * kPi),
              1000);
    // The circle of radius r at height z, counterclockwise seen from above or not.
    const auto circle = [](double z, double r, bool counterclockwise) {
        auto made = std::make_unique<CvNlibCircle>();
        const point x{1.0, 0.0, 0.0}, y{0.0, counterclockwise ? 1.0 : -1.0, 0.0};
        EXPECT_EQ(made->SetCircle(point{0.0, 0.0, z}, x, y, r, 0.0, 2.0 * kPi), 1000);
        return made;
    };
    // The quarter over the top of the tube outside the axis, 2 pi r (R pi / 2 + r), its centre
    // at the height 2 pi r^2 (R + r / 2) over that; the rest of the torus balances it.
    const double quarter = 10.0 * kPi * (10.0 * kPi + 5.0);
    const double rest = 400.0 * kPi * kPi - quarter;
    const double quarterZ = 1125.0 * kPi / quarter;
    const double restZ = -quarter * quarterZ / rest;
    const struct {
        double z;
        bool equatorCounterclockwise;
        double area;
        double centreZ;
    } cases[] = {{5.0, true, quarter, quarterZ},
                 {5.0, false, rest, restZ},
                 {-5.0, true, rest, -restZ},
                 {-5.0, false, quarter, -quarterZ}};
    for (CvNlibSurface* surface :
         {static_cast<CvNlibSurface*>(&torus), static_cast<CvNlibSurface*>(&revolved)}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(surface->GetMinorType()) + " " + std::to_string(c.z) +
                         (c.equatorCounterclockwise ? " counterclockwise" : " clockwise"));
            const auto equator = circle(0.0, 25.0, c.equatorCounterclockwise);
            const auto other = circle(c.z, 20.0, !c.equatorCounterclockwise);
            CvNlibTrimLoop first(equator.get(), nullptr, CvNlibTrimLoopPreferenceModelSpace, false);
            CvNlibTrimLoop second(other.get(), nullptr, CvNlibTrimLoopPreferenceModelSpace, false);
            CvNlibTrimmedSurface face(surface, false);
            ASSERT_EQ(face.AddTrimLoop(&first, false), 1000);
            ASSERT_EQ(face.AddTrimLoop(&second, false), 1000);
            face.MarkTrimLoopsCorrectlyOriented();
            SxFaceArea measure;
            std::string failure;
            ASSERT_EQ(SxMeasureFace(face, measure, failure, false), 1000) << failure;
            EXPECT_NEAR(measure.area, c.area, 1e-5 * c.area);
            EXPECT_NEAR(measure.centre.z, c.centreZ, 1e-4);
        }
    }
}

TEST(SxFaceAreasProgram, PrintsEachFaceAndTheTotal) {
    const std::string log = CvTempPath("areas_square_hole.log");
    const ProgramRun run =
        RunConverter({"--areas", "--log", log, kFixtures + "sat_plane_square_hole_v700.sat"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.out.find("face 1 of object 1: area 87.43"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("centre 5 5 0\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("read:     1 B-rep (1 face) from "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("areas:    1 faces, area 87.43"), std::string::npos) << run.out;

    const ProgramRun withKit = RunConverter({"--kit", "--areas", kFixtures + "sat_cube_v700.sat"});
    EXPECT_EQ(withKit.exitStatus, 1);
    EXPECT_NE(withKit.err.find("--areas measures the object model's faces and takes no --kit"),
              std::string::npos)
        << withKit.err;
}

} // namespace
