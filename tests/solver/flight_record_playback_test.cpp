#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "model_picture.h"
#include "qsl/qsl.h"
#include "record_bytes.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Handles that name no model: calls on them are recorded and do nothing else.
const unsigned long kRecorded = 0x51000;
const unsigned long kReplayed = 0x52000;

// One call of every recorded function, with fields that tell them apart.
void EveryCall(unsigned long m) {
    qslAddAngular(m, 1, 2, 3, 4, -2);
    qslAddAngular(m, 5, 0, 0, 0, 0);
    qslGetEntityName(m, 7);
    qslAddNode(m, -1.5, 1e300, nullptr);
    qslAddSegment(m, 1, 2);
    qslAddCircle(m, 3, 4);
    qslAddArc(m, 5, 6, 7);
    qslAddDistance(m, 8, 0, QSL_SS_DISTANCE, -3);
    qslAddConstraint(m, 1, 2, 3, QSL_SYMMETRY, 4);
    qslAddRadial(m, 9, 5);
    qslSetNodePosition(m, 1, 0.25, -0.0);
    qslSetDimensionValue(m, 10, 2.5, QSL_LESS_OR_EQUAL);
    for (std::string text : {std::string(">=5&&<=7"), std::string(), std::string("a\0\xff", 3)})
        qslSetDimensionValue(m, 10, text);
    qslSetDimensionValue(m, 10, 11ul);
    qslResolve(m);
    qslRemoveObject(m, 0xffffffffUL);
    qslRewind(m);
    qslIsResolved(m);
    qslGetFirstNotImplemented(m);
    qslClear(m);
    qslSetBoundedSupport(m, true);
    qslSetBoundedSupport(m, false);
    qslMergeNodes(m, 1, 2);
    qslSetWeight(m, 10, -7);
}

// Runs the calls with a recorder on the file.
template <typename Calls> void Record(const char* file, Calls calls) {
    ASSERT_TRUE(qslStartFlightRecorder(file));
    calls();
    qslStopFlightRecorder();
}

class FlightRecordPlaybackTest : public ScratchFolderTest {
protected:
    void TearDown() override {
        qslStopFlightRecorder();
        ScratchFolderTest::TearDown();
    }

    // The calls a playback of the file makes onto the model handle, as the recorder sees them.
    Bytes Replayed(const char* file, unsigned long model) {
        Record("replayed.qfl", [&] { qslFlightRecordPlayback(model, file); });
        return ReadAll("replayed.qfl");
    }
};

// Replaying a record and recording the replay gives the record again, with the reader's model in
// every call: each field is read at its width and passed on as it was.
TEST_F(FlightRecordPlaybackTest, EveryRecordReplaysItsFieldsOntoTheReaderModel) {
    Record("session.qfl", [] { EveryCall(kRecorded); });
    Record("expected.qfl", [] { EveryCall(kReplayed); });
    const Bytes expected = ReadAll("expected.qfl");
    ASSERT_EQ(expected.size(), ReadAll("session.qfl").size());

    EXPECT_TRUE(qslFlightRecordPlayback(kReplayed, "session.qfl"));
    EXPECT_EQ(qslGetLastError(kReplayed), QSL_UNKNOWN_MODEL);
    EXPECT_EQ(Replayed("session.qfl", kReplayed), expected);
}

int moves = 0;
void CountMove(unsigned long, double, double) {
    ++moves;
}

TEST_F(FlightRecordPlaybackTest, ANodeReplaysWithoutItsCallback) {
    unsigned long model = qslCreateModel();
    Record("node.qfl", [&] { qslAddNode(model, 1, 2, CountMove); });
    EXPECT_EQ(ReadAll("node.qfl").size(), 28u);
    qslDeleteModel(model);

    model = qslCreateModel();
    moves = 0;
    ASSERT_TRUE(qslFlightRecordPlayback(model, "node.qfl"));
    double x = 0;
    double y = 0;
    qslRewind(model);
    const unsigned long node = qslGetNextNode(model, x, y);
    ASSERT_NE(node, 0u);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    ASSERT_TRUE(qslSetNodePosition(model, node, 5, 5));
    EXPECT_EQ(moves, 0);
    qslDeleteModel(model);
}

// A whole session played back onto a fresh model, once the original is gone, gives its objects,
// values, weights and positions again.
TEST_F(FlightRecordPlaybackTest, ASessionReplaysOntoAFreshModel) {
    unsigned long model = qslCreateModel();
    unsigned long kept = 0;
    Record("session.qfl", [&] {
        const unsigned long s = qslAddNode(model, 40, 40, nullptr);
        ASSERT_TRUE(qslMergeNodes(model, s, qslAddNode(model, 40.2, 40.1, nullptr)));
        ASSERT_TRUE(qslSetNodePosition(model, s, 41, 41));
        BuildModel(model);
        ASSERT_TRUE(qslResolve(model));
        const unsigned long radius =
            qslAddRadial(model,
                         qslAddCircle(model, qslAddNode(model, 0, 40, nullptr),
                                      qslAddNode(model, 4, 40, nullptr)),
                         0);
        std::string value = "5";
        qslSetDimensionValue(model, radius, value);
        const unsigned long other =
            qslAddRadial(model,
                         qslAddCircle(model, qslAddNode(model, 20, 40, nullptr),
                                      qslAddNode(model, 23, 40, nullptr)),
                         0);
        qslSetDimensionValue(model, other, radius);
        qslSetWeight(model, other, 4);
        qslSetBoundedSupport(model, false);
        ASSERT_TRUE(qslResolve(model));
        kept = s;
    });
    const Picture before = PictureOf(model);
    const std::string name = qslGetEntityName(model, kept);
    qslDeleteModel(model);

    model = qslCreateModel();
    ASSERT_TRUE(qslFlightRecordPlayback(model, "session.qfl"));
    ExpectSamePicture(PictureOf(model), before, 1e-9);
    EXPECT_EQ(qslGetEntityName(model, kept), name);
    EXPECT_TRUE(qslIsResolved(model));
    qslDeleteModel(model);
}

// Damaged records: what comes before the damage replays, the damaged record does not.
TEST_F(FlightRecordPlaybackTest, DamagedRecordsAreNotReplayed) {
    const auto r = static_cast<std::uint32_t>(kRecorded);
    const auto p = static_cast<std::uint32_t>(kReplayed);
    const Bytes segment = Expect().u32(4).u32(r).u32(1).u32(2).bytes;
    const Bytes replayedSegment = Expect().u32(4).u32(p).u32(1).u32(2).bytes;
    auto join = [](Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const struct {
        const char* what;
        Bytes file;
        Bytes replayed;
    } cases[] = {
        {"an empty file", {}, {}},
        {"a record cut short", join(segment, Expect().u32(6).u32(r).u32(5).u32(6).bytes),
         replayedSegment},
        {"an opcode cut short", join(segment, {9, 0}), replayedSegment},
        {"a negative text length",
         join(join(segment, Expect().u32(13).u32(r).u32(5).u32(0xffffffff).bytes), segment),
         replayedSegment},
        {"a text past the end",
         join(join(segment, Expect().u32(13).u32(r).u32(5).u32(4).bytes), {'a', 'b', 'c'}),
         replayedSegment},
        {"unknown opcodes, each skipped alone",
         join(Expect().u32(7).u32(0).u32(0xffffffff).u32(26).bytes, segment), replayedSegment},
        {"a kind of no constraint",
         join(Expect().u32(9).u32(r).u32(1).u32(2).u32(3).u32(99).u32(0).bytes, segment),
         replayedSegment},
        {"a relation of no value",
         join(Expect().u32(12).u32(r).u32(1).f64(2).u32(8).bytes, segment), replayedSegment},
    };
    for (const auto& c : cases) {
        WriteAll("damaged.qfl", c.file);
        EXPECT_EQ(Replayed("damaged.qfl", kReplayed), c.replayed) << c.what;
    }
}

// A record that fuzzing made: four nodes, one with a coordinate that is not a number and two far
// out, one segment, the same arc twice and a resolve. The node that is not a number is refused
// and the rest plays to its end; every node left lies at finite coordinates.
TEST_F(FlightRecordPlaybackTest, ANodeThatIsNotANumberIsRefusedAndTheRestPlays) {
    const auto r = static_cast<std::uint32_t>(kRecorded);
    Expect record;
    const double nodes[4][2] = {{0, std::nan("")}, {1e180, 3}, {5, 1.5e180}, {2, 7}};
    for (const auto& node : nodes)
        record.u32(3).u32(r).f64(node[0]).f64(node[1]).u32(0);
    record.u32(4).u32(r).u32(1).u32(2);
    for (int i = 0; i < 2; ++i)
        record.u32(6).u32(r).u32(1).u32(2).u32(3);
    record.u32(19).u32(r);
    WriteAll("fuzzed.qfl", record.bytes);

    const unsigned long model = qslCreateModel();
    qslClear(model);
    EXPECT_TRUE(qslFlightRecordPlayback(model, "fuzzed.qfl"));
    qslRewind(model);
    int count = 0;
    double x = 0;
    double y = 0;
    while (qslGetNextNode(model, x, y) != 0) {
        ++count;
        EXPECT_TRUE(std::isfinite(x) && std::isfinite(y)) << x << ", " << y;
    }
    EXPECT_EQ(count, 3);
    qslDeleteModel(model);
}

TEST_F(FlightRecordPlaybackTest, AFileThatCannotBeOpenedReplaysNothing) {
    fs::create_directory("folder.qfl");
    for (const char* file : {"missing.qfl", "folder.qfl"}) {
        EXPECT_FALSE(qslFlightRecordPlayback(kReplayed, file)) << file;
        EXPECT_TRUE(Replayed(file, kReplayed).empty()) << file;
    }
    EXPECT_FALSE(qslFlightRecordPlayback(kReplayed, nullptr));
}

// A playback of the file that the recorder writes reads the records the file held when it began,
// not those that its own calls append, so it ends.
TEST_F(FlightRecordPlaybackTest, APlaybackOfTheRecordingFileEnds) {
    const int calls = 5000;
    ASSERT_TRUE(qslStartFlightRecorder("loop.qfl"));
    for (int i = 0; i < calls; ++i)
        qslRewind(kRecorded);
    EXPECT_TRUE(qslFlightRecordPlayback(kReplayed, "loop.qfl"));
    qslStopFlightRecorder();
    const std::size_t size = ReadAll("loop.qfl").size();
    EXPECT_GT(size, 8u * calls);
    EXPECT_LE(size, 2u * 8u * calls);
}

} // namespace
