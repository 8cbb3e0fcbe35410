/*
 * Checks how script text becomes model objects: how lines are split and parsed, how script names
 * are tied to new handles, how a file is read line by line, and where a resolve writes its
 * results. Most tests play a script from a string or a file and then read the model back through
 * its walks and its names manager. A script name leads to a handle, and handle 0 tells that the
 * line created nothing. The line reader is also driven directly, because its rules on empty lines
 * decide where a file play stops.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "journal/QslFilebuf.h"
#include "qsl/QslModel.h"
#include "qsl/QslNode.h"
#include "qsl/qsl.h"
#include "scratch_folder.h"

namespace {

// The handled nodes of the model as "x,y" texts, in model order.
std::vector<std::string> NodePositions(QslModel& model) {
    std::vector<std::string> positions;
    // The walk keeps its place in the model, so a second node walk must not be started inside this
    // loop.
    for (QslNode* node = model.Get1stNode(); node != nullptr; node = model.GetNextNode()) {
        // Default stream formatting keeps six significant digits and drops trailing zeros, so a
        // coordinate written as 1.5e1 compares as 15.
        std::ostringstream text;
        text << node->x() << "," << node->y();
        positions.push_back(text.str());
    }
    return positions;
}

int CountPrimitives(QslModel& model) {
    int count = 0;
    for (QslPrimitive* p = model.Get1stPrimitive(nullptr); p != nullptr;
         p = model.GetNextPrimitive(nullptr))
        ++count;
    return count;
}

unsigned long Bound(QslModel& model, std::string name) {
    // Handle 0 makes this a lookup: a name that no line has bound comes back as 0.
    return model.GetNamesManager()->GetObjectHandle(name, 0);
}

// A model whose numbering starts afresh, in a folder of its own.
class PlayerTest : public ScratchFolderTest {
protected:
    void SetUp() override {
        // The override replaces the base set-up, so the scratch folder exists only if this call is
        // made.
        ScratchFolderTest::SetUp();
        model.Clear();
    }

    QslModel model;
};

TEST_F(PlayerTest, LinesAreReadAsThePlayerParsesThem) {
    const struct {
        // The view carries its own length, so the row with a NUL byte inside reaches the player
        // whole; a plain C string would end at that byte. Among the rules the rows fix, blanks
        // before the name are skipped but a blank before the equals sign spoils the line, and a
        // number is read as far as it goes, so 2x counts as 2. Text after the closing bracket is
        // ignored unless it brings in a comma or a comment mark.
        std::string_view script;
        std::vector<std::string> nodes;
        // A null pointer skips the name check, as in the rows that create nothing.
        const char* boundName;
    } cases[] = {
        {"  P=Node(1,2)", {"1,2"}, "P"},
        {"P = Node(1,2)", {}, nullptr},
        {"Node(1.5,-2)", {"1.5,-2"}, ""},
        {"=Node(3,4)", {"3,4"}, ""},
        {"P=Node(1,2)\r", {"1,2"}, "P"},
        {"P=Node( 1.5e1 , 2x)", {"15,2"}, "P"},
        {"P=Node(1,2);Q=Node(3,4)\tR=Node(5,6)\nS=Node(7,8)", {"1,2", "3,4", "5,6", "7,8"}, "R"},
        {";;\t\nP=Node(1,2);;", {"1,2"}, "P"},
        {"P=Node(1,2)//a comment", {}, nullptr},
        {"// P=Node(1,2)", {}, nullptr},
        {"P=Node(1,2", {}, nullptr},
        {"P=Node 1,2", {}, nullptr},
        {"P=Node(1,2,3)", {}, nullptr},
        {"P=Node(1)", {}, nullptr},
        {"P=node(1,2)", {}, nullptr},
        {"P=Nodes(1,2)", {}, nullptr},
        {"P=Nod(1,2)", {}, nullptr},
        {std::string_view("P=Node\0(1,2)", 13), {}, nullptr},
        {"P=(1,2)", {}, nullptr},
        {"P=Empty(1,2);Q=Concentric(1,2);R=Normal(1,2);S=LinearTracker();T=CircularTracker()",
         {},
         nullptr},
        {"P=Node(1,2), trailing", {}, nullptr},
        {"P=Node(1,2) trailing", {"1,2"}, "P"},
    };
    for (const auto& c : cases) {
        // Without this, nodes of the previous row would still be in the list that is compared.
        model.Clear();
        std::string script(c.script);
        model.playbackStartFromString(script);
        EXPECT_EQ(NodePositions(model), c.nodes) << c.script;
        if (c.boundName != nullptr) {
            EXPECT_NE(Bound(model, c.boundName), 0u) << c.script;
        }
    }
}

TEST_F(PlayerTest, ScriptNamesBindToTheNewHandlesAndUnboundNamesDoNothing) {
    // B comes before A, so the script's names and the model's own names cross: B is Nod1 and A is
    // Nod2. That shows the later lines look up the script's names and not the ones the model gave.
    std::string script = "B=Node(0,0);A=Node(3,4);S=Segment(A,B);T=Segment(A,Missing);"
                         "L=Distance(S);Delete(Missing);L=Value(   12.50);L=Weight(7up)";
    ASSERT_TRUE(model.playbackStartFromString(script));
    // Only S counts: T refers to a name that was never bound, and a distance is not a primitive.
    EXPECT_EQ(CountPrimitives(model), 1);
    const unsigned long a = Bound(model, "A");
    const unsigned long b = Bound(model, "B");
    EXPECT_EQ(model.GetEntityName(a), "Nod2");
    EXPECT_EQ(model.GetEntityName(b), "Nod1");
    QSLEntityType type;
    unsigned long nodes[3] = {};
    // This walk hands out the type and end nodes and starts from wherever it last stood, so it is
    // rewound first.
    model.Rewind();
    EXPECT_EQ(model.GetNextPrimitive(type, nodes), Bound(model, "S"));
    EXPECT_EQ(nodes[0], a);
    EXPECT_EQ(nodes[1], b);
    const unsigned long length = Bound(model, "L");
    std::string value;
    ASSERT_TRUE(model.GetDimensionValue(length, value));
    // The padding that the writer puts before a number is gone when the value is read back as
    // text.
    EXPECT_EQ(value, "12.50");
    int weight = 0;
    ASSERT_TRUE(model.GetWeight(length, &weight));
    EXPECT_EQ(weight, 7);
    // The play as a whole succeeds although T could not be made; the failure shows only in the
    // error code.
    EXPECT_EQ(model.GetError(), QSL_PRIMITIVE_NOT_CREATED);
}

TEST_F(PlayerTest, ARadiusLineDimensionsItsCircle) {
    // The circle through (3,4) about the origin has radius 5, so reading back 10 proves that the
    // value line took effect and not just the measured size. A segment has no radius, so T stays
    // unbound.
    std::string script = "O=Node(0,0);P=Node(3,4);C=Circle(O,P);R=Radius(C);R=Value(10);"
                         "S=Segment(O,P);T=Radius(S)";
    ASSERT_TRUE(model.playbackStartFromString(script));
    const unsigned long radius = Bound(model, "R");
    ASSERT_NE(radius, 0u);
    double value = 0;
    ASSERT_TRUE(model.GetDimensionValue(radius, value));
    EXPECT_DOUBLE_EQ(value, 10.0);
    EXPECT_EQ(Bound(model, "T"), 0u);
}

TEST_F(PlayerTest, AngleLinesMeasureTwoSegmentsOrAnArc) {
    // S and T meet at 90 degrees, and the value line changes A to 60. B gets no value line, so it
    // shows the arc's own quarter turn, compared with a small tolerance because it is computed. An
    // angle of a segment with itself is refused.
    std::string script = "O=Node(0,0);P=Node(10,0);Q=Node(0,10);S=Segment(O,P);T=Segment(O,Q);"
                         "A=Angle(S,T);A=Value(60);C=Arc(O,P,Q);B=Angle(C);E=Angle(S,S)";
    ASSERT_TRUE(model.playbackStartFromString(script));
    double value = 0;
    ASSERT_TRUE(model.GetDimensionValue(Bound(model, "A"), value));
    EXPECT_DOUBLE_EQ(value, 60.0);
    ASSERT_TRUE(model.GetDimensionValue(Bound(model, "B"), value));
    EXPECT_NEAR(value, 90.0, 1e-9);
    EXPECT_EQ(Bound(model, "E"), 0u);
}

TEST_F(PlayerTest, ALineWithMoreThanSixArgumentsIsSkipped) {
    // The first value line has six arguments, the most a line may carry, and its first one is
    // used. The second has seven, so it is dropped whole and the 9 never replaces the 5.
    std::string script = "P=Node(0,0);Q=Node(3,4);L=Distance(P,Q);"
                         "L=Value(5,1,1,1,1,1);L=Value(9,1,1,1,1,1,1)";
    ASSERT_TRUE(model.playbackStartFromString(script));
    double value = 0;
    ASSERT_TRUE(model.GetDimensionValue(Bound(model, "L"), value));
    EXPECT_EQ(value, 5);
}

TEST_F(PlayerTest, AStringWithoutACommandIsRefused) {
    std::string empty;
    // Separators alone count as no command. This differs from a script whose lines are read but
    // fail, for which the play still returns true.
    std::string separators = ";\t\n;";
    EXPECT_FALSE(model.playbackStartFromString(empty));
    EXPECT_FALSE(model.playbackStartFromString(separators));
}

TEST_F(PlayerTest, TheLinesOfAFileEndAtLineFeedsAndAnEmptyLineEndsThePlay) {
    const struct {
        // One empty line before a line is passed over, which suits the journal's CR LF followed by
        // a second line feed; two in a row end the reading. So b is read in the first row but not
        // in the fourth. The carriage return stays part of the line.
        const char* bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\n\nb\n\nc", {"a\r", "b", "c"}},
        {"a\nb\n", {"a", "b"}},
        {"\na\n", {"a"}},
        {"a\n\n\nb\n", {"a"}},
        {"\n\nb\n", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        WriteFile("lines.txt", c.bytes);
        QslFilebuf file;
        // Binary mode keeps CR LF as two bytes on platforms that would otherwise translate it.
        ASSERT_NE(file.open("lines.txt", std::ios::in | std::ios::binary), nullptr);
        std::vector<std::string> lines;
        std::string line;
        while (file.readLine(line) != 0)
            lines.push_back(line);
        EXPECT_EQ(lines, c.lines) << c.bytes;
    }
}

// A first line whose line feed falls just before, on and just after the end of the first read of
// the file, then a line longer than several reads, and a last line with or without its feed.
TEST_F(PlayerTest, LinesReadThroughTheScriptBufferAreWholeWhereverTheReadsEnd) {
    const std::size_t readSize = std::size_t{64} << 10;
    // The feed sits at offset first, and a read of 65536 bytes ends at offset 65535. The loop
    // therefore puts it from three bytes before the last byte of the first read to the second byte
    // of the next one.
    for (std::size_t first = readSize - 4; first <= readSize + 1; ++first) {
        for (const char* end : {"z\n", "z"}) {
            // The third line has 196615 characters, more than three whole reads, so it has to be
            // joined from several of them.
            const std::vector<std::string> expected = {std::string(first, 'a'), "b",
                                                       std::string(3 * readSize + 7, 'c'), "z"};
            WriteFile("lines.txt",
                      expected[0] + "\n" + expected[1] + "\n" + expected[2] + "\n" + end);
            QslFilebuf file;
            ASSERT_NE(file.openForReading("lines.txt"), nullptr);
            std::vector<std::string> lines;
            std::string line;
            while (file.readLine(line) != 0)
                lines.push_back(line);
            EXPECT_EQ(lines, expected) << first;
            // Reading on after the end keeps returning 0 and empties the string, so no stale last
            // line is left in it.
            EXPECT_EQ(file.readLine(line), 0);
            EXPECT_TRUE(line.empty());
        }
    }
}

TEST_F(PlayerTest, FilePlaybackStopsAtAnEmptyLine) {
    // One empty line follows P and is passed over; two follow Q, so R is never played.
    WriteFile("plan.txt", "P=Node(1,2)\r\n\nQ=Node(3,4)\n\n\nR=Node(5,6)\n");
    ASSERT_TRUE(model.playbackStart("plan.txt"));
    EXPECT_EQ(NodePositions(model), (std::vector<std::string>{"1,2", "3,4"}));
}

// A script many times longer than the file is read at once, its lines falling across the
// reads, plays whole.
TEST_F(PlayerTest, ALongScriptFilePlaysWhole) {
    std::string script;
    std::vector<std::string> positions;
    for (int i = 1; i <= 20000; ++i) {
        script += "N" + std::to_string(i) + "=Node(" + std::to_string(i) + ",0.5)\n";
        positions.push_back(std::to_string(i) + ",0.5");
    }
    WriteFile("long.txt", script);
    // Guards the premise of the test: the script comes to 437788 bytes, so a shorter line format
    // cannot quietly make it fit in a few reads.
    ASSERT_GT(script.size(), std::size_t{256} << 10);
    ASSERT_TRUE(model.playbackStart("long.txt"));
    EXPECT_EQ(NodePositions(model), positions);
    // Handles are issued one after another, so a gap of 19999 shows that no line was lost or
    // played twice.
    EXPECT_EQ(Bound(model, "N20000"), Bound(model, "N1") + 19999);
}

TEST_F(PlayerTest, EverySuccessfulResolveRewritesTheResultFile) {
    // The dot in the folder name must survive: the result name is cut at the first dot of the file
    // name alone, so plan.old.txt gives plan.res.
    std::filesystem::create_directory("runs.v2");
    const struct {
        const char* script;
        const char* results;
    } cases[] = {
        {"runs.v2/plan.old.txt", "runs.v2/plan.res"},
        {"runs.v2/plan", "runs.v2/plan.res"},
        {"noext", "noext.res"},
    };
    for (const auto& c : cases) {
        // The second resolve replaces the one-node result of the first with two nodes. The third
        // cannot succeed, since both nodes are fixed far apart and their distance is set to 1, so
        // the file must still hold the second result.
        WriteFile(c.script, "P=Node(1,2)\nResolve()\nQ=Node(-3.5,1e7)\nResolve()\n"
                            "F=Unmovable(P)\nG=Unmovable(Q)\nL=Distance(P,Q)\nL=Value(1)\n"
                            "Resolve()\n");
        ASSERT_TRUE(model.Load(c.script));
        EXPECT_EQ(ReadFile(c.results), "1.000000 , 2.000000\n-3.500000 , 10000000.000000\n"
                                       "----------------------\n")
            << c.script;
    }
    // The fallback name is for scripts played from a string, which have no file name to derive one
    // from.
    EXPECT_FALSE(std::filesystem::exists("temp.res"));

    model.Clear();
    std::string script = "P=Node(0.25,0.5);Resolve()";
    ASSERT_TRUE(model.playbackStartFromString(script));
    EXPECT_EQ(ReadFile("temp.res"), "0.250000 , 0.500000\n----------------------\n");
}

// The result file holds the last results alone, whatever file was there before and however
// much shorter the later results are than the earlier ones.
TEST_F(PlayerTest, TheResultFileHoldsTheLastResultsAlone) {
    const std::string last = "0.250000 , 0.500000\n----------------------\n";
    const struct {
        // No value means that no file exists beforehand, which differs from an existing empty
        // file. The other rows start with a file shorter than, as long as and longer than the new
        // result, as leftover bytes would show only after a longer one.
        std::optional<std::string> before;
        const char* script;
    } cases[] = {
        {std::nullopt, "P=Node(0.25,0.5);Resolve()"},
        {"", "P=Node(0.25,0.5);Resolve()"},
        {"old\n", "P=Node(0.25,0.5);Resolve()"},
        {std::string(last.size(), 'x'), "P=Node(0.25,0.5);Resolve()"},
        {std::string(100, 'x'), "P=Node(0.25,0.5);Resolve()"},
        {std::nullopt, "P=Node(0.25,0.5);Q=Node(1,2);R=Node(3,4);Resolve();Delete(Q);Delete(R);"
                       "Resolve()"},
    };
    for (const auto& c : cases) {
        // The previous row left its result here, so it is removed to make the rows without an
        // earlier file true.
        std::filesystem::remove("temp.res");
        if (c.before)
            WriteFile("temp.res", *c.before);
        model.Clear();
        std::string script = c.script;
        ASSERT_TRUE(model.playbackStartFromString(script));
        EXPECT_EQ(ReadFile("temp.res"), last)
            << c.before.value_or("(none)").size() << " " << c.script;
    }
}

TEST_F(PlayerTest, AScriptThatCannotBeOpenedLeavesTheModelAsItWas) {
    const unsigned long a = model.CreateNode(1, 2, nullptr);
    // A folder is a path that exists but cannot be played, so it has to be refused like a missing
    // file.
    std::filesystem::create_directory("folder");
    EXPECT_FALSE(model.Load("missing.txt"));
    EXPECT_FALSE(model.playbackStart("missing.txt"));
    EXPECT_FALSE(model.Load("folder"));
    EXPECT_FALSE(model.Load(nullptr));
    EXPECT_EQ(model.GetEntityName(a), "Nod1");
    EXPECT_EQ(model.GetHandle(model.Get1stNode()), a);
    // The next handle and the next name follow on from the first node, so the failed loads neither
    // emptied the model nor restarted its numbering.
    EXPECT_EQ(model.CreateNode(3, 4, nullptr), a + 1);
    EXPECT_EQ(model.GetEntityName(a + 1), "Nod2");
}

// Playback on a model keeps its objects (a file re-initialises the names, a string does not);
// Load empties the model first.
TEST_F(PlayerTest, PlaybackAddsToTheModelAndLoadReplacesIt) {
    WriteFile("plan.txt", "P=Node(5,5)\n");
    const unsigned long a = model.CreateNode(1, 2, nullptr);
    QslNode* first = model.Get1stNode();

    std::string script = "Q=Node(3,4)";
    ASSERT_TRUE(model.playbackStartFromString(script));
    EXPECT_EQ(model.GetEntityName(a), "Nod1");
    EXPECT_EQ(Bound(model, "Q"), a + 1);

    ASSERT_TRUE(model.playbackStart("plan.txt"));
    // All three nodes are still in the model, but the file play dropped the earlier handles, so
    // the walk over handled nodes finds only the new one and the first node's handle reads as 0.
    EXPECT_EQ(model.GetNumOfNodes(), 3);
    EXPECT_EQ(NodePositions(model), (std::vector<std::string>{"5,5"}));
    EXPECT_EQ(model.GetHandle(first), 0u);

    ASSERT_TRUE(model.Load("plan.txt"));
    EXPECT_EQ(model.GetNumOfNodes(), 1);
    // Loading also restarts the handles, so the only node gets 1.
    EXPECT_EQ(Bound(model, "P"), 1u);
}

} // namespace
