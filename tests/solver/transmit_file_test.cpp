/*
 * Checks the transmit format that a model dump writes, and the choice between that format and a
 * text script. Builder functions fill a model through the C interface; the parametrised test dumps
 * each model twice and compares both files exactly with a shared header followed by a body of its
 * own. Further tests cover file names, refused dumps and a segment without length. The last one
 * drives the capture writer directly, where the order of calls matters because each record takes
 * the next free tags.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "journal/QslCaptureXMT.h"
#include "qsl/QslModel.h"
#include "qsl/qsl.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGolden = fs::path(SX_FIXTURES_DIR) / "solver" / "transmit";

// Where two texts part, line by line, for a readable failure.
std::string FirstDifference(const std::string& actual, const std::string& expected) {
    // Both texts agree up to the current index, so one line number and one line start serve for
    // both. For "ab\ncd" against "ab\ncx" the newline at index 2 sets the line to 2 and the start
    // to 3, and the mismatch at index 4 reports "cd" instead of "cx".
    std::size_t line = 1;
    std::size_t start = 0;
    for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
        if (actual[i] != expected[i]) {
            // On a last line without a newline, find gives npos and the length becomes huge;
            // substr cuts it off at the end of the text. The start is never past the end, since it
            // is at most the index being compared.
            auto lineAt = [&](const std::string& text) {
                return text.substr(start, text.find('\n', start) - start);
            };
            return "line " + std::to_string(line) + ": \"" + lineAt(actual) + "\" instead of \"" +
                   lineAt(expected) + "\"";
        }
        if (actual[i] == '\n') {
            ++line;
            start = i + 1;
        }
    }
    // Getting here means that one text begins with the whole of the other, so equal sizes mean
    // equal texts.
    return actual.size() == expected.size() ? "none" : "lengths differ";
}

// The script test below reuses this builder and spells out its coordinates, so both change
// together.
void OneNode(unsigned long m) {
    qslAddNode(m, 1, 2, nullptr);
}

// A segment whose ends differ in x by less than the snap tolerance, held vertical, with its
// length as a distance.
void Segment(unsigned long m) {
    const unsigned long a = qslAddNode(m, 10, 0, nullptr);
    const unsigned long b = qslAddNode(m, 10.005, 8, nullptr);
    const unsigned long s = qslAddSegment(m, a, b);
    qslAddConstraint(m, s, 0, 0, QSL_VERTICAL, 0);
    qslSetDimensionValue(m, qslAddDistance(m, s, 0, QSL_DISTANCE, 0), 8, QSL_EQUAL);
}

// A circle with a fixed centre, an arc, and the radius of each (the arc's with no value).
void CircleAndArc(unsigned long m) {
    // The circle is drawn with radius 2, from (3, 4) to (5, 4), while the value set below is 2.5,
    // so the two cannot be mistaken for each other in the dump.
    const unsigned long c = qslAddNode(m, 3, 4, nullptr);
    const unsigned long p = qslAddNode(m, 5, 4, nullptr);
    // The arc is centred on (20, 0); its two ends are both 3 away.
    const unsigned long e = qslAddNode(m, 20, 0, nullptr);
    const unsigned long f = qslAddNode(m, 23, 0, nullptr);
    const unsigned long g = qslAddNode(m, 20, 3, nullptr);
    const unsigned long circle = qslAddCircle(m, c, p);
    const unsigned long arc = qslAddArc(m, e, f, g);
    qslAddConstraint(m, c, 0, 0, QSL_UNMOVABLE, 0);
    // This value goes in as text, through the overload that takes no comparison such as QSL_EQUAL.
    std::string value = "2.5";
    qslSetDimensionValue(m, qslAddRadial(m, circle, 0), value);
    qslAddRadial(m, arc, 0);
}

// A horizontal segment colinear with another, a node on it, two coincident nodes and a
// distance without a value.
void Constraints(unsigned long m) {
    // As placed, the nodes satisfy none of the rules added below: the first segment rises by 1,
    // the second by 2, the fifth node is 2.5 above the first segment, and the sixth is half a unit
    // off the second node in x and in y.
    const unsigned long n1 = qslAddNode(m, 0, 0, nullptr);
    const unsigned long n2 = qslAddNode(m, 10, 1, nullptr);
    const unsigned long n3 = qslAddNode(m, 20, 0, nullptr);
    const unsigned long n4 = qslAddNode(m, 30, 2, nullptr);
    const unsigned long n5 = qslAddNode(m, 5, 3, nullptr);
    const unsigned long n6 = qslAddNode(m, 10.5, 1.5, nullptr);
    const unsigned long s1 = qslAddSegment(m, n1, n2);
    const unsigned long s2 = qslAddSegment(m, n3, n4);
    qslAddConstraint(m, s1, 0, 0, QSL_HORIZONTAL, 0);
    qslAddConstraint(m, s1, s2, 0, QSL_COLINEAR, 0);
    qslAddConstraint(m, n5, s1, 0, QSL_COINCIDENT, 0);
    qslAddConstraint(m, n6, n2, 0, QSL_COINCIDENT, 0);
    qslAddDistance(m, n1, n5, QSL_DISTANCE, 0);
}

// Parallel segments at a distance with a node at a distance from one of them, a vertical and a
// horizontal distance, an angle of 45 degrees between two segments, an arc's sweep of 90 degrees
// and a symmetry.
void Kinds(unsigned long m) {
    unsigned long n[14];
    // Nodes 0 to 3 are the ends of the parallel segments, 4 is the loose node, 5 to 7 the corner
    // and the two legs of the angle, 8 to 10 the arc's centre and ends, and 11 to 13 the symmetry.
    // The indices below depend on this order.
    const double xy[14][2] = {{0, 0},  {10, 0}, {0, 5},  {10, 5}, {3, 8},  {20, 0}, {30, 0},
                              {27, 7}, {50, 0}, {53, 0}, {50, 3}, {60, 0}, {70, 1}, {65, 5}};
    for (int i = 0; i < 14; ++i)
        n[i] = qslAddNode(m, xy[i][0], xy[i][1], nullptr);
    const unsigned long s1 = qslAddSegment(m, n[0], n[1]);
    const unsigned long s2 = qslAddSegment(m, n[2], n[3]);
    const unsigned long s3 = qslAddSegment(m, n[5], n[6]);
    const unsigned long s4 = qslAddSegment(m, n[5], n[7]);
    const unsigned long arc = qslAddArc(m, n[8], n[9], n[10]);
    qslAddConstraint(m, s1, s2, 0, QSL_PARALLEL, 0);
    // The value matches the drawing, with the segments at y = 0 and y = 5. So do the other values
    // here: 7 is the step in x from (10, 0) to (3, 8), and the leg to (27, 7) rises at 45 degrees.
    qslSetDimensionValue(m, qslAddDistance(m, s1, s2, QSL_SS_DISTANCE, 0), 5, QSL_EQUAL);
    qslAddDistance(m, n[4], s2, QSL_NS_DISTANCE, 0);
    qslAddDistance(m, n[0], n[4], QSL_VERTICAL_DISTANCE, 0);
    std::string seven = "7";
    qslSetDimensionValue(m, qslAddDistance(m, n[1], n[4], QSL_HORIZONATL_DISTANCE, 0), seven);
    qslSetDimensionValue(m, qslAddAngular(m, s3, s4, 0, 0, 0), 45, QSL_EQUAL);
    // With no second object the angle is the arc's own sweep.
    qslSetDimensionValue(m, qslAddAngular(m, arc, 0, 0, 0, 0), 90, QSL_EQUAL);
    // A failed ASSERT leaves only this function, so the calling test still goes on to dump and
    // compare. It also requires the builder to return void.
    ASSERT_NE(qslAddConstraint(m, n[11], n[12], n[13], QSL_SYMMETRY, 0), 0u);
}

// A circle tangent to another circle and to a segment.
void Tangents(unsigned long m) {
    unsigned long n[6];
    // Neither tangency holds as placed: the circles have radii 5 and 3 with their centres 12
    // apart, and the segment at y = 8 is 3 beyond the big circle.
    const double xy[6][2] = {{0, 0}, {5, 0}, {12, 0}, {15, 0}, {-10, 8}, {10, 8}};
    for (int i = 0; i < 6; ++i)
        n[i] = qslAddNode(m, xy[i][0], xy[i][1], nullptr);
    const unsigned long big = qslAddCircle(m, n[0], n[1]);
    const unsigned long small = qslAddCircle(m, n[2], n[3]);
    const unsigned long line = qslAddSegment(m, n[4], n[5]);
    ASSERT_NE(qslAddConstraint(m, big, small, 0, QSL_TANGENT, 0), 0u);
    ASSERT_NE(qslAddConstraint(m, big, line, 0, QSL_TANGENT, 0), 0u);
}

struct GoldenCase {
    // The name of the expected file, which also gives the test its name.
    const char* golden;
    std::function<void(unsigned long)> build;
};

// GoogleTest finds this overload by the argument's type. Without it a failing case would be shown
// as the raw bytes of the struct.
void PrintTo(const GoldenCase& c, std::ostream* out) {
    *out << c.golden;
}

class TransmitFileTest : public ScratchFolderTest, public testing::WithParamInterface<GoldenCase> {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        model = qslCreateModel();
    }
    // The reverse of SetUp: the model goes before the base class takes down its own part.
    void TearDown() override {
        qslDeleteModel(model);
        ScratchFolderTest::TearDown();
    }

    unsigned long model = 0;
};

// Each dump numbers its records from 5 again: the second file is the first one.
TEST_P(TransmitFileTest, DumpsMatchTheHandWrittenFile) {
    GetParam().build(model);
    const std::string header = ReadFile(kGolden / "header.xmt");
    const std::string body = ReadFile(kGolden / GetParam().golden);
    // Without this check a missing file would show up as a long and misleading text difference.
    ASSERT_FALSE(header.empty() || body.empty()) << "the hand-written files are missing";
    const std::string expected = header + body;
    for (const char* name : {"model.xmt", "again.xmt"}) {
        ASSERT_TRUE(qslDump2ScriptFile(model, name));
        const std::string actual = ReadFile(name);
        EXPECT_EQ(actual, expected) << name << ": " << FirstDifference(actual, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Models, TransmitFileTest,
                         testing::Values(GoldenCase{"node.xmt", OneNode},
                                         GoldenCase{"segment.xmt", Segment},
                                         GoldenCase{"circle_arc.xmt", CircleAndArc},
                                         GoldenCase{"constraints.xmt", Constraints},
                                         GoldenCase{"kinds.xmt", Kinds},
                                         GoldenCase{"tangent.xmt", Tangents}),
                         [](const testing::TestParamInfo<GoldenCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // name stops at the first dot: "circle_arc.xmt" becomes "circle_arc".
                             const std::string name = info.param.golden;
                             return name.substr(0, name.find('.'));
                         });

class DumpFileTest : public ScratchFolderTest {};

// Only the file's own name chooses the format; anything else is a text script.
TEST_F(DumpFileTest, TheFileNameChoosesTheFormat) {
    const unsigned long m = qslCreateModel();
    OneNode(m);
    // The folder has to exist first, since a dump creates none. It later serves as a path that
    // cannot be opened as a file.
    fs::create_directory("plans.xmt");
    // The comparison is exact, so the carriage return and the extra newline at the end belong to
    // the format.
    const std::string script = "Nod1=Node(1.000000,2.000000)\r\n\n";
    const struct {
        const char* name;
        // A lower-case ".xmt" anywhere in the file's own name is enough, even before another
        // extension. Upper case does not count, and neither does a folder's name.
        bool transmit;
    } cases[] = {{"model.xmt.txt", true},
                 {"a.XMT", false},
                 {"plans.xmt/model.txt", false},
                 {"model.txt", false},
                 {"plans.xmt/b.xmt", true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(qslDump2ScriptFile(m, c.name)) << c.name;
        const std::string written = ReadFile(c.name);
        if (c.transmit)
            EXPECT_EQ(written.rfind("# DCM interface transmit file.\n", 0), 0u) << c.name;
        else
            EXPECT_EQ(written, script) << c.name;
    }
    EXPECT_FALSE(qslDump2ScriptFile(m, "missing/model.xmt"));
    EXPECT_FALSE(qslDump2ScriptFile(m, "plans.xmt"));
    EXPECT_FALSE(qslDump2ScriptFile(m, nullptr));
    EXPECT_FALSE(fs::exists("missing"));
    qslDeleteModel(m);

    // The number of the deleted model is used on purpose. The dump must refuse it before any file
    // is opened, and the error can still be read under that number.
    EXPECT_FALSE(qslDump2ScriptFile(m, "gone.xmt"));
    EXPECT_EQ(qslGetLastError(m), QSL_UNKNOWN_MODEL);
    EXPECT_FALSE(fs::exists("gone.xmt"));
}

// A segment whose end nodes coincide has no direction; it is written along x.
TEST_F(DumpFileTest, ASegmentOfCoincidentNodesRunsAlongX) {
    const unsigned long m = qslCreateModel();
    const unsigned long a = qslAddNode(m, 4, 4, nullptr);
    const unsigned long b = qslAddNode(m, 5, 5, nullptr);
    ASSERT_NE(qslAddSegment(m, a, b), 0u);
    // The segment is made while its ends are apart and collapsed afterwards. Dividing by its zero
    // length would put "nan" in the file, which the last check looks for.
    ASSERT_TRUE(qslSetNodePosition(m, b, 4, 4));
    ASSERT_TRUE(qslDump2ScriptFile(m, "point.xmt"));
    const std::string written = ReadFile("point.xmt");
    EXPECT_NE(written.find("FBASE_POINT 4.000000 4.000000\nFDIRECTION 1.000000 0.000000\n"),
              std::string::npos);
    EXPECT_EQ(written.find("nan"), std::string::npos);
    qslDeleteModel(m);
}

// A value given as a number writes plain distance records for every distance, the vertical one
// included, with the number as "%f"; other dimensions and the resolve, delete and weight slots
// write nothing and take no tags.
TEST(TransmitLinesTest, ANumberValueWritesDistanceRecordsOnly) {
    // The model is declared before the writer that points to it, so it is destroyed after it.
    QslModel model;
    QslCaptureXMT writer;
    writer.SetModel(&model);
    const unsigned long a = model.CreateNode(0, 0, nullptr);
    const unsigned long b = model.CreateNode(3, 4, nullptr);
    const unsigned long c = model.CreateNode(9, 4, nullptr);
    const unsigned long distance = model.CreateDistance(a, b, QSL_DISTANCE, 0);
    const unsigned long vertical = model.CreateDistance(a, c, QSL_VERTICAL_DISTANCE, 0);
    const unsigned long radius = model.CreateRadial(model.CreateCircle(b, c), 0);
    // The product is zero if any one of the three creations returned 0.
    ASSERT_NE(distance * vertical * radius, 0u);
    writer.getInitLine();
    // These calls hand out tags, so their order counts. Numbering starts at 5 and each node takes
    // two, which makes the tags that the distances refer to 6, 8 and 10, and 11 the next free one.
    writer.getNodeLine(a, 0, 0);
    writer.getNodeLine(b, 3, 4);
    writer.getNodeLine(c, 9, 4);

    EXPECT_EQ(writer.getDimValueLine(radius, 2.5f), "");
    // The three texts are joined because the sum is empty only if each of them is.
    EXPECT_EQ(writer.getResolveLine() + writer.getDeleteLine(a) +
                  writer.getDimaintWeightLine(distance),
              "");
    // Builds the text expected for one distance, which takes four tags from t on. The first end is
    // always tag 6, as both distances start at the same node; end2 is the tag of the other end.
    const auto records = [](int t, int end2, const char* value) {
        const auto n = [](int v) { return std::to_string(v); };
        return "#  \nCLASS DCM_IDIMENSION  " + n(t) + "\nTYPE 0  \nVALUE" + value +
               " \n#  \nCLASS DIMENSION_INFO  " + n(t + 1) + "\nFDCM_IDIM TAG " + n(t) +
               " \n#  \nCLASS POINT  " + n(t + 2) +
               " \nFVALUE 0.000000 0.000000 \n#  \nCLASS DIMENSION  " + n(t + 3) +
               "  \nPOSITION  " + n(t) + " \nVISIBLE 2 \nPICKING_TAG " + n(t) +
               "  \nFEND_1 TAG 6  \nFEND_2 TAG " + n(end2) + "  \nFDIMENSION TAG   " + n(t) +
               "  \nFDIMENSION_INFO TAG   " + n(t + 1) +
               "  \nFDEBUG_INT 1  \nFDEBUG_H_INT1 1  \nFDEBUG_H_INT2 1  \nFCENTRE TAG  " +
               n(t + 2) +
               "  \nN_ROOT 3  \nDISTANCE 8.401703305779785  \nRATIO 0.4897868165194895  \n"
               "FSECTOR 100  \nFANTICLOCKWISE 0  \nFDIRECTION 0 0  \n";
    };
    // The radius asked for earlier took no tag, so this distance has 11 to 14 and the next one
    // starts at 15. Both numbers are exact in a float, so six decimals show no rounding.
    EXPECT_EQ(writer.getDimValueLine(distance, 12.5f), records(11, 8, "12.500000"));
    EXPECT_EQ(writer.getDimValueLine(vertical, -0.25f), records(15, 10, "-0.250000"));
}

} // namespace
