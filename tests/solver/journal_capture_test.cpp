/*
 * Checks the text journal that capture writes while a model is edited: which operations leave a
 * line, the exact bytes of that line, and what a replay rebuilds from it. Each test starts capture
 * on a file in its scratch folder, edits through the public functions, ends capture and then reads
 * the file. Lines refer to objects by names such as Nod1 and not by handles, so the expected text
 * depends on the numbering starting afresh and on the order of creation. Existing journals are
 * replayed either by playback or by starting capture on them again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "qsl/qsl.h"
#include "scratch_folder.h"

namespace {

// Given to one node of the capture table, whose expected line shows coordinates alone: a callback
// leaves no trace in the journal.
void Ignore(unsigned long, double, double) {}

// Walks from a rewind until the returned handle is 0. This uses up the model's own iteration, so a
// caller that wants to walk the nodes afterwards has to rewind again.
int CountNodes(unsigned long model) {
    qslRewind(model);
    double x = 0;
    double y = 0;
    int count = 0;
    while (qslGetNextNode(model, x, y) != 0)
        ++count;
    return count;
}

// A model whose numbering starts afresh, in a folder of its own.
class CaptureTest : public ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        model = qslCreateModel();
        qslClear(model);
    }
    void TearDown() override {
        qslDeleteModel(model);
        ScratchFolderTest::TearDown();
    }

    unsigned long model = 0;
};

// Every operation of the capture table writes its one line (followed by writeln's line feed),
// refusals and all other operations none.
TEST_F(CaptureTest, EachCapturedOperationWritesExactlyOneLine) {
    ASSERT_TRUE(qslStartCapture(model, "journal.txt"));
    const unsigned long m = model;
    // Filled in by the steps as they run and read by later ones through reference captures, so the
    // table works only when run from top to bottom.
    unsigned long a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    unsigned long segment = 0, side = 0, circle = 0, length = 0, span = 0;
    std::string bracket = ">=5&&<=10";
    // Unlike the calls in the table that expect no line, setting this text is expected to leave
    // one, D2=Value(abc): a text value is journalled as it was given.
    std::string refused = "abc";
    const struct {
        std::function<void()> operation;
        // Includes the line's own ending, which is a bare line feed for Resolve() and a carriage
        // return with line feed elsewhere. Empty means that the step must write nothing. Refused
        // creations use up no number: after Seg1 two segments are refused, and the next one
        // accepted is Seg2.
        std::string line;
    } steps[] = {
        {[&] { a = qslAddNode(m, 1.5, -2, Ignore); }, "Nod1=Node(1.500000,-2.000000)\r\n"},
        {[&] { b = qslAddNode(m, 4, 2, nullptr); }, "Nod2=Node(4.000000,2.000000)\r\n"},
        {[&] { c = qslAddNode(m, 0.1, 5, nullptr); }, "Nod3=Node(0.100000,5.000000)\r\n"},
        {[&] { d = qslAddNode(m, 10, 10, nullptr); }, "Nod4=Node(10.000000,10.000000)\r\n"},
        {[&] { segment = qslAddSegment(m, a, b); }, "Seg1=Segment(Nod1,Nod2)\r\n"},
        {[&] { qslAddSegment(m, a, b); }, ""},
        {[&] { qslAddSegment(m, a, 12345); }, ""},
        {[&] { circle = qslAddCircle(m, c, d); }, "Cir1=Circle(Nod3,Nod4)\r\n"},
        {[&] { qslAddArc(m, c, b, d); }, "Arc1=Arc(Nod3,Nod2,Nod4)\r\n"},
        {[&] { qslAddArc(m, c, c, d); }, ""},
        {[&] { qslAddConstraint(m, segment, 0, 0, QSL_HORIZONTAL, 0); },
         "Hor1=Horizontal(Seg1)\r\n"},
        {[&] { qslAddConstraint(m, a, 0, 0, QSL_UNMOVABLE, 0); }, "Unm1=Unmovable(Nod1)\r\n"},
        {[&] { qslAddConstraint(m, 12345, 0, 0, QSL_UNMOVABLE, 0); }, ""},
        {[&] { length = qslAddDistance(m, segment, 0, QSL_DISTANCE, 0); }, "D1=Distance(Seg1)\r\n"},
        {[&] { span = qslAddDistance(m, a, c, QSL_DISTANCE, 0); }, "D2=Distance(Nod1,Nod3)\r\n"},
        {[&] { qslAddDistance(m, a, c, QSL_DISTANCE, 0); }, ""},
        {[&] { qslAddRadial(m, circle, 0); }, "R1=Radius(Cir1)\r\n"},
        {[&] { qslAddRadial(m, segment, 0); }, ""},
        {[&] { side = qslAddSegment(m, b, c); }, "Seg2=Segment(Nod2,Nod3)\r\n"},
        {[&] { qslAddAngular(m, segment, side, 0, 0, 0); }, "A1=Angle(Seg1,Seg2)\r\n"},
        {[&] { qslAddAngular(m, circle + 1, 0, 0, 0, 0); }, "A2=Angle(Arc1)\r\n"},
        {[&] { qslAddAngular(m, segment, segment, 0, 0, 0); }, ""},
        {[&] { qslSetDimensionValue(m, length, 12.5, QSL_EQUAL); }, "D1=Value(    12.50)\r\n"},
        {[&] { qslSetDimensionValue(m, span, bracket); }, "D2=Value(>=5&&<=10)\r\n"},
        {[&] { qslSetDimensionValue(m, span, refused); }, "D2=Value(abc)\r\n"},
        {[&] { qslSetDimensionValue(m, segment, 3, QSL_EQUAL); }, ""},
        {[&] { qslSetDimensionValue(m, length, span); }, "D1=Value(D2)\r\n"},
        {[&] { qslSetDimensionValue(m, length, 12345ul); }, ""},
        {[&] { qslSetWeight(m, span, 3); }, "D2=Weight(3)\r\n"},
        {[&] { qslSetWeight(m, span, 0); }, "D2=Weight(0)\r\n"},
        {[&] { qslSetWeight(m, a, 3); }, ""},
        {[&] { qslSetNodePosition(m, d, 11, 11); }, ""},
        {[&] { qslResolve(m); }, "Resolve()\n"},
        {[&] { e = qslAddNode(m, 20, 0, nullptr); }, "Nod5=Node(20.000000,0.000000)\r\n"},
        {[&] { f = qslAddNode(m, 21, 0, nullptr); }, "Nod6=Node(21.000000,0.000000)\r\n"},
        {[&] { qslMergeNodes(m, e, f); }, ""},
        {[&] { qslRemoveObject(m, circle); }, "Delete(Cir1)\r\n"},
        {[&] { qslRemoveObject(m, circle); }, ""},
        {[&] {
             // Switches, queries and iteration share one step because none of them may leave a
             // line; a stray one would show up in the comparison of the whole file.
             qslSetDrag(m, true);
             qslSetSmartDragging(m, false);
             qslSetBoundedSupport(m, false);
             qslSetDrag(m, false);
             qslGetEntityName(m, a);
             qslGetDimensionValueString(m, span);
             CountNodes(m);
         },
         ""},
        {[&] { qslClear(m); }, ""},
    };
    std::string expected;
    for (const auto& step : steps) {
        step.operation();
        // A silent step adds nothing, not even the line feed. The first node's line therefore ends
        // in a carriage return and two line feeds.
        if (!step.line.empty())
            expected += step.line + "\n";
    }
    // Ends the journal before it is read. The steps are judged together by one comparison, which
    // also catches lines that are out of order.
    EXPECT_TRUE(qslEndCapture(model));
    EXPECT_EQ(ReadFile("journal.txt"), expected);
}

// No empty line ever reaches a journal: a creation that weights its rule also writes the weight,
// and a weight set back to 0 is written too.
TEST_F(CaptureTest, WeightsGivenAtCreationAreCapturedToo) {
    ASSERT_TRUE(qslStartCapture(model, "journal.txt"));
    const unsigned long a = qslAddNode(model, 0, 0, nullptr);
    const unsigned long b = qslAddNode(model, 3, 4, nullptr);
    // The weight 2 gives a second line right after the one that creates D1, since the creation
    // line has no place for it.
    const unsigned long distance = qslAddDistance(model, a, b, QSL_DISTANCE, 2);
    qslAddConstraint(model, a, 0, 0, QSL_UNMOVABLE, 5);
    qslSetWeight(model, distance, 0);
    ASSERT_TRUE(qslEndCapture(model));

    EXPECT_EQ(ReadFile("journal.txt"), "Nod1=Node(0.000000,0.000000)\r\n\n"
                                       "Nod2=Node(3.000000,4.000000)\r\n\n"
                                       "D1=Distance(Nod1,Nod2)\r\n\n"
                                       "D1=Weight(2)\r\n\n"
                                       "Unm1=Unmovable(Nod1)\r\n\n"
                                       "Unm1=Weight(5)\r\n\n"
                                       "D1=Weight(0)\r\n\n");

    // Replays into a new model to show that the weight lines take effect in order: D1 is given 2
    // and later 0, so 0 is what remains.
    const unsigned long replayed = qslCreateModel();
    ASSERT_TRUE(qslStartPlayback(replayed, "journal.txt"));
    qslRewind(replayed);
    QSLEntityType type;
    unsigned long e1 = 0, e2 = 0, e3 = 0;
    // The journal creates one constraint and one dimension, so the first of each after the rewind
    // is the one to check.
    const unsigned long fixed = qslGetNextConstraint(replayed, type, e1, e2, e3);
    const unsigned long length = qslGetNextDimension(replayed, type, e1, e2);
    EXPECT_EQ(qslGetWeight(replayed, fixed), 5);
    EXPECT_EQ(qslGetWeight(replayed, length), 0);
    qslDeleteModel(replayed);
}

TEST_F(CaptureTest, CaptureOnAnExistingJournalReplaysItAndAppends) {
    ASSERT_TRUE(qslStartCapture(model, "journal.txt"));
    const unsigned long a = qslAddNode(model, 0, 0, nullptr);
    const unsigned long b = qslAddNode(model, 3, 4, nullptr);
    qslAddSegment(model, a, b);
    ASSERT_TRUE(qslEndCapture(model));
    // Kept to prove that the second capture leaves the earlier text untouched and adds after it.
    const std::string first = ReadFile("journal.txt");

    const unsigned long second = qslCreateModel();
    ASSERT_TRUE(qslStartCapture(second, "journal.txt"));
    // Starting capture has already replayed the journal into the new model, before any edit is
    // made to it.
    EXPECT_EQ(CountNodes(second), 2);
    qslRewind(second);
    double x = 0, y = 0;
    // Handles from the first model are not carried over; the node is fetched again from the
    // replayed one. The line expected for the new segment shows that it is Nod1.
    const unsigned long replayedA = qslGetNextNode(second, x, y);
    const unsigned long c = qslAddNode(second, 6, 0, nullptr);
    qslAddSegment(second, replayedA, c);
    ASSERT_TRUE(qslEndCapture(second));
    // Numbering continues after the replayed objects, with Nod3 and Seg2. The replay itself is not
    // captured, or the first lines would appear twice.
    EXPECT_EQ(ReadFile("journal.txt"),
              first + "Nod3=Node(6.000000,0.000000)\r\n\nSeg2=Segment(Nod1,Nod3)\r\n\n");

    // Plays the combined journal into a third model, so that lines from both captures must work
    // together: the appended segment refers to a node created in the first part.
    const unsigned long third = qslCreateModel();
    ASSERT_TRUE(qslStartPlayback(third, "journal.txt"));
    qslRewind(third);
    QSLEntityType type;
    unsigned long nodes[3] = {};
    int segments = 0;
    while (qslGetNextPrimitive(third, type, nodes) != 0) {
        // Both segments start at the same node, which the replay has to find by its name.
        EXPECT_EQ(qslGetEntityName(third, nodes[0]), "Nod1");
        ++segments;
    }
    EXPECT_EQ(segments, 2);
    EXPECT_EQ(CountNodes(third), 3);
    qslDeleteModel(second);
    qslDeleteModel(third);
}

TEST_F(CaptureTest, AStartThatFailsLeavesCaptureOffAndAnOpenJournalGoesOn) {
    EXPECT_FALSE(qslStartCapture(model, "missing/journal.txt"));
    EXPECT_FALSE(qslStartCapture(model, nullptr));
    std::filesystem::create_directory("folder");
    // The path exists but is a folder, so it cannot be opened as a journal.
    EXPECT_FALSE(qslStartCapture(model, "folder"));
    qslAddNode(model, 1, 1, nullptr);
    // There is nothing to end, which shows that none of the failed starts switched capture on.
    EXPECT_FALSE(qslEndCapture(model));
    EXPECT_FALSE(qslStartCapture(model + 8, "journal.txt"));
    // The model handle was unknown, so the error is asked for under handle 0.
    EXPECT_EQ(qslGetLastError(0), QSL_UNKNOWN_MODEL);

    ASSERT_TRUE(qslStartCapture(model, "journal.txt"));
    // While a journal is open, another start is refused even for the same file, and the open
    // journal goes on taking lines.
    EXPECT_FALSE(qslStartCapture(model, "other.txt"));
    EXPECT_FALSE(qslStartCapture(model, "journal.txt"));
    qslAddNode(model, 2, 2, nullptr);
    EXPECT_TRUE(qslEndCapture(model));

    EXPECT_EQ(CountNodes(model), 2);
    // The first node was added while capture was off. It took the name Nod1 without being written,
    // so the journal begins with Nod2.
    EXPECT_EQ(ReadFile("journal.txt"), "Nod2=Node(2.000000,2.000000)\r\n\n");
    // A refused start must leave nothing on disk, neither the other journal nor the folder named
    // in the first path.
    EXPECT_FALSE(std::filesystem::exists("other.txt"));
    EXPECT_FALSE(std::filesystem::exists("missing"));
}

} // namespace
