// Drawings through JSON: a fixture round-trips unchanged, a drawing changed
// through the routines keeps its changes across save and load, and bad files
// are refused with a reason while the host keeps its drawing.
#include "DrawingFixture.h"

#include "simhost/DocumentDump.h"

#include "HostRoutines.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

using namespace simhost;
using namespace simhost::fixtures;
using nlohmann::json;

namespace {

// The tests pass drawings through LoadDrawingJson and SaveDrawingJson and check the result by the
// saved text or by what the routines report afterwards. A load replaces the host's drawing, so
// objects are looked up again by name after it. The saved text also serves as a fingerprint: taken
// before a load that must fail, it has to be the same afterwards. FileText supplies the drawing
// files as one string, which is empty if the file cannot be opened.
std::string FileText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class DrawingJsonTest : public DrawingTest {};

TEST_F(DrawingJsonTest, FixtureRoundTripsUnchanged) {
    const json original = json::parse(FileText(DrawingPath("house.json")));
    const std::string saved = SaveDrawingJson(host);
    // Compared as parsed JSON, so spacing and the order of keys in the file do not matter.
    EXPECT_EQ(json::parse(saved), original);
    std::string error;
    ASSERT_TRUE(LoadDrawingJson(host, saved, error)) << error;
    // This comparison is of the text itself. Saving must give the same text after a reload, or
    // saved texts could not be used to tell whether a drawing has changed.
    EXPECT_EQ(SaveDrawingJson(host), saved);
}

TEST_F(DrawingJsonTest, RowAndColumnCountsAreZeroUnlessTheDrawingGivesThem) {
    host.Doc().Find(Named("Slab"))->rowColumnCounts = {3, 4};
    std::string error;
    ASSERT_TRUE(LoadDrawingJson(host, SaveDrawingJson(host), error)) << error;
    for (const auto& [name, expected] : {std::pair{"Slab", std::array<int16_t, 2>{3, 4}},
                                         std::pair{"North Wall", std::array<int16_t, 2>{}}}) {
        // Starts at -1 so that the zeros expected for the North Wall must have been written by the
        // call.
        std::array<int16_t, 2> counts{-1, -1};
        HostGetRowColumnCount(cb, Named(name), AddressOf(&counts[0]), AddressOf(&counts[1]));
        EXPECT_EQ(counts, expected) << name;
    }
}

TEST_F(DrawingJsonTest, ChangesMadeThroughRoutinesSurviveSaveAndLoad) {
    const intptr_t wall = Named("South Wall");
    HostSetFillPattern(cb, wall, -4);
    HostSetObjectColors(cb, wall, 0x01020304);
    HostSetPenByClass1(cb, wall);
    HostSetObjectClass(cb, wall, 3);
    HostSetObjectTexture(cb, wall, 2, 1);
    HostCreateTextureMapping(cb, wall, 0);
    // A variable's value is a block of 260 bytes, with the data at the start and its kind at byte
    // 256. The 7 goes into the low byte of the 16-bit integer, and the byte after it stays 0.
    uint8_t value[260] = {};
    value[0] = 7;
    value[256] = 1; // kind 1: a 16-bit integer
    HostSetObjectVariable(cb, HostGetTextureMapping(cb, wall, 0), 540, AddressOf(value));
    const intptr_t node = HostCreateDataNode(cb, wall, 0x4E4F5445, 3);
    // A node is a handle, the address of a pointer to its data, hence the extra dereference. The
    // three characters fill the node with no terminator, so reading them back needs the length.
    std::memcpy(*reinterpret_cast<char**>(node), "abc", 3);
    // Tag 0 and a size larger than its text: only 8 of the 20 bytes are written, and the load must
    // bring back all 20, not just the used part.
    const intptr_t untagged = HostCreateDataNode(cb, wall, 0, 20);
    std::memcpy(*reinterpret_cast<char**>(untagged), "untagged", 8);

    HostSetActiveLayer(cb, host.Doc().Layers()[1]);

    std::string error;
    ASSERT_TRUE(LoadDrawingJson(host, SaveDrawingJson(host), error)) << error;
    // The layers are fetched anew, since the active layer is kept by its place in the drawing and
    // not by its old handle.
    EXPECT_EQ(HostGetActiveLayer(cb), host.Doc().Layers()[1]);
    const intptr_t loaded = Named("South Wall");
    EXPECT_EQ(HostGetFillPattern(cb, loaded), -4);
    uint32_t colors = 0;
    HostGetObjectColors(cb, loaded, AddressOf(&colors));
    EXPECT_EQ(colors, 0x01020304u);
    EXPECT_TRUE(HostIsPenByClass1(cb, loaded));
    // The two pen flags are separate, so setting the first must not bring back the second.
    EXPECT_FALSE(HostIsPenByClass2(cb, loaded));
    EXPECT_EQ(HostGetObjectClass(cb, loaded), 3);
    EXPECT_EQ(HostGetObjectTexture(cb, loaded, 2, 1), 1);
    uint8_t read[260] = {};
    ASSERT_TRUE(
        HostGetObjectVariable(cb, HostGetTextureMapping(cb, loaded, 0), 540, AddressOf(read)));
    EXPECT_EQ(read[0], 7);
    EXPECT_EQ(read[256], 1);
    const intptr_t loadedNode = HostFindDataNode(cb, loaded, 0x4E4F5445);
    ASSERT_NE(loadedNode, 0);
    EXPECT_EQ(std::string(*reinterpret_cast<char**>(loadedNode), 3), "abc");
    // The untagged node is reached as the one after the tagged node, which also checks that their
    // order is kept.
    const intptr_t loadedUntagged = HostGetNextObject(cb, loadedNode);
    ASSERT_NE(loadedUntagged, 0);
    EXPECT_EQ(*host.Memory().HandleSize(loadedUntagged), 20u);
    EXPECT_EQ(std::string(*reinterpret_cast<char**>(loadedUntagged), 8), "untagged");
}

// Bounds that the file does not give are those of the object's geometry
// (walls with their thickness, containers and symbol instances with what they
// hold, a text's box from its start); bounds it gives stay as given.
TEST_F(DrawingJsonTest, ObjectsWithoutBoundsGetThoseOfTheirGeometry) {
    // Coordinates left out count as 0: the wall, for example, runs from 0,0 to 100,0.
    const char* text = R"({"header": {
      "aux": [{"type": 57, "members": [{"type": 16, "name": "Leaf",
          "members": [{"type": 2, "shape": {"end": {"x": 10, "y": 5}}}]}]}],
      "members": [{"type": 31, "name": "Plan", "members": [
        {"type": 2, "name": "Line", "shape": {"start": {"x": 1, "y": 2}, "end": {"x": 11, "y": -3}}},
        {"type": 5, "name": "Polygon", "shape": {"closed": true, "vertices": [
            {"point": {"x": 0, "y": 0}}, {"point": {"x": 4, "y": 0}}, {"point": {"x": 4, "y": 3}}]}},
        {"type": 11, "name": "Group", "members": [
            {"type": 2, "shape": {"start": {"x": -5}, "end": {"y": 7}}},
            {"type": 17, "shape": {"start": {"x": 2, "y": -1}}}]},
        {"type": 68, "name": "Wall", "shape": {"end": {"x": 100}, "wall": {"thickness": 10}}},
        {"type": 15, "name": "Door", "definition": "Leaf",
         "matrix": [1, 0, 0, 0, 1, 0, 0, 0, 1, 50, 60, 0]},
        {"type": 10, "name": "Label", "shape": {"start": {"x": 10, "y": 20},
            "text": {"characters": "ab\rc", "size": 72}}},
        {"type": 5, "name": "Given", "bounds": [9, 1, 8, 2], "shape": {"vertices": [
            {"point": {"x": 0, "y": 0}}, {"point": {"x": 4, "y": 3}}]}}]}]}})";
    std::string error;
    ASSERT_TRUE(LoadDrawingJson(host, text, error)) << error;
    const double em = 25.4; // 72 points
    double width = 0;
    ASSERT_TRUE(HostGetTextWidth(cb, Named("Label"), AddressOf(&width)));
    // The width depends on the font, so it is asked of the host and used in the expected box. This
    // check keeps a width of zero from passing unnoticed.
    EXPECT_GT(width, 0.5 * em);
    // Bounds are top, left, bottom, right. The wall's thickness of 10 puts 5 on each side of its
    // axis. The door is a line from 0,0 to 10,5 moved by 50,60, so it spans 50 to 60 across and 60
    // to 65 up. The label's return makes two lines of 1.2 em, so its bottom is 20 - 60.96 =
    // -40.96. "Given" keeps its bounds although its vertices reach 4,3.
    const std::pair<const char*, Bounds> expected[] = {
        {"Line", {2, 1, -3, 11}},   {"Polygon", {3, 0, 0, 4}},
        {"Group", {7, -5, -1, 2}},  {"Wall", {5, 0, -5, 100}},
        {"Door", {65, 50, 60, 60}}, {"Label", {20, 10, 20 - 2 * 1.2 * em, 10 + width}},
        {"Given", {9, 1, 8, 2}},
    };
    for (const auto& [name, bounds] : expected) {
        Bounds got;
        EXPECT_TRUE(HostGetObjectBounds(cb, Named(name), AddressOf(&got))) << name;
        EXPECT_NEAR(got.top, bounds.top, 1e-9) << name;
        EXPECT_NEAR(got.left, bounds.left, 1e-9) << name;
        EXPECT_NEAR(got.bottom, bounds.bottom, 1e-9) << name;
        EXPECT_NEAR(got.right, bounds.right, 1e-9) << name;
    }
}

TEST_F(DrawingJsonTest, BadDrawingsAreRefusedWithAReason) {
    struct Case {
        const char* what;
        const char* text;
        // A part of the expected message, searched for within it, so the rest of the wording is
        // free to change.
        const char* reason;
    };
    // Each text breaks one rule, and the reason must name the value or the rule concerned. The
    // numbers lie outside their fields: 70000, for example, does not fit in 16 bits, and 2.5 is
    // not cut to 2 for an integer.
    const Case cases[] = {
        {"no JSON", "{\"header\": ", "no JSON object"},
        {"unknown record format",
         R"({"header": {"members": [{"type": 31, "aux": [{"type": 48, "format": 9}]}]}})",
         "unknown format 9"},
        {"duplicate names",
         R"({"header": {"members": [{"type": 31, "name": "A"}, {"type": 31, "name": "A"}]}})",
         "two objects are named \"A\""},
        {"missing class", R"({"header": {"members": [{"type": 31, "class": 5}]}})", "no class 5"},
        {"bad tag", R"({"header": {"aux": [{"type": 98, "tag": "TOOLONG"}]}})", "four characters"},
        {"bad hex", R"({"header": {"aux": [{"type": 98, "tag": "ABCD", "data": "0g"}]}})",
         "hex digit"},
        {"wrong kind", R"({"header": {"members": {"type": 31}}})", "wrong kind"},
        {"bad value", R"({"header": {"members": [{"type": 31, "scale": "big"}]}})", "scale"},
        {"type out of range", R"({"header": {"members": [{"type": 1e9}]}})", "\"type\""},
        {"fraction for an integer", R"({"header": {"members": [{"type": 31, "pen": 2.5}]}})",
         "\"pen\""},
        {"element out of range", R"({"hostVersion": [9, 70000, 0, 0]})", "hostVersion"},
        {"member not a layer", R"({"header": {"members": [{"type": 3}]}})", "must be layers"},
        {"field value of the wrong kind",
         R"({"header": {"aux": [{"type": 57, "members": [{"type": 47, "id": 1,
             "fields": [{"name": "n", "type": 1}], "aux": [{"type": 48, "format": 1,
             "values": ["text"]}]}]}]}})",
         "does not suit"},
        {"missing active layer", R"({"activeLayer": 3})", "no layer 3"},
        {"missing active class", R"({"activeClass": 3})", "no class 3"},
        {"missing active symbol", R"({"activeSymbol": "Door"})", "Door"},
        {"shape not an object",
         R"({"header": {"members": [{"type": 31, "members": [{"type": 2, "shape": 7}]}]}})",
         "object is needed"},
        {"shape value of the wrong kind",
         R"({"header": {"members": [{"type": 31, "members": [{"type": 2,
             "shape": {"start": {"x": "left"}}}]}]}})",
         "number"},
        {"shape integer out of range",
         R"({"header": {"members": [{"type": 31, "members": [{"type": 68,
             "shape": {"wall": {"items": [{"index": 70000}]}}}]}]}})",
         "in range"},
    };
    const std::string before = SaveDrawingJson(host);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(LoadDrawingJson(host, c.text, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // Checked after every case: a load that fails halfway must leave nothing of itself behind,
        // and the next case starts from the same drawing.
        EXPECT_EQ(SaveDrawingJson(host), before);
    }
}

// Every allocation of a load failing in turn: each gives an error and leaves
// the host's drawing as it was, until the load needs no more allocations.
TEST_F(DrawingJsonTest, EachFailingAllocationOfALoadIsReported) {
    const std::string text = FileText(DrawingPath("house.json"));
    const std::string before = SaveDrawingJson(host);
    // The n-th allocation is made to fail, with n growing by one each round. Once n is larger than
    // the number of allocations a load makes, the load succeeds and the loop ends.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        host.Memory().FailAllocation(n);
        std::string error;
        const bool loaded = LoadDrawingJson(host, text, error);
        // Switched off at once, so that a failure still waiting cannot strike the save below or a
        // later load.
        host.Memory().FailAllocation(0);
        if (loaded)
            break;
        EXPECT_EQ(error, "host memory ran out");
        EXPECT_EQ(SaveDrawingJson(host), before);
        // Stops the test if loads keep failing whatever n is, as the loop has no other limit.
        ASSERT_LT(n, 1000);
    }
}

// Hosts alive at once share the low 4 GiB; once it is taken, a new host has
// no memory, and its loads are refused instead of being read into a
// document that has no header or resource list.
TEST_F(DrawingJsonTest, AHostWithoutMemoryRefusesLoads) {
    const std::string text = FileText(DrawingPath("house.json"));
    // The hosts are kept alive together because each holds its share of the memory until it is
    // destroyed.
    std::vector<std::unique_ptr<SimHost>> hosts;
    do {
        hosts.push_back(std::make_unique<SimHost>());
        ASSERT_LT(hosts.size(), 64u);
    } while (hosts.back()->Memory().AllocateBlock(1) != nullptr);
    std::string error;
    EXPECT_FALSE(LoadDrawingJson(*hosts.back(), text, error));
    EXPECT_EQ(error, "host memory ran out");
    // The host before it did get memory, or the loop would have ended there, so the same text must
    // load into it.
    hosts.pop_back();
    EXPECT_TRUE(LoadDrawingJson(*hosts.back(), text, error)) << error;
}

// Damaged files load or are refused, never crash (the sanitizers watch).
TEST_F(DrawingJsonTest, DamagedDrawingsAreLoadedOrRefusedSafely) {
    const std::string text = FileText(DrawingPath("house.json"));
    // The fixed seed gives the same 300 damaged texts on each run, so a failure can be repeated.
    std::mt19937 random(20240229);
    const std::string replacements[] = {"", "0", "-1", "\"", "[", "{}", "99999", "null", "1e9"};
    int refused = 0;
    for (int round = 0; round < 300; ++round) {
        std::string damaged = text;
        const size_t at = random() % damaged.size();
        const size_t length = random() % 4;
        // Replaces 0 to 3 characters; 0 makes it a plain insertion. A length that runs past the
        // end is cut off by replace, so a position at the last character needs no special care.
        damaged.replace(at, length, replacements[random() % std::size(replacements)]);
        std::string error;
        if (!LoadDrawingJson(host, damaged, error)) {
            ++refused;
            // Either outcome is accepted, but a refusal must give its reason.
            EXPECT_FALSE(error.empty());
        }
    }
    // Makes sure that the damage was real: if every text had loaded, the refusals would not have
    // been tested at all.
    EXPECT_GT(refused, 0);
}

TEST_F(DrawingJsonTest, DumpShowsTheTreeWithRecordsAndNodes) {
    const std::string dump = DumpDrawing(host);
    // Each line is searched for with its indentation and line end, so its depth in the tree is
    // checked as well, but not the order of the lines. The values are those of the loaded drawing.
    for (const char* line :
         {"  layer (31) \"Ground\" scale 1 base height 0\n",
          "      + record (48) of format 1: 60 true 100 \"outer\"\n",
          "      roof face (71) locked bounds 0,0 to 8000,2550\n",
          "    record format (47) \"Wall Data\" id 1: Fire Rating/1 Load Bearing/2 Thickness/7 "
          "Note/4\n",
          "  + data node (98) tag SKST, 8 bytes\n"}) {
        EXPECT_NE(dump.find(line), std::string::npos) << line << "in\n" << dump;
    }
}

} // namespace
