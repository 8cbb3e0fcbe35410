// The roof command run in the simulated host on small drawings, its dialog
// answered by a scripted user.
#include "DrawingFixture.h"
#include "PluginSession.h"

#include "HostObjectTypes.h"
#include "HostRoutines.h"
#include "simhost/DocumentJson.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace simhost;
using nlohmann::json;

namespace {

// A plan layer with the given members.
std::string Drawing(const std::string& members, const std::string& moreLayers = "") {
    // The pieces are joined as raw JSON, so moreLayers, which lands directly before the Plan
    // layer, has to end with its own comma when it is not empty.
    return R"({"hostVersion": [9, 9, 0, 0], "units": {"kind": 0, "unitsPerInch": 25.4},
               "header": {"type": 1, "members": [)" +
           moreLayers + R"({"type": 31, "name": "Plan", "members": [)" + members + "]}]}}";
}

// The bounds read top, left, bottom, right: the house spans x from 0 to 10000 and y from 0 to
// 6000. The roof test's height formula uses these two extents.
const std::string kRectangle =
    R"({"type": 3, "name": "House", "bounds": [6000, 0, 0, 10000], "selected": true})";

// Builds one straight, selected wall. The same top goes in at both ends over a bottom of 0, so the
// wall has a level top, and the thickness is fixed at 200.
std::string Wall(double x0, double y0, double x1, double y1, double top) {
    return R"({"type": 68, "selected": true, "shape": {"start": {"x": )" + std::to_string(x0) +
           R"(, "y": )" + std::to_string(y0) + R"(}, "end": {"x": )" + std::to_string(x1) +
           R"(, "y": )" + std::to_string(y1) + R"(}, "wall": {"heights": [)" + std::to_string(top) +
           R"(, 0, )" + std::to_string(top) + R"(, 0], "thickness": 200}}})";
}

class DodozeTest : public ::testing::Test {
protected:
    // The snapshot is taken after loading and before the command, in the host's own saved form, so
    // a later save can be compared with it as text. A loading error is reported but does not stop
    // the run.
    json Play(const std::string& drawing, const std::string& sessionText) {
        std::string error;
        EXPECT_TRUE(LoadDrawingJson(*host, drawing, error)) << error;
        before = SaveDrawingJson(*host);
        return PlayPluginSession(*host, DODOZE_PLUGIN, PluginKind::MenuCommand, sessionText);
    }

    // The objects of a type among the members of a container.
    std::vector<intptr_t> MembersOfType(intptr_t container, int16_t type) {
        // The container must exist in the document, since the result of Find is dereferenced at
        // once. Members are kept in their stored order, which some tests compare.
        std::vector<intptr_t> out;
        for (const intptr_t member : host->Doc().Find(container)->members) {
            if (host->Doc().TypeOf(member) == type)
                out.push_back(member);
        }
        return out;
    }

    // Returns 0 both when the layer has no roof and when it has several, so a test that requires a
    // non-zero handle also proves that there is exactly one.
    intptr_t OnlyRoof(intptr_t layer) {
        const std::vector<intptr_t> roofs = MembersOfType(layer, kRoofObject);
        return roofs.size() == 1 ? roofs.front() : 0;
    }

    // Gives 0 unless the face holds exactly one polygon (type 5), so a missing or doubled outline
    // shows up as a wrong corner count.
    size_t VertexCount(intptr_t face) {
        const std::vector<intptr_t> outlines = MembersOfType(face, 5);
        return outlines.size() == 1 ? host->Doc().Find(outlines.front())->shape.vertices.size() : 0;
    }

    // Held in an optional so that emplace can replace the whole host in the middle of a test;
    // in_place builds the first one.
    std::optional<SimHost> host{std::in_place};
    std::string before;
};

TEST_F(DodozeTest, RectangleGetsAHippedRoofOnANewLayerInOneUndoEvent) {
    // Item 25 takes the top height and item 33 the run. The angle is not typed and stays at its
    // default of 30, so the eave comes to 3000 - 3000 * tan 30 = 1267.95.
    const json log = Play(Drawing(kRectangle), R"({"dialogs": [
        [{"type": [25, "3000"]}, {"type": [33, "3000"]}, "ok"]]})");
    const intptr_t layer = host->Doc().FindByName("Roof");
    ASSERT_EQ(host->Doc().TypeOf(layer), kLayerObject);
    const intptr_t roof = OnlyRoof(layer);
    ASSERT_NE(roof, 0);
    const RoofData& data = host->Doc().Find(roof)->shape.roof;
    ASSERT_EQ(data.edges.size(), 4u);
    for (const RoofEdge& edge : data.edges) {
        EXPECT_DOUBLE_EQ(edge.slope, 30);
        EXPECT_NEAR(edge.eaveHeight, 3000 - 3000 * std::tan(30 * M_PI / 180), 1e-9);
        EXPECT_EQ(edge.mode, 3);
    }
    // Two trapezoids along the long sides, two triangles at the ends.
    const std::vector<intptr_t> faces = MembersOfType(roof, kRoofFaceObject);
    ASSERT_EQ(faces.size(), 4u);
    std::vector<size_t> corners;
    for (const intptr_t face : faces)
        corners.push_back(VertexCount(face));
    // The order is checked as well as the counts: four-cornered and three-cornered faces
    // alternate.
    EXPECT_THAT(corners, ::testing::ElementsAre(4, 3, 4, 3));
    // As 3D polygons the faces rise from the eaves to the ridge, 3000 in.
    const intptr_t group = HostConvertTo3DPolygons(host->Callback(), roof, 1);
    const std::vector<intptr_t> polygons = MembersOfType(group, kPoly3DObject);
    ASSERT_EQ(polygons.size(), 4u);
    const double eave = data.edges[0].eaveHeight;
    for (const intptr_t polygon : polygons) {
        for (const XYZ& p : host->Doc().Find(polygon)->shape.points3D) {
            // The height of a point depends on its distance to the nearest side of the house. At
            // (3000, 3000) that is min(3000, 3000, 7000, 3000) = 3000, which gives 1267.95 +
            // 1732.05 = 3000, the ridge; a point on the outline gives 0 and so the eave height.
            const double inside = std::min({p.x, p.y, 10000 - p.x, 6000 - p.y});
            EXPECT_NEAR(p.z, eave + inside * std::tan(30 * M_PI / 180), 1e-6);
        }
    }
    // The converted group served this test's measuring alone and is removed before the selection
    // is compared. The undo log was returned by Play earlier, so the conversion cannot appear in
    // it.
    host->Doc().Delete(group);
    EXPECT_EQ(host->Doc().Selection(), std::vector<intptr_t>{roof});
    EXPECT_EQ(log["undo"], json::parse(R"([{"kind": 21, "name": "Create Roof", "open": false,
        "cancelled": false, "closedByHost": false}])"));
    EXPECT_EQ(log["notes"], json::array());
}

TEST_F(DodozeTest, RoofGoesOnTheLayerOfThatName) {
    // The layer text ends in a comma because Drawing puts it directly before the Plan layer. Item
    // 43 takes the layer name.
    Play(Drawing(kRectangle, R"({"type": 31, "name": "Eaves", "members": []},)"),
         R"({"dialogs": [[{"type": [43, "Eaves"]}, {"type": [33, "2000"]}, "ok"]]})");
    // A result of 0 shows that no layer of the default name was made beside the chosen one.
    EXPECT_EQ(host->Doc().FindByName("Roof"), 0);
    EXPECT_NE(OnlyRoof(host->Doc().FindByName("Eaves")), 0);
}

TEST_F(DodozeTest, RefusedAngleKeepsTheDialogOpenWithItsAlert) {
    // The first OK is refused because 1.5 lies below the smallest accepted angle, 2. The script
    // can go on typing into the same dialog, and the second OK builds the roof with 40.
    const json log = Play(Drawing(kRectangle), R"({"dialogs": [
        [{"type": [21, "1.5"]}, "ok", {"type": [21, "40"]}, "ok"]]})");
    EXPECT_EQ(log["alerts"].size(), 1u);
    EXPECT_EQ(log["alerts"][0]["list"], 11111);
    EXPECT_EQ(log["alerts"][0]["item"], 1);
    const intptr_t roof = OnlyRoof(host->Doc().FindByName("Roof"));
    ASSERT_NE(roof, 0);
    EXPECT_DOUBLE_EQ(host->Doc().Find(roof)->shape.roof.edges[0].slope, 40);
}

TEST_F(DodozeTest, CancelChangesNothing) {
    const json log = Play(Drawing(kRectangle), R"({"dialogs": [["cancel"]]})");
    // Comparing the whole saved drawing also catches stray layers or objects, which a search for a
    // roof would miss.
    EXPECT_EQ(SaveDrawingJson(*host), before);
    EXPECT_EQ(log["undo"], json::array());
}

TEST_F(DodozeTest, RepeatedClosingVertexIsDroppedBeforeTheCountTest) {
    // The polygon is marked open, so its outline is closed by the repeated point and not by the
    // flag.
    const auto polygon = [](const std::string& points) {
        return R"({"type": 5, "selected": true, "shape": {"closed": false, "vertices": [)" +
               points + "]}}";
    };
    // Four corners and the first again: a roof of four edges.
    Play(Drawing(polygon(R"({"point": {"x": 0, "y": 0}}, {"point": {"x": 4000, "y": 0}},
        {"point": {"x": 4000, "y": 3000}}, {"point": {"x": 0, "y": 3000}},
        {"point": {"x": 0, "y": 0}})")),
         R"({"dialogs": [[{"type": [33, "1000"]}, "ok"]]})");
    const intptr_t roof = OnlyRoof(host->Doc().FindByName("Roof"));
    ASSERT_NE(roof, 0);
    // Had the fifth point been kept, it would have added an edge of no length from (0, 0) to (0,
    // 0).
    EXPECT_EQ(host->Doc().Find(roof)->shape.roof.edges.size(), 4u);
}

TEST_F(DodozeTest, SelectionsWithoutAnOutlineAreRefusedWithANote) {
    // Each case pairs the selected objects with the note item expected for them. The triangle is
    // closed but has just three corners, the text is no outline at all, and the two walls meet at
    // (4000, 0) while their other ends stay apart.
    const struct {
        std::string members;
        int item;
    } cases[] = {
        {R"({"type": 5, "selected": true, "shape": {"closed": true, "vertices": [
            {"point": {"x": 0, "y": 0}}, {"point": {"x": 4000, "y": 0}},
            {"point": {"x": 0, "y": 3000}}]}})",
         2},
        {R"({"type": 10, "selected": true, "shape": {"text": {"characters": "A"}}})", 3},
        // Two walls close no loop.
        {Wall(0, 0, 4000, 0, 2500) + "," + Wall(4000, 0, 4000, 3000, 2500), 13},
    };
    for (const auto& c : cases) {
        // A new host for each case keeps the objects of one drawing out of the next.
        host.emplace();
        // No dialog is scripted, because the refusal has to come before the command opens one; the
        // empty dialog log below confirms it.
        const json log = Play(Drawing(c.members), R"({"dialogs": []})");
        SCOPED_TRACE(c.item);
        ASSERT_EQ(log["notes"].size(), 1u);
        EXPECT_EQ(log["notes"][0]["list"], 11111);
        EXPECT_EQ(log["notes"][0]["item"], c.item);
        EXPECT_EQ(log["dialogs"], json::array());
    }
}

TEST_F(DodozeTest, WallLoopTakesItsDefaultsFromTheWalls) {
    // Four walls run end to start around 8000 by 5000. Just the second is 2700 high and the others
    // 2400, so taking the height from the first wall would give a different eave.
    const std::string walls = Wall(0, 0, 8000, 0, 2400) + "," + Wall(8000, 0, 8000, 5000, 2700) +
                              "," + Wall(8000, 5000, 0, 5000, 2400) + "," +
                              Wall(0, 5000, 0, 0, 2400);
    // Only the run is typed. With the default angle of 30 the eave comes to 2700 - 2500 * tan 30 =
    // 1256.62.
    Play(Drawing(walls), R"({"dialogs": [[{"type": [33, "2500"]}, "ok"]]})");
    const intptr_t roof = OnlyRoof(host->Doc().FindByName("Roof"));
    ASSERT_NE(roof, 0);
    const RoofData& data = host->Doc().Find(roof)->shape.roof;
    // The 200 wall is thicker than the 140 the defaults take.
    EXPECT_DOUBLE_EQ(data.inset, 140);
    ASSERT_EQ(data.edges.size(), 4u);
    // The tallest wall's height is the top; the eave lies a run below it.
    EXPECT_NEAR(data.edges[0].eaveHeight, 2700 - 2500 * std::tan(30 * M_PI / 180), 1e-9);
    // The outline of the walls is not left behind.
    EXPECT_TRUE(MembersOfType(host->Doc().FindByName("Plan"), 5).empty());
}

} // namespace
