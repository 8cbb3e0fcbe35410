// Finding the parameter record among the records attached to an object.
#include "ParameterRecord.h"
#include "RecordFixture.h"

using namespace simhost;

namespace {

using ParameterRecordTest = RecordFixture;

const std::vector<FieldSpec> kFields = {{"Angle", 3, 1, 3}, {"Height", 7, 5, 2}};

TEST_P(ParameterRecordTest, TakesTheFirstRecordOfAParameterFormat) {
    // Both kinds of format share the same fields and differ only in the parameter flag, so the
    // lookup cannot tell them apart by their layout.
    auto makeFormat = [&](const std::string& name, bool parameter) {
        const intptr_t format = Codec().NewFormat(0, kFields, parameter);
        Doc().Adopt(format);
        Doc().SetName(format, name);
        Doc().AddToContainer(format, Doc().ResourceList());
        return format;
    };
    const intptr_t plain = makeFormat("Plain", false);
    const intptr_t first = makeFormat("First", true);
    const intptr_t second = makeFormat("Second", true);
    const intptr_t object = MakeObject();
    intptr_t record = 0, format = 0;
    EXPECT_FALSE(FindParameterRecord(gHostCallback, object, record, format));
    // The plain record is attached ahead of the others, so a lookup that simply took the first
    // record would return the wrong one.
    MakeRecord(plain, object, {});
    EXPECT_FALSE(FindParameterRecord(gHostCallback, object, record, format));
    // Two records now qualify. The one attached first must win, and its own format must come back
    // with it.
    const intptr_t wanted = MakeRecord(first, object, {});
    MakeRecord(second, object, {});
    ASSERT_TRUE(FindParameterRecord(gHostCallback, object, record, format));
    EXPECT_EQ(record, wanted);
    EXPECT_EQ(format, first);
}

// Each test in the suite runs once for version 8 and once for version 9.
INSTANTIATE_TEST_SUITE_P(VersionsWithParameterFormats, ParameterRecordTest, ::testing::Values(8, 9),
                         VersionName);

} // namespace
