// The wall fitting on small drawings: walls on layer "Walls" (active), 3D
// polygons on layer "Source". A gable end wall gets one peak under the
// ridge; a wall passing from a higher roof to a lower one a peak pair; a flat
// roof only moves the end heights; the face choice moves the fitted line;
// the source layer's base height counts; an existing peak with nothing above
// it is written back.
#include "HostBoundFixture.h"
#include "ShapeDrawing.h"

#include "WallFitting.h"

#include "HostRoutines.h"

#include "simhost/DocumentJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

using nlohmann::json;

namespace {

json JsonFace(const std::vector<std::array<double, 3>>& points) {
    json out = json::array();
    for (const auto& [x, y, z] : points)
        out.push_back({{"x", x}, {"y", y}, {"z", z}});
    return {{"type", 25}, {"shape", {{"points3D", out}, {"closed", true}}}};
}

// A flat face over x0..x1 by -1000..1000 at height z.
json FlatFace(double x0, double x1, double z) {
    return JsonFace({{x0, -1000, z}, {x1, -1000, z}, {x1, 1000, z}, {x0, 1000, z}});
}

// A selected straight wall 0..3000 high and 200 thick.
json Wall(double x1, double y1, double x2, double y2, json items = json::array()) {
    return {{"type", 68},
            {"name", "Wall"},
            {"selected", true},
            {"shape",
             {{"start", {{"x", x1}, {"y", y1}}},
              {"end", {{"x", x2}, {"y", y2}}},
              {"wall",
               {{"heights", {2500.0, 0.0, 2500.0, 0.0}},
                {"thickness", 200.0},
                {"nextItemIndex", 1 + items.size()},
                {"items", items}}}}}};
}

// A peak item at the offset, of the top or of the bottom.
json Peak(int index, double offset, double height, bool top = true) {
    std::vector<uint8_t> data(9);
    std::memcpy(data.data(), &height, sizeof height);
    data[8] = top ? 1 : 0;
    return {{"index", index}, {"offset", offset}, {"kind", 3}, {"data", data}};
}

struct Fitted {
    std::array<double, 4> heights{};
    // Peaks as offset and height, in the wall's order.
    std::vector<std::pair<double, double>> peaks;
    // Whether each peak belongs to the top.
    std::vector<bool> ofTheTop;
};

class WallFittingTest : public HostBoundFixture<> {
protected:
    void Load(const json& wall, const json& faces, double sourceBase = 0,
              const json& classes = {{"0", {{"name", "None"}}}},
              const json& resources = json::array()) {
        json walls = {{"type", 31}, {"name", "Walls"}};
        walls["members"] = json::array({wall});
        json source = {{"type", 31}, {"name", "Source"}, {"baseHeight", sourceBase}};
        source["members"] = faces;
        json header = {{"type", 1}};
        header["members"] = json::array({walls, source});
        if (!resources.empty())
            header["aux"] = json::array({{{"type", 57}, {"members", resources}}});
        json drawing = {{"hostVersion", {9, 9, 0, 0}}};
        drawing["header"] = header;
        drawing["classes"] = classes;
        std::string error;
        ASSERT_TRUE(simhost::LoadDrawingJson(host_, drawing.dump(), error)) << error;
    }

    Fitted FitTopsOf(double topOffset = 0, int32_t wallLine = 0) {
        FitWallsToSources(host_.Doc().FindByName("Source"), topOffset, 0, 500, wallLine);
        return Read();
    }

    Fitted FitBottomsOf() {
        FitWallsToSources(0, 0, host_.Doc().FindByName("Source"), 500, 0);
        return Read();
    }

    Fitted Read() {
        Fitted out;
        const simhost::HostObject* wall = host_.Doc().Find(host_.Doc().FindByName("Wall"));
        out.heights = wall->shape.wall.heights;
        for (const simhost::WallItem& item : wall->shape.wall.items) {
            if (item.kind != 3)
                continue;
            double height = 0;
            std::memcpy(&height, item.data.data(), sizeof height);
            out.peaks.emplace_back(item.offset, height);
            out.ofTheTop.push_back(item.data.at(8) != 0);
        }
        return out;
    }
};

void ExpectPeaks(const Fitted& fitted, const std::vector<std::pair<double, double>>& peaks) {
    ASSERT_EQ(fitted.peaks.size(), peaks.size());
    for (size_t i = 0; i < peaks.size(); ++i) {
        EXPECT_NEAR(fitted.peaks[i].first, peaks[i].first, 1e-6) << i;
        EXPECT_NEAR(fitted.peaks[i].second, peaks[i].second, 1e-6) << i;
    }
}

TEST_F(WallFittingTest, GableEndWallGetsOnePeakUnderTheRidge) {
    // Faces rising 0.5 per unit from the eaves at y = -500 and 10500 to the
    // ridge at y = 5000; the wall runs across them along x = 0.
    const json south = JsonFace(
        {{-1000, -500, 3000}, {11000, -500, 3000}, {11000, 5000, 5750}, {-1000, 5000, 5750}});
    const json north = JsonFace(
        {{-1000, 5000, 5750}, {11000, 5000, 5750}, {11000, 10500, 3000}, {-1000, 10500, 3000}});
    Load(Wall(0, 0, 0, 10000), json::array({south, north}));
    const Fitted fitted = FitTopsOf();
    ExpectPeaks(fitted, {{5000, 5750}});
    EXPECT_NEAR(fitted.heights[0], 3250, 1e-4);
    EXPECT_NEAR(fitted.heights[2], 3250, 1e-4);
    EXPECT_EQ(fitted.heights[1], 0);
    EXPECT_EQ(fitted.heights[3], 0);
    // The run is one undo event, which one undo takes back.
    ASSERT_EQ(host_.Undo().Events().size(), 1u);
    EXPECT_EQ(host_.Undo().Events()[0].kind, 21);
    ASSERT_TRUE(host_.Undo().UndoLast(host_.Doc()));
    const Fitted undone = Read();
    EXPECT_EQ(undone.heights, (std::array<double, 4>{2500, 0, 2500, 0}));
    EXPECT_TRUE(undone.peaks.empty());
    EXPECT_FALSE(host_.Undo().IsOpen());
}

TEST_F(WallFittingTest, StepDownBetweenRoofsGivesAPeakPair) {
    Load(Wall(0, 0, 10000, 0),
         json::array({FlatFace(-1000, 5000, 4000), FlatFace(5000, 11000, 3000)}));
    const Fitted fitted = FitTopsOf();
    // The higher height 0.001 toward the higher side, the lower one at the
    // crossing.
    ExpectPeaks(fitted, {{4999.999, 4000}, {5000, 3000}});
    EXPECT_NEAR(fitted.heights[0], 4000, 1e-9);
    EXPECT_NEAR(fitted.heights[2], 3000, 1e-9);
}

// A face 0.005 wide between the two roofs puts two crossings 0.005 apart on
// the wall: only the first is written.
TEST_F(WallFittingTest, SamplesCloserThanAHundredthAreWrittenOnce) {
    Load(Wall(0, 0, 10000, 0),
         json::array({FlatFace(-1000, 5000, 4000), FlatFace(5000, 5000.005, 3500),
                      FlatFace(5000.005, 11000, 3000)}));
    ExpectPeaks(FitTopsOf(), {{4999.999, 4000}, {5000, 3000}});
}

TEST_F(WallFittingTest, FlatRoofOverTheWholeWallSetsTheEndsOnly) {
    Load(Wall(0, 0, 10000, 0), json::array({FlatFace(-1000, 11000, 3200)}));
    const Fitted fitted = FitTopsOf(100);
    EXPECT_TRUE(fitted.peaks.empty());
    EXPECT_NEAR(fitted.heights[0], 3300, 1e-9);
    EXPECT_NEAR(fitted.heights[2], 3300, 1e-9);
}

TEST_F(WallFittingTest, FaceChoiceAndLayerBaseHeightMoveTheFittedLine) {
    // z = 3000 + 0.5 y over the wall, which runs along +x: its left face
    // lies at y = +100, its right face at y = -100.
    const json slope = JsonFace(
        {{-1000, -1000, 2500}, {11000, -1000, 2500}, {11000, 1000, 3500}, {-1000, 1000, 3500}});
    const struct {
        const char* name;
        int32_t wallLine;
        double base;
        double top;
    } cases[] = {
        {"centre line", 0, 0, 3000},
        {"left face", 1, 0, 3050},
        {"right face", 2, 0, 2950},
        {"source layer 1000 higher", 0, 1000, 4000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(Wall(0, 0, 10000, 0), json::array({slope}), c.base);
        const Fitted fitted = FitTopsOf(0, c.wallLine);
        EXPECT_NEAR(fitted.heights[0], c.top, 1e-4);
        EXPECT_NEAR(fitted.heights[2], c.top, 1e-4);
        EXPECT_TRUE(fitted.peaks.empty());
    }
}

// A host roof (type 83) is a source by its faces: a wall across the hipped
// roof of the fixture (faces rising 1 in 1 from a bearing height of 2400 at
// the eaves, ridge 3000 in from them) gets its peak under the ridge.
TEST_F(WallFittingTest, RoofObjectsAreSourcesByTheirFaces) {
    std::ifstream file(DRAWING_FIXTURES "/roof_hipped.json", std::ios::binary);
    json drawing = json::parse(file);
    json walls = {{"type", 31}, {"name", "Walls"}};
    walls["members"] = json::array({Wall(5000, 1000, 5000, 5000)});
    drawing["header"]["members"].push_back(walls);
    std::string error;
    ASSERT_TRUE(simhost::LoadDrawingJson(host_, drawing.dump(), error)) << error;
    FitWallsToSources(host_.Doc().FindByName("Roof Layer"), 0, 0, 500, 0);
    const Fitted fitted = Read();
    ExpectPeaks(fitted, {{2000, 5400}});
    EXPECT_NEAR(fitted.heights[0], 3400, 1e-4);
    EXPECT_NEAR(fitted.heights[2], 3400, 1e-4);
}

// On a round wall the face choice moves the line's ends radially, outward or
// inward as variable 570 says: under z = 3000 + 0.5 x the start of a quarter
// of radius 5000 about the origin, at (5000, 0), moves 100 along x.
TEST_F(WallFittingTest, FaceChoiceOnARoundWallFollowsVariable570) {
    const json slope = JsonFace(
        {{-1000, -1000, 2500}, {11000, -1000, 8500}, {11000, 11000, 8500}, {-1000, 11000, 2500}});
    const struct {
        const char* name;
        bool radialOut;
        int32_t wallLine;
        double startTop;
    } cases[] = {
        {"centre line", true, 0, 5500},
        {"face 1, radially out", true, 1, 5450},
        {"face 2, radially out", true, 2, 5550},
        {"face 1, radially in", false, 1, 5550},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json wall = Wall(5000, 0, 0, 5000);
        wall["type"] = 89;
        wall["shape"]["radiusX"] = 5000;
        wall["shape"]["sweepAngle"] = 90;
        wall["variables"] = {{"570", {{"bool", c.radialOut}}}};
        Load(wall, json::array({slope}));
        const Fitted fitted = FitTopsOf(0, c.wallLine);
        EXPECT_NEAR(fitted.heights[0], c.startTop, 1e-3);
        EXPECT_NEAR(fitted.heights[2], 3000, 1e-3);
    }
}

// A symbol on the source layer counts by its definition's faces as placed:
// a flat face 6000 by 1000 at 3000 turned a quarter counter-clockwise and
// moved to (5000, -1000) lies across the wall from x = 4500 to 5500, where
// the top steps up to it and down again.
TEST_F(WallFittingTest, SymbolsCountAsTheyArePlaced) {
    json canopy = {{"type", 16}, {"name", "Canopy"}};
    canopy["members"] = json::array(
        {JsonFace({{0, -500, 3000}, {6000, -500, 3000}, {6000, 500, 3000}, {0, 500, 3000}})});
    json symbol = {{"type", 15},
                   {"definition", "Canopy"},
                   {"matrix", {0, 1, 0, -1, 0, 0, 0, 0, 1, 5000, -1000, 0}}};
    Load(Wall(0, 0, 10000, 0), json::array({symbol}), 0, {{"0", {{"name", "None"}}}},
         json::array({canopy}));
    const Fitted fitted = FitTopsOf();
    ExpectPeaks(fitted, {{4500, 2500}, {4500.001, 3000}, {5499.999, 3000}, {5500, 2500}});
    EXPECT_EQ(fitted.heights[0], 2500);
    EXPECT_EQ(fitted.heights[2], 2500);
}

// Existing peaks are read, deleted and written anew: one under the roof at
// the roof's height, one with nothing above it at its own height; both with
// the offset. The roof's edge gives a break whose lower side follows the line
// through the existing peaks.
TEST_F(WallFittingTest, ExistingPeaksAreRewrittenByWhatTheyAre) {
    Load(Wall(0, 0, 10000, 0, json::array({Peak(1, 2000, 2800), Peak(2, 8000, 2600)})),
         json::array({FlatFace(-1000, 5000, 3000)}));
    const Fitted fitted = FitTopsOf(10);
    const double lineAt5001 = 2800 - 200 * 3001 / std::hypot(6000.0, 200.0);
    ExpectPeaks(fitted, {{2000, 3010}, {4999.999, 3010}, {5000, lineAt5001 + 10}, {8000, 2610}});
    EXPECT_NEAR(fitted.heights[0], 3010, 1e-9);
    EXPECT_NEAR(fitted.heights[2], 2510, 1e-9);
}

// A round wall under a flat roof gets a peak every arc step along its arc.
TEST_F(WallFittingTest, RoundWallGetsAPeakEveryArcStep) {
    // A quarter circle of radius 5000 about the origin, counter-clockwise.
    json wall = Wall(5000, 0, 0, 5000);
    wall["type"] = 89;
    wall["shape"]["radiusX"] = 5000;
    wall["shape"]["sweepAngle"] = 90;
    Load(wall, json::array({JsonFace({{-1000, -1000, 3000},
                                      {11000, -1000, 3000},
                                      {11000, 11000, 3000},
                                      {-1000, 11000, 3000}})}));
    const Fitted fitted = FitTopsOf();
    std::vector<std::pair<double, double>> peaks;
    for (int k = 1; k <= 15; ++k)
        peaks.emplace_back(500.0 * k, 3000);
    ExpectPeaks(fitted, peaks);
    EXPECT_NEAR(fitted.heights[0], 3000, 1e-9);
    EXPECT_NEAR(fitted.heights[2], 3000, 1e-9);
}

// A slab in a hidden class is converted all the same, its class shown for
// the conversion and hidden again; its underside is the lowest surface above.
TEST_F(WallFittingTest, HiddenClassesAreConvertedAndStayHidden) {
    json slab = {{"type", 24}, {"class", 3}, {"shape", {{"height", 200.0}}}};
    slab["members"] = json::array({{{"type", 3}, {"bounds", {1000, -1000, -1000, 11000}}}});
    Load(Wall(0, 0, 10000, 0), json::array({slab}), 3000,
         {{"0", {{"name", "None"}}}, {"3", {{"name", "Hidden"}, {"visible", false}}}});
    const Fitted fitted = FitTopsOf();
    EXPECT_NEAR(fitted.heights[0], 3000, 1e-9);
    EXPECT_NEAR(fitted.heights[2], 3000, 1e-9);
    EXPECT_FALSE(HostIsClassVisible(host_.Callback(), 3));
}

// The bottom pass mirrors the top: the highest surface below, the higher
// side of a step after the crossing when the floor rises there.
TEST_F(WallFittingTest, BottomsFollowTheHighestFloorBelow) {
    Load(Wall(0, 0, 10000, 0),
         json::array({FlatFace(-1000, 5000, -500), FlatFace(5000, 11000, 200)}));
    const Fitted fitted = FitBottomsOf();
    ExpectPeaks(fitted, {{5000, -500}, {5000.001, 200}});
    EXPECT_EQ(fitted.ofTheTop, (std::vector<bool>{false, false}));
    EXPECT_NEAR(fitted.heights[1], -500, 1e-9);
    EXPECT_NEAR(fitted.heights[3], 200, 1e-9);
    EXPECT_EQ(fitted.heights[0], 2500);
    EXPECT_EQ(fitted.heights[2], 2500);
    // The peaks read back as the bottom's: a second run replaces them.
    ExpectPeaks(FitBottomsOf(), {{5000, -500}, {5000.001, 200}});
}

// The bottom pass holds its peaks under the top line drawn through the
// bottom's existing peaks: an existing bottom peak at 0 in the middle of a
// wall 2500 high pulls that line down to 2500 - 5000 * 2500 / |(5000, 2500)|
// at its offset, below the floor at 1000.
TEST_F(WallFittingTest, BottomPeaksStayUnderTheTopLine) {
    Load(Wall(0, 0, 10000, 0, json::array({Peak(1, 5000, 0, false)})),
         json::array({FlatFace(-1000, 11000, 1000)}));
    const Fitted fitted = FitBottomsOf();
    ExpectPeaks(fitted, {{5000, 2500 - 5000 * 2500 / std::hypot(5000.0, 2500.0)}});
    EXPECT_NEAR(fitted.heights[1], 1000, 1e-9);
    EXPECT_NEAR(fitted.heights[3], 1000, 1e-9);
}

} // namespace

// A solid is a source by its planar faces: over a frustum (a 6000 square
// base 1000 high, its sides sloping at 45 degrees up to a 4000 square top)
// on a layer 2000 lower, the bottom of a wall that starts and ends over its
// sloping sides follows them up to the top face and back down. The end
// heights are read 0.00001 inside the wall, which the slope of 1 lifts.
TEST_F(WallFittingTest, ATaperedSolidIsASourceByItsFaces) {
    const json frustum = {{"type", 113},
                          {"shape", {{"height", 1000.0}, {"taper", 45.0}}},
                          {"members",
                           {simhost::fixtures::PolygonJson(
                               {{2000, -3000}, {8000, -3000}, {8000, 3000}, {2000, 3000}}, true)}}};
    Load(Wall(2500, 0, 7500, 0), json::array({frustum}), -2000);
    const Fitted fitted = FitBottomsOf();
    ExpectPeaks(fitted, {{500, -1000}, {4500, -1000}});
    EXPECT_NEAR(fitted.heights[1], -1500 + 0.00001, 1e-9);
    EXPECT_NEAR(fitted.heights[3], -1500 + 0.00001, 1e-9);
}
