// The text-to-polylines command run in the simulated host on texts in DejaVu
// Sans: what the groups hold, where the lines start, the rotation, the
// right-to-left order and the summary alerts.
#include "GlyphFonts.h"
#include "PluginSession.h"

#include "HostObjectTypes.h"
#include "simhost/DocumentJson.h"
#include "simhost/ShapeGeometry.h"

#include "win/Gdi.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

using namespace simhost;
using nlohmann::json;

namespace {

// Builds drawings of selected texts as JSON, loads them into a simulated host, plays the command
// with an empty session and inspects what the active layer then holds. Run joins loading and
// playing; they stay separate for a test that must look at the text before it is replaced.
// Outlines are flattened into point lists so that two runs can be compared vertex by vertex, with
// the host replaced between them. The rasterizer flags live outside the host and are put back
// after each test.
constexpr double kMillimetresPerPoint = 25.4 / 72;
// This is one inch, so the font's em is 25.4 mm and the tolerances below can be read as fractions
// of it.
constexpr double kSize = 72; // points

// A selected text whose box, as the host lays it out, has its top left
// corner at (0, 100).
json Text(const std::string& characters, json more = json::object()) {
    json text = {{"type", 10},
                 {"selected", true},
                 {"shape",
                  {{"start", {{"x", 0.0}, {"y", 100.0}}},
                   {"text", {{"characters", characters}, {"size", kSize}}}}}};
    // The extra keys are merged over the defaults: a size of 0 replaces kSize, while a rotation is
    // added beside it.
    text["shape"]["text"].update(more);
    return text;
}

std::string Drawing(const json& members) {
    // The doubled braces around the layer matter: they make members an array holding one object,
    // where a single pair would make it the object itself.
    const json drawing = {
        {"hostVersion", {9, 9, 0, 0}},
        {"units", {{"kind", 0}, {"unitsPerInch", 25.4}}},
        {"header",
         {{"type", 1}, {"members", {{{"type", 31}, {"name", "Plan"}, {"members", members}}}}}}};
    return drawing.dump();
}

class GlyphOutlinerTest : public ::testing::Test {
protected:
    // A new host does not reset these flags, so a test that switches TrueType off would affect the
    // following ones. TearDown runs even when a test ends early.
    void TearDown() override { win::SetRasterizerFlags(win::TT_AVAILABLE | win::TT_ENABLED); }

    void Load(const json& members) {
        std::string error;
        EXPECT_TRUE(LoadDrawingJson(*host, Drawing(members), error)) << error;
    }

    json Play() {
        return PlayPluginSession(*host, GLYPH_OUTLINER_PLUGIN, PluginKind::MenuCommand, "{}");
    }

    // The members must form a JSON array, since they become the member list of the layer.
    json Run(const json& members) {
        Load(members);
        return Play();
    }

    std::vector<intptr_t> LayerMembers(int16_t type) {
        std::vector<intptr_t> out;
        for (const intptr_t member : host->Doc().Find(host->Doc().ActiveLayer())->members) {
            if (host->Doc().TypeOf(member) == type)
                out.push_back(member);
        }
        return out;
    }

    // The polygons of the only group in the layer.
    std::vector<intptr_t> OnlyGroupMembers() {
        const std::vector<intptr_t> groups = LayerMembers(kGroupObject);
        EXPECT_EQ(groups.size(), 1u);
        // A function that returns a value cannot use ASSERT, so a missing group is reported and an
        // empty list returned, which then fails the caller's own size check.
        return groups.empty() ? std::vector<intptr_t>{} : host->Doc().Find(groups[0])->members;
    }

    // The reference points into the current host's document and must not be kept across
    // host.emplace().
    const ShapeData& Shape(intptr_t object) { return host->Doc().Find(object)->shape; }

    std::optional<SimHost> host{std::in_place};
};

// The ascent of a face at a size in points, in millimetres, as the graphics
// interface gives it for a font of twice the size in tenths of a millimetre.
double Ascent(const char* face, double points) {
    const win::HDC dc = win::CreateCompatibleDC(nullptr);
    // In this mode one logical unit is a tenth of a millimetre, the unit of the font height and of
    // tmAscent below.
    win::SetMapMode(dc, win::MM_LOMETRIC);
    const win::LOGFONTA request = MakeLogFont(face, static_cast<int32_t>(2 * points));
    const win::HFONT font = win::CreateFontIndirectA(&request);
    const win::HGDIOBJ previous = win::SelectObject(dc, font);
    win::TEXTMETRICA metrics{};
    EXPECT_TRUE(win::GetTextMetricsA(dc, &metrics));
    // The font has to be deselected before it is deleted, because a font still selected into a
    // device context must not be destroyed.
    win::SelectObject(dc, previous);
    win::DeleteObject(font);
    win::DeleteDC(dc);
    // The font was requested at twice the size, 508 tenths of a millimetre for a real 25.4 mm. An
    // ascent of 508 would thus give 25.4 mm; the factor is 1/20 at other sizes too.
    return metrics.tmAscent / 508.0 * 25.4;
}

// Every vertex of each polygon, holes included, in order.
std::vector<XY> Vertices(const Document& doc, const std::vector<intptr_t>& polygons) {
    std::vector<XY> out;
    for (const intptr_t polygon : polygons) {
        for (const Chain& chain : Outlines(doc, polygon))
            out.insert(out.end(), chain.points.begin(), chain.points.end());
    }
    return out;
}

TEST_F(GlyphOutlinerTest, OIsAGroupWhoseOuterContourCarriesItsHoleInOneUndoEvent) {
    const json log = Run(json::array({Text("o")}));
    EXPECT_TRUE(LayerMembers(kTextObject).empty());
    const std::vector<intptr_t> members = OnlyGroupMembers();
    // One member and not two: the hole hangs on the outer polygon's aux list and is not a sibling
    // in the group.
    ASSERT_EQ(members.size(), 1u);
    const HostObject& outer = *host->Doc().Find(members[0]);
    EXPECT_EQ(host->Doc().TypeOf(members[0]), kPolygonObject);
    EXPECT_TRUE(outer.shape.closed);
    ASSERT_EQ(outer.aux.size(), 1u);
    const HostObject& hole = *host->Doc().Find(outer.aux[0]);
    EXPECT_EQ(host->Doc().TypeOf(outer.aux[0]), kPolygonObject);
    EXPECT_TRUE(hole.shape.closed);
    EXPECT_GT(hole.bounds.left, outer.bounds.left);
    EXPECT_LT(hole.bounds.right, outer.bounds.right);
    EXPECT_GT(hole.bounds.bottom, outer.bounds.bottom);
    EXPECT_LT(hole.bounds.top, outer.bounds.top);
    // An "o" about as high as the x-height of a 25.4 mm font.
    EXPECT_NEAR(outer.bounds.top - outer.bounds.bottom, 0.56 * kSize * kMillimetresPerPoint, 1.5);
    EXPECT_EQ(log["undo"], json::parse(R"([{"kind": 21, "name": "Text to Polylines",
        "open": false, "cancelled": false, "closedByHost": true}])"));
    EXPECT_EQ(log["alerts"], json::array());
    // The closing message mentions locked texts even though this drawing has none.
    EXPECT_EQ(log["messages"], json::parse(R"(["Converting text to polylines...",
        "Text converted to polylines; locked texts are left as they are."])"));
}

TEST_F(GlyphOutlinerTest, SecondLineStartsAtTheBoxLeftOneLineHeightLower) {
    // The carriage return separates the lines. The same letter on both gives outlines with equal
    // vertex counts, which can be compared pair by pair.
    Run(json::array({Text("l\rl")}));
    const std::vector<intptr_t> members = OnlyGroupMembers();
    ASSERT_EQ(members.size(), 2u);
    const std::vector<PolygonVertex>& first = Shape(members[0]).vertices;
    const std::vector<PolygonVertex>& second = Shape(members[1]).vertices;
    ASSERT_EQ(first.size(), second.size());
    // 1.2 * 25.4 mm = 30.48 mm from one baseline to the next.
    const double lineHeight = 1.2 * kSize * kMillimetresPerPoint;
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_DOUBLE_EQ(second[i].point.x, first[i].point.x);
        EXPECT_NEAR(second[i].point.y, first[i].point.y - lineHeight, 1e-9);
    }
    // The "l" stands a side bearing right of the box's left edge, at 0, on
    // the first baseline, one font ascent below the box's top, at 100.
    const Bounds& l = host->Doc().Find(members[0])->bounds;
    EXPECT_GT(l.left, 0);
    EXPECT_LT(l.left, 0.2 * kSize * kMillimetresPerPoint);
    // An "l" has no descender, so the bottom of its bounds is the baseline itself.
    EXPECT_NEAR(l.bottom, 100 - Ascent("Sans", kSize), 1e-9);
}

TEST_F(GlyphOutlinerTest, GroupIsTurnedByTheTextsRotationAboutTheTextsCentre) {
    Run(json::array({Text("lo")}));
    const std::vector<XY> upright = Vertices(host->Doc(), OnlyGroupMembers());
    host.emplace();
    Load(json::array({Text("lo", {{"rotation", 30.0}})}));
    // The box is read between Load and Play, because the command replaces the text and its bounds
    // would be gone afterwards.
    const Bounds box = host->Doc().Find(LayerMembers(kTextObject).at(0))->bounds;
    Play();
    const std::vector<XY> turned = Vertices(host->Doc(), OnlyGroupMembers());
    ASSERT_EQ(turned.size(), upright.size());
    const XY centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    const double c = std::cos(std::numbers::pi / 6), s = std::sin(std::numbers::pi / 6);
    // Each upright point is turned counter-clockwise by 30 degrees about the box's centre: one
    // lying 10 to the right must end up 8.66 to the right and 5 above. This needs both runs to
    // list their vertices in the same order.
    for (size_t i = 0; i < upright.size(); ++i) {
        const double dx = upright[i].x - centre.x, dy = upright[i].y - centre.y;
        EXPECT_NEAR(turned[i].x, centre.x + c * dx - s * dy, 1e-9);
        EXPECT_NEAR(turned[i].y, centre.y + s * dx + c * dy, 1e-9);
    }
}

// The letters stand where the host's layout puts them: each pair of
// neighbours keeps the gap its side bearings make, none touching and none
// near a letter wide.
TEST_F(GlyphOutlinerTest, LettersKeepTheSpacingOfTheirFont) {
    Run(json::array({Text("Glyph")}));
    const std::vector<intptr_t> letters = OnlyGroupMembers();
    ASSERT_EQ(letters.size(), 5u);
    // With an em of 25.4 mm the gaps must lie between 0.51 and 6.35 mm.
    const double em = kSize * kMillimetresPerPoint;
    for (size_t i = 1; i < letters.size(); ++i) {
        const double gap = host->Doc().Find(letters[i])->bounds.left -
                           host->Doc().Find(letters[i - 1])->bounds.right;
        EXPECT_GT(gap, 0.02 * em) << "before letter " << i;
        EXPECT_LT(gap, 0.25 * em) << "before letter " << i;
    }
}

TEST_F(GlyphOutlinerTest, RightToLeftTextIsDrawnInReversedOrder) {
    // Reversing "21 ol" gives "lo 12", and the digit run is then put back in order, which makes
    // "lo 21". The left-to-right text is therefore written in the order the other should be drawn,
    // and the points must match exactly, without a tolerance.
    Run(json::array({Text("lo 21")}));
    const std::vector<XY> leftToRight = Vertices(host->Doc(), OnlyGroupMembers());
    host.emplace();
    Run(json::array({Text("21 ol", {{"rightToLeft", true}})}));
    EXPECT_EQ(Vertices(host->Doc(), OnlyGroupMembers()), leftToRight);
}

TEST_F(GlyphOutlinerTest, SummaryAlerts) {
    const json rectangle = {{"type", 3}, {"selected", true}, {"bounds", {10.0, 0.0, 0.0, 10.0}}};
    json locked = Text("o");
    // The lock belongs to the object and not to its shape, so it is set beside the type and not
    // passed through Text's second argument.
    locked["locked"] = true;
    struct Case {
        const char* name;
        json members;
        bool trueType;
        json alerts;
        size_t undoEvents, textsLeft, groups;
    };
    // The counts tell the outcomes apart. Spaces leave the text in place without an alert. In the
    // mixed case two texts stay, the locked one and the one of size 0, one becomes a group, and
    // item 4 is reported instead of item 2. Without TrueType the command stops before it opens an
    // undo event.
    const Case cases[] = {
        {"only spaces", json::array({Text("   ")}), true, json::array(), 1, 1, 0},
        {"no text selected", json::array({rectangle}), true,
         json::parse(R"([{"list": 11000, "item": 1}])"), 1, 0, 0},
        {"no outline", json::array({Text("o", {{"size", 0.0}})}), true,
         json::parse(R"([{"list": 11000, "item": 2}])"), 1, 1, 0},
        {"locked wins", json::array({locked, Text("o", {{"size", 0.0}}), Text("o")}), true,
         json::parse(R"([{"list": 11000, "item": 4}])"), 1, 2, 1},
        {"no TrueType", json::array({Text("o")}), false,
         json::parse(R"([{"list": 11000, "item": 2}])"), 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.emplace();
        // The flags are set before the command runs; leaving out TT_ENABLED is what makes TrueType
        // count as missing.
        win::SetRasterizerFlags(c.trueType ? win::TT_AVAILABLE | win::TT_ENABLED
                                           : win::TT_AVAILABLE);
        const json log = Run(c.members);
        json alerts = json::array();
        // The logged alerts are cut down to list and item, so other fields in the log do not take
        // part in the comparison.
        for (const json& alert : log["alerts"])
            alerts.push_back({{"list", alert["list"]}, {"item", alert["item"]}});
        EXPECT_EQ(alerts, c.alerts);
        EXPECT_EQ(log["undo"].size(), c.undoEvents);
        EXPECT_EQ(LayerMembers(kTextObject).size(), c.textsLeft);
        EXPECT_EQ(LayerMembers(kGroupObject).size(), c.groups);
    }
}

} // namespace
