#include "cv_temp_file.h"
#include "cv_test.h"
#include "progress_tracker_double.h"
#include "recording_importer.h"
#include "recording_logger.h"

#include "CvHeaderInfo.h"
#include "CvIgesFile.h"
#include "CvMessageLogger.h"
#include "CvNlibCurve.h"
#include "CvNlibIgesProcessorContext.h"
#include "CvNlibIgesRead.h"
#include "CvNlibStack.h"
#include "CvPointerVectorGuard.h"

#include "nlib/workspace.h"

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

namespace {

using sx::test::RecordingImporter;
using Calls = std::vector<std::string>;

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

TEST_F(IgesReadTest, VectorFormKeepsCopiesAndTheTolerance) {
    CvNlibStack ws;
    double tolerance = 0;
    CvStdVector<CvNlibPoint*> points;
    CvStdVector<CvNlibCurve*> curves;
    CvStdVector<CvNlibSurface*> surfaces;
    CvStdVector<CvNlibTrimmedSurface*> trimmed;
    CvPointerVectorGuard<CvNlibPoint> pointGuard(points);
    CvPointerVectorGuard<CvNlibCurve> curveGuard(curves);
    ASSERT_EQ(CvNlibIgesRead(kObjects.c_str(), ws(), false, tolerance, points, curves, surfaces,
                             trimmed, nullptr),
              1000);
    EXPECT_EQ(tolerance, 0.001);
    EXPECT_EQ(points.size(), 3u);
    EXPECT_EQ(curves.size(), 1u);
    EXPECT_EQ(surfaces.size(), 0u);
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

TEST_F(IgesReadTest, CountOfAProcessedContext) {
    CvIgesFile file;
    RecordingImporter importer;
    ASSERT_EQ(CvNlibIgesRead(CvStdString(kObjects.c_str()), &file, nullptr, false, importer,
                             m_quiet, nullptr),
              1000);
    CvNlibStack ws;
    CvNlibIges context(file, ws(), nullptr, m_quiet, false, nullptr);
    ASSERT_EQ(context.ProcessAll(), 1000);
    unsigned counts[6] = {9, 9, 9, 9, 9, 9};
    ASSERT_EQ(CvNlibIgesCount(context, m_quiet, counts[0], counts[1], counts[2], counts[3],
                              counts[4], counts[5]),
              1000);
    EXPECT_EQ(std::vector<unsigned>(counts, counts + 6), (std::vector<unsigned>{3, 1, 0, 0, 0, 0}));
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

// Damaged copies of the fixtures: lines cut, bytes changed, numbers changed, the file cut
// short. Every read ends with a status, never a crash or a hang.
TEST_F(IgesReadTest, DamagedFilesEndWithAStatus) {
    std::mt19937 random(20260101);
    unsigned reads = 0;
    for (const std::string& fixture : {kObjects, kSurfaces, kCube}) {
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
    EXPECT_EQ(reads, 450u);
}

} // namespace
