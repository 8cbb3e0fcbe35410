/*
 * Pins the exact text the journal writer produces and the bytes that reach a file. The builder
 * tests call the writer directly and compare the strings it returns, while the file test opens,
 * writes and closes a journal in a scratch folder. The writer and its model share the names: a
 * builder given a new handle on the left registers a name for it, so an earlier call changes what
 * a later one prints. The weight lines of a dump depend on what the model holds, so that test
 * creates real nodes and distances first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "journal/QslCaptureVCR.h"
#include "qsl/QslModel.h"
#include "qsl/qsl.h"
#include "scratch_folder.h"

namespace {

constexpr unsigned long P = 901;
constexpr unsigned long Q = 902;
constexpr unsigned long R = 903;
// A handle that has no name.
constexpr unsigned long kNameless = 999;

// A writer on a model whose name counters start afresh, with three entities named P, Q and R.
class JournalLinesTest : public testing::Test {
protected:
    void SetUp() override {
        model.Clear();
        writer.SetModel(&model);
        // Passing a non-zero handle binds the text to it, so handle 901 prints as P in every line
        // expected below.
        for (auto [name, handle] : {std::pair{"P", P}, {"Q", Q}, {"R", R}}) {
            std::string text = name;
            model.GetNamesManager()->GetObjectHandle(text, handle);
        }
    }

    QslModel model;
    QslCaptureVCR writer;
};

TEST_F(JournalLinesTest, EachBuilderWritesItsTemplate) {
    using Build = std::function<std::string(QslCaptureVCR&)>;
    // The returned closure is stored in the table and runs after this call has ended, so it must
    // copy the arguments; references to them would dangle.
    const auto rule = [](QSLEntityType type, unsigned long handle, unsigned long e1,
                         unsigned long e2, unsigned long e3) -> Build {
        return [=](QslCaptureVCR& w) { return w.getConstraintLine(type, handle, e1, e2, e3); };
    };
    // In order: names made on demand count up per kind, and unknown kinds make none.
    const struct {
        // Rows share one writer, so adding or moving a row that makes a name renumbers the later
        // ones of its kind. A handle keeps the name it first got: 62 is D4 in both of its rows.
        // The rows with an unknown type use up no number, which is why node 56 after them is Nod3.
        Build build;
        // Lines end in CR LF, except that the resolve line has a bare line feed and the error text
        // has no line end. A float value is padded to nine characters with two decimals, so 12.5
        // gives four blanks and 12.50, while the longer -1234567.25 is written whole.
        std::string line;
    } cases[] = {
        {[](QslCaptureVCR& w) { return w.getInitLine(); }, ""},
        {[](QslCaptureVCR& w) { return w.getNodeLine(11, 1.5f, -2.0f); },
         "Nod1=Node(1.500000,-2.000000)\r\n"},
        {[](QslCaptureVCR& w) { return w.getNodeLine(12, 0.1f, 123456.5f); },
         "Nod2=Node(0.100000,123456.500000)\r\n"},
        {[](QslCaptureVCR& w) { return w.getSegmentLine(21, P, Q); }, "Seg1=Segment(P,Q)\r\n"},
        {[](QslCaptureVCR& w) { return w.getSegmentLine(P, Q, R); }, "P=Segment(Q,R)\r\n"},
        {[](QslCaptureVCR& w) { return w.getCircleLine(22, P, Q); }, "Cir1=Circle(P,Q)\r\n"},
        {[](QslCaptureVCR& w) { return w.getArcLine(23, P, Q, R); }, "Arc1=Arc(P,Q,R)\r\n"},
        {rule(QSL_COINCIDENT, 31, P, Q, 0), "Coi1=Coincident(P,Q)\r\n"},
        {rule(QSL_COLINEAR, 32, P, Q, 0), "Col1=Colinear(P,Q)\r\n"},
        {rule(QSL_PARALLEL, 33, P, Q, 0), "Par1=Parallel(P,Q)\r\n"},
        {rule(QSL_VERTICAL, 34, P, 0, 0), "Ver1=Vertical(P)\r\n"},
        {rule(QSL_HORIZONTAL, 35, P, 0, 0), "Hor1=Horizontal(P)\r\n"},
        {rule(QSL_TANGENT, 36, P, Q, 0), "Tan1=Tangent(P,Q)\r\n"},
        {rule(QSL_DISTANCE, 37, P, Q, 0), "D1=Distance(P,Q)\r\n"},
        {rule(QSL_DISTANCE, 38, P, 0, 0), "D2=Distance(P)\r\n"},
        {rule(QSL_NS_DISTANCE, 39, P, Q, 0), "N1=NSDistance(P,Q)\r\n"},
        {rule(QSL_SS_DISTANCE, 40, P, Q, 0), "S1=SSDistance(P,Q)\r\n"},
        {rule(QSL_VERTICAL_DISTANCE, 41, P, Q, 0), "V1=VerticalDistance(P,Q)\r\n"},
        {rule(QSL_HORIZONATL_DISTANCE, 42, P, Q, 0), "H1=HorizonatlDistance(P,Q)\r\n"},
        {rule(QSL_RADIUS, 43, P, 0, 0), "R1=Radius(P)\r\n"},
        {rule(QSL_ANGLE, 44, P, Q, 0), "A1=Angle(P,Q)\r\n"},
        {rule(QSL_ANGLE, 45, P, 0, 0), "A2=Angle(P)\r\n"},
        {rule(QSL_UNMOVABLE, 46, P, 0, 0), "Unm1=Unmovable(P)\r\n"},
        {rule(QSL_UNMOVABLE, 47, kNameless, 0, 0), "Unm2=Unmovable(Unknown)\r\n"},
        {rule(QSL_SYMMETRY, 48, P, Q, R), "Sym1=Symmetry(P,Q,R)\r\n"},
        {rule(QSL_EMPTY, 51, P, Q, 0), "ERROR: Unknown type"},
        {rule(QSL_CONCENTRIC, 52, P, Q, 0), "ERROR: Unknown type"},
        {rule(QSL_NODE, 53, P, 0, 0), "ERROR: Unknown type"},
        {rule(QSL_NORMAL, 54, P, Q, 0), "ERROR: Unknown type"},
        {rule(QSL_WEIGHT, 55, P, 0, 0), "ERROR: Unknown type"},
        {[](QslCaptureVCR& w) { return w.getNodeLine(56, 0, 0); },
         "Nod3=Node(0.000000,0.000000)\r\n"},
        {[](QslCaptureVCR& w) { return w.getResolveLine(); }, "Resolve()\n"},
        {[](QslCaptureVCR& w) { return w.getDeleteLine(P); }, "Delete(P)\r\n"},
        {[](QslCaptureVCR& w) { return w.getDeleteLine(kNameless); }, "Delete(Unknown)\r\n"},
        {[](QslCaptureVCR& w) { return w.getDimValueLine(61, std::string(">=5&&<=10")); },
         "D3=Value(>=5&&<=10)\r\n"},
        {[](QslCaptureVCR& w) { return w.getDimValueLine(62, 12.5f); }, "D4=Value(    12.50)\r\n"},
        {[](QslCaptureVCR& w) { return w.getDimValueLine(62, -1234567.25f); },
         "D4=Value(-1234567.25)\r\n"},
        {[](QslCaptureVCR& w) { return w.getDimValueLine(P, std::string()); }, "P=Value()\r\n"},
        {[](QslCaptureVCR& w) { return w.getWeightLine(63, 0); }, "D5=Weight(0)\r\n"},
        {[](QslCaptureVCR& w) { return w.getWeightLine(P, -3); }, "P=Weight(-3)\r\n"},
        {[](QslCaptureVCR& w) { return w.getDimaintWeightLine(P); }, ""},
    };
    int row = 0;
    for (const auto& c : cases)
        EXPECT_EQ(c.build(writer), c.line) << "row " << row++;
}

TEST_F(JournalLinesTest, TheDumpWritesWeightsOfWeightedRulesOnly) {
    const unsigned long a = model.CreateNode(0, 0, nullptr);
    const unsigned long b = model.CreateNode(3, 4, nullptr);
    const unsigned long c = model.CreateNode(6, 0, nullptr);
    // The last argument is the weight: 4 here and 0 for the next distance, which is the only
    // difference the weight lines depend on.
    const unsigned long heavy = model.CreateDistance(a, b, QSL_DISTANCE, 4);
    const unsigned long plain = model.CreateDistance(b, c, QSL_DISTANCE, 0);
    ASSERT_NE(heavy, 0u);
    ASSERT_NE(plain, 0u);

    // Weight 0 and a handle that is a node both give an empty text, so a caller can append the
    // result without asking first what the handle is.
    EXPECT_EQ(writer.getDimaintWeightLine(heavy), "D1=Weight(4)\r\n");
    EXPECT_EQ(writer.getDimaintWeightLine(plain), "");
    EXPECT_EQ(writer.getDimaintWeightLine(a), "");
}

// Nothing stands between the builders' bytes and the file: writeln adds one line feed.
class JournalFileTest : public ScratchFolderTest {};

TEST_F(JournalFileTest, WritelnAddsOneLineFeedWithoutTranslation) {
    QslModel model;
    QslCaptureVCR writer;
    writer.SetModel(&model);
    ASSERT_TRUE(writer.open("plan.txt"));
    // A second open is refused while a file is open, and it must not create the other file either,
    // as the check at the end shows.
    EXPECT_FALSE(writer.open("other.txt"));
    EXPECT_TRUE(writer.writeln("Nod1=Node(1.000000,2.000000)\r\n"));
    EXPECT_TRUE(writer.writeln("Resolve()\n"));
    // Having a file open does not make the writer active, and writeln works all the same, so
    // isActive cannot serve as a test for an open file.
    EXPECT_FALSE(writer.isActive());
    EXPECT_TRUE(writer.close());
    // Once closed, both a further close and a write report failure, and the lost text must not
    // turn up in the file.
    EXPECT_FALSE(writer.close());
    EXPECT_FALSE(writer.writeln("lost"));

    EXPECT_EQ(ReadFile("plan.txt"), "Nod1=Node(1.000000,2.000000)\r\n\nResolve()\n\n");
    EXPECT_FALSE(std::filesystem::exists("other.txt"));
    // A folder that does not exist is not created on the way; open reports failure.
    EXPECT_FALSE(writer.open("missing/plan.txt"));
}

} // namespace
