/*
 * Compares the bytes a flight recorder writes with the calls that caused them, and checks how a
 * recorder is started, replaced, toggled and stopped. A record is an opcode, the model handle and
 * the arguments in order, with nothing between records, so one field of the wrong width shifts all
 * that follow. The tests stop the recorder before reading its file and build the expected bytes
 * field by field with Expect. The current recorder is shared state, reached through
 * QslFlightRecorder::instance(), so a test must not leave one running for the next.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "QslFlightRecord.h"
#include "journal/QslFlightRecorder.h"
#include "qsl/qsl.h"
#include "record_bytes.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Ends any recorder the test left running.
class FlightRecorderTest : public ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        // Created before a test starts its recorder, so the creation never appears in the expected
        // bytes.
        model = qslCreateModel();
    }
    void TearDown() override {
        qslDeleteModel(model);
        // Comes before the base class's teardown, so that no recorder still has a file open in the
        // scratch folder by then.
        qslStopFlightRecorder();
        ScratchFolderTest::TearDown();
    }

    unsigned long model = 0;
};

TEST_F(FlightRecorderTest, EachRecordedCallWritesItsOpcodeAndFieldsInOrder) {
    ASSERT_TRUE(qslStartFlightRecorder("calls.qfl"));
    const unsigned long unknown = 12345;
    // Handles take four bytes in a record, so the expected field is the handle cut to 32 bits.
    const auto m = static_cast<std::uint32_t>(model);

    qslClear(model);
    qslResolve(model);
    qslIsResolved(model);
    qslGetFirstNotImplemented(model);
    qslRewind(model);
    qslGetEntityName(model, 7);
    qslSetBoundedSupport(model, true);
    qslSetBoundedSupport(model, false);
    // A handle that names no model is still recorded, as the last expected record shows.
    qslClear(unknown);
    // Calls without an opcode write nothing.
    double x, y;
    qslGetNextNode(model, x, y);
    qslGetNumOfDimensions(model);
    qslSetDrag(model, true);
    qslStopFlightRecorder();

    Expect expected;
    expected.u32(25).u32(m);
    expected.u32(19).u32(m);
    expected.u32(22).u32(m);
    expected.u32(23).u32(m);
    expected.u32(21).u32(m);
    expected.u32(2).u32(m).u32(7);
    // A bool takes a full four-byte field, 1 or 0.
    expected.u32(27).u32(m).u32(1);
    expected.u32(27).u32(m).u32(0);
    expected.u32(25).u32(12345);
    EXPECT_EQ(ReadAll("calls.qfl"), expected.bytes);
}

TEST_F(FlightRecorderTest, BuildingCallsRecordTheirArgumentsBeforeActing) {
    ASSERT_TRUE(qslStartFlightRecorder("building.qfl"));
    const auto m = static_cast<std::uint32_t>(model);
    const unsigned long a = qslAddNode(model, 1.5, -2, nullptr);
    const unsigned long b = qslAddNode(model, 3, 4, nullptr);
    qslAddSegment(model, a, b);
    qslAddCircle(model, a, b);
    // Only two nodes exist, so 7, 8 and 9 name none; the record is written with its arguments all
    // the same.
    qslAddArc(model, 7, 8, 9);
    qslMergeNodes(model, a, 9);
    qslSetNodePosition(model, b, 0.5, 0.25);
    qslRemoveObject(model, 12345);
    qslAddSegment(77, a, b);
    qslStopFlightRecorder();

    Expect expected;
    // The callback's place holds a zero field, giving 4 + 4 + 8 + 8 + 4 = 28 bytes. The handles 1
    // and 2 in the later records are those of the two nodes, the first objects of a new model.
    expected.u32(3).u32(m).f64(1.5).f64(-2).u32(0);
    expected.u32(3).u32(m).f64(3).f64(4).u32(0);
    expected.u32(4).u32(m).u32(1).u32(2);
    expected.u32(5).u32(m).u32(1).u32(2);
    expected.u32(6).u32(m).u32(7).u32(8).u32(9);
    expected.u32(28).u32(m).u32(1).u32(9);
    expected.u32(11).u32(m).u32(2).f64(0.5).f64(0.25);
    expected.u32(20).u32(m).u32(12345);
    expected.u32(4).u32(77).u32(1).u32(2);
    EXPECT_EQ(ReadAll("building.qfl"), expected.bytes);
}

// The model is empty, so these handles name no objects, and 88 stands for an unknown model. The
// records depend on the arguments alone.
TEST_F(FlightRecorderTest, RadiiAndEqualDimensionsRecordTheirHandles) {
    ASSERT_TRUE(qslStartFlightRecorder("rules.qfl"));
    const auto m = static_cast<std::uint32_t>(model);
    qslAddRadial(model, 5, -3);
    qslSetDimensionValue(model, 6, 7ul);
    qslAddRadial(88, 5, 0);
    qslStopFlightRecorder();

    Expect expected;
    // A negative weight is stored as its 32-bit two's complement, here 0xfffffffd.
    expected.u32(10).u32(m).u32(5).u32(static_cast<std::uint32_t>(-3));
    expected.u32(14).u32(m).u32(6).u32(7);
    expected.u32(10).u32(88).u32(5).u32(0);
    EXPECT_EQ(ReadAll("rules.qfl"), expected.bytes);
}

// Handles given as 0 are written too, so both records have seven fields and 28 bytes whatever the
// form of the angle.
TEST_F(FlightRecorderTest, AnglesRecordFourHandlesAndTheWeight) {
    ASSERT_TRUE(qslStartFlightRecorder("angles.qfl"));
    const auto m = static_cast<std::uint32_t>(model);
    qslAddAngular(model, 5, 6, 7, 8, -2);
    qslAddAngular(88, 5, 0, 0, 0, 1);
    qslStopFlightRecorder();

    Expect expected;
    expected.u32(1).u32(m).u32(5).u32(6).u32(7).u32(8).u32(static_cast<std::uint32_t>(-2));
    expected.u32(1).u32(88).u32(5).u32(0).u32(0).u32(0).u32(1);
    EXPECT_EQ(ReadAll("angles.qfl"), expected.bytes);
}

// Calls Write directly instead of going through the public functions, so the test chooses the type
// of each field and thereby its width.
TEST_F(FlightRecorderTest, FieldsHaveTheirFixedWidths) {
    ASSERT_TRUE(qslStartFlightRecorder("fields.qfl"));
    // Needs more than 32 bits. The record keeps the low four bytes, 0x3456789a.
    const unsigned long wide = 0x123456789aUL;
    QslFlightRecord::Write(9, model, 1UL, 2UL, 3UL, QSL_SYMMETRY, -4);
    QslFlightRecord::Write(3, wide, 1.0, -2.5, 0UL);
    QslFlightRecord::Write(13, model, 5UL, std::string("=12.5"));
    QslFlightRecord::Write(13, model, 5UL, std::string());
    qslStopFlightRecorder();

    const auto m = static_cast<std::uint32_t>(model);
    Expect expected;
    expected.u32(9).u32(m).u32(1).u32(2).u32(3).u32(16).u32(0xfffffffc);
    expected.u32(3).u32(0x3456789a).f64(1.0).f64(-2.5).u32(0);
    // Text is written as a four-byte length and then its characters without a terminator; empty
    // text leaves just the zero length.
    expected.u32(13).u32(m).u32(5).text("=12.5");
    expected.u32(13).u32(m).u32(5).text("");
    const Bytes written = ReadAll("fields.qfl");
    EXPECT_EQ(written, expected.bytes);
    // In order: seven fields of 4; three of 4 and two doubles; four of 4 and the five characters
    // of =12.5; four of 4 with no characters.
    EXPECT_EQ(written.size(), 28u + 28u + 21u + 16u);
}

TEST_F(FlightRecorderTest, NothingIsWrittenWithoutARecorder) {
    ASSERT_TRUE(qslStartFlightRecorder("quiet.qfl"));
    qslStopFlightRecorder();
    qslClear(model);
    EXPECT_EQ(QslFlightRecorder::instance(), nullptr);
    // The file exists but is empty, so starting and stopping write no header or trailer of their
    // own.
    EXPECT_TRUE(ReadAll("quiet.qfl").empty());
}

// The result reports success and not the new state: it is true both when the toggle starts a
// recorder and when it ends one.
TEST_F(FlightRecorderTest, ToggleStartsTheDefaultFileAndEndsIt) {
    EXPECT_TRUE(qslToggleFlightRecorder());
    ASSERT_NE(QslFlightRecorder::instance(), nullptr);
    qslRewind(model);
    EXPECT_TRUE(qslToggleFlightRecorder());
    EXPECT_EQ(QslFlightRecorder::instance(), nullptr);
    // Holds the rewind alone; the toggles themselves leave no record.
    EXPECT_EQ(ReadAll("FlightRecord.qfl"),
              Expect().u32(21).u32(static_cast<std::uint32_t>(model)).bytes);
}

// After an explicit start, the first toggle leaves that recorder in place without opening the
// default file, and the second ends it.
TEST_F(FlightRecorderTest, ToggleKeepsAStartedRecorderAndEndsItNextTime) {
    ASSERT_TRUE(qslStartFlightRecorder("started.qfl"));
    QslFlightRecorder* started = QslFlightRecorder::instance();

    EXPECT_TRUE(qslToggleFlightRecorder());
    EXPECT_EQ(QslFlightRecorder::instance(), started);
    EXPECT_FALSE(fs::exists("FlightRecord.qfl"));

    EXPECT_TRUE(qslToggleFlightRecorder());
    EXPECT_EQ(QslFlightRecorder::instance(), nullptr);
}

TEST_F(FlightRecorderTest, StartReplacesTheCurrentRecorder) {
    ASSERT_TRUE(qslStartFlightRecorder("one.qfl"));
    qslRewind(model);
    // Starting again needs no stop in between. The first file keeps the rewind made before this
    // point, and the clear goes to the second file alone.
    ASSERT_TRUE(qslStartFlightRecorder("two.qfl"));
    qslClear(model);
    qslStopFlightRecorder();
    const auto m = static_cast<std::uint32_t>(model);
    EXPECT_EQ(ReadAll("one.qfl"), Expect().u32(21).u32(m).bytes);
    EXPECT_EQ(ReadAll("two.qfl"), Expect().u32(25).u32(m).bytes);
}

TEST_F(FlightRecorderTest, ARecordThatCannotBeOpenedIsNotInstalled) {
    EXPECT_FALSE(qslStartFlightRecorder("missing/folder/calls.qfl"));
    EXPECT_EQ(QslFlightRecorder::instance(), nullptr);
    EXPECT_FALSE(qslStartFlightRecorder(nullptr));

    // A toggle that could not start stays off, so the next toggle starts again.
    fs::create_directory("FlightRecord.qfl");
    // A folder under the default name makes opening the file fail. Removing it is the sole change
    // before the toggle that succeeds.
    EXPECT_FALSE(qslToggleFlightRecorder());
    EXPECT_EQ(QslFlightRecorder::instance(), nullptr);
    fs::remove("FlightRecord.qfl");
    EXPECT_TRUE(qslToggleFlightRecorder());
    EXPECT_NE(QslFlightRecorder::instance(), nullptr);
    EXPECT_TRUE(qslToggleFlightRecorder());
    EXPECT_EQ(QslFlightRecorder::instance(), nullptr);
}

} // namespace
