#include "cv_temp_file.h"
#include "cv_test.h"
#include "cv_text_lines.h"
#include "fixture_files.h"
#include "progress_tracker_double.h"
#include "read_objects.h"
#include "recording_importer.h"
#include "recording_logger.h"

#include "CvHeaderInfo.h"
#include "CvIgesFile.h"
#include "CvMessageLogger.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibCurve.h"
#include "CvNlibIgesProcessorContext.h"
#include "CvNlibIgesRead.h"
#include "CvNlibObjectAttributes.h"
#include "CvNlibStack.h"

#include "nlib/workspace.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using sx::test::RecordingImporter;

// A line, a point, two copious points, a readable and an unreadable general note and a
// physically dependent line (DE 11).
const std::string kObjects = std::string(SX_FIXTURES_DIR) + "/iges_read_objects.igs";

// The fixture with its minimum resolution (global parameter 19, written "0.001") replaced by
// text of the same length.
std::string WithResolution(const std::string& resolution) {
    std::string text = CvReadWholeFile(kObjects);
    const std::size_t at = text.find(",0.001,");
    EXPECT_NE(at, std::string::npos);
    text.replace(at + 1, 5, resolution);
    return CvWriteTempFile("resolution_" + std::to_string(at) + resolution + ".igs", text);
}

class IgesReadTest : public CvTest {
protected:
    long Read(const std::string& path, bool skipDependent, CvAbstractMessageLogger& logger,
              CvProgressTrackerInterface* tracker = nullptr) {
        return CvNlibIgesRead(CvStdString(path.c_str()), nullptr, nullptr, skipDependent,
                              skipDependent, false, m_importer, logger, tracker);
    }

    RecordingImporter m_importer;
    CvNullLogger m_quiet;
};

TEST_F(IgesReadTest, ReadHandsOnHeaderCountsToleranceAndObjectsInOrder) {
    sx::test::RecordingProgressTracker tracker;
    ASSERT_EQ(Read(kObjects, true, m_quiet, &tracker), 1000);
    EXPECT_EQ(m_importer.calls,
              (Calls{"header", "counts 3 1 0 0 0 0", "tolerance 0.001", "curve 1",
                     "point 3 (1.5, 2.5, 3.5)", "point 0 (5) (0, 0, 1)", "point 1 (5) (1, 1, 1)"}));
    // The countdown of the transfer: the sum of the counts, one tick per object seen (the
    // dependent line too), then its end.
    const auto start = std::find(tracker.calls.begin(), tracker.calls.end(), "start 4");
    ASSERT_NE(start, tracker.calls.end());
    EXPECT_EQ(std::count(start, tracker.calls.end(), "tick"), 5);
    EXPECT_EQ(tracker.calls.back(), "end");
}

TEST_F(IgesReadTest, DependentCurvesArePassedUnlessSkipped) {
    ASSERT_EQ(Read(kObjects, false, m_quiet), 1000);
    EXPECT_EQ(m_importer.calls.back(), "curve 11");
}

TEST_F(IgesReadTest, UnreadableGeneralNoteIsLeftOutWithAWarning) {
    sx::test::RecordingLogger logger;
    ASSERT_EQ(Read(kObjects, true, logger), 1000);
    const auto logged = [&](const std::string& line) {
        return std::find(logger.calls.begin(), logger.calls.end(), line) != logger.calls.end();
    };
    EXPECT_TRUE(logged("4 General note 9 cannot be read and is left out"));
    EXPECT_TRUE(logged("2 CV IGES v1.5.3-dev"));
    EXPECT_TRUE(logged("2 Finished with " + kObjects));
}

TEST_F(IgesReadTest, HeaderCarriesTheReadableNotes) {
    struct HeaderImporter : RecordingImporter {
        long PassHeader(const CvHeaderInfo& header) override {
            notes = header.GetNotes().size();
            author = header.IsAuthorPresent() ? header.GetAuthor().c_str() : "";
            return 1000;
        }
        unsigned notes = 0;
        std::string author;
    } importer;
    CvNullLogger logger;
    ASSERT_EQ(CvNlibIgesRead(CvStdString(kObjects.c_str()), nullptr, nullptr, false, importer,
                             logger, nullptr),
              1000);
    EXPECT_EQ(importer.notes, 1u);
    EXPECT_EQ(importer.author, "Author");
}

TEST_F(IgesReadTest, ToleranceIsTheResolutionKeptWithinItsBounds) {
    const struct {
        const char* resolution;
        const char* passed;
    } cases[] = {
        {"0.000", "tolerance 0.001"}, {"1E-09", "tolerance 1e-06"}, {"-1.00", "tolerance 1e-06"},
        {"1E-06", "tolerance 1e-06"}, {"0.250", "tolerance 0.25"},
    };
    for (const auto& c : cases) {
        RecordingImporter importer;
        CvNullLogger logger;
        ASSERT_EQ(CvNlibIgesRead(CvStdString(WithResolution(c.resolution).c_str()), nullptr,
                                 nullptr, false, importer, logger, nullptr),
                  1000)
            << c.resolution;
        ASSERT_GE(importer.calls.size(), 3u);
        EXPECT_EQ(importer.calls[2], c.passed) << c.resolution;
    }
}

TEST_F(IgesReadTest, MissingFileEndsTheRead) {
    EXPECT_EQ(Read(CvTempPath("absent.igs"), true, m_quiet), 2001);
    EXPECT_TRUE(m_importer.calls.empty());
}

TEST_F(IgesReadTest, VectorFormsKeepCopiesTheToleranceAndWhenAskedTheSolids) {
    CvNlibStack ws;
    double tolerance = 0;
    CvReadObjects plain;
    ASSERT_EQ(CvNlibIgesRead(kObjects.c_str(), ws(), false, tolerance, plain.points, plain.curves,
                             plain.surfaces, plain.trimmed, nullptr),
              1000);
    EXPECT_EQ(tolerance, 0.001);
    EXPECT_EQ(plain.points.size(), 3u);
    EXPECT_EQ(plain.curves.size(), 1u);
    EXPECT_EQ(plain.surfaces.size(), 0u);

    CvReadObjects solids;
    ASSERT_EQ(CvNlibIgesRead(FixtureFile("iges_cylinder_solid.igs").c_str(), ws(), false, tolerance,
                             solids.points, solids.curves, solids.surfaces, solids.trimmed,
                             solids.breps, nullptr),
              1000);
    ASSERT_EQ(solids.breps.size(), 1u);
    EXPECT_EQ(solids.breps[0]->CountFaces(), 3u);
    EXPECT_EQ(solids.points.size() + solids.curves.size() + solids.surfaces.size() +
                  solids.trimmed.size(),
              0u);
}

// The read in its own workspace ends with the refusing call's status wherever the importer, the
// logger or the tracker refuses, and leaves nothing behind (the leak check sees the workspace).
TEST_F(IgesReadTest, OwnWorkspaceFormEndsWithTheRefusalWhereverItComes) {
    enum Refuser { kImporter, kLogger, kTracker };
    const struct {
        Refuser refuser;
        unsigned call;
    } cases[] = {
        {kImporter, 1}, {kImporter, 2}, {kImporter, 3}, {kImporter, 4}, {kLogger, 1},
        {kLogger, 3},   {kLogger, 6},   {kTracker, 1},  {kTracker, 5},  {kTracker, 20},
    };
    const CvStdString cube(FixtureFile("iges_cube_pcurves.igs").c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.refuser) + " " + std::to_string(c.call));
        RecordingImporter importer;
        sx::test::RecordingLogger logger;
        sx::test::RecordingProgressTracker tracker;
        if (c.refuser == kImporter)
            importer.FailCall(c.call, 1600);
        else if (c.refuser == kLogger)
            logger.FailCall(c.call, 1600);
        else
            tracker.FailCall(c.call, 1600);
        EXPECT_EQ(
            CvNlibIgesRead(cube, nullptr, nullptr, true, true, false, importer, logger, &tracker),
            1600);
    }
}

TEST_F(IgesReadTest, PlainExportGivesNlibArraysInTheCallersWorkspace) {
    CvNlibStack ws;
    long pointCount = 0;
    long curveCount = 0;
    long surfaceCount = 0;
    point* points = nullptr;
    curve** curves = nullptr;
    surface** surfaces = nullptr;
    double tolerance = 0;
    ASSERT_EQ(CvNlibIgesRead(kObjects.c_str(), ws(), &tolerance, &pointCount, &points, &curveCount,
                             &curves, &surfaceCount, &surfaces),
              0);
    EXPECT_EQ(tolerance, 0.001);
    ASSERT_EQ(pointCount, 3);
    EXPECT_EQ(points[0].x, 1.5);
    // Everything is passed, the dependent line too.
    EXPECT_EQ(curveCount, 2);
    EXPECT_NE(curves[1], nullptr);
    EXPECT_EQ(surfaceCount, 0);

    EXPECT_EQ(CvNlibIgesRead(kObjects.c_str(), ws(), nullptr, &pointCount, &points, &curveCount,
                             &curves, &surfaceCount, &surfaces),
              0);
    EXPECT_EQ(CvNlibIgesRead(CvTempPath("absent.igs").c_str(), ws(), nullptr, &pointCount, &points,
                             &curveCount, &curves, &surfaceCount, &surfaces),
              1);
}

// The count of a processed context: what a read with both skip switches set delivers.
TEST_F(IgesReadTest, CountOfAProcessedContext) {
    const struct {
        std::string fixture;
        std::vector<unsigned> counts;
    } cases[] = {
        {kObjects, {3, 1, 0, 0, 0, 0}},
        {FixtureFile("iges_cube_pcurves.igs"), {0, 0, 0, 0, 1, 6}},
        {FixtureFile("iges_read_trimmed.igs"), {0, 0, 0, 3, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        CvIgesFile file;
        RecordingImporter importer;
        ASSERT_EQ(CvNlibIgesRead(CvStdString(c.fixture.c_str()), &file, nullptr, false, importer,
                                 m_quiet, nullptr),
                  1000);
        CvNlibStack ws;
        CvNlibIges context(file, ws(), nullptr, m_quiet, false, nullptr);
        ASSERT_EQ(context.ProcessAll(), 1000);
        unsigned counts[6] = {9, 9, 9, 9, 9, 9};
        ASSERT_EQ(CvNlibIgesCount(context, m_quiet, counts[0], counts[1], counts[2], counts[3],
                                  counts[4], counts[5]),
                  1000);
        EXPECT_EQ(std::vector<unsigned>(counts, counts + 6), c.counts);
    }
}

// A trimmed parametric surface on a B-spline plane with its boundary as a composite curve, a
// point placed through a subfigure (scale 2, a quarter turn and a lift by 1) and a sphere.
const std::string kSurfaces = std::string(SX_FIXTURES_DIR) + "/iges_read_surfaces.igs";

TEST_F(IgesReadTest, SurfacesAndSubfiguresReachTheImporter) {
    m_importer.reduceAssemblies = true;
    ASSERT_EQ(Read(kSurfaces, true, m_quiet), 1000);
    EXPECT_EQ(m_importer.calls,
              (Calls{"header", "counts 1 0 1 1 0 0", "tolerance 0.001", "trimmed surface 15",
                     "assembly instance 23", "point 17 (23) (3, 2, 3)", "surface 25"}));
}

// A closed unit cube as a manifold solid B-rep, and the same cube without its left face.
const std::string kCube = std::string(SX_FIXTURES_DIR) + "/iges_cube_solid.igs";
const std::string kOpenCube = std::string(SX_FIXTURES_DIR) + "/iges_cube_open_outer.igs";

TEST_F(IgesReadTest, SolidsReachTheImporterAsBreps) {
    ASSERT_EQ(Read(kCube, true, m_quiet), 1000);
    EXPECT_EQ(m_importer.calls,
              (Calls{"header", "counts 0 0 0 0 1 6", "tolerance 0.001", "brep 67 6"}));

    // The open outer shell cannot make a solid: its faces arrive as an exploded B-rep.
    RecordingImporter open;
    sx::test::RecordingLogger logger;
    ASSERT_EQ(CvNlibIgesRead(CvStdString(kOpenCube.c_str()), nullptr, nullptr, false, open, logger,
                             nullptr),
              1000);
    EXPECT_EQ(open.calls.back(), "brep 67 5");
    EXPECT_NE(std::find(logger.calls.begin(), logger.calls.end(), "not created 2332"),
              logger.calls.end());
}

// One line per face of a B-rep's shells in shell order: its label (the directory entry's eight
// columns) and subscript, its colour (red,
// green and blue in per cent) when it has one, its name when it has one, and how many of its edge
// uses carry a parameter-space curve.
std::vector<std::string> FaceLines(const CvNlibBrep& brep) {
    CvStdVector<const CvNlibShell*> shells;
    EXPECT_EQ(brep.GetShells(shells), 1000);
    const CvNlibSolidComponents& store = brep.GetComponents();
    std::vector<std::string> lines;
    for (const CvNlibShell* shell : shells) {
        for (const auto& use : shell->GetFaces()) {
            const CvNlibSolidFace* face = store.GetFace(use.first);
            std::string line;
            if (const auto* label = FindAttribute<CvNlibLabel>(face->m_attributes))
                line = std::string(label->GetLabel().c_str()) + " " +
                       std::to_string(label->GetSubscript());
            if (const auto* color = FindAttribute<CvNlibColor>(face->m_attributes)) {
                char text[48];
                std::snprintf(text, sizeof text, " (%g %g %g)", color->GetRed(), color->GetGreen(),
                              color->GetBlue());
                line += text;
            }
            if (const auto* name = FindAttribute<CvNlibNameProperty>(face->m_attributes))
                line += std::string(" ") + name->GetName().c_str();
            unsigned curves = 0;
            for (unsigned loop : face->m_loops) {
                for (const CvNlibSolidEdgeUse* edgeUse : *store.GetLoop(loop))
                    curves += edgeUse->m_parameterCurves.size() == 1 ? 1 : 0;
            }
            lines.push_back(line + " uv " + std::to_string(curves));
        }
    }
    return lines;
}

// What the importer saw of the one B-rep a read passed: closed and manifold, exploded, and its
// faces.
struct BrepSeen {
    unsigned passed = 0;
    bool closedManifold = false;
    bool exploded = false;
    std::vector<std::string> faces;
};

void WatchBreps(RecordingImporter& importer, BrepSeen& seen) {
    importer.inspect = [&seen](const CvNlibObject& object) {
        if (object.GetMajorType() != CvNlibMajorBrep)
            return;
        const auto& brep = static_cast<const CvNlibBrep&>(object);
        ++seen.passed;
        seen.closedManifold = !brep.IsOpenShell() && brep.GetClosedShells().size() == 1 &&
                              brep.GetClosedShells()[0].first->IsClosed() &&
                              brep.GetClosedShells()[0].first->IsManifold();
        seen.exploded = FindAttribute<CvNlibExplodedProperty>(brep.GetFirstAttribute()) != nullptr;
        seen.faces = FaceLines(brep);
    };
}

// Closed solids reach the importer as one closed manifold B-rep whose faces keep the
// attributes of their entities: the cube on unbounded planes; the cube on bilinear patches with
// a parameter-space curve in every edge use and coloured, numbered faces; a cylinder on two
// planes and a cylinder surface, joined along two circles and a seam, with a name on its side.
TEST_F(IgesReadTest, ClosedSolidsArriveAsClosedManifoldBrepsWithTheirFaceAttributes) {
    const struct {
        const char* fixture;
        const char* counts;
        const char* brep;
        std::vector<std::string> faces;
    } cases[] = {
        {"iges_cube_solid.igs",
         "counts 0 0 0 0 1 6",
         "brep 67 6",
         {"    FACE 0 uv 0", "    FACE 0 uv 0", "    FACE 0 uv 0", "    FACE 0 uv 0",
          "    FACE 0 uv 0", "    FACE 0 uv 0"}},
        {"iges_cube_pcurves.igs",
         "counts 0 0 0 0 1 6",
         "brep 115 6",
         {"    FACE 1 (0 0 0) uv 4", "    FACE 2 (100 0 0) uv 4", "    FACE 3 (0 100 0) uv 4",
          "    FACE 4 (0 0 100) uv 4", "    FACE 5 (100 100 0) uv 4",
          "    FACE 6 (100 0 100) uv 4"}},
        {"iges_cylinder_solid.igs",
         "counts 0 0 0 0 1 3",
         "brep 43 3",
         {"    FACE 1 (100 0 0) uv 0", "    FACE 2 (0 100 0) uv 0",
          "    FACE 3 (0 0 100) Side uv 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        RecordingImporter importer;
        BrepSeen seen;
        WatchBreps(importer, seen);
        ASSERT_EQ(CvNlibIgesRead(CvStdString(FixtureFile(c.fixture).c_str()), nullptr, nullptr,
                                 false, importer, m_quiet, nullptr),
                  1000);
        EXPECT_EQ(importer.calls, (Calls{"header", c.counts, "tolerance 0.001", c.brep}));
        EXPECT_EQ(seen.passed, 1u);
        EXPECT_TRUE(seen.closedManifold);
        EXPECT_FALSE(seen.exploded);
        EXPECT_EQ(seen.faces, c.faces);
    }
}

// Broken solids give the messages of what failed and keep what they can: a shell of two
// separate faces and solids whose faces are not all there become exploded open-shell B-reps of
// the faces that could be made; an open void shell is skipped and the solid stays whole.
TEST_F(IgesReadTest, BrokenSolidsReportWhatFailedAndKeepTheFacesTheyCan) {
    const struct {
        const char* fixture;
        const char* brep;
        bool exploded;
        std::vector<std::string> messages;
    } cases[] = {
        {"iges_cube_split_shell.igs",
         "brep 65 2",
         true,
         {"begin 6 65", "not created 2334",
          "0 Creating open shell B-rep using as many of its faces as possible"}},
        {"iges_cube_open_outer.igs", "brep 67 5", true, {"begin 6 67", "not created 2332"}},
        {"iges_cube_missing_curve.igs",
         "brep 67 4",
         true,
         {"5 Could not create 27 curve 3", "begin 6 65", "begin 6 67"}},
        {"iges_cube_bad_loop.igs", "brep 67 5", true, {"begin 6 65", "begin 6 67"}},
        {"iges_cube_open_void.igs",
         "brep 69 6",
         false,
         {"4 Shell 67 is not closed, and so cannot be used in a manifold B-rep.",
          "4 Skipping open shell 67."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        RecordingImporter importer;
        BrepSeen seen;
        WatchBreps(importer, seen);
        sx::test::RecordingLogger logger;
        ASSERT_EQ(CvNlibIgesRead(CvStdString(FixtureFile(c.fixture).c_str()), nullptr, nullptr,
                                 false, importer, logger, nullptr),
                  1000);
        ASSERT_FALSE(importer.calls.empty());
        EXPECT_EQ(importer.calls.back(), c.brep);
        EXPECT_EQ(seen.passed, 1u);
        EXPECT_EQ(seen.exploded, c.exploded);
        EXPECT_EQ(seen.closedManifold, !c.exploded);
        for (const std::string& message : c.messages) {
            EXPECT_NE(
                std::find_if(logger.calls.begin(), logger.calls.end(),
                             [&](const std::string& call) { return call.rfind(message, 0) == 0; }),
                logger.calls.end())
                << message;
        }
    }
}

// A bounded surface and a trimmed surface on an unbounded plane are bounded around their loops;
// a trimmed surface without an outer loop has the natural one.
TEST_F(IgesReadTest, TrimmedSurfacesOfBothKindsAreBoundedAndKeepTheirOuterLoops) {
    struct Seen {
        bool natural = false;
        bool infinite = false;
        unsigned loops = 0;
        double range[4] = {};
    };
    std::vector<Seen> seen;
    m_importer.inspect = [&seen](const CvNlibObject& object) {
        const auto& trimmed = static_cast<const CvNlibTrimmedSurface&>(object);
        Seen s;
        s.natural = trimmed.IsOuterTrimLoopNatural();
        s.infinite = trimmed.GetSurface()->IsInfinite();
        s.loops = trimmed.GetTrimLoops().size();
        EXPECT_EQ(
            trimmed.GetSurface()->GetParameterRange(s.range[0], s.range[1], s.range[2], s.range[3]),
            1000);
        seen.push_back(s);
    };
    ASSERT_EQ(Read(FixtureFile("iges_read_trimmed.igs"), true, m_quiet), 1000);
    EXPECT_EQ(m_importer.calls,
              (Calls{"header", "counts 0 0 0 3 0 0", "tolerance 0.001", "trimmed surface 17",
                     "trimmed surface 23", "trimmed surface 39"}));
    ASSERT_EQ(seen.size(), 3u);
    for (unsigned i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(seen[i].natural);
        EXPECT_FALSE(seen[i].infinite);
        EXPECT_EQ(seen[i].loops, 1u);
        // Bounded around the 2 by 2 square of the loop, with a margin of the tolerance.
        EXPECT_NEAR(seen[i].range[1] - seen[i].range[0], 2.002, 1e-9);
        EXPECT_NEAR(seen[i].range[3] - seen[i].range[2], 2.002, 1e-9);
    }
    EXPECT_TRUE(seen[2].natural);
    EXPECT_FALSE(seen[2].infinite);
    EXPECT_EQ(seen[2].loops, 1u);
}

// Damaged copies of the fixtures: lines cut, bytes changed, numbers changed, the file cut
// short. Every read ends with a status, never a crash or a hang.
TEST_F(IgesReadTest, DamagedFilesEndWithAStatus) {
    std::mt19937 random(20260101);
    unsigned reads = 0;
    for (const std::string& fixture :
         {kObjects, kSurfaces, kCube, FixtureFile("iges_cube_pcurves.igs"),
          FixtureFile("iges_cylinder_solid.igs"), FixtureFile("iges_read_trimmed.igs")}) {
        const std::string original = CvReadWholeFile(fixture);
        for (int round = 0; round < 150; ++round) {
            std::string text = original;
            const auto at = [&](std::size_t size) {
                return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
            };
            switch (round % 4) {
            case 0: {
                const std::size_t line = at(text.size() / 81) * 81;
                text.erase(line, std::min<std::size_t>(81, text.size() - line));
                break;
            }
            case 1:
                for (int k = 0; k < 3; ++k)
                    text[at(text.size())] = "0123456789,;-+.DEHP \n"[at(21)];
                break;
            case 2:
                for (std::size_t k = 0, pos = at(text.size()); k < 4; ++k, pos = at(text.size())) {
                    if (std::isdigit(static_cast<unsigned char>(text[pos])))
                        text[pos] = static_cast<char>('0' + at(10));
                }
                break;
            default:
                text.resize(at(text.size()));
                break;
            }
            const std::string path = CvWriteTempFile("damaged.igs", text);
            RecordingImporter importer;
            CvNullLogger logger;
            const long status = CvNlibIgesRead(CvStdString(path.c_str()), nullptr, nullptr, false,
                                               false, false, importer, logger, nullptr);
            EXPECT_GE(status, 1000) << fixture << " round " << round;
            ++reads;
        }
    }
    EXPECT_EQ(reads, 900u);
}

// Entities that leave nothing to make or lead back into themselves: boundaries without a
// model-space curve (none counted, or a point only) are refused with a message, and a subfigure
// instance whose colour and level are the instance itself, or whose definition lists it, is read
// without them, with a warning each, instead of being processed again inside itself (storing a
// second object for it). The rest of the file is read.
TEST_F(IgesReadTest, EntitiesWithoutCurvesOrLeadingBackIntoThemselvesEndWithAStatus) {
    struct Case {
        const char* fixture;
        Calls objects;
        Calls messages;
    };
    const std::string refused = "5 Boundary refused: it has no model-space curve";
    const std::string leftOut =
        "4 Subfigure instance 1 is used as an attribute while it is being processed: the "
        "attribute is left out";
    const Case cases[] = {
        {"iges_boundary_without_curves.igs",
         {"curve 1"},
         {refused, "5 Error creating entity 3 (type 141, form 0)", refused,
          "5 Error creating entity 7 (type 141, form 0)"}},
        {"iges_subfigure_own_attributes.igs", {"assembly instance 1"}, {leftOut, leftOut}},
        // Its definition lists the instance itself: that member is refused, the rest placed.
        {"iges_subfigure_in_own_definition.igs",
         {"assembly instance 1"},
         {"4 Subfigure definitions list 1 entities flagged independent: they are passed only "
          "through the instances of their definitions",
          "5 Error creating entity 1 (type 408, form 0):",
          "4 Unable to add object (DE 1, type 408) to subfigure definition", leftOut}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.fixture);
        RecordingImporter importer;
        sx::test::RecordingLogger logger;
        ASSERT_EQ(CvNlibIgesRead(CvStdString(FixtureFile(k.fixture).c_str()), nullptr, nullptr,
                                 true, true, false, importer, logger, nullptr),
                  1000);
        Calls objects;
        for (const std::string& call : importer.calls) {
            if (call.starts_with("curve") || call.starts_with("assembly"))
                objects.push_back(call);
        }
        EXPECT_EQ(objects, k.objects);
        Calls messages;
        for (const std::string& call : logger.calls) {
            if (call.starts_with("4 ") || call.starts_with("5 "))
                messages.push_back(call);
        }
        EXPECT_EQ(messages, k.messages);
    }
}

// A read of its own file model gives back the records of processed entities as it goes; one
// that is read again (a solid's shell pointing at a loop or a face processed before it) must
// stay. The same read into a caller's file model, which keeps every record, is the reference.
TEST_F(IgesReadTest, ReadingItsOwnFileModelGivesWhatReadingTheCallersGives) {
    const std::string voids = CvReadWholeFile(FixtureFile("iges_cube_open_void.igs"));
    const auto solid = [&](const char* name, const std::string& record) {
        std::string text = voids;
        const std::size_t at = text.find("186,65,1,1,67,1;");
        EXPECT_NE(at, std::string::npos);
        text.replace(at, record.size(), record);
        return CvWriteTempFile(name, text);
    };
    for (const std::string& path :
         {kObjects, kSurfaces, kCube, FixtureFile("iges_cube_pcurves.igs"),
          FixtureFile("iges_cube_bad_loop.igs"), FixtureFile("iges_read_trimmed.igs"),
          FixtureFile("iges_small_part.igs"), FixtureFile("iges_cylinder_solid.igs"),
          solid("void_is_a_loop.igs", "186,65,1,1,41,1;"),
          solid("outer_is_a_face.igs", "186,53,1,1,67,1;")}) {
        RecordingImporter ownImporter;
        sx::test::RecordingLogger ownLogger;
        ASSERT_GE(CvNlibIgesRead(CvStdString(path.c_str()), nullptr, nullptr, false, false, false,
                                 ownImporter, ownLogger, nullptr),
                  1000);
        CvIgesFile file;
        sx::test::RecordingLogger logger;
        ASSERT_GE(CvNlibIgesRead(CvStdString(path.c_str()), &file, nullptr, false, false, false,
                                 m_importer, logger, nullptr),
                  1000);
        EXPECT_EQ(ownImporter.calls, m_importer.calls) << path;
        EXPECT_EQ(ownLogger.calls, logger.calls) << path;
        for (const auto& pair : file.GetDirectorySection())
            EXPECT_TRUE(file.ParametersPresent(pair.first)) << path << " DE " << pair.first;
        m_importer.calls.clear();
    }
}

} // namespace
