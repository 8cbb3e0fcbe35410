// The readers of a plug-in's definition, parameter and choice resources,
// written readably in the host's resources and packed by the host.
#include "HostBoundFixture.h"
#include "PluginDefinition.h"

#include "simhost/HostText.h"

#include <string>

using simhost::FourCharCode;

namespace {

// The first byte holds the length and the text follows it, without relying on a terminator.
std::string Text(const unsigned char* p) {
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

// Every reader gives back each resource it fetched.
class PluginDefinitionTest : public HostBoundFixture<> {
protected:
    // The handles are counted after the base set-up, so those the fixture itself makes belong to
    // the baseline.
    void SetUp() override {
        HostBoundFixture::SetUp();
        handlesBefore_ = host_.Memory().HandleCount();
    }
    // The count is compared before the base tear-down, while the host is still as the test left
    // it. A reader that keeps a resource on any path, failures included, therefore fails its test
    // here.
    void TearDown() override {
        EXPECT_EQ(host_.Memory().HandleCount(), handlesBefore_) << "a resource was kept";
        HostBoundFixture::TearDown();
    }
    // The array reference accepts only literals of four characters plus the terminator, so a type
    // of another length does not compile.
    void Put(const char (&type)[5], int16_t id, std::vector<std::string> items) {
        host_.Res().Put(FourCharCode(type), id, std::move(items));
    }

private:
    size_t handlesBefore_ = 0;
};

TEST_F(PluginDefinitionTest, NamesComeFromTheNewDefinitionFirst) {
    // The name is 31 characters long. GetPluginNames returns it whole, while the 22-byte buffer
    // below has room for a length byte and 21 characters, so GetPluginName must cut it, here just
    // after the space.
    const std::string longName = "A name of thirty-one characters";
    Put("PDEf", 128, {longName, "Second name", "-7"});
    // Both definitions sit under the same id with different values, so reading -7 rather than 3
    // shows which one was used.
    Put("PDef", 128, {"Old", "3"});
    unsigned char first[64] = {}, second[64] = {}, shortName[22] = {};
    int16_t value = 0, shortValue = 0;
    ASSERT_TRUE(GetPluginNames(first, second, value));
    EXPECT_EQ(Text(first), longName);
    EXPECT_EQ(Text(second), "Second name");
    EXPECT_EQ(value, -7);
    ASSERT_TRUE(GetPluginName(shortName, shortValue));
    EXPECT_EQ(Text(shortName), longName.substr(0, 21));
    EXPECT_EQ(shortValue, -7);
}

TEST_F(PluginDefinitionTest, AnOldDefinitionIsConvertedWithItsNameTwice) {
    // This name has exactly 21 characters, the most an old definition can hold, so it must come
    // through the conversion uncut.
    Put("PDef", 128, {"Twenty-one characters", "42"});
    unsigned char first[64] = {}, second[64] = {};
    int16_t value = 0;
    ASSERT_TRUE(GetPluginNames(first, second, value));
    EXPECT_EQ(Text(first), "Twenty-one characters");
    EXPECT_EQ(Text(second), "Twenty-one characters");
    EXPECT_EQ(value, 42);

    host_.Memory().FailAllocation(2); // the conversion's handle, after the fetch
    // The outputs are reset to known values, because the successful call above filled them. A
    // failed conversion must leave them alone.
    first[0] = 0;
    value = 5;
    EXPECT_FALSE(GetPluginNames(first, second, value));
    EXPECT_EQ(first[0], 0);
    EXPECT_EQ(value, 5);
}

TEST_F(PluginDefinitionTest, WithoutDefinitionNothingIsRead) {
    // Starts at 1 so that the 0 afterwards shows the reader clears it on failure. The name and
    // value below behave differently and keep what they held.
    intptr_t definition = 1;
    EXPECT_FALSE(ReadPluginDefinition(definition));
    EXPECT_EQ(definition, 0);
    unsigned char name[22] = {3, 'o', 'l', 'd'};
    int16_t value = 9;
    EXPECT_FALSE(GetPluginName(name, value));
    EXPECT_EQ(Text(name), "old");
    EXPECT_EQ(value, 9);
}

TEST_F(PluginDefinitionTest, LabelsByParameterNumber) {
    // Parameters are numbered from 1 and the label is the second field of a row, so number 1 gives
    // "Taper angle" rather than "angle". Numbers 0, -1 and 4 lie outside the three rows and leave
    // the buffer as it was.
    Put("Prm#", 128, {"angle|Taper angle|3|0", "height|Height|3|0", "kind|Kind|4||5"});
    struct Case {
        int16_t n;
        bool found;
        const char* label;
    };
    const Case cases[] = {{1, true, "Taper angle"},
                          {3, true, "Kind"},
                          {0, false, "kept"},
                          {-1, false, "kept"},
                          {4, false, "kept"}};
    for (const Case& c : cases) {
        unsigned char label[256] = {4, 'k', 'e', 'p', 't'};
        EXPECT_EQ(GetParameterLabel(c.n, label), c.found) << c.n;
        EXPECT_EQ(Text(label), c.label) << c.n;
    }
}

TEST_F(PluginDefinitionTest, ChoicesThroughTheParametersList) {
    // The fifth field of a row names the choice list. "kind" leads to list 5 with two choices,
    // "lost" to list 6, which does not exist, "empty" to list 7, which has no rows, and "plain"
    // names none.
    Put("Prm#", 128, {"plain|Plain", "kind|Kind|4||5", "lost|Lost|4||6", "empty|Empty|4||7"});
    Put("Chc#", 5, {"one|First", "two|Second"});
    Put("Chc#", 7, {});
    struct Case {
        int16_t n, m;
        bool countFound;
        int16_t count;
        bool choiceFound;
        const char* first;
        const char* second;
    };
    // Parameter 2 with choice 2 goes through list 5 to its second row, giving "two" and "Second".
    // An empty list is still found and counts 0, whereas a missing list or parameter fails and
    // leaves the count at -1. Choices also start at 1, so 0 and 3 are refused.
    const Case cases[] = {
        {2, 2, true, 2, true, "two", "Second"}, {2, 1, true, 2, true, "one", "First"},
        {2, 0, true, 2, false, "a", "b"},       {2, 3, true, 2, false, "a", "b"},
        {1, 1, false, -1, false, "a", "b"},     {3, 1, false, -1, false, "a", "b"},
        {4, 1, true, 0, false, "a", "b"},       {5, 1, false, -1, false, "a", "b"},
    };
    for (const Case& c : cases) {
        int16_t count = -1;
        EXPECT_EQ(GetParameterChoiceCount(c.n, count), c.countFound) << c.n;
        EXPECT_EQ(count, c.count) << c.n;
        unsigned char first[256] = {1, 'a'}, second[256] = {1, 'b'};
        EXPECT_EQ(GetParameterChoice(c.n, c.m, first, second), c.choiceFound) << c.n << c.m;
        EXPECT_EQ(Text(first), c.first) << c.n << c.m;
        EXPECT_EQ(Text(second), c.second) << c.n << c.m;
    }
}

TEST_F(PluginDefinitionTest, ResourceFilesWithMalformedDefinitionsAreRefused) {
    // Each text breaks one limit of the packed form; 70000, for example, exceeds the 16-bit
    // maximum of 32767. Only a part of the message is compared, so its surrounding wording may
    // change.
    const std::pair<const char*, const char*> cases[] = {
        {"[PDEf 128]\nName\nSecond\nseven\n", "[PDEf 128]: \"seven\" is not a 16-bit number"},
        {"[PDef 128]\nA name longer than twenty-one\n1\n", "longer than 21 characters"},
        {"[Prm# 128]\na|b|3|0|5|extra\n", "more than five fields"},
        {"[Chc# 5]\na|b|c\n", "more than two fields"},
        {"[Prm# 128]\na|b|3|0|70000\n", "not a 16-bit number"},
    };
    for (const auto& [text, message] : cases) {
        std::map<std::pair<uint32_t, int16_t>, std::vector<std::string>> parsed;
        std::string error;
        EXPECT_FALSE(simhost::Resources::Parse(text, parsed, error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

} // namespace
