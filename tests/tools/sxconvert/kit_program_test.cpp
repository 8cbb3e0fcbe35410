// The built sxconvert program converting through the topology kit: the reader's summary lines
// and the kit objects counted, failures that leave no output, and the tessellated read.

#include "converter_run.h"
#include "cv_temp_file.h"
#include "generators/exchange_files.h"
#include "sat_pcurve_loops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

using sx::test::kFixtures;
using sx::test::ProgramRun;
using sx::test::RunConverter;

bool Shows(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(SxConvertKitProgram, ConvertsThroughTheKitBothWays) {
    const std::string sat = CvTempPath("kit_cube.sat");
    const ProgramRun toSat =
        RunConverter({"--kit", "--sat-version", "700", kFixtures + "iges_cube_solid.igs", sat});
    ASSERT_EQ(toSat.exitStatus, 0) << toSat.err;
    EXPECT_TRUE(Shows(toSat.out, "Created 0 IwPoints\nCreated 0 IwCurves\nCreated 0 IwSurfaces\n"
                                 "Created 1 IwBreps with 6 IwFaces\n"
                                 "Created 0 IwAssemblyInstances\n"))
        << toSat.out;
    EXPECT_TRUE(Shows(toSat.out, "read:     1 B-rep (6 faces) from")) << toSat.out;
    EXPECT_TRUE(Shows(toSat.out, "written:  1 B-rep (6 faces) to " + sat)) << toSat.out;
    EXPECT_EQ(CvReadWholeFile(sat).rfind("700 ", 0), 0u);
    const std::string log = CvReadWholeFile(sat + ".log");
    EXPECT_TRUE(Shows(log, "Created 1 IwBreps with 6 IwFaces"));
    EXPECT_TRUE(Shows(log, "Writing " + sat));

    const std::string iges = CvTempPath("kit_cube.igs");
    const ProgramRun back = RunConverter({"--kit", sat, iges});
    ASSERT_EQ(back.exitStatus, 0) << back.err;
    EXPECT_FALSE(Shows(back.out, "Created ")) << "a SAT read sends no summary lines";
    EXPECT_TRUE(Shows(back.out, "read:     1 B-rep (6 faces) from " + sat)) << back.out;
    EXPECT_TRUE(Shows(back.out, "written:  1 B-rep (6 faces) to " + iges)) << back.out;

    const ProgramRun again =
        RunConverter({"--kit", "--polygons", "--log", CvTempPath("kit_cube_polygons.log"), iges});
    ASSERT_EQ(again.exitStatus, 0) << again.err;
    EXPECT_TRUE(Shows(again.out, "read:     1 B-rep (6 faces) from " + iges)) << again.out;
    EXPECT_TRUE(Shows(again.out, "polygons: ")) << again.out;
}

TEST(SxConvertKitProgram, FailuresExitWithTheStatusTextAndNoOutput) {
    const std::string garbage = CvWriteTempFile("kit_garbage.igs", "garbage\n");
    const std::string truncated = CvWriteTempFile(
        "kit_truncated.sat", CvReadWholeFile(kFixtures + "sat_cube_v700.sat").substr(0, 900));
    struct Case {
        std::string input;
        std::string output;
        std::string says;
    };
    for (const Case& k :
         {Case{garbage, CvTempPath("kit_from_garbage.sat"), "conversion failed: status "},
          Case{truncated, CvTempPath("kit_from_truncated.igs"), "nothing could be read from"},
          Case{kFixtures + "iges_read_objects.igs", CvTempPath("missing/kit_out.sat"),
               "status 2004 (Error writing file to disk)"},
          // Faces closing upon themselves: the regions of the kit B-rep form a cycle.
          Case{kFixtures + "sat_cube_exploded_v700.sat", CvTempPath("kit_from_exploded.igs"),
               "status 2325 (Entity definition is recursive)"},
          Case{kFixtures + "sat_cube_exploded_v700.sat", CvTempPath("kit_from_exploded.sat"),
               "status 2325 (Entity definition is recursive)"}}) {
        SCOPED_TRACE(k.input);
        const ProgramRun run = RunConverter({"--kit", k.input, k.output});
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_TRUE(Shows(run.err, k.says)) << run.err;
        EXPECT_FALSE(std::filesystem::exists(k.output)) << k.output;
    }
    for (const std::vector<std::string>& misuse :
         {std::vector<std::string>{"--polygons", kFixtures + "iges_cube_solid.igs"},
          std::vector<std::string>{"--kit", "--polygons", kFixtures + "iges_cube_solid.igs",
                                   CvTempPath("kit_extra.sat")}}) {
        const ProgramRun usage = RunConverter(misuse);
        EXPECT_EQ(usage.exitStatus, 1);
        EXPECT_TRUE(Shows(usage.err, "usage: sxconvert")) << usage.err;
    }
}

// The object road delivers the cube that could only be read as its faces; the kit road, whose
// B-rep of those faces has regions forming a cycle, names the B-rep and the reason in its log and
// on its last line.
TEST(SxConvertKitProgram, RegionCycleIsLoggedWhereTheObjectRoadConvertsTheFile) {
    const std::string input = kFixtures + "sat_cube_exploded_v700.sat";
    const std::string viaObjects = CvTempPath("exploded_objects.igs");
    const ProgramRun objects = RunConverter({input, viaObjects});
    EXPECT_EQ(objects.exitStatus, 0) << objects.err;
    EXPECT_TRUE(Shows(objects.out, "written:  1 B-rep (6 faces) to " + viaObjects)) << objects.out;

    const std::string viaKit = CvTempPath("exploded_kit.igs");
    const ProgramRun kit = RunConverter({"--kit", input, viaKit});
    EXPECT_EQ(kit.exitStatus, 1) << kit.err;
    // The last line says what was left out.
    EXPECT_TRUE(Shows(kit.err, "conversion failed: status 2325 (Entity definition is recursive); "
                               "B-rep 1 is left out; no output written"))
        << kit.err;
    const std::string log = CvReadWholeFile(viaKit + ".log");
    EXPECT_TRUE(Shows(log, "Unable to write B-rep 1; it is left out")) << log;
    EXPECT_TRUE(Shows(log, "Entity definition is recursive")) << log;
}

// The polygons of a read: hand-made cones of radius 50 mm (two half cones and a base disc) give
// polygons for all three trimmed surfaces, their area that of the cone: one 100 mm high whose
// halves meet at the apex, and one 125 mm high whose halves are surfaces of revolution stopping
// a millionth of their length short of it (their sides, 1e-4 mm apart there, once closed no
// loop, and both halves were left out). A 10 by 10 square whose round hole of radius 3 has its
// vertex 1 off the circle is tessellated too: the triangles at that corner never come within the
// chord height, and were split until the face had too many corners. A face whose hole lies
// outside its outer loop cannot be tessellated, which the log explains, the summary counts and
// the exit status tells.
TEST(SxConvertKitProgram, PolygonsCoverEveryFaceOrTheFaceIsCountedAsFailed) {
    const auto coneArea = [](double height) {
        return std::numbers::pi * 50 * (std::sqrt(50.0 * 50 + height * height) + 50);
    };
    for (const auto& [fixture, exact] :
         {std::pair{"iges_trimmed_cone.igs", coneArea(100)},
          std::pair{"iges_kit_cone_short_of_apex.igs", coneArea(125)}}) {
        SCOPED_TRACE(fixture);
        const ProgramRun cone =
            RunConverter({"--kit", "--polygons", "--log", CvTempPath("kit_cone_polygons.log"),
                          kFixtures + fixture});
        ASSERT_EQ(cone.exitStatus, 0) << cone.err;
        EXPECT_TRUE(Shows(cone.out, "read:     3 trimmed surfaces from")) << cone.out;
        const std::size_t at = cone.out.find("polygons, area ");
        ASSERT_NE(at, std::string::npos) << cone.out;
        EXPECT_NEAR(std::stod(cone.out.substr(at + 15)), exact, 0.005 * exact);
        EXPECT_FALSE(Shows(cone.out, "not tessellated")) << cone.out;
    }

    const ProgramRun off =
        RunConverter({"--kit", "--polygons", "--log", CvTempPath("kit_off_polygons.log"),
                      kFixtures + "sat_plane_hole_vertex_off_circle_v700.sat"});
    ASSERT_EQ(off.exitStatus, 0) << off.err;
    const std::size_t at = off.out.find("polygons, area ");
    ASSERT_NE(at, std::string::npos) << off.out;
    EXPECT_NEAR(std::stod(off.out.substr(at + 15)), 100 - 9 * std::numbers::pi, 1.0);
    EXPECT_FALSE(Shows(off.out, "not tessellated")) << off.out;

    const ProgramRun hole =
        RunConverter({"--kit", "--polygons", "--log", CvTempPath("kit_hole_polygons.log"),
                      kFixtures + "iges_hole_outside_loop.igs"});
    EXPECT_EQ(hole.exitStatus, 1);
    EXPECT_TRUE(Shows(hole.out, "polygons: 0 polygons, area 0; 1 face not tessellated"))
        << hole.out;
    EXPECT_TRUE(Shows(hole.err, "sxconvert: 1 face not tessellated; messages in ")) << hole.err;
    const std::string log = CvReadWholeFile(CvTempPath("kit_hole_polygons.log"));
    EXPECT_TRUE(Shows(log, "Unable to tesselate surface")) << log;
    EXPECT_TRUE(
        Shows(log, "Face 1 of 1: its loops enclose no area in the parameter plane (status 1001)"))
        << log;
}

// A blanked B-rep is not tessellated, and the summary says what was left out for it, so that an
// area short of the part's is not taken for the part's.
TEST(SxConvertKitProgram, PolygonsSayWhatBlankedObjectsLeftOut) {
    const ProgramRun run =
        RunConverter({"--kit", "--polygons", "--log", CvTempPath("kit_blanked_polygons.log"),
                      kFixtures + "iges_cube_solid_blanked.igs"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(
        Shows(run.out, "polygons: 0 polygons, area 0; skipped as blanked: 1 B-rep (6 faces)\n"))
        << run.out;
    EXPECT_TRUE(
        Shows(CvReadWholeFile(CvTempPath("kit_blanked_polygons.log")), "Skipped blanked B-rep"));
}

// Bodies the kit once failed on go whole to SAT and to IGES: a whole sphere read as one trimmed
// surface, a sheet whose face closes up, is written as read; a solid with reversed sphere faces,
// one round the sphere's pole and one across its seam, stays one B-rep with all its faces; so
// does a disc whose edges keep their own copies of its corners, its side's half circles starting
// on the seam; trimmed surfaces on offset surfaces are written whole; so is a sphere face by its
// pole whose seam edge lies at the end of the turn; so are the halves of a cone that stop just
// short of its apex; so does a C-shaped plate whose outline is one curve turning back on itself,
// which a reading of the curve's ends and middle alone takes for a loop running the wrong way;
// so does a closed barrel whose seam edge runs a few tenths of a micrometre off its side, from
// one side of the seam to the other, whose side was once lost and the solid opened; so does a
// cube with a tolerant edge whose curve runs past its vertices within its tolerance, whose
// faces' loops once kept the gaps this leaves, failed their checks and had the cube made face
// by face; so do the solids of the table below, each of which was once made face by face; last
// a sphere cut into two faces by a circle of latitude, each bounded by the circle and a seam edge
// to its pole used twice, whose circle starts a quarter turn from its vertex: its edge once ran
// from the curve's start, off its vertex, and both faces were lost.
// The polygons of what is written cover the area the read's polygons cover.
TEST(SxConvertKitProgram, BodiesKeepEveryFace) {
    struct Case {
        const char* fixture;
        const char* body;
    };
    for (const Case& k :
         {Case{"iges_kit_whole_sphere.igs", "1 B-rep (1 face)"},
          Case{"sat_dimpled_cube_v700.sat", "1 B-rep (8 faces)"},
          Case{"iges_kit_disc_own_corners.igs", "1 B-rep (3 faces)"},
          Case{"iges_kit_offset_trims.igs", "2 B-reps (2 faces)"},
          Case{"iges_kit_sphere_pole_seam.igs", "1 B-rep (1 face)"},
          Case{"iges_kit_cone_short_of_apex.igs", "3 B-reps (3 faces)"},
          Case{"iges_kit_hairpin_outline.igs", "1 B-rep (4 faces)"},
          Case{"iges_kit_seam_edge_off_side.igs", "1 B-rep (3 faces)"},
          Case{"sat_cube_tolerant_edge_off_vertices_v700.sat", "1 B-rep (6 faces)"},
          Case{"sat_cylinder_arc_past_seam_vertex_v700.sat", "1 B-rep (3 faces)"},
          Case{"sat_slab_tolerant_edge_off_neighbour_v700.sat", "1 B-rep (7 faces)"},
          Case{"sat_shaft_flange_fillet_torus_v700.sat", "1 B-rep (6 faces)"},
          Case{"iges_kit_sphere_cap_circle_off_vertex.igs", "1 B-rep (2 faces)"}}) {
        for (const char* extension : {".sat", ".igs"}) {
            SCOPED_TRACE(std::string(k.fixture) + extension);
            const std::string output =
                CvTempPath(std::string("kit_whole_") + k.fixture + extension);
            const ProgramRun run = RunConverter({"--kit", kFixtures + k.fixture, output});
            EXPECT_EQ(run.exitStatus, 0) << run.err;
            EXPECT_TRUE(Shows(run.out, std::string("read:     ") + k.body + " from ")) << run.out;
            EXPECT_FALSE(Shows(run.out, "not created")) << run.out;
            EXPECT_TRUE(Shows(run.out, std::string("written:  ") + k.body + " to " + output))
                << run.out;
            EXPECT_TRUE(std::filesystem::exists(output)) << output;
            EXPECT_FALSE(Shows(CvReadWholeFile(output + ".log"), "Error:"));
        }
    }
}

// The area of the polygons of a file's B-reps, -1 when the run gives none; summary, when given,
// receives what the run prints.
double PolygonArea(const std::string& path, std::string* summary = nullptr) {
    const ProgramRun run =
        RunConverter({"--kit", "--polygons", "--log", CvTempPath("kit_area_polygons.log"), path});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    if (summary)
        *summary = run.out;
    const std::size_t at = run.out.find("polygons, area ");
    return at == std::string::npos ? -1.0 : std::stod(run.out.substr(at + 15));
}

// The entity types of an IGES file's directory entries, one per entry.
std::vector<int> IgesEntityTypes(const std::string& path) {
    std::vector<int> types;
    std::istringstream lines(CvReadWholeFile(path));
    bool first = true;
    for (std::string line; std::getline(lines, line);) {
        if (line.size() < 73 || line[72] != 'D')
            continue;
        if (first)
            types.push_back(std::stoi(line.substr(0, 8)));
        first = !first;
    }
    return types;
}

// Solids the kit once made face by face, and so wrote to IGES as a shell per face and no solid,
// go as one solid of one shell, and their polygons cover their area: a cube of side 10 whose
// tolerant edge runs past its vertices; a cylinder of radius 5 and height 4 whose top circle is
// two half circles, one an arc that starts 3e-5 before its vertex on the side's seam, across the
// seam, and stops 5e-6 short of its other vertex, within the arc's tolerance of 1e-5 (the arc was
// taken whole, since its far vertex lies beyond its end, and dropped onto the side in two pieces);
// the cube of side 10 with its top made of two flat patches meeting along a tolerant edge of
// tolerance 1e-4, whose curve, the parameter-space curve of the first patch, bows 1.5e-4 into it
// and so lies that far beyond the second patch's side (more than the edge's tolerance from the
// patch, where no foot was found); and a shaft of radius 3.15 and height 5 under a flange of
// radius 5 and thickness 0.7, joined by a fillet of radius 0.3 on a torus: the torus's first seam,
// imprinted on the fillet, left an edge starting a rounding hair before a knot of its curve, which
// the second seam's imprint could not cut into spans. Last the sphere of radius 5 cut by a circle
// of latitude whose curve starts a quarter turn from its vertex (see BodiesKeepEveryFace), once
// written as one face of the two and no solid.
TEST(SxConvertKitProgram, HealedSolidIsWrittenAsOneSolidOfOneShell) {
    struct Case {
        const char* fixture;
        long faces;
        double area;
        double slack; // of the polygons' area, a share of it
    };
    constexpr double pi = std::numbers::pi;
    const double fillet = 2 * pi * 0.3 * (3.45 * pi / 2 - 0.3);
    for (const Case& k :
         {Case{"sat_cube_tolerant_edge_off_vertices_v700.sat", 6, 600, 0},
          Case{"sat_cylinder_arc_past_seam_vertex_v700.sat", 3, 40 * pi + 50 * pi, 0.005},
          Case{"sat_slab_tolerant_edge_off_neighbour_v700.sat", 7, 600, 0.005},
          Case{"sat_shaft_flange_fillet_torus_v700.sat", 6,
               pi * 3.15 * 3.15 + 2 * pi * 3.15 * 5 + fillet + pi * (25 - 3.45 * 3.45) +
                   2 * pi * 5 * 0.7 + 25 * pi,
               0.005},
          Case{"iges_kit_sphere_cap_circle_off_vertex.igs", 2, 100 * pi, 0.005}}) {
        SCOPED_TRACE(k.fixture);
        const std::string iges = CvTempPath(std::string("kit_solid_") + k.fixture + ".igs");
        const ProgramRun run = RunConverter({"--kit", kFixtures + k.fixture, iges});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        const std::vector<int> types = IgesEntityTypes(iges);
        EXPECT_EQ(std::count(types.begin(), types.end(), 186), 1);
        EXPECT_EQ(std::count(types.begin(), types.end(), 514), 1);
        EXPECT_EQ(std::count(types.begin(), types.end(), 510), k.faces);
        EXPECT_NEAR(PolygonArea(kFixtures + k.fixture), k.area, k.slack * k.area);
    }
}

// A body of two lumps under a turn and a shift reads as one assembly instance; one lump's edge
// curve stops off its vertices with no tolerance to cover it, so the kit makes that lump face by
// face. The instance is written whole all the same, to SAT and to IGES, none of it left out.
TEST(SxConvertKitProgram, PlacedInstanceWithALumpMadeFaceByFaceIsWritten) {
    for (const char* extension : {".sat", ".igs"}) {
        SCOPED_TRACE(extension);
        const std::string output = CvTempPath(std::string("kit_placed_lumps") + extension);
        const ProgramRun run = RunConverter(
            {"--kit", kFixtures + "sat_placed_lumps_one_made_by_faces_v700.sat", output});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_TRUE(Shows(run.out, "written:  1 assembly instance (12 faces) to " + output))
            << run.out;
        EXPECT_FALSE(Shows(run.out, "not given back")) << run.out;
        EXPECT_FALSE(Shows(CvReadWholeFile(output + ".log"), "left out"));
    }
}

// Two cubes touching along an edge in one IGES shell: the object-model reader keeps them as
// faces sharing their edges, the kit as two closed solids, which the SAT written gives back as
// two bodies, and the IGES written as one non-manifold B-rep of the two solids (where the
// faces alone were once written, read back as one B-rep of twelve faces).
TEST(SxConvertKitProgram, SolidsTouchingAlongAnEdgeStayClosed) {
    struct Case {
        const char* extension;
        const char* readBack;
    };
    for (const Case& k :
         {Case{".sat", "2 B-reps (12 faces)"}, Case{".igs", "1 non-manifold B-rep"}}) {
        SCOPED_TRACE(k.extension);
        const std::string output = CvTempPath(std::string("kit_touching") + k.extension);
        const ProgramRun run =
            RunConverter({"--kit", kFixtures + "iges_cubes_touching_edge.igs", output});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_TRUE(Shows(run.out, "written:  1 B-rep (12 faces) to " + output)) << run.out;
        const ProgramRun back = RunConverter({output, CvTempPath("kit_touching_back.sat")});
        ASSERT_EQ(back.exitStatus, 0) << back.err;
        EXPECT_TRUE(Shows(back.out, std::string("read:     ") + k.readBack + " from " + output))
            << back.out;
    }
}

// The polygons of what the kit writes cover the area the polygons of the read cover: the disc
// whose edges keep their own corners, the trimmed surfaces on offset surfaces (a 6 by 6 square
// and a quarter cylinder of radius 4 and height 2), and the face of a sphere of radius 10 round
// its pole between the meridians at 270 and 360 degrees, cut off by the plane through the points
// at 30, 40 and 60 degrees from the pole on the meridians at 270, 315 and 360 degrees. Its area,
// the integral of 100 (1 - cos phi) over the quarter turn with phi where the plane meets each
// meridian, is 41.367; its seam edge is given at the end of the turn, where the face's neighbours
// meet it, and a trace that reads it at the start takes the face for nearly the whole sphere.
// Then a cap of radius 0.2 mm over a quarter turn down to 60 degrees from its pole, whose trim
// curves run at another pace than their edges: placed in the plane at the edges' pace, its
// boundary stood off the surface and the face's polygons were split without end. Then the cone
// of radius 50 and height 125 whose halves stop a millionth of their length short of the apex:
// read back, each side's edge runs from its base corner to the other side's end 1e-4 mm away,
// beyond the end of its line, and both halves were lost. Then a bicubic patch of 6 x 6 poles
// strewn over a 1000 mm box, folded on itself, trimmed by four straight sides in its parameter
// plane (its area that of the object model's read): its triangles were judged on the loop's
// corners, off the surface by the trims' tolerance, and split past 400,000 corners. Last a whole
// torus of radii 20 and 5 less two holes whose model-space loops cross its seams, one both seams
// and one the seam round the axis: cut open along the first seam, its loops run round the tube
// on either side of the cut, and the face was once split in two there, each half bounded by a
// loop that does not close in the parameter plane. Then a torus of radii 2 and 0.5 less two holes
// of polylines 5e-5 off it, one round the corner of both seams whose joints on the seam round the
// axis lie a millionth of a turn past it, one across that seam: the piece of the seam inside the
// first hole was taken for a piece of the face, its end on the joint traced a hair off the seam.
// Its area is that of the torus less the ellipses its holes follow. Then a cylinder of radius 2
// and height 5 bounded by its end circles, both loops keeping the face on their right: each runs
// once round the seam, and the seam was read as lying outside the face, which was then left with
// a loop that does not close in the parameter plane. Next two faces of a sphere of radius 10, the
// half between the meridians at 180 and 360 degrees less the hole from 60 to 120 degrees from the
// pole and from 225 to 315 degrees round it (area 150 pi), whose file names the hole the outer
// loop, as any loop of a face on a sphere may be named; the loop round the half leaves out its
// piece along the south pole, and its loops prefer their parameter-space curves. In the first the
// loop's ends lie apart there: it was taken for no loop in the parameter plane, and its
// model-space seam, read at the start of the turn, put the face on the other half, the hole
// outside it. In the second the loop closes in the plane but for that piece; the hole was made
// the face's outer loop and the face written was no connected shell. Last the half of a band of
// that sphere between 0.6 and pi - 0.6 from the pole, less a notch at its seam (half an ellipse in
// the parameter plane, its apex a hundred-millionth of a radian off the equator, two conic pieces
// meeting there), whose loop prefers its parameter-space curves: the notch became two edges
// meeting at its apex, whose curves end there a hair apart; on the way out the piece of the seam
// across the notch slipped through that gap, was taken for a piece of the face and cut the notch
// out as a second face, the first face growing by it. Last two solids of tolerant SAT parts whose
// edge curves end off their vertices within the edges' tolerance, which IGES, knowing no
// tolerance of an edge's own, cannot carry: the cube of side 10 whose tolerant edge runs 0.005
// past its vertices, whose IGES read back lost the B-rep and was made face by face, and the
// cylinder of radius 5 and height 4 whose top arc stops 5e-6 short of its vertex on the side's
// seam, whose IGES read back left the side and the top untessellated. Last that cylinder's IGES
// as the object model once wrote it, the arc whole, 3e-5 past its vertex across the seam: the kit
// makes its faces one by one, closing the side's loop with a connector back along the arc, and the
// needle that left was tessellated into slivers covering eight times the side. Last the slab of
// 10 by 10 by 5 whose top is two faces, meeting along a tolerant edge whose curve bows 1.5e-4
// into the first, outside the second's surface: IGES cannot say that the edge is tolerant, and
// the kit, finding no foot on the second surface within the file's resolution, made the slab face
// by face. Every file written reads back whole.
TEST(SxConvertKitProgram, WrittenFacesCoverTheAreaOfTheReadFaces) {
    struct Case {
        const char* fixture;
        double area;
    };
    for (const Case& k :
         {Case{"iges_kit_disc_own_corners.igs", 4.5 * std::numbers::pi + 3.0 * std::numbers::pi},
          Case{"iges_kit_offset_trims.igs", 36.0 + 4.0 * std::numbers::pi},
          Case{"iges_kit_sphere_pole_seam.igs", 41.367},
          Case{"iges_kit_small_sphere_cap.igs", 0.01 * std::numbers::pi},
          Case{"iges_kit_cone_short_of_apex.igs",
               std::numbers::pi * 50 * (std::sqrt(50.0 * 50 + 125 * 125) + 50)},
          Case{"iges_kit_crumpled_patch.igs", 211967.384},
          Case{"iges_torus_holes_across_seams.igs",
               400 * std::numbers::pi * std::numbers::pi - 2 * (16 + 10 * std::sin(0.4)) - 18},
          Case{"iges_torus_hole_joints_past_seam.igs", 37.874},
          Case{"iges_kit_cylinder_loops_keep_right.igs", 20 * std::numbers::pi},
          Case{"iges_kit_sphere_half_open_at_pole.igs", 150 * std::numbers::pi},
          Case{"iges_kit_sphere_half_hole_named_outer.igs", 150 * std::numbers::pi},
          Case{"iges_kit_sphere_notch_at_seam.igs", 489.949},
          Case{"sat_cube_tolerant_edge_off_vertices_v700.sat", 600},
          Case{"sat_cylinder_arc_past_seam_vertex_v700.sat", 90 * std::numbers::pi},
          Case{"iges_cylinder_arc_whole_past_seam_vertex.igs", 90 * std::numbers::pi},
          Case{"sat_slab_tolerant_edge_off_neighbour_v700.sat", 600}}) {
        const double read = PolygonArea(kFixtures + k.fixture);
        EXPECT_NEAR(read, k.area, 0.005 * k.area) << k.fixture;
        for (const char* extension : {".sat", ".igs"}) {
            SCOPED_TRACE(std::string(k.fixture) + extension);
            const std::string output = CvTempPath(std::string("kit_area_") + k.fixture + extension);
            ASSERT_EQ(RunConverter({"--kit", kFixtures + k.fixture, output}).exitStatus, 0);
            std::string summary;
            EXPECT_NEAR(PolygonArea(output, &summary), read, 0.005 * read);
            EXPECT_FALSE(Shows(summary, "not created")) << summary;
        }
    }
}

// Faces whose edges the kit once could not drop onto them: the rolling-ball blend of radius 1
// between the planes z = 0 and x = 0, ten long (area 5 pi), and a square of side 10 whose bottom
// edge is an intersection curve whose range stops 0.05 short of its start vertex, though its
// approximation runs on to it; the kit made neither B-rep and the square face by face. Each is
// made whole through the kit, written to SAT with no error and tessellated with its area.
TEST(SxConvertKitProgram, FacesOfCurvesRunningPastTheirRangeOrOnABlendAreMade) {
    struct Case {
        const char* fixture;
        double area;
    };
    for (const Case& k : {Case{"sat_rolling_ball_blend_face_v3100.sat", 5 * std::numbers::pi},
                          Case{"sat_intcurve_range_short_of_vertex_v700.sat", 100}}) {
        SCOPED_TRACE(k.fixture);
        const std::string output = CvTempPath(std::string("kit_made_") + k.fixture);
        const ProgramRun run = RunConverter({"--kit", kFixtures + k.fixture, output});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_FALSE(Shows(run.out, "not created")) << run.out;
        EXPECT_TRUE(Shows(run.out, "written:  1 B-rep (1 face) to " + output)) << run.out;
        EXPECT_FALSE(Shows(CvReadWholeFile(output + ".log"), "Error:"));
        std::string summary;
        EXPECT_NEAR(PolygonArea(kFixtures + k.fixture, &summary), k.area, 0.002 * k.area);
        EXPECT_FALSE(Shows(summary, "not created")) << summary;
        EXPECT_FALSE(Shows(summary, "not tessellated")) << summary;
    }
}

// A cube one of whose edges, an intersection curve, stops 0.0005 short of its vertex: the kit
// makes the B-rep, but the two faces along that edge keep a gap in their parameter-space loops
// that does not close on their surfaces. Written to SAT, the B-rep once was left out whole; now
// those two faces are left out with a warning that says so, and the other four are written as an
// open shell with their area.
TEST(SxConvertKitProgram, FacesWhoseLoopsStayOpenAreLeftOutOfTheSatAlone) {
    const std::string output = CvTempPath("kit_cube_edge_short.sat");
    const ProgramRun run =
        RunConverter({"--kit", kFixtures + "sat_cube_edge_curve_short_of_vertex_v700.sat", output});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(Shows(run.out, "messages: 1 warnings, 0 errors")) << run.out;
    EXPECT_TRUE(Shows(run.out, "written:  1 B-rep (4 faces)")) << run.out;
    const std::string log = CvReadWholeFile(output + ".log");
    EXPECT_TRUE(Shows(log, "Warning: A B-rep is written without 2 faces: a parameter-space loop of "
                           "each stays open by a gap that does not close on its surface, the "
                           "widest 0.0005 in the parameters, its ends up to 0.0005 apart on the "
                           "surface"))
        << log;
    const ProgramRun areas =
        RunConverter({"--areas", "--log", CvTempPath("kit_cube_edge_short_areas.log"), output});
    ASSERT_EQ(areas.exitStatus, 0) << areas.err;
    EXPECT_TRUE(Shows(areas.out, "areas:    4 faces, area 400\n")) << areas.out;
}

// The same tolerant SAT parts written to IGES through the object model and read back through the
// kit. The cylinder's top arc starts 3e-5 before its vertex on the side's seam, on the far side of
// the seam, and ends 5e-6 short of its other vertex; its edge keeps the curve trimmed at the
// vertices, but the curve went out whole: read back, the arc crossed the seam, its
// parameter-space curve could not be made, the B-rep was made face by face and the side was
// tessellated as eight times its area. The slab's tolerant edge bows outside its second face's
// surface. Then that cylinder's IGES as the object model once wrote it, read by the object model
// and written again: its arc still ends 3e-5 off its vertex on the seam, farther than the
// file's resolution, and read back through the kit the side and the top were left untessellated.
// Each file written reads back whole, with the part's area.
TEST(SxConvertKitProgram, ObjectModelIgesOfTolerantPartsReadsBackWhole) {
    struct Case {
        const char* fixture;
        double area;
    };
    for (const Case& k :
         {Case{"sat_cube_tolerant_edge_off_vertices_v700.sat", 600},
          Case{"sat_cylinder_arc_past_seam_vertex_v700.sat", 90 * std::numbers::pi},
          Case{"sat_slab_tolerant_edge_off_neighbour_v700.sat", 600},
          Case{"iges_cylinder_arc_whole_past_seam_vertex.igs", 90 * std::numbers::pi}}) {
        SCOPED_TRACE(k.fixture);
        const std::string output = CvTempPath(std::string("object_iges_") + k.fixture + ".igs");
        ASSERT_EQ(RunConverter({kFixtures + k.fixture, output}).exitStatus, 0);
        std::string summary;
        EXPECT_NEAR(PolygonArea(output, &summary), k.area, 0.005 * k.area);
        EXPECT_FALSE(Shows(summary, "not created")) << summary;
    }
}

// A slab whose top is two patches meeting along a tolerant edge (1e-4, its curve the first
// patch's) that bows off the second patch, 0.0025 (25 times its tolerance) and 0.003: the kit
// raises the edge's tolerance until it can drop the edge onto that patch, but only up to 20
// times what the file gives there (2e-4), and the log and the summary's warning count tell it.
// An edge bowing 0.0033 needs more than the kit's next step below that and is refused as before:
// the B-rep is made face by face and counted as not created.
TEST(SxConvertKitProgram, EdgeToleranceIsRaisedOnlyWithinTheFilesOwnAndTold) {
    struct Case {
        const char* fixture;
        bool raised;
    };
    for (const Case& k :
         {Case{"sat_slab_tolerant_edge_bowing_0.0025_off_neighbour_v700.sat", true},
          Case{"sat_slab_tolerant_edge_bowing_0.003_off_neighbour_v700.sat", true},
          Case{"sat_slab_tolerant_edge_bowing_0.0033_off_neighbour_v700.sat", false}}) {
        SCOPED_TRACE(k.fixture);
        const std::string output = CvTempPath(std::string("kit_bowing_") + k.fixture);
        const ProgramRun run = RunConverter({"--kit", kFixtures + k.fixture, output});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        const std::string log = CvReadWholeFile(output + ".log");
        EXPECT_EQ(Shows(log, "Warning:     Edge tolerances raised for the B-rep to hold together: "
                             "1 edge, the largest to 0.0032, 16 times what the file gives there"),
                  k.raised)
            << log;
        EXPECT_EQ(Shows(run.out, k.raised ? "messages: 1 warnings, 0 errors"
                                          : "messages: 0 warnings, 1 errors"),
                  true)
            << run.out;
        EXPECT_EQ(Shows(run.out, "; 1 entity not created"), !k.raised) << run.out;
        EXPECT_EQ(Shows(log, "Could not project model space curves onto surface"), !k.raised);
        EXPECT_TRUE(Shows(run.out, "written:  1 B-rep (7 faces)")) << run.out;
    }
}

// What the file itself allows is no repair, and what was written loses no claim. The cylinder's
// top arc ends 5e-6 off its vertex, within its edge's 1e-5: read as it is, with no warning. Its
// IGES as the object model once wrote it claims 1e-6, holds the arc whole from 3e-5 before its
// vertex on the seam (the vertex on it) to 5e-6 short of the other: the arc is cut back at the
// first vertex, which moves nothing, and its edge takes 1e-5 at the second, ten of the file's
// resolutions, told. The tolerant slab written to IGES claims its edge's tolerance as the
// file's resolution, within which it reads back whole without a raise.
TEST(SxConvertKitProgram, OnlyRaisesBeyondWhatTheFileAllowsAreTold) {
    const std::string slabIges = CvTempPath("kit_claims_slab.igs");
    ASSERT_EQ(RunConverter({kFixtures + "sat_slab_tolerant_edge_off_neighbour_v700.sat", slabIges})
                  .exitStatus,
              0);
    struct Case {
        std::string input;
        const char* warning;
        const char* tolerance;
    };
    for (const Case& k :
         {Case{kFixtures + "sat_cylinder_arc_past_seam_vertex_v700.sat", nullptr, "1e-06"},
          Case{kFixtures + "iges_cylinder_arc_whole_past_seam_vertex.igs",
               "Warning:     Edge tolerances raised for the B-rep to hold together: 1 edge, the "
               "largest to 1e-05, 10 times what the file gives there",
               "1e-06"},
          Case{slabIges, nullptr, "0.0002"}}) {
        SCOPED_TRACE(k.input);
        const std::string log = CvTempPath("kit_claims.log");
        const ProgramRun run = RunConverter({"--kit", "--polygons", "--log", log, k.input});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_FALSE(Shows(run.out, "not created")) << run.out;
        EXPECT_TRUE(Shows(run.out, k.warning ? "messages: 1 warnings, 0 errors"
                                             : "messages: 0 warnings, 0 errors"))
            << run.out;
        const std::string text = CvReadWholeFile(log);
        EXPECT_TRUE(Shows(text, std::string("Using 3D tolerance ") + k.tolerance + "\n")) << text;
        if (k.warning) {
            EXPECT_TRUE(Shows(text, k.warning)) << text;
        }
    }
}

// A free-form torus face in an IGES file of resolution 0.1, written to SAT: its boundary's fit
// tolerance is the file's 0.1 while the SAT's resolution is 1e-6, a claim the kit does not accept
// 100000 times over. The boundary lies on the face exactly, so its tolerance falls to what it
// needs and the B-rep is made whole, with nothing left out.
TEST(SxConvertKitProgram, EdgeClaimingMoreThanItNeedsDoesNotStopTheBrep) {
    const std::string sat = CvTempPath("kit_torus_claiming_0.1.sat");
    ASSERT_EQ(
        RunConverter({kFixtures + "iges_free_spline_torus_resolution_0.1.igs", sat}).exitStatus, 0);
    const std::string written = CvReadWholeFile(sat);
    ASSERT_TRUE(Shows(written, "\n1 1.000000000000000e-06 ")) << written;
    ASSERT_TRUE(Shows(written, "\n    0.1000000000000000 \n")) << written;
    const std::string log = CvTempPath("kit_torus_claiming_0.1.log");
    const ProgramRun run = RunConverter({"--kit", "--polygons", "--log", log, sat});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(Shows(run.out, "read:     1 B-rep (1 face) from")) << run.out;
    EXPECT_FALSE(Shows(run.out, "not created")) << run.out;
    EXPECT_TRUE(Shows(run.out, "area 8.32174\n")) << run.out;
    EXPECT_TRUE(Shows(run.out, "messages: 0 warnings, 0 errors")) << run.out;
    EXPECT_FALSE(Shows(CvReadWholeFile(log), "could not be adjusted"));
}

// The torus face whose hole's joints lie past the seam, written to SAT through the kit: two of
// its parameter-space curves, one point of the surface at their joint, stop 1.1e-6 apart by the
// seam, and the writer closes the gap at its middle; the log and the warning count tell it.
TEST(SxConvertKitProgram, ParameterGapClosedAtItsMiddleIsTold) {
    const std::string output = CvTempPath("kit_torus_joint_gap.sat");
    const ProgramRun run =
        RunConverter({"--kit", kFixtures + "iges_torus_hole_joints_past_seam.igs", output});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(Shows(run.out, "messages: 1 warnings, 0 errors")) << run.out;
    const std::string log = CvReadWholeFile(output + ".log");
    EXPECT_TRUE(Shows(log, "Warning: A B-rep is written with 1 parameter-space gap closed at its "
                           "middle or on a pole's line: the widest 1.11072e-06 in the "
                           "parameters, curve ends moved up to 7.55399e-06 on the surface"))
        << log;
}

// A patch of the cylinder of radius 5 a radian wide and 2 high, across its seam, whose loop
// crosses the seam at two vertices: the arcs meeting there end 1e-7 either side of it, so that
// their parameter-space curves meet the vertex one period apart. The kit splits the face at the
// seam; each half is written with a loop that keeps to its own side of the seam, its pcurves
// ending at their vertices, no gap met or refused, and the two halves cover the patch.
TEST(SxConvertKitProgram, LoopCrossingTheSeamAtItsVerticesIsNotBentAcrossTheFace) {
    const std::string fixture = "sat_cylinder_patch_crossing_seam_at_corners_v700.sat";
    const std::string sat = CvTempPath("kit_seam_corners.sat");
    const ProgramRun run = RunConverter({"--kit", kFixtures + fixture, sat});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(Shows(run.out, "written:  1 B-rep (2 faces) to ")) << run.out;
    EXPECT_TRUE(Shows(run.out, "messages: 0 warnings, 0 errors")) << run.out;
    const std::string written = CvReadWholeFile(sat);
    const std::vector<std::vector<SatLoopPolygon>> faces = SatPcurveLoops(written);
    ASSERT_EQ(faces.size(), 2u) << written;
    for (const std::vector<SatLoopPolygon>& loops : faces) {
        ASSERT_EQ(loops.size(), 1u);
        const SatLoopPolygon& loop = loops[0];
        ASSERT_FALSE(loop.u.empty()) << "a loop without pcurves";
        // Both parameters of the written surface run over [0, 1] or less: a loop bent across
        // the face would span most of one.
        for (const std::vector<double>* along : {&loop.u, &loop.v}) {
            const auto [low, high] = std::minmax_element(along->begin(), along->end());
            EXPECT_LT(*high - *low, 0.9);
        }
        for (std::size_t k = 0; k < loop.u.size(); ++k) {
            const std::size_t next = (k + 1) % loop.u.size();
            const double jump = std::hypot(loop.u[next] - loop.u[k], loop.v[next] - loop.v[k]);
            EXPECT_LT(jump, 0.9) << k;
        }
    }
    const ProgramRun areas =
        RunConverter({"--areas", "--log", CvTempPath("kit_seam_corners_areas.log"), sat});
    ASSERT_EQ(areas.exitStatus, 0) << areas.err;
    EXPECT_TRUE(Shows(areas.out, "areas:    2 faces, area 10\n")) << areas.out;
}

// A patch of the cylinder of radius 5 a radian wide and 2 high across its seam, a trimmed surface
// on a surface of revolution whose parameter-space loop is a composite curve of six lines: two
// end 1e-7 short of the seam (v = 2 pi) and the next two start 1e-7 past it (v = 0). Each line's
// end meets the next line's start across the seam, so none is turned round, whose nearer end
// lies elsewhere: both roads read one face of area 10 without a warning, where the kit once
// measured the rest of the cylinder, and the kit writes it split at the seam, each half with
// pcurves that run on from one to the next. With the line after the seam drawn backwards in the
// file, that line is turned round, and told, and the face is the same.
TEST(SxConvertKitProgram, ParameterLoopSplitAtTheSeamKeepsItsLinesDirections) {
    const std::string fixture = kFixtures + "iges_cylinder_patch_composite_across_seam.igs";
    std::string backwards = CvReadWholeFile(fixture);
    const std::string line = "110,0.75,1D-07,0.,0.75,0.5,0.;";
    const std::size_t at = backwards.find(line);
    ASSERT_NE(at, std::string::npos);
    backwards.replace(at, line.size(), "110,0.75,0.5,0.,0.75,1D-07,0.;");
    struct Case {
        std::string input;
        bool turned;
    };
    for (const Case& k :
         {Case{fixture, false},
          Case{CvWriteTempFile("kit_seam_composite_backwards.igs", backwards), true}}) {
        SCOPED_TRACE(k.input);
        const std::string log = CvTempPath("kit_seam_composite_areas.log");
        const ProgramRun areas = RunConverter({"--areas", "--log", log, k.input});
        ASSERT_EQ(areas.exitStatus, 0) << areas.err;
        EXPECT_TRUE(Shows(areas.out, "areas:    1 faces, area 10\n")) << areas.out;
        EXPECT_EQ(Shows(CvReadWholeFile(log), "Had to reverse segments in composite curve"),
                  k.turned);
        std::string summary;
        EXPECT_NEAR(PolygonArea(k.input, &summary), 10.0, 0.005 * 10.0);
        EXPECT_TRUE(Shows(summary, "read:     1 trimmed surface from ")) << summary;

        const std::string sat = CvTempPath("kit_seam_composite.sat");
        const ProgramRun run = RunConverter({"--kit", k.input, sat});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_TRUE(Shows(run.out, k.turned ? "messages: 1 warnings, 0 errors"
                                            : "messages: 0 warnings, 0 errors"))
            << run.out;
        const std::vector<std::vector<SatLoopPolygon>> faces = SatPcurveLoops(CvReadWholeFile(sat));
        ASSERT_EQ(faces.size(), 2u);
        for (const std::vector<SatLoopPolygon>& loops : faces) {
            ASSERT_EQ(loops.size(), 1u);
            const SatLoopPolygon& loop = loops[0];
            ASSERT_FALSE(loop.u.empty()) << "a loop without pcurves";
            // Closed, without a jump: no step longer than a twentieth of the loop's extent.
            const auto [uLow, uHigh] = std::minmax_element(loop.u.begin(), loop.u.end());
            const auto [vLow, vHigh] = std::minmax_element(loop.v.begin(), loop.v.end());
            const double extent = std::max(*uHigh - *uLow, *vHigh - *vLow);
            for (std::size_t i = 0; i < loop.u.size(); ++i) {
                const std::size_t next = (i + 1) % loop.u.size();
                EXPECT_LT(std::hypot(loop.u[next] - loop.u[i], loop.v[next] - loop.v[i]),
                          extent / 20)
                    << i;
            }
        }
        const ProgramRun written =
            RunConverter({"--areas", "--log", CvTempPath("kit_seam_composite_sat.log"), sat});
        ASSERT_EQ(written.exitStatus, 0) << written.err;
        EXPECT_TRUE(Shows(written.out, "areas:    2 faces, area 10\n")) << written.out;
    }
}

// Trimmed surfaces bounded by model-space loops alone that the kit once failed to make: two
// faces of the parabolic cylinder z = x * x over the unit square, the side along y = 0 of the
// first bowing a ten-thousandth past the surface's edge at its middle, that of the second lying
// on the edge at its ends and middle but running past it between them; and a half cylinder of
// radius 1 and height 1 whose half circle is one rational cubic span, which a quadratic follows
// only with a weight of nought. Each is made and tessellated whole.
TEST(SxConvertKitProgram, TrimmedSurfacesOfLooseModelLoopsAreMade) {
    struct Case {
        const char* fixture;
        const char* read;
        double area;
    };
    const double parabolic = 0.5 * std::sqrt(5.0) + 0.25 * std::asinh(2.0);
    for (const Case& k :
         {Case{"iges_kit_sides_past_edge.igs", "2 trimmed surfaces", 2 * parabolic},
          Case{"iges_kit_half_circle_cubic_span.igs", "1 trimmed surface", std::numbers::pi}}) {
        SCOPED_TRACE(k.fixture);
        const ProgramRun run =
            RunConverter({"--kit", "--polygons", "--log", CvTempPath("kit_loose_loops.log"),
                          kFixtures + k.fixture});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_TRUE(Shows(run.out, std::string("read:     ") + k.read + " from ")) << run.out;
        EXPECT_FALSE(Shows(run.out, "not created")) << run.out;
        EXPECT_NEAR(PolygonArea(kFixtures + k.fixture), k.area, 0.005 * k.area);
    }
}

// The sphere of radius 5 cut by a circle of latitude 30 degrees north into a cap and the rest, each
// bounded by the circle and a seam edge to its pole used twice; the circle starts a quarter turn
// from its vertex and passes 3e-4 above it. In the sphere's parameters (u from the south pole to
// the north pole, v round the axis, both over [0, 1]) the cap's loop bounds u above the circle's
// 0.6705 and the rest's below it, each all round in v. The loops' small gaps where the circle
// meets the seam once were closed by moving both curves onto the pole of their half of the
// parameter plane: the circle's pcurve ran along the pole and the cap's loop bounded nothing.
TEST(SxConvertKitProgram, PcurvesOfFacesRoundAPoleBoundTheirShareOfTheSurface) {
    const std::string sat = CvTempPath("kit_sphere_cap.sat");
    const ProgramRun run =
        RunConverter({"--kit", kFixtures + "iges_kit_sphere_cap_circle_off_vertex.igs", sat});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<std::vector<SatLoopPolygon>> faces = SatPcurveLoops(CvReadWholeFile(sat));
    ASSERT_EQ(faces.size(), 2u);
    const double circle = 0.6705;
    const double shares[2] = {1.0 - circle, circle};
    for (std::size_t f = 0; f < 2; ++f) {
        SCOPED_TRACE(f == 0 ? "cap" : "rest");
        ASSERT_EQ(faces[f].size(), 1u);
        const SatLoopPolygon& loop = faces[f][0];
        ASSERT_FALSE(loop.u.empty()) << "a loop without pcurves";
        double twiceArea = 0.0;
        for (std::size_t k = 0; k < loop.u.size(); ++k) {
            const std::size_t next = (k + 1) % loop.u.size();
            twiceArea += loop.u[k] * loop.v[next] - loop.u[next] * loop.v[k];
        }
        EXPECT_NEAR(std::abs(twiceArea) / 2, shares[f], 1e-3);
    }
}

// Trimmed surfaces bounded in their parameters alone. The first, a plane over [0, 10] x [0, 5]
// less the bulge of a quadratic side (area 45), has its top side bowing 4.5e-7 past the plane's
// edge, within the parameter tolerance; the kit, which lifts no point off the surface's domain,
// refused it. The second holds two planes, the loop of the second lying off its plane's domain:
// the kit cannot make that face, which is left out and counted, where its whole plane was once
// written in its place. Each file written holds the faces made, at their size.
TEST(SxConvertKitProgram, TrimmedSurfacesBoundedInTheirParametersAreMadeOrLeftOut) {
    struct Case {
        const char* fixture;
        const char* written;
        const char* notCreated;
        double area;
    };
    for (const Case& k : {Case{"iges_kit_trim_loop_off_domain.igs", "1 B-rep (1 face)", "", 45},
                          Case{"iges_kit_trim_loop_off_surface.igs", "1 B-rep (1 face)",
                               "; 1 entity not created", 24}}) {
        for (const char* extension : {".sat", ".igs"}) {
            SCOPED_TRACE(std::string(k.fixture) + extension);
            const std::string output =
                CvTempPath(std::string("kit_parameter_loops_") + k.fixture + extension);
            const ProgramRun run = RunConverter({"--kit", kFixtures + k.fixture, output});
            ASSERT_EQ(run.exitStatus, 0) << run.err;
            EXPECT_TRUE(Shows(run.out, std::string("read:     ") + k.written + " from " +
                                           kFixtures + k.fixture + k.notCreated + "\n"))
                << run.out;
            EXPECT_TRUE(Shows(run.out, std::string("written:  ") + k.written + " to " + output))
                << run.out;
            EXPECT_NEAR(PolygonArea(output), k.area, 0.005 * k.area);
        }
    }
}

TEST(SxConvertKitProgram, InterruptStopsAndLeavesNoOutput) {
    const std::string input =
        CvWriteTempFile("kit_large.igs", sx::bench::GenerateIgesExchangeFile(4u << 20, 7));
    const std::string output = CvTempPath("kit_large.sat");
    const ProgramRun run = RunConverter({"--kit", input, output}, "sxconvert: reading");
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_TRUE(Shows(run.err, "interrupted; conversion failed: status ")) << run.err;
    EXPECT_FALSE(std::filesystem::exists(output));
}

} // namespace
