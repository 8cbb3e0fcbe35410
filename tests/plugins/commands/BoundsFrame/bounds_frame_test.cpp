// The fit-view command run in the simulated host on small drawings.
#include "PluginSession.h"

#include "simhost/DocumentJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>

using namespace simhost;
using nlohmann::json;

namespace {

// The default window, 1024 by 768 pixels, shrunk by 2 pixels on every side.
constexpr double kWindowWidth = 1020;
// 768 less 2 pixels at the top and 2 at the bottom.
constexpr double kWindowHeight = 764;
constexpr double kPixelsPerInch = 72;
constexpr double kMillimetresPerInch = 25.4;

// The zoom at which a length in millimetres fills 90 % of a window side.
double FillZoom(double pixels, double length) {
    // Converts the length to pixels at zoom 1 and divides 90 % of the side by it. For 200 mm
    // across 1020 pixels that is 918 / 566.9, about 1.62.
    return 0.9 * pixels / (length / kMillimetresPerInch * kPixelsPerInch);
}

// The extra text goes in right after the members array, so it must bring its own leading comma;
// the flags of Box work the same way.
std::string Layer(const std::string& name, const std::string& members,
                  const std::string& extra = "") {
    return R"({"type": 31, "name": ")" + name + R"(", "members": [)" + members + "]" + extra + "}";
}

std::string Drawing(const std::string& layers) {
    // With 25.4 units to the inch, coordinates in these drawings are millimetres.
    return R"({"hostVersion": [9, 9, 0, 0], "units": {"kind": 0, "unitsPerInch": 25.4},
               "header": {"type": 1, "members": [)" +
           layers + "]}}";
}

// A rectangle with bounds [top, left, bottom, right].
std::string Box(double top, double left, double bottom, double right,
                const std::string& flags = "") {
    return R"({"type": 3, "bounds": [)" + std::to_string(top) + ", " + std::to_string(left) + ", " +
           std::to_string(bottom) + ", " + std::to_string(right) + "]" + flags + "}";
}

class BoundsFrameTest : public ::testing::Test {
protected:
    json Run(const std::string& drawing) {
        std::string error;
        EXPECT_TRUE(LoadDrawingJson(*host, drawing, error)) << error;
        // The view starts at values no fit in these tests produces, so an untouched view can be
        // told from a fitted one.
        host->View().center = {-1, -1};
        host->View().zoom = 3;
        return PlayPluginSession(*host, BOUNDSFRAME_PLUGIN, PluginKind::MenuCommand, "{}");
    }

    void ExpectView(double x, double y, double zoom) {
        EXPECT_NEAR(host->View().center.x, x, 1e-9);
        EXPECT_NEAR(host->View().center.y, y, 1e-9);
        EXPECT_NEAR(host->View().zoom, zoom, 1e-9);
    }

    // Held in an optional so that a test with several drawings can replace the host and start each
    // one fresh.
    std::optional<SimHost> host{std::in_place};
};

TEST_F(BoundsFrameTest, SingleSelectedObjectIsCentredAndFillsTheWindowInOneUndoEvent) {
    // The large second box is not selected and must not count. The selected one is 200 wide and
    // 100 high: 1020 / 200 = 5.1 is less than 764 / 100 = 7.64, so the width limits the zoom.
    const json log = Run(Drawing(Layer("Plan", Box(200, 100, 100, 300, R"(, "selected": true)") +
                                                   "," + Box(9000, 9000, 0, 0))));
    // Wider than the window relatively: its width fills the window's width.
    ExpectView(200, 150, FillZoom(kWindowWidth, 200));
    EXPECT_EQ(log["view"]["centre"], json::parse("[200.0, 150.0]"));
    EXPECT_EQ(log["undo"], json::parse(R"([{"kind": 21, "name": "Fit to Objects", "open": false,
        "cancelled": false, "closedByHost": true}])"));
}

TEST_F(BoundsFrameTest, FitChoosesTheSideThatFills) {
    struct Case {
        const char* name;
        std::string members;
        double x, y, zoom;
    };
    // The side with the smaller ratio of window to object decides. The tall box gives 764 / 400 =
    // 1.91 against 1020 / 100 = 10.2, so height wins; the line has no width at all, which leaves
    // only its height.
    const Case cases[] = {
        {"vertical line: by height", Box(500, 50, 0, 50), 50, 250, FillZoom(kWindowHeight, 500)},
        {"tall box: by height", Box(400, 0, 0, 100), 50, 200, FillZoom(kWindowHeight, 400)},
        {"without a selection every object, hidden ones too",
         Box(100, 0, 0, 100) + "," + Box(100, 900, 0, 1000, R"(, "visible": false)"), 500, 50,
         FillZoom(kWindowWidth, 1000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.emplace();
        Run(Drawing(Layer("Plan", c.members)));
        ExpectView(c.x, c.y, c.zoom);
    }
}

TEST_F(BoundsFrameTest, WithASelectionOnlyVisibleSelectedObjectsOnVisibleLayersCount) {
    const std::string selected = R"(, "selected": true)";
    // Only the selected boxes at 0 to 100 on "Plan" and 300 to 400 on "Upper" count, so the union
    // is 400 wide with its centre at 200. Each of the others fails one condition: not selected,
    // hidden itself, or on a hidden layer.
    Run(Drawing(
        Layer("Plan", Box(100, 0, 0, 100, selected) + "," + Box(900, 900, 800, 1000) + "," +
                          Box(5000, 5000, 4000, 6000, R"(, "selected": true, "visible": false)")) +
        "," + Layer("Upper", Box(100, 300, 0, 400, selected)) + "," +
        Layer("Hidden", Box(100, -2000, 0, -1000, selected), R"(, "visible": false)")));
    ExpectView(200, 50, FillZoom(kWindowWidth, 400));
}

TEST_F(BoundsFrameTest, LayerShownOnlyWhenActiveCountsOnlyWhileActive) {
    const std::string activeOnly = R"(, "variables": {"154": {"short": 2}})";
    const std::string near = Box(100, 0, 0, 100);
    const std::string far = Box(100, 900, 0, 1000);
    // The active layer is the first.
    Run(Drawing(Layer("Plan", near) + "," + Layer("Solo", far, activeOnly)));
    // "Solo" is not active here, so only the near box counts. It is square, and the window is
    // lower than it is wide, so the height decides.
    ExpectView(50, 50, FillZoom(kWindowHeight, 100));
    host.emplace();
    Run(Drawing(Layer("Solo", far, activeOnly) + "," + Layer("Plan", near)));
    // Now "Solo" is active and the view holds the far box alone, 900 to 1000; with the box on
    // "Plan" included the centre would be at 500.
    ExpectView(950, 50, FillZoom(kWindowHeight, 100));
}

TEST_F(BoundsFrameTest, LayerScaleDividesTheBoundsAndScalesTheCentreBack) {
    Run(Drawing(Layer("Plan", Box(200, 100, 100, 300), R"(, "scale": 2)")));
    // The same view as for this box on a layer without a scale: the scale changes neither the
    // centre nor the zoom in the end.
    ExpectView(200, 150, FillZoom(kWindowWidth, 200));
}

TEST_F(BoundsFrameTest, NothingToFitOrAZeroScaleLeavesTheView) {
    for (const std::string& drawing :
         {Drawing(Layer("Plan", "")),
          Drawing(Layer("Plan", Box(100, 0, 0, 100), R"(, "scale": 0)"))}) {
        host.emplace();
        const json log = Run(drawing);
        // The view keeps the values Run gave it. A scale of 0 cannot be divided by, so it ends
        // like an empty drawing, though an undo event is still recorded.
        ExpectView(-1, -1, 3);
        EXPECT_EQ(log["undo"].size(), 1u);
    }
}

TEST_F(BoundsFrameTest, EditedGroupFitsItsOwnMembers) {
    std::string error;
    // Loads the drawing itself instead of calling Run, because the group must be opened for
    // editing between loading and playing.
    ASSERT_TRUE(LoadDrawingJson(
        *host,
        Drawing(Layer("Plan", R"({"type": 11, "name": "G", "members": [)" + Box(100, 0, 0, 100) +
                                  "]}," + Box(5000, 5000, 0, 0))),
        error))
        << error;
    ASSERT_TRUE(host->Doc().SetEditContainer(host->Doc().FindByName("G")));
    PlayPluginSession(*host, BOUNDSFRAME_PLUGIN, PluginKind::MenuCommand, "{}");
    // The box outside the group reaches to 5000 but does not count while the group is being
    // edited.
    ExpectView(50, 50, FillZoom(kWindowHeight, 100));
}

} // namespace
