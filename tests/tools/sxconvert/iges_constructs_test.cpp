// IGES constructs of real senders through the converter: a closed solid whose shell uses faces
// reversed, a solid listed by a subfigure definition, a face and curves on a surface that nothing
// uses, and geometry that is not for transfer. Each keeps its faces, boxes and curve ends
// through SAT and back, and the log says what was read on its own or left out.

#include "brep_topology.h"
#include "converter_run.h"
#include "cv_temp_file.h"
#include "nlib_matrices.h"
#include "recording_importer.h"
#include "recording_logger.h"

#include "SxConversion.h"
#include "SxConvertLog.h"

#include "CvMessageLogger.h"
#include "CvNlibCurve.h"
#include "CvNlibIgesRead.h"
#include "CvNlibSat.h"
#include "CvNlibStack.h"
#include "CvTranslationOptions.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ::testing::Contains;

using sx::test::kFixtures;

// The shape of a read: every face-bearing object (B-rep or trimmed surface, inside assembly
// instances too) as its face count and box, every curve as its ends, every B-rep's topology.
struct Shape {
    struct Faces {
        unsigned count;
        minmaxbox box;
    };
    std::vector<Faces> faces;
    std::vector<std::pair<point, point>> curves;
    std::vector<BrepTopology> breps;
};

Shape ShapeOf(const std::string& path) {
    sx::test::RecordingImporter importer;
    importer.reduceAssemblies = true;
    Shape shape;
    importer.inspect = [&shape](const CvNlibObject& object) {
        minmaxbox box{};
        switch (object.GetMajorType()) {
        case CvNlibMajorBrep: {
            const auto& brep = static_cast<const CvNlibBrep&>(object);
            EXPECT_EQ(brep.GetMinMaxBox(box), 1000);
            shape.faces.push_back({brep.CountFaces(), box});
            shape.breps.push_back(TopologyOf(brep));
            return;
        }
        case CvNlibMajorTrimmedSurface:
            EXPECT_EQ(object.GetMinMaxBox(box), 1000);
            shape.faces.push_back({1, box});
            return;
        case CvNlibMajorCurve: {
            point start{}, end{};
            EXPECT_EQ(static_cast<const CvNlibCurve&>(object).GetEndPoints(start, end), 1000);
            shape.curves.emplace_back(start, end);
            return;
        }
        default:
            return;
        }
    };
    CvNullLogger logger;
    CvNlibStack workspace;
    const CvStdString name(path.c_str());
    const long status = SxFormatOf(path) == SxFormat::Iges
                            ? CvNlibIgesRead(name, nullptr, nullptr, true, true, false, workspace(),
                                             importer, logger, nullptr)
                            : CvNlibSatRead(name, nullptr, workspace(), importer, logger,
                                            CvImportOptions(), nullptr);
    EXPECT_EQ(status, 1000) << path;
    // Bodies in the order of their boxes, whatever order a format keeps them in.
    std::sort(shape.faces.begin(), shape.faces.end(),
              [](const Shape::Faces& a, const Shape::Faces& b) {
                  return a.box.xmin + a.box.ymin < b.box.xmin + b.box.ymin;
              });
    return shape;
}

void ExpectSameShape(const Shape& actual, const Shape& expected, double resolution) {
    ASSERT_EQ(actual.faces.size(), expected.faces.size());
    for (unsigned i = 0; i < actual.faces.size(); ++i) {
        EXPECT_EQ(actual.faces[i].count, expected.faces[i].count);
        ExpectBox(actual.faces[i].box, expected.faces[i].box, resolution);
    }
    ASSERT_EQ(actual.curves.size(), expected.curves.size());
    for (unsigned i = 0; i < actual.curves.size(); ++i) {
        ExpectPointNear(actual.curves[i].first, expected.curves[i].first, resolution);
        ExpectPointNear(actual.curves[i].second, expected.curves[i].second, resolution);
    }
    // SAT keeps a face only in a body: a trimmed surface comes back as a one-face sheet, whose
    // edges are the writer's. Solids keep their topology.
    if (!expected.breps.empty()) {
        EXPECT_EQ(actual.breps, expected.breps);
    }
}

// Converts input into output; the log's lines.
std::vector<std::string> Convert(const std::string& input, const std::string& output) {
    SxConvertRequest request;
    request.input = input;
    request.output = output;
    sx::test::RecordingLogger logger;
    SxConvertLog log(logger, nullptr);
    SxConvertResult result;
    EXPECT_EQ(SxConvert(request, log, nullptr, result), 1000) << input;
    return logger.calls;
}

TEST(SxConversionIgesConstructs, ReadWholeOnceAndKeptThroughSatAndBack) {
    const minmaxbox unitCube{0, 1, 0, 1, 0, 1};
    const BrepTopology cube{true, 1, 6, 12, 8};
    const struct {
        const char* fixture;
        Shape expected;
        const char* logged;
    } cases[] = {
        {"iges_cube_reversed_faces.igs", {{{6, unitCube}}, {}, {cube}}, nullptr},
        {"iges_cube_subfigure.igs",
         {{{6, {0, 2, 5, 7, 0, 2}}, {6, {5, 6, 0, 1, 0, 1}}}, {}, {cube, cube}},
         "4 Subfigure definitions list 1 entities flagged independent: they are passed only "
         "through the instances of their definitions"},
        {"iges_unused_face.igs",
         {{{1, {0, 2, 0, 1, 0, 0}}}, {}, {}},
         "4 Face 17 is used by no shell: it is read as a trimmed surface"},
        {"iges_free_curves_on_surface.igs",
         {{}, {{{1, 1, 0}, {3, 1, 0}}, {{0, 3, 0}, {4, 3, 0}}}, {}},
         "4 Curve on surface 7 bounds no surface: it is read as its preferred curve"},
        {"iges_construction_geometry.igs",
         {{}, {{{0, 0, 0}, {1, 0, 0}}}, {}},
         "4 Not transferred: 2 construction entities (entity use 6)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string original = kFixtures + c.fixture;
        const std::string there = CvTempPath(std::string("constructs_") + c.fixture + ".sat");
        const std::string back = CvTempPath(std::string("constructs_") + c.fixture);
        const std::vector<std::string> log = Convert(original, there);
        if (c.logged) {
            EXPECT_THAT(log, Contains(c.logged));
        }
        Convert(there, back);
        // Planes are bounded a little beyond their loops: the first read is compared with the
        // model more loosely, the conversions with it within the file's resolution.
        const Shape read = ShapeOf(original);
        ExpectSameShape(read, c.expected, 0.005);
        ExpectSameShape(ShapeOf(there), read, 0.001);
        ExpectSameShape(ShapeOf(back), read, 0.001);
    }
}

} // namespace
