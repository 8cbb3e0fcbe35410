// Record formats and records in host memory, byte for byte as the SDK reads
// them, for every host version bucket; and formats made the way the SDK makes
// them, from data nodes.
#include "DrawingFixture.h"

#include "HostRoutines.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <fstream>
#include <sstream>

using namespace simhost;
using namespace simhost::fixtures;

namespace {

// A handle is the address of a pointer to the block, so each read fetches the block's address
// anew. The bytes are copied because a value such as the double at data + 6 need not be aligned
// for its type. The caller must keep the offset inside the block.
template <class T> T At(intptr_t handle, size_t offset) {
    T value;
    std::memcpy(&value, *reinterpret_cast<std::byte**>(handle) + offset, sizeof(T));
    return value;
}

std::string TextAt(intptr_t handle, size_t offset, size_t length) {
    return std::string(*reinterpret_cast<const char**>(handle) + offset, length);
}

// One row for each version bucket. The members are byte offsets from the start of the block, save
// major and recordIdBytes, which is the width of the identifier.
struct Layout {
    int16_t major;
    size_t fieldCount;
    size_t firstField;
    int parameterFlag; // -1: none
    size_t recordFormatId;
    size_t recordIdBytes;
    size_t dataStart;
};

class RecordLayoutTest : public ::testing::TestWithParam<Layout> {
protected:
    // The version is rewritten before loading, so that the same house is laid out anew for each
    // bucket. A failed ASSERT here keeps the test body from running on a half-loaded host.
    void SetUp() override {
        std::ifstream in(DrawingPath("house.json"));
        std::ostringstream text;
        text << in.rdbuf();
        auto drawing = nlohmann::json::parse(text.str());
        const int16_t major = GetParam().major;
        drawing["hostVersion"] = {major, major, 0, 0};
        std::string error;
        ASSERT_TRUE(LoadDrawingJson(host, drawing.dump(), error)) << error;
    }

    // Declared before cb, whose initializer calls it: members are built in this order.
    SimHost host;
    HostCallbackProc cb = host.Callback();
};

TEST_P(RecordLayoutTest, FormatAndRecordLieAtTheOffsetsOfTheVersion) {
    const Layout& layout = GetParam();
    int16_t version[4] = {};
    HostGetVersion(cb, AddressOf(&version[0]), AddressOf(&version[1]), AddressOf(&version[2]),
                   AddressOf(&version[3]), 0, 0);
    EXPECT_EQ(version[1], layout.major);

    const intptr_t format = host.Doc().FindByName("Wall Data");
    EXPECT_EQ(HostGetObjectType(cb, format), 47);
    EXPECT_EQ(At<uint8_t>(format, 13), 47);
    EXPECT_EQ(At<uint32_t>(format, 14), 1u);
    EXPECT_EQ(At<int16_t>(format, layout.fieldCount), 4);
    // Field 3 is Thickness, a length (7) after an integer and a boolean.
    const size_t third = layout.firstField + 2 * 28;
    EXPECT_EQ(At<int16_t>(format, third), 7);
    // Where the value lies in a record's data: the integer fills 0 to 3, the boolean at 4 is
    // rounded up to two bytes, so the length begins at 6.
    EXPECT_EQ(At<int16_t>(format, third + 2), 6);
    EXPECT_EQ(At<uint8_t>(format, third + 4), 5);
    EXPECT_EQ(At<uint8_t>(format, third + 5), 2);
    EXPECT_EQ(At<uint8_t>(format, third + 6), 9);
    EXPECT_EQ(TextAt(format, third + 7, 9), "Thickness");
    // The fourth field's data start at 16, ten bytes after the length's 6, although the double
    // read below fills eight.
    EXPECT_EQ(At<int16_t>(format, layout.firstField + 3 * 28 + 2), 16);
    uint32_t formatSize = 0;
    HostGetHandleSize(cb, format, AddressOf(&formatSize));
    // Nothing follows the field entries of 28 bytes: for version 8 that makes 30 + 4 * 28 = 142.
    EXPECT_EQ(formatSize, layout.firstField + 4 * 28);

    const intptr_t record = HostFindAuxObjectOfType(cb, host.Doc().FindByName("North Wall"), 48);
    ASSERT_NE(record, 0);
    EXPECT_EQ(At<uint8_t>(record, 13), 48);
    // The identifier is two bytes wide in the rows for 6, 7 and 8; reading four there would mix in
    // the bytes after it.
    const uint32_t id = layout.recordIdBytes == 2 ? At<uint16_t>(record, layout.recordFormatId)
                                                  : At<uint32_t>(record, layout.recordFormatId);
    EXPECT_EQ(id, 1u);
    EXPECT_EQ(HostGetObjectDefinition(cb, record), format);
    const size_t data = layout.dataStart;
    EXPECT_EQ(At<int32_t>(record, data), 60);
    EXPECT_EQ(At<uint8_t>(record, data + 4), 1);
    EXPECT_EQ(At<double>(record, data + 6), 100.0);
    // The text "outer" follows the fixed part, padded to an even length.
    EXPECT_EQ(At<uint16_t>(record, data + 16), 5);
    // The second word is where the text starts, counted from the data: 16 + 4 for the two words.
    // Its 5 bytes end at 25, and the padding brings the size to 26.
    EXPECT_EQ(At<uint16_t>(record, data + 18), 20);
    EXPECT_EQ(TextAt(record, data + 20, 5), "outer");
    uint32_t recordSize = 0;
    HostGetHandleSize(cb, record, AddressOf(&recordSize));
    EXPECT_EQ(recordSize, data + 26);
}

TEST_P(RecordLayoutTest, PluginParameterFormatCarriesTheFlagFromVersion8) {
    PluginDefinition definition;
    definition.name = "Stair";
    definition.fields = {{"Risers", 1}, {"Width", 7}};
    definition.defaults = {int32_t{12}, 900.0};
    host.DefinePlugin(definition);
    const intptr_t format = HostGetPluginFormat(cb, PString("Stair").Address(), 0);
    ASSERT_NE(format, 0);
    EXPECT_EQ(HostGetPluginFormat(cb, PString("Stair").Address(), 1), format);
    EXPECT_TRUE(HostIsPluginFormat(cb, format));
    EXPECT_FALSE(HostIsPluginFormat(cb, host.Doc().FindByName("Wall Data")));
    if (GetParam().parameterFlag >= 0) {
        EXPECT_EQ(At<uint8_t>(format, GetParam().parameterFlag), 1);
    }
    const intptr_t defaults = HostFindAuxObjectOfType(cb, format, 48);
    // The defaults are a record attached to the format; the 4-byte integer 12 puts the width at
    // dataStart + 4.
    EXPECT_EQ(At<int32_t>(defaults, GetParam().dataStart), 12);
    EXPECT_EQ(At<double>(defaults, GetParam().dataStart + 4), 900.0);
}

INSTANTIATE_TEST_SUITE_P(
    VersionBuckets, RecordLayoutTest,
    ::testing::Values(Layout{6, 32, 38, -1, 32, 2, 34}, Layout{7, 32, 40, -1, 18, 2, 22},
                      Layout{8, 18, 30, 26, 18, 2, 22}, Layout{9, 32, 44, 40, 32, 4, 38}),
    [](const auto& info) { return "Version" + std::to_string(info.param.major); });

class DataNodeTest : public DrawingTest {};

TEST_F(DataNodeTest, NodeIsFoundAgainByOwnerAndTag) {
    const intptr_t owner = Named("South Wall");
    constexpr intptr_t kTag = 0x54455354; // 'TEST'
    const intptr_t node = HostCreateDataNode(cb, owner, kTag, 16);
    ASSERT_NE(node, 0);
    std::memcpy(*reinterpret_cast<char**>(node), "node data", 9);
    EXPECT_EQ(HostFindDataNode(cb, owner, kTag), node);
    // Owner and tag must both match: another tag on the same wall and the same tag on another wall
    // find nothing.
    EXPECT_EQ(HostFindDataNode(cb, owner, 0x4F544852), 0);
    EXPECT_EQ(HostFindDataNode(cb, Named("North Wall"), kTag), 0);
    EXPECT_EQ(HostGetFirstAuxObject(cb, owner), node);
    EXPECT_EQ(TextAt(HostFindDataNode(cb, owner, kTag), 0, 9), "node data");
    HostRefreshObject(cb, owner);
    EXPECT_EQ(host.Log().Texts(LogKind::Refresh), std::vector<std::string>{"South Wall"});

    // The drawing's own node from the file.
    EXPECT_NE(HostFindDataNode(cb, host.Doc().Header(), 0x534B5354), 0); // 'SKST'

    // Detaching leaves the node alive, so that it can be attached again; deleting ends it, after
    // which its type reads as 0.
    HostDetachAuxObject(cb, node, owner);
    EXPECT_EQ(HostFindDataNode(cb, owner, kTag), 0);
    HostAttachAuxObject(cb, node, owner);
    HostDeleteAuxObject(cb, node, owner);
    EXPECT_EQ(HostFindDataNode(cb, owner, kTag), 0);
    EXPECT_EQ(HostGetObjectType(cb, node), 0);
}

// The SDK makes a format from a free data node: it writes the type byte and
// the field count itself, names the format, puts it into the resource list
// and makes a default record that carries the format's identifier.
TEST_F(DataNodeTest, FormatMadeFromAFreeNodeGetsAnIdentifierItsRecordsFind) {
    // 44 bytes is firstField in the version 9 row, room for the head of a format without fields.
    // Owner 0 leaves the node without a parent.
    const intptr_t format = HostCreateDataNode(cb, 0, 0, 44);
    ASSERT_NE(format, 0);
    EXPECT_EQ(HostGetParentObject(cb, format), 0);
    (*reinterpret_cast<uint8_t**>(format))[13] = 47;
    HostSetObjectName(cb, format, PString("Notes").Address());
    const intptr_t resources = HostFindAuxObjectOfType(cb, HostGetDrawingHeader(cb), 57);
    HostAddObjectToContainer(cb, format, resources);
    // Read after the format is in the resource list, since the record below must carry the
    // identifier that the format has there.
    const uint32_t id = At<uint32_t>(format, 14);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, 1u); // "Wall Data" has 1

    const intptr_t record = HostCreateDataNode(cb, 0, 0, 36);
    // Grown from 36 to 38, dataStart in the version 9 row. The writes after this fetch the block's
    // address through the handle again, so they hold even if the block has moved.
    ASSERT_TRUE(HostSetHandleSize(cb, record, 38));
    (*reinterpret_cast<uint8_t**>(record))[13] = 48;
    std::memcpy(*reinterpret_cast<uint8_t**>(record) + 32, &id, 4);
    HostAttachAuxObject(cb, record, format);
    EXPECT_EQ(HostGetObjectDefinition(cb, record), format);
    EXPECT_EQ(HostGetObjectByName(cb, PString("Notes").Address()), format);
}

} // namespace
