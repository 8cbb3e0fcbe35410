/*
 * Checks how attribute records hanging off a SAT entity become a chain of object-model attributes.
 * Most tests build a small file around one point, let the processor walk its attributes, then
 * inspect the types, values and messages that result. Comment decoding and the indexed colour
 * table are also tested directly through the processor's static functions. Colours come out as
 * percentages from 0 to 100, whatever form the record used.
 */
#include "cv_string_text.h"
#include "cv_test.h"
#include "sat_processing.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

using SatProcessorAttributesTest = CvTest;

// A point record whose attribute chain is the given records, linked in order (record 1 on).
std::string PointWithAttributes(const std::vector<std::string>& attributes) {
    // The point is record 0 and its first pointer, $1, starts the chain, so the list should hold
    // at least one attribute.
    std::string text =
        "700 0 1 0\n@4 test @4 ACIS @4 date\n1 1e-06 1e-10\n-0 point $1 -1 $-1 0 0 0 #\n";
    const int count = static_cast<int>(attributes.size());
    for (int i = 1; i <= count; ++i) {
        const std::string& record = attributes[i - 1];
        // Splits the type name from its own fields so the common pointers can go between them. For
        // two attributes, record 1 gets next $2 and previous $0, which is the point itself, while
        // record 2 gets next $-1 and previous $1; both have owner $0. Each string needs a blank:
        // without one, npos + 1 wraps to 0 and the name is repeated as fields.
        const std::size_t blank = record.find(' ');
        text += "-" + std::to_string(i) + " " + record.substr(0, blank) + " $-1 -1 $" +
                std::to_string(i < count ? i + 1 : -1) + " $" + std::to_string(i - 1) + " $0 " +
                record.substr(blank + 1) + " #\n";
    }
    return text + "End-of-ACIS-data\n";
}

// The cast is unchecked, so callers must know from the type codes that the attribute is a colour.
std::vector<double> Components(const CvNlibAttribute* attribute) {
    const auto* colour = static_cast<const CvNlibColor*>(attribute);
    return {colour->GetRed(), colour->GetGreen(), colour->GetBlue()};
}

TEST_F(SatProcessorAttributesTest, ChainOfEveryKindKeepsFileOrder) {
    // Eleven records give eight attributes. One of the two display records, colour index 256 and
    // the unknown my-attrib add nothing to the chain.
    SatProcessing sat(PointWithAttributes({
        "rgb_color-st-attrib 0.5 1 0",
        "display_attribute-st-attrib 1",
        "display_attribute-st-attrib 0",
        "attrib_gssl_iges_color-attrib_gssl_iges-attrib 4 12.5 50 100 @3 red",
        "attrib_gssl_iges_layer-attrib_gssl_iges-attrib 2 1 3 7",
        "colour-tsl-attrib 7",
        "sti_colour_lwattr-sg-attrib 1 0 0 0 0 0.25 0.5 0.75",
        "comment-corvane-attrib @7 a~3b~0c",
        "color-adesk-attrib 256",
        "color-adesk-attrib 8",
        "my-attrib 1",
    }));
    ASSERT_EQ(sat.readStatus, 1000);
    CvNlibAttribute* chain = nullptr;
    ASSERT_EQ(sat.processor.ProcessAttributes(sat.file.GetEntity(0), chain), 1000);
    // Takes over the raw chain, so it is freed on every way out of the test.
    CvStdAutoPtr<CvNlibAttribute> owner(chain);
    EXPECT_THAT(AttributeTypes(chain),
                ElementsAre(CvNlibColor::kType, CvNlibBlankedProperty::kType, CvNlibColor::kType,
                            CvNlibLevel::kType, CvNlibColor::kType, CvNlibColor::kType,
                            CvNlibCommentProperty::kType, CvNlibColor::kType));
    std::vector<const CvNlibAttribute*> links;
    for (const CvNlibAttribute* a = chain; a; a = a->GetNextAttribute())
        links.push_back(a);
    EXPECT_THAT(Components(links[0]), ElementsAre(50.0, 100.0, 0.0));
    EXPECT_THAT(Components(links[2]), ElementsAre(12.5, 50.0, 100.0));
    const CvStdVector<std::uint32_t>& levels =
        static_cast<const CvNlibLevel*>(links[3])->GetLevels();
    // Of the layer fields 2 1 3 7, only 3 and 7 are levels.
    EXPECT_THAT(std::vector<std::uint32_t>(levels.begin(), levels.end()), ElementsAre(3u, 7u));
    EXPECT_THAT(Components(links[4]), ElementsAre(100.0, 100.0, 100.0));
    EXPECT_THAT(Components(links[5]), ElementsAre(25.0, 50.0, 75.0));
    EXPECT_EQ(Text(static_cast<const CvNlibCommentProperty*>(links[6])->GetComment()), "a$b~c");
    EXPECT_THAT(Components(links[7]),
                ElementsAre(33.3333333333333, 33.3333333333333, 33.3333333333333));
    // Records that yield no attribute are dropped silently, unlike an undecodable comment.
    EXPECT_TRUE(sat.Messages().empty());
}

// A comment that cannot be decoded is left out with a warning naming its record; the rest of
// the chain is made.
TEST_F(SatProcessorAttributesTest, BadCommentEscapeIsLeftOutWithAWarning) {
    SatProcessing sat(PointWithAttributes(
        {"rgb_color-st-attrib 0 0 1", "comment-corvane-attrib @4 abc~", "colour-tsl-attrib 1"}));
    CvNlibAttribute* chain = nullptr;
    ASSERT_EQ(sat.processor.ProcessAttributes(sat.file.GetEntity(0), chain), 1000);
    CvStdAutoPtr<CvNlibAttribute> owner(chain);
    EXPECT_THAT(AttributeTypes(chain), ElementsAre(CvNlibColor::kType, CvNlibColor::kType));
    // The leading 4 is the severity, and #2 is the record number in the file, not a position in
    // the finished chain.
    EXPECT_THAT(sat.Messages(),
                ElementsAre("4 Ignoring comment attribute #2: its text has a bad escape"));
}

TEST_F(SatProcessorAttributesTest, CommentEscapes) {
    struct Case {
        const char* text;
        long status;
        const char* decoded;
    };
    // A tilde and a digit from 0 to 5 stand for ~ } { $ # @ in that order, characters that
    // otherwise have a meaning in SAT text. A tilde at the end, before another digit such as 9, or
    // before another tilde fails.
    for (const Case& c :
         {Case{"a~3b~0c", 1000, "a$b~c"}, Case{"~1~2~4~5", 1000, "}{#@"}, Case{"", 1000, ""},
          Case{"abc~", 1001, nullptr}, Case{"a~9", 1001, nullptr}, Case{"~~", 1001, nullptr}}) {
        CvStdString comment;
        EXPECT_EQ(CvNlibSatProcessor::UnescapeCommentText(CvStdString(c.text), comment), c.status)
            << c.text;
        // A null decoded text marks a failing case, where only the status is checked.
        if (c.decoded) {
            EXPECT_EQ(Text(comment), c.decoded) << c.text;
        }
    }
}

// The table's percentages are 100 k / 63 cut to 15 significant digits; the index ranges are the
// fixed colours, the 24 hues in five shades each in a full and a paler form, and the greys.
TEST_F(SatProcessorAttributesTest, IndexedColoursFollowTheTableRule) {
    struct Case {
        int index;
        std::vector<double> rgb;
    };
    // From 10 on, each hue takes ten entries, full and paler form alternating within each shade.
    // Index 43 is 10 + 3 * 10 + 3, so hue 3, second shade, paler form; its red is 51 / 63, cut to
    // 80.9523809523809. The 240 hue entries end at 249, which leaves 250 to 255 for greys.
    const Case cases[] = {
        {0, {0.0, 0.0, 0.0}},
        {7, {100.0, 100.0, 100.0}},
        {8, {33.3333333333333, 33.3333333333333, 33.3333333333333}},
        {9, {66.6666666666666, 66.6666666666666, 66.6666666666666}},
        {10, {100.0, 0.0, 0.0}},
        {11, {100.0, 50.7936507936507, 50.7936507936507}},
        {21, {100.0, 61.9047619047619, 50.7936507936507}},
        {43, {80.9523809523809, 71.4285714285714, 41.2698412698412}},
        // (13, 7, 8) by the rule for hue 23 (1, 0, 1/4) at the palest shade.
        {249, {20.6349206349206, 11.1111111111111, 12.6984126984126}},
        {250, {28.5714285714285, 28.5714285714285, 28.5714285714285}},
        {255, {100.0, 100.0, 100.0}},
    };
    for (const Case& c : cases) {
        CvNlibAttribute* made = nullptr;
        ASSERT_EQ(CvNlibSatProcessor::MakeIndexedColor(c.index, made), 1000);
        CvStdAutoPtr<CvNlibAttribute> owner(made);
        ASSERT_NE(made, nullptr);
        // The doubles are compared exactly, so a percentage rounded instead of cut would fail: 32
        // / 63 must give 50.7936507936507, not a final 8.
        EXPECT_EQ(Components(made), c.rgb) << c.index;
    }
    // An index just outside the table is no error: the call succeeds and leaves a null pointer, so
    // callers must test the pointer as well as the status.
    for (int outside : {-1, 256}) {
        CvNlibAttribute* made = nullptr;
        EXPECT_EQ(CvNlibSatProcessor::MakeIndexedColor(outside, made), 1000);
        EXPECT_EQ(made, nullptr);
    }
}

} // namespace
