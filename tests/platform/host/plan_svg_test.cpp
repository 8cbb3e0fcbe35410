// The plan picture a person reads: outlines and dots that keep their width on
// the screen at any size, objects in their own pen and fill colours, and in
// colours by kind where they have none, so that the timbers of a roof, walls
// and texts stand apart.
#include "DrawingFixture.h"

#include "simhost/DocumentSvg.h"
#include "simhost/FramingMemberKind.h"
#include "simhost/ShapeGeometry.h"

#include "HostObjectTypes.h"
#include "HostRoutines.h"
#include "Vector2D.h"

#include <gmock/gmock.h>

#include <regex>
#include <set>
#include <string>

using namespace simhost;
using namespace simhost::fixtures;
using ::testing::HasSubstr;

namespace {

// The tag of the first element that holds the marker.
std::string ElementWith(const std::string& svg, const std::string& marker) {
    const size_t at = svg.find(marker);
    if (at == std::string::npos)
        return {};
    const size_t start = svg.rfind('<', at);
    return svg.substr(start, svg.find('>', at) - start + 1);
}

std::string Attribute(const std::string& element, const std::string& name) {
    std::smatch match;
    const std::regex pattern(" " + name + "=\"([^\"]*)\"");
    return std::regex_search(element, match, pattern) ? match[1].str() : std::string();
}

class PlanSvgTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        PluginDefinition member = FramingMemberDefinition();
        member.defaults[0] = 50.0;   // width
        member.defaults[8] = 1000.0; // length
        host.DefinePlugin(member);
    }

    // A framing member of the kind, 1000 long and 50 wide, from (0, y) along x.
    intptr_t Member(const char* kind, int y) {
        const Vector2D at(0, y);
        const intptr_t member =
            HostCreatePluginObject(cb, PString(kFramingMemberName).Address(), AddressOf(&at), 0.0);
        Document& doc = host.Doc();
        const intptr_t format = doc.FormatNamed(kFramingMemberName);
        const intptr_t made = doc.FindAuxOfType(member, kRecordObject);
        std::vector<FieldValue> values = doc.Records().Values(format, made);
        values.at(2) = std::string(kind);
        const intptr_t record = doc.Records().NewRecord(format, values);
        doc.Delete(made);
        doc.Adopt(record);
        doc.AttachAux(record, member);
        return member;
    }

    // The tag that draws the member made by Member at y.
    std::string MemberElement(const std::string& svg, int y) {
        return ElementWith(svg, "points=\"0," + std::to_string(25 - y) + " ");
    }
};

// Each outline and dot has a width class that renderers able to keep a width
// on the screen draw so many pixels wide; the others draw it as a share of
// the picture's size.
TEST_F(PlanSvgTest, OutlinesAndDotsKeepTheirWidthOnTheScreen) {
    Vector2D a(1000, 1000), b(2000, 3000);
    HostCreateLine(cb, AddressOf(&a), AddressOf(&b));
    HostCreateLocus(cb, AddressOf(&a));
    HostSetLineWeight(cb, Member("rafter", 1000), 35);
    const std::string svg = DrawingSvg(host);
    const std::string screen = "@supports (vector-effect: non-scaling-stroke) {";
    const size_t rules = svg.find(screen);
    ASSERT_NE(rules, std::string::npos);
    std::set<int> widths;
    const std::regex tag("<(polygon|polyline|path) [^>]*>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), tag); it != std::sregex_iterator();
         ++it) {
        const std::string element = it->str();
        // The walls alone are drawn at their thickness (100), a length of the drawing.
        if (Attribute(element, "stroke-width") == "100")
            continue;
        const std::string width = Attribute(element, "class");
        ASSERT_TRUE(std::regex_match(width, std::regex("w[1-9][0-9]*"))) << element;
        const int pixels = std::stoi(width.substr(1));
        widths.insert(pixels);
        EXPECT_NE(svg.find("." + width + " { vector-effect: non-scaling-stroke; stroke-width: " +
                               std::to_string(pixels) + "px }",
                           rules),
                  std::string::npos)
            << element;
        const std::string share = Attribute(element, "stroke-width");
        ASSERT_EQ(share.back(), '%') << element;
        EXPECT_DOUBLE_EQ(std::stod(share), pixels * 0.1) << element;
    }
    // Line weights of 10 and 35 mils, and a dot.
    EXPECT_EQ(widths, (std::set<int>{1, 3, 6}));
    EXPECT_THAT(svg, HasSubstr("<path d=\"M1000,-1000h0\" class=\"w6\""));
}

TEST_F(PlanSvgTest, ObjectsAreDrawnInTheirOwnColours) {
    const intptr_t member = Member("plate", 1000);
    // Fill foreground 180 (red), fill background 0, pen foreground 5 (blue).
    HostSetObjectColors(cb, member, 180 | 5 << 16);
    const std::string element = MemberElement(DrawingSvg(host), 1000);
    EXPECT_EQ(Attribute(element, "stroke"), "#0000ff") << element;
    EXPECT_EQ(Attribute(element, "fill"), "#ff0000") << element;
    HostSetFillPattern(cb, member, 0);
    EXPECT_EQ(Attribute(MemberElement(DrawingSvg(host), 1000), "fill"), "");
}

TEST_F(PlanSvgTest, ObjectsWithoutColoursAreDrawnInTheColourOfTheirKind) {
    const char* kinds[] = {"plate", "rafter", "hipvalley", "ridge", "rafter"};
    for (int i = 0; i < 5; ++i)
        Member(kinds[i], 1000 * (i + 1));
    const intptr_t text = NewShape(host.Doc(), kTextObject);
    host.Doc().Find(text)->shape.text.characters = "Ridge A";
    host.Doc().Find(text)->bounds = {100, 0, 90, 40};
    const std::string svg = DrawingSvg(host);
    std::vector<std::string> colours;
    for (int i = 0; i < 5; ++i) {
        const std::string element = MemberElement(svg, 1000 * (i + 1));
        colours.push_back(Attribute(element, "stroke"));
        EXPECT_EQ(Attribute(element, "fill"), colours.back()) << element;
    }
    EXPECT_EQ(colours[4], colours[1]) << "two rafters";
    colours.pop_back();
    colours.push_back(Attribute(ElementWith(svg, "points=\"0,-5050 8000,-5050\""), "stroke"));
    colours.push_back(Attribute(ElementWith(svg, "<text "), "fill"));
    EXPECT_EQ(std::set<std::string>(colours.begin(), colours.end()).size(), 6u)
        << ::testing::PrintToString(colours);
}

} // namespace
