// Reads of constructs that real senders write, which must arrive whole, once, or with a word: a
// closed solid whose shell uses faces reversed, a solid listed by a subfigure definition, a face
// and curves on a surface that nothing uses, and geometry that is not for transfer.

#include "brep_topology.h"
#include "cv_temp_file.h"
#include "cv_text_lines.h"
#include "fixture_files.h"
#include "nlib_matrices.h"
#include "recording_importer.h"
#include "recording_logger.h"

#include "CvNlibCurve.h"
#include "CvNlibIgesRead.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using sx::test::RecordingImporter;
using sx::test::RecordingLogger;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// What a read handed on: the importer's calls, the log, and the box and (for B-reps) the
// topology of every object passed, in order.
struct WholeRead {
    RecordingImporter importer;
    RecordingLogger logger;
    std::vector<minmaxbox> boxes;
    std::vector<BrepTopology> breps;
    long status = 0;

    WholeRead(const std::string& path, bool skipDependent = true) {
        importer.reduceAssemblies = true;
        importer.inspect = [this](const CvNlibObject& object) {
            if (object.GetMajorType() == CvNlibMajorAssemblyInstance)
                return;
            minmaxbox box{};
            EXPECT_EQ(object.GetMinMaxBox(box), 1000);
            boxes.push_back(box);
            if (object.GetMajorType() == CvNlibMajorBrep)
                breps.push_back(TopologyOf(static_cast<const CvNlibBrep&>(object)));
        };
        status = CvNlibIgesRead(CvStdString(path.c_str()), nullptr, nullptr, skipDependent,
                                skipDependent, false, importer, logger, nullptr);
    }

    std::vector<std::string> Warnings() const {
        std::vector<std::string> warnings;
        for (const std::string& line : logger.calls) {
            if (line.rfind("4 ", 0) == 0)
                warnings.push_back(line.substr(2));
        }
        return warnings;
    }
};

const minmaxbox kUnitCube{0, 1, 0, 1, 0, 1};
// How far a box may reach past the faces: planes are bounded a little beyond their loops.
constexpr double kBoxMargin = 0.005;

// Replaces every text of each (from, to) pair, which must be there, by its counterpart.
std::string Edited(std::string text,
                   const std::vector<std::pair<std::string, std::string>>& edits) {
    for (const auto& [from, to] : edits) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
    }
    return text;
}

// The cube's shell uses its top, right and back faces reversed; those faces lie on planes facing
// into the cube and their loops run round those normals. Read as the sender orients faces (a
// reversed face becomes a face on the inverted surface) or by the shell's flags alone, every
// edge is used once each way and the cube arrives as one closed solid of 6 faces and 12 edges.
// So it does when the sender wrote those loops for the shell instead, round the outward normals.
TEST(IgesReadWhole, ClosedSolidWithReversedShellFacesStaysClosed) {
    const std::string original = CvReadWholeFile(FixtureFile("iges_cube_reversed_faces.igs"));
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"faces on inverted surfaces", original},
        {"faces used reversed",
         Edited(original, {{"5H0.9.1,32,38,6,308,15,  ", "7HCorvane,32,38,6,308,15,"}})},
        {"loops written for the shell",
         Edited(original, {{"27,8,0,0,0,27,7,0,0,0,27,6,0,0,0,27,5,0,0;",
                            "27,5,1,0,0,27,6,1,0,0,27,7,1,0,0,27,8,1,0;"},
                           {"27,10,1,0,0,27,6,1,0,0,27,11,0,0,0,27,2,0,0;",
                            "27,2,1,0,0,27,11,1,0,0,27,6,0,0,0,27,10,0,0;"},
                           {"27,11,1,0,0,27,7,1,0,0,27,12,0,0,0,27,3,0,0;",
                            "27,3,1,0,0,27,12,1,0,0,27,7,0,0,0,27,11,0,0;"}})},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        const WholeRead read(CvWriteTempFile("reversed_faces.igs", text));
        ASSERT_EQ(read.status, 1000);
        EXPECT_EQ(read.importer.calls,
                  (Calls{"header", "counts 0 0 0 0 1 6", "tolerance 0.001", "brep 67 6"}));
        ASSERT_EQ(read.breps.size(), 1u);
        ASSERT_EQ(read.boxes.size(), 1u);
        EXPECT_EQ(read.breps[0], (BrepTopology{true, 1, 6, 12, 8}));
        ExpectBox(read.boxes[0], kUnitCube, kBoxMargin);
        EXPECT_THAT(read.logger.calls, Not(Contains(HasSubstr("not created"))));
    }
}

// A solid flagged independent that a definition lists arrives only through the definition's two
// instances, placed by each, after one warning.
TEST(IgesReadWhole, SolidListedByASubfigureArrivesThroughItsInstancesOnly) {
    const WholeRead read(FixtureFile("iges_cube_subfigure.igs"));
    ASSERT_EQ(read.status, 1000);
    EXPECT_EQ(read.importer.calls,
              (Calls{"header", "counts 0 0 0 0 2 12", "tolerance 0.001", "assembly instance 71",
                     "brep 67 (71) 6", "assembly instance 73", "brep 67 (73) 6"}));
    ASSERT_EQ(read.breps.size(), 2u);
    ASSERT_EQ(read.boxes.size(), 2u);
    EXPECT_EQ(read.breps[0], (BrepTopology{true, 1, 6, 12, 8}));
    ExpectBox(read.boxes[0], minmaxbox{5, 6, 0, 1, 0, 1}, kBoxMargin);
    ExpectBox(read.boxes[1], minmaxbox{0, 2, 5, 7, 0, 2}, kBoxMargin);
    EXPECT_THAT(read.Warnings(),
                ElementsAre("Subfigure definitions list 1 entities flagged independent: they are "
                            "passed only through the instances of their definitions"));
}

// A face that no shell uses arrives as a trimmed surface; curves on a surface that bound nothing
// arrive as the curve each prefers: the parameter-space line on the surface (not the model-space
// line at z = 5), and the model-space line. Each with a warning.
TEST(IgesReadWhole, FaceAndCurvesOnSurfaceThatNothingUsesArriveOnTheirOwn) {
    const WholeRead face(FixtureFile("iges_unused_face.igs"));
    ASSERT_EQ(face.status, 1000);
    EXPECT_EQ(face.importer.calls,
              (Calls{"header", "counts 0 0 0 0 0 0", "tolerance 0.001", "trimmed surface 17"}));
    ASSERT_EQ(face.boxes.size(), 1u);
    ExpectBox(face.boxes[0], minmaxbox{0, 2, 0, 1, 0, 0}, kBoxMargin);
    EXPECT_THAT(face.Warnings(),
                ElementsAre("Face 17 is used by no shell: it is read as a trimmed surface"));

    RecordingImporter importer;
    std::vector<point> ends;
    importer.inspect = [&ends](const CvNlibObject& object) {
        point start{}, end{};
        ASSERT_EQ(static_cast<const CvNlibCurve&>(object).GetEndPoints(start, end), 1000);
        ends.insert(ends.end(), {start, end});
    };
    RecordingLogger logger;
    ASSERT_EQ(CvNlibIgesRead(CvStdString(FixtureFile("iges_free_curves_on_surface.igs").c_str()),
                             nullptr, nullptr, true, true, false, importer, logger, nullptr),
              1000);
    EXPECT_EQ(importer.calls,
              (Calls{"header", "counts 0 0 0 0 0 0", "tolerance 0.001", "curve 7", "curve 11"}));
    ASSERT_EQ(ends.size(), 4u);
    ExpectPointNear(ends[0], {1, 1, 0}, 1e-9);
    ExpectPointNear(ends[1], {3, 1, 0}, 1e-9);
    ExpectPointNear(ends[2], {0, 3, 0}, 1e-9);
    ExpectPointNear(ends[3], {4, 3, 0}, 1e-9);
    for (const char* line :
         {"4 Curve on surface 7 bounds no surface: it is read as its preferred curve",
          "4 Curve on surface 11 bounds no surface: it is read as its preferred curve"})
        EXPECT_THAT(logger.calls, Contains(line));
}

// What is not transferred is counted, one warning per kind: construction and positional geometry
// beside a line; a physically dependent line that nothing uses, when dependent curves are
// skipped (and nothing when they are not).
TEST(IgesReadWhole, GeometryLeftOutIsCountedByKind) {
    const struct {
        const char* fixture;
        bool skipDependent;
        std::vector<std::string> warnings;
    } cases[] = {
        {"iges_construction_geometry.igs",
         true,
         {"Not transferred: 1 logical or positional entities (entity use 4)",
          "Not transferred: 2 construction entities (entity use 6)"}},
        {"iges_read_objects.igs",
         true,
         {"General note 9 cannot be read and is left out",
          "Not transferred: 1 dependent entities that no other entity uses"}},
        {"iges_read_objects.igs", false, {"General note 9 cannot be read and is left out"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + (c.skipDependent ? " skipping" : ""));
        const WholeRead read(FixtureFile(c.fixture), c.skipDependent);
        ASSERT_EQ(read.status, 1000);
        EXPECT_EQ(read.Warnings(), c.warnings);
    }
    const WholeRead read(FixtureFile("iges_construction_geometry.igs"));
    EXPECT_EQ(read.importer.calls,
              (Calls{"header", "counts 0 1 0 0 0 0", "tolerance 0.001", "curve 1"}));
}

} // namespace
