// Record formats by name, their records in the drawing, and adding and
// removing fields, in the layouts of every version bucket.
#include "AttachedRecord.h"
#include "NamedRecordFormat.h"
#include "PString.h"
#include "RecordFixture.h"

using namespace simhost;

namespace {

using NamedRecordFormatTest = RecordFixture;

// Holds a Pascal string made from ordinary text: a length byte and up to 255 characters. A
// temporary PName lives until the end of the full expression, so its bytes stay valid for the call
// that they are passed to.
struct PName {
    explicit PName(const std::string& text) { CStringToPString(text.c_str(), bytes, sizeof bytes); }
    unsigned char bytes[256];
};

std::string NameOf(const RecordFormat& format) {
    unsigned char name[256];
    format.GetName(name);
    return std::string(reinterpret_cast<char*>(name + 1), name[0]);
}

TEST_P(NamedRecordFormatTest, CreatesAFormatWithADefaultRecord) {
    const NamedRecordFormat format(PName("Door data").bytes);
    ASSERT_NE(format.GetFormat(), 0);
    EXPECT_EQ(format.GetFieldCount(), 0);
    EXPECT_EQ(Doc().Parent(format.GetFormat()), Doc().ResourceList());
    EXPECT_EQ(NameOf(format), "Door data");
    const intptr_t defaults = format.GetDefaultRecord();
    ASSERT_NE(defaults, 0);
    // Without fields the default record has no slots, so it is a bare header.
    EXPECT_EQ(*Doc().Memory().HandleSize(defaults), RecordHeaderSize());
    EXPECT_EQ(Doc().FormatOfRecord(defaults), format.GetFormat());

    intptr_t again = 0;
    FindOrCreateFormat(PName("Door data").bytes, again);
    EXPECT_EQ(again, format.GetFormat());
    // Finding the format by name must not attach a second default record; 48 is the auxiliary type
    // under which records are found.
    EXPECT_EQ(Doc().FindAuxOfType(again, 48), defaults);
}

TEST_P(NamedRecordFormatTest, CollidingNamesGetANumberedForm) {
    const intptr_t object = MakeObject();
    // The name is taken by an ordinary object, not by a format, so there is no format to find and
    // the new one needs another name.
    Doc().SetName(object, "Window");
    intptr_t first = 0;
    FindOrCreateFormat(PName("Window").bytes, first);
    EXPECT_EQ(NameOf(RecordFormat(first)), "Window-1");
    // Deleting the format frees "Window-1", which then goes to an object. With both names taken,
    // the search has to go on to 2.
    Doc().Delete(first);
    Doc().SetName(MakeObject(), "Window-1");
    intptr_t next = 0;
    FindOrCreateFormat(PName("Window").bytes, next);
    EXPECT_EQ(NameOf(RecordFormat(next)), "Window-2");

    const std::string longName(62, 'n');
    Doc().SetName(MakeObject(), longName);
    intptr_t cut = 0;
    FindOrCreateFormat(PName(longName).bytes, cut);
    // Names end at 63 characters. The 62 letters plus "-1" would make 64, so the base is cut to 61
    // to leave room for the suffix.
    EXPECT_EQ(NameOf(RecordFormat(cut)), std::string(61, 'n') + "-1");
}

TEST_P(NamedRecordFormatTest, AddingFieldsUpdatesEveryRecord) {
    const intptr_t format =
        MakeFormat("Tags", {{"Code", 4, 0, 0}, {"Size", 3, 0, 0}}, {std::string("dflt"), 1.5});
    const intptr_t a = MakeRecord(format, MakeObject(), {std::string("alpha"), 2.0});
    const intptr_t b = MakeRecord(format, MakeObject(), {std::string("be"), 3.0});
    RecordFormat fields(format);
    RecordFieldValue note(4, 0, 0);
    // With true as the last argument, existing records gain the field too. The result is the
    // number of the new field, here 3 after Code and Size.
    EXPECT_EQ(fields.AddField(PName("Note").bytes, note, true), 3);
    RecordFieldValue count(1, 2, 1);
    count.SetInteger(9);
    EXPECT_EQ(fields.AddField(PName("Count").bytes, count, true), 4);
    // The display numbers 2 and 1 of the value become those of the field in the format.
    EXPECT_EQ(Codec().Fields(format)[3], (FieldSpec{"Count", 1, 2, 1}));
    // The default record is checked beside the two attached ones. Their texts differ in length, 5,
    // 2 and 4 bytes, so the old characters must be moved correctly behind the new slots.
    for (const auto& [record, code, size] : {std::tuple{a, "alpha", 2.0}, std::tuple{b, "be", 3.0},
                                             std::tuple{fields.GetDefaultRecord(), "dflt", 1.5}}) {
        EXPECT_EQ(Codec().Values(format, record),
                  (std::vector<FieldValue>{std::string(code), size, std::string(), int32_t{9}}));
    }

    RecordFieldValue flag(2, 0, 0);
    flag.SetBoolean(true);
    // With false, the default record gains the field but attached records keep their old bytes.
    EXPECT_EQ(fields.AddField(PName("Flag").bytes, flag, false), 5);
    EXPECT_EQ(Codec().Values(format, fields.GetDefaultRecord())[4], FieldValue(true));
    // The slots of Code, Size, Note and Count take 4 + 10 + 4 + 4 = 22 bytes, and "alpha" is
    // padded from 5 to 6. Flag would have added 2 more.
    EXPECT_EQ(*Doc().Memory().HandleSize(a), RecordView(a).HeaderSize() + 22 + 6)
        << "records not updated keep their size";
}

TEST_P(NamedRecordFormatTest, RemovingAFieldClosesItsSlot) {
    const intptr_t format = MakeFormat(
        "Tags", {{"First", 4, 0, 0}, {"Middle", 4, 0, 0}, {"Number", 1, 0, 0}, {"Last", 8, 0, 0}});
    const intptr_t record =
        MakeRecord(format, MakeObject(),
                   {std::string("one"), std::string("two"), int32_t{3}, std::string("four")});
    RecordFormat fields(format);
    const std::vector<std::byte> before(HandleBytes(record),
                                        HandleBytes(record) + HandleSize(record));
    // Fields are numbered 1 to 4, so 5 and 0 lie just outside and must change neither the format
    // nor the record's bytes.
    fields.RemoveField(5);
    fields.RemoveField(0);
    EXPECT_EQ(fields.GetFieldCount(), 4);
    EXPECT_EQ(std::vector<std::byte>(HandleBytes(record), HandleBytes(record) + HandleSize(record)),
              before);

    fields.RemoveField(2);
    ASSERT_EQ(fields.GetFieldCount(), 3);
    // Both the slot of Middle and its characters are gone. The fields behind it move down by one
    // number and keep their values, including the text of Last, which lay after the removed one.
    EXPECT_EQ(Codec().Values(format, record),
              (std::vector<FieldValue>{std::string("one"), int32_t{3}, std::string("four")}));
    EXPECT_EQ(Codec().Values(format, fields.GetDefaultRecord()),
              (std::vector<FieldValue>{std::string(), int32_t{0}, std::string()}));
}

TEST_P(NamedRecordFormatTest, RecordsOfObjectsAreFoundAttachedCountedAndRemoved) {
    const intptr_t format = MakeFormat("Tags", {{"Count", 1, 0, 0}}, {int32_t{4}});
    RecordFormat fields(format);
    const intptr_t object = MakeObject();
    // Starting at -1 shows that the count of 0 was really written.
    int32_t count = -1;
    ASSERT_TRUE(fields.CountRecords(count));
    // The default record is attached to the format itself and is not counted.
    EXPECT_EQ(count, 0);
    const intptr_t attached = fields.FindOrAttachRecord(object);
    ASSERT_NE(attached, 0);
    EXPECT_EQ(fields.FindOrAttachRecord(object), attached);
    // A newly attached record starts with the values of the default record, here 4.
    EXPECT_EQ(Codec().Values(format, attached), (std::vector<FieldValue>{int32_t{4}}));
    MakeRecord(format, MakeObject(), {});
    ASSERT_TRUE(fields.CountRecords(count));
    EXPECT_EQ(count, 2);
    fields.RemoveRecords(object);
    EXPECT_EQ(Doc().FindAuxOfType(object, 48), 0);
    ASSERT_TRUE(fields.CountRecords(count));
    EXPECT_EQ(count, 1);
    // Without a format the call reports failure, which differs from a successful count of 0.
    EXPECT_FALSE(RecordFormat(0).CountRecords(count));
}

TEST_P(NamedRecordFormatTest, DefaultValuesAndHiding) {
    const intptr_t format = MakeFormat("Tags", {{"Size", 7, 0, 0}}, {2.0});
    RecordFormat fields(format);
    RecordFieldValue size(7, 0, 0);
    size.SetReal(8.5);
    EXPECT_TRUE(fields.SetDefaultFieldValue(1, size));
    RecordFieldValue read(7, 0, 0);
    EXPECT_TRUE(fields.GetDefaultFieldValue(1, read));
    double value = 0.0;
    EXPECT_TRUE(read.GetReal(value));
    EXPECT_EQ(value, 8.5);
    EXPECT_FALSE(fields.GetDefaultFieldValue(2, read));

    fields.SetHidden(true);
    const intptr_t node = Doc().FindDataNode(Doc().ResourceList(), 1212566868);
    ASSERT_NE(node, 0);
    // Hiding moves the format out of the resource list's own level into a data node below it.
    // Showing it again moves it back and removes the node.
    EXPECT_EQ(Doc().Parent(format), node);
    fields.SetHidden(false);
    EXPECT_EQ(Doc().Parent(format), Doc().ResourceList());
    EXPECT_EQ(Doc().FindDataNode(Doc().ResourceList(), 1212566868), 0);
}

// The suite is repeated for host versions 6 to 9, since adding and removing fields rewrites
// records whose layout depends on the version.
INSTANTIATE_TEST_SUITE_P(EveryBucket, NamedRecordFormatTest, ::testing::Values(6, 7, 8, 9),
                         VersionName);

} // namespace
