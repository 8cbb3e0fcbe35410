// Reading and writing field values directly in the host's record memory, in
// the layouts of every version bucket.
#include "AttachedRecord.h"
#include "PString.h"
#include "RecordFixture.h"

#include <cmath>
#include <cstring>

using namespace simhost;

namespace {

using AttachedRecordTest = RecordFixture;

// Each entry gives a name, a type and the two display numbers. The mix covers fixed-size slots as
// well as texts, whose characters lie behind the slots, so that a wrong slot size shifts the
// fields after it.
const std::vector<FieldSpec> kMixed = {
    {"Count", 1, 0, 0}, {"Flag", 2, 0, 0},  {"Ratio", 3, 1, 3},
    {"Note", 4, 0, 0},  {"Width", 7, 5, 2}, {"Label", 8, 0, 0},
};

TEST_P(AttachedRecordTest, DescriptorsGiveTheHostsOffsetsAndNames) {
    const intptr_t format = MakeFormat("Mixed", kMixed);
    const RecordFormat view(format);
    ASSERT_EQ(view.GetFieldCount(), 6);
    // An integer slot takes 4 bytes and a flag 2, so Ratio starts at 6. Its slot takes 10 bytes,
    // which puts Note at 16.
    const std::vector<size_t> offsets = RecordCodec::SlotOffsets(kMixed);
    EXPECT_EQ(offsets[1], 4u);
    EXPECT_EQ(offsets[2], 6u);
    EXPECT_EQ(offsets[3], 16u);
    for (int n = 1; n <= 6; ++n) {
        const std::byte* first = FieldDescriptorAddress(format, 1);
        // Field numbers start at 1 while the vectors start at 0, hence n - 1. The walk begins at
        // the first descriptor each time.
        EXPECT_EQ(NextFieldOffset(n, first), offsets[n - 1]) << n;
        EXPECT_EQ(view.GetFieldType(n), kMixed[n - 1].type);
        unsigned char name[kFieldNameSize];
        view.GetFieldName(n, name);
        // Names are Pascal strings: byte 0 holds the length and the characters follow.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), kMixed[n - 1].name);
    }
    EXPECT_EQ(FindLastField(format), 6);
    unsigned char name[kFieldNameSize];
    CStringToPString("ratio", name, sizeof name);
    // The field is called "Ratio", so the lookup ignores case. A result of 0 means that no field
    // has the name, which is free for this use because numbering starts at 1.
    EXPECT_EQ(view.FindField(name), 3);
    CStringToPString("Missing", name, sizeof name);
    EXPECT_EQ(view.FindField(name), 0);
    // Numbers on either side of the valid range 1 to 6 give type 0 instead of reading past the
    // descriptors.
    EXPECT_EQ(view.GetFieldType(7), 0);
    EXPECT_EQ(view.GetFieldType(0), 0);
    EXPECT_FALSE(RecordFormat(0).GetFieldCount());
    EXPECT_FALSE(RecordFormat(MakeObject()).GetFieldCount()) << "not a format";
}

TEST_P(AttachedRecordTest, ReadsEveryKindTheHostWrote) {
    const intptr_t format = MakeFormat("Mixed", kMixed);
    const intptr_t record =
        MakeRecord(format, MakeObject(),
                   {int32_t{-7}, true, 2.5, std::string("hello"), 12.25, std::string("odd")});
    const AttachedRecord fields(record);
    // Each value is built with the type of its field, because a read into a value of another kind
    // is refused. The display numbers start at 0 here so that the check further down can tell that
    // they were filled in.
    RecordFieldValue count(1, 0, 0), flag(2, 0, 0), ratio(3, 0, 0), note(4, 0, 0), width(7, 0, 0),
        label(8, 0, 0);
    ASSERT_TRUE(fields.GetFieldValue(1, count));
    ASSERT_TRUE(fields.GetFieldValue(2, flag));
    ASSERT_TRUE(fields.GetFieldValue(3, ratio));
    ASSERT_TRUE(fields.GetFieldValue(4, note));
    ASSERT_TRUE(fields.GetFieldValue(5, width));
    ASSERT_TRUE(fields.GetFieldValue(6, label));
    int32_t i = 0;
    bool b = false;
    double r = 0.0, w = 0.0;
    EXPECT_TRUE(count.GetInteger(i) && i == -7);
    EXPECT_TRUE(flag.GetBoolean(b) && b);
    EXPECT_TRUE(ratio.GetReal(r) && r == 2.5);
    EXPECT_TRUE(width.GetReal(w) && w == 12.25);
    const char* text = nullptr;
    size_t length = 0;
    ASSERT_TRUE(note.GetText(text, length));
    EXPECT_EQ(std::string(text, length), "hello");
    ASSERT_TRUE(label.GetText(text, length));
    // EXPECT_STREQ needs a terminating zero, so this also checks that the text ends with one
    // beyond its counted length.
    EXPECT_STREQ(text, "odd");
    uint8_t d1 = 0, d2 = 0;
    // The read replaced the value's own 0 and 0 with the 1 and 3 that the format holds for Ratio.
    ratio.GetDisplay(d1, d2);
    EXPECT_EQ(d1, 1);
    EXPECT_EQ(d2, 3);
    RecordFieldValue wrongKind(3, 0, 0);
    EXPECT_FALSE(fields.GetFieldValue(1, wrongKind));
    // The kind of count is right for an integer, but the format ends at field 6.
    EXPECT_FALSE(fields.GetFieldValue(7, count));
}

TEST_P(AttachedRecordTest, FieldsWithoutStorageAreNeverRead) {
    const intptr_t format = MakeFormat("Empty", {{"None", 6, 0, 0}, {"Other", 12, 0, 0}});
    const AttachedRecord fields(MakeRecord(format, MakeObject(), {}));
    RecordFieldValue integer(6, 0, 0);
    // Type 6 falls back to kind 1, the same kind as an integer, so a matching kind does not prove
    // that the field has bytes in the record. The read must look at the field's type as well.
    EXPECT_EQ(integer.GetKind(), 1);
    EXPECT_FALSE(fields.GetFieldValue(1, integer));
    RecordFieldValue other(12, 0, 0);
    EXPECT_FALSE(fields.GetFieldValue(2, other));
}

TEST_P(AttachedRecordTest, WritesLandWhereTheHostReadsThem) {
    const intptr_t format = MakeFormat("Mixed", kMixed);
    const intptr_t record =
        MakeRecord(format, MakeObject(),
                   {int32_t{1}, false, 0.0, std::string("first text"), 0.0, std::string("last")});
    AttachedRecord fields(record);
    // Ratio carries display numbers 4 and 2, which differ from the 1 and 3 in the format; the
    // write is expected to store them along with the number.
    RecordFieldValue count(1, 0, 0), flag(2, 0, 0), ratio(3, 4, 2), note(4, 0, 0);
    count.SetInteger(42);
    flag.SetBoolean(true);
    ratio.SetReal(-1.75);
    note.SetText("abcde", 5);
    EXPECT_TRUE(fields.SetFieldValue(1, count));
    EXPECT_TRUE(fields.SetFieldValue(2, flag));
    EXPECT_TRUE(fields.SetFieldValue(3, ratio));
    EXPECT_TRUE(fields.SetFieldValue(4, note));
    // The simulated host's codec decodes the record, so an error shared by the SDK's reader and
    // writer cannot hide here.
    const std::vector<FieldValue> values = Codec().Values(format, record);
    EXPECT_EQ(values[0], FieldValue(int32_t{42}));
    EXPECT_EQ(values[1], FieldValue(true));
    EXPECT_EQ(values[2], FieldValue(-1.75));
    EXPECT_EQ(values[3], FieldValue(std::string("abcde")));
    // Note shrinks from 10 bytes to 5, which moves the text of Label behind it. Label must still
    // read the same although it was not written.
    EXPECT_EQ(values[5], FieldValue(std::string("last")));
    // The odd text of 5 bytes takes 6 after packing; its slot says 5.
    const std::byte* noteSlot = FieldValueAddress(record, FieldDescriptorAddress(format, 4));
    const std::byte* labelSlot = FieldValueAddress(record, FieldDescriptorAddress(format, 6));
    EXPECT_EQ(LoadAt<uint16_t>(noteSlot), 5);
    // A text slot holds two 16-bit words, the length and then the offset of the characters.
    // Label's text follows Note's, so its offset is larger by the padded 6, not by the stored 5.
    EXPECT_EQ(LoadAt<uint16_t>(labelSlot + 2), LoadAt<uint16_t>(noteSlot + 2) + 6);
    uint8_t d1 = 0, d2 = 0;
    fields.GetFieldDisplay(3, d1, d2);
    EXPECT_EQ(d1, 4);
    EXPECT_EQ(d2, 2);
    RecordFieldValue wrongKind(2, 0, 0);
    EXPECT_FALSE(fields.SetFieldValue(1, wrongKind));
}

TEST_P(AttachedRecordTest, FailedTextResizeKeepsTheOldText) {
    const intptr_t format = MakeFormat("Texts", {{"Note", 4, 0, 0}});
    const intptr_t record = MakeRecord(format, MakeObject(), {std::string("keep me")});
    constexpr size_t kRefused = 300;
    // The stub refuses just the size of the new text, 300 bytes, and passes other sizes to the
    // host's memory. The remaining resizes during the write can therefore succeed, and the record
    // can be put back in order after the failure.
    host_.Routines().Set<379>([](intptr_t handle, intptr_t size) {
        return size != static_cast<intptr_t>(kRefused) &&
               SimHost::Current()->Memory().SetHandleSize(handle, static_cast<size_t>(size));
    });
    RecordFieldValue note(4, 0, 0);
    const std::string longText(kRefused, 'x');
    note.SetText(longText.data(), longText.size());
    AttachedRecord fields(record);
    EXPECT_FALSE(fields.SetFieldValue(1, note));
    // The codec has to find the old text in its usual place, so a failed write must leave the
    // record packed again.
    EXPECT_EQ(Codec().Values(format, record)[0], FieldValue(std::string("keep me")));
}

TEST_P(AttachedRecordTest, UnpackAndPackKeepEveryText) {
    const intptr_t format = MakeFormat("Texts", {{"A", 4, 0, 0}, {"N", 1, 0, 0}, {"B", 9, 0, 0}});
    const intptr_t record =
        MakeRecord(format, MakeObject(), {std::string("x"), int32_t{3}, std::string("yz!")});
    UnpackRecordText(format, record);
    // Two text slots and one integer slot take 4 bytes each, 12 in all. The size shows that an
    // unpacked record keeps no characters behind its slots.
    EXPECT_EQ(HandleSize(record), RecordHeaderSize() + 12);
    PackRecordText(format, record);
    EXPECT_EQ(Codec().Values(format, record),
              (std::vector<FieldValue>{std::string("x"), int32_t{3}, std::string("yz!")}));
}

TEST_P(AttachedRecordTest, RecordsCompareFieldByField) {
    const intptr_t format = MakeFormat("Mixed", kMixed);
    const std::vector<FieldValue> values = {int32_t{5},       true, 1.0,
                                            std::string("t"), 2.0,  std::string("Label")};
    const intptr_t a = MakeRecord(format, MakeObject(), values);
    const intptr_t b = MakeRecord(format, MakeObject(), values);
    EXPECT_TRUE(RecordsEqual(a, b));
    std::vector<FieldValue> nearly = values;
    // The sum differs from 1.0 as a double, so this passes only if reals are compared with a
    // tolerance.
    nearly[2] = 1.0 + 1e-15;
    EXPECT_TRUE(RecordsEqual(a, MakeRecord(format, MakeObject(), nearly)));
    std::vector<FieldValue> otherCase = values;
    // Text values are compared with regard to case, unlike field names in FindField.
    otherCase[5] = std::string("label");
    EXPECT_FALSE(RecordsEqual(a, MakeRecord(format, MakeObject(), otherCase)));
    std::vector<FieldValue> otherInteger = values;
    otherInteger[0] = int32_t{6};
    const intptr_t c = MakeRecord(format, MakeObject(), otherInteger);
    EXPECT_FALSE(RecordsEqual(a, c));
    // The first argument is the field number: records a and c differ in field 1 and agree in field
    // 2.
    EXPECT_FALSE(CompareFieldValues(1, a, c));
    EXPECT_TRUE(CompareFieldValues(2, a, c));
    // A zero handle stands for no record and equals no real one.
    EXPECT_FALSE(RecordsEqual(a, 0));
    const intptr_t empty = MakeFormat("Nothing", {});
    // With no fields there is nothing to differ, so two separate records of an empty format are
    // equal.
    EXPECT_TRUE(
        RecordsEqual(MakeRecord(empty, MakeObject(), {}), MakeRecord(empty, MakeObject(), {})));
}

// The parameter becomes the host's major version in the fixture's SetUp, so each test above runs
// once for each of the four versions.
INSTANTIATE_TEST_SUITE_P(EveryBucket, AttachedRecordTest, ::testing::Values(6, 7, 8, 9),
                         VersionName);

} // namespace
