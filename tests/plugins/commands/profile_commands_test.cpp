// The commands that turn a selection into sweep, tapered extrude and helix
// objects, run in the simulated host with the object plug-ins loaded: what
// they make, what they refuse, and their undo events.
#include "ProfileCommandFixture.h"

#include "HostObjectTypes.h"

using namespace simhost;
using namespace profile_testing;
using nlohmann::json;

namespace {

// A selected straight line, 3000 long, that serves as the open path. The tests look it up by its
// name afterwards to see whether the command consumed it.
const std::string kRail =
    R"({"type": 2, "name": "Rail", "selected": true,
        "shape": {"start": {"x": 0, "y": 0}, "end": {"x": 3000, "y": 0}}})";

// Builds one expected entry in the same form that Alerts() extracts from a log, so the two compare
// directly.
json Alert(int list, int item) {
    return {{"list", list}, {"item", item}};
}

// The alerts of a log, by list and item.
json Alerts(const json& log) {
    // Starts as an empty array because a default json is null, and null would not equal the
    // json::array() that the tests expect when there were no alerts.
    json out = json::array();
    for (const json& alert : log["alerts"])
        out.push_back(Alert(alert["list"], alert["item"]));
    return out;
}

// The expected undo log as a whole: exactly one event, closed by the command and not by the host.
// A second event, or one left open, makes the comparison fail.
json OneUndoEvent(const char* name, bool cancelled) {
    return json::array({{{"kind", 21},
                         {"name", name},
                         {"open", false},
                         {"cancelled", cancelled},
                         {"closedByHost", false}}});
}

using SweepCommandTest = ProfileCommandTest;

// Each case plays the command with a scripted dialog, then reads the document: both source objects
// must be gone and one RailSweep object must stand in their place, carrying the scaling kind and
// factor chosen in the dialog.
TEST_F(SweepCommandTest, APathAndAProfileBecomeOneSweepInOneUndoEvent) {
    struct Case {
        const char* what;
        std::string path;
        const char* dialog;
        json parameters;
    };
    // A closed path takes no scaling: the factor's field is disabled.
    const std::string loop = Rectangle("Rail", 5000, 0, 3000);
    // Each script runs in order within one dialog. In the second case the first ok is refused
    // because of -1, so the later 2 is what counts. In the third, 12 typed into field 15 ends as
    // 10. In the last, the 3 typed into field 12 has no effect and the factor stays 1.0.
    const Case cases[] = {
        {"uniform", kRail, R"(["ok"])", {"Uniform", 1.0}},
        {"a negative factor keeps the dialog open",
         kRail,
         R"([{"type": [12, "-1"]}, "ok", {"type": [12, "2"]}, "ok"])",
         {"Uniform", 2.0}},
        {"exponential, capped at 10 when typed",
         kRail,
         R"([{"hit": 13}, {"type": [15, "12"]}, "ok"])",
         {"Exponential", 10.0}},
        {"a closed path", loop, R"([{"type": [12, "3"]}, "ok"])", {"Uniform", 1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const json log =
            Play(RAIL_SWEEP_COMMAND_PLUGIN, Drawing(c.path + "," + Rectangle("Square", 0, 0, 200)),
                 std::string(R"({"dialogs": [)") + c.dialog + "]}");
        // Named() gives 0 when no object has the name, so these two lines show that the path and
        // the profile were taken out of the drawing.
        EXPECT_EQ(Named("Rail"), 0);
        EXPECT_EQ(Named("Square"), 0);
        const std::vector<intptr_t> sweeps = OfType(kProfileGroupObject);
        // Must be an ASSERT, since the next lines index sweeps[0]. A failure here ends the whole
        // test, so the remaining cases do not run.
        ASSERT_EQ(sweeps.size(), 1u);
        EXPECT_EQ(host->Doc().Find(sweeps[0])->plugin.pluginName, "RailSweep");
        EXPECT_EQ(MemberTypes(sweeps[0]), std::vector<int16_t>{113});
        const std::vector<FieldValue> parameters = Parameters(sweeps[0]);
        ASSERT_EQ(parameters.size(), 2u);
        // The expected values are converted explicitly to text and to double, so that the
        // FieldValue is built from the right type and not from a json value.
        EXPECT_EQ(parameters[0], FieldValue(c.parameters[0].get<std::string>()));
        EXPECT_EQ(parameters[1], FieldValue(c.parameters[1].get<double>()));
        EXPECT_EQ(log["undo"], OneUndoEvent("Create Sweep", false));
        EXPECT_EQ(Alerts(log), json::array());
    }
}

// Every refusal must give its own alert, make no sweep and leave the layer as it was. The dialog
// count tells how far the command got: 0 means it refused before asking anything, 1 means the
// dialog was shown as well.
TEST_F(SweepCommandTest, UnusableSelectionsAreRefusedAndLeaveTheDrawing) {
    struct Case {
        const char* what;
        std::string members;
        json alerts;
        size_t dialogs;
    };
    const std::string curve =
        R"({"type": 111, "name": "Wire", "selected": true,
            "shape": {"pieces": [[{"x": 0, "y": 0, "z": 0}, {"x": 0, "y": 500, "z": 0}]]}})";
    const std::string poly3D =
        R"({"type": 25, "name": "Guide", "selected": true,
            "shape": {"points3D": [{"x": 0, "y": 0, "z": 0}, {"x": 900, "y": 0, "z": 300}]}})";
    // The members are listed in drawing order, and the check on the locked case below relies on
    // that: the square is the second member there, at index 1.
    const Case cases[] = {
        {"a locked object is deselected",
         kRail + "," + Rectangle("Square", 0, 0, 200, R"(, "locked": true)"),
         {Alert(11003, 2)},
         0},
        {"one usable object sweeps nothing", kRail, {Alert(11003, 6)}, 1},
        {"a curve path with shapes and another curve",
         poly3D + "," + Rectangle("A", 0, 0, 100) + "," + Rectangle("B", 0, 0, 100) + "," + curve,
         {Alert(11003, 4)},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const json log = Play(RAIL_SWEEP_COMMAND_PLUGIN, Drawing(c.members));
        EXPECT_EQ(Alerts(log), c.alerts);
        EXPECT_EQ(log["dialogs"].size(), c.dialogs);
        EXPECT_TRUE(OfType(kProfileGroupObject).empty());
        // A copy, because the locked case patches it before the comparison.
        json layer = Layer();
        // Only the locked case expects no dialog, so the count doubles as the mark of that case.
        if (c.dialogs == 0) {
            // Only the locked square's selection changed.
            EXPECT_FALSE(layer["members"][1].value("selected", false));
            // With the selection put back, the comparison below proves that the deselection was
            // the only change to the layer.
            layer["members"][1]["selected"] = true;
        }
        EXPECT_EQ(layer, before);
    }
}

using TaperCommandTest = ProfileCommandTest;

// The locked rectangle comes first in the drawing, so a command that failed to skip it would show
// it in the profile and take its look. The oval is then the first usable shape, and its attributes
// are the ones expected on the prism.
TEST_F(TaperCommandTest, UnlockedShapesAreWrappedInSelectionOrderWithTheFirstOnesLook) {
    // Pen 0 and class 2 are set because they must not carry over: the prism gets the default pen
    // pattern and class 0, while fill, line weight and byClass are copied from here.
    const std::string oval =
        R"({"type": 4, "name": "Drum", "selected": true, "class": 2, "pen": 0,
            "lineWeight": 35, "fill": -3, "byClass": 4, "bounds": [500, 1000, 0, 1500]})";
    const json log = Play(SLOPED_PRISM_COMMAND_PLUGIN,
                          Drawing(Rectangle("Locked", 0, 0, 100, R"(, "locked": true)") + "," +
                                  oval + "," + Rectangle("Base", 2000, 0, 400)));
    EXPECT_NE(Named("Locked"), 0);
    // Skipped, but still selected, unlike in the sweep command, which deselects a locked object.
    EXPECT_TRUE(host->Doc().Find(Named("Locked"))->selected);
    EXPECT_EQ(Named("Drum"), 0);
    EXPECT_EQ(Named("Base"), 0);
    const std::vector<intptr_t> prisms = OfType(kProfileGroupObject);
    ASSERT_EQ(prisms.size(), 1u);
    const HostObject& prism = *host->Doc().Find(prisms[0]);
    // The types show the order: 4 is the oval and 3 the rectangle, as they were drawn. The prism's
    // own members, checked next, are one 113 for each of the two shapes.
    EXPECT_EQ(MemberTypes(prism.plugin.profile), (std::vector<int16_t>{4, 3}));
    EXPECT_EQ(MemberTypes(prisms[0]), (std::vector<int16_t>{113, 113}));
    EXPECT_EQ(prism.attributes.fillPattern, -3);
    EXPECT_EQ(prism.attributes.lineWeight, 35);
    EXPECT_EQ(prism.attributes.penPattern, host->Doc().Defaults().penPattern) << "none: default";
    EXPECT_EQ(prism.attributes.byClass, 4);
    EXPECT_EQ(prism.classIndex, 0) << "the active class";
    EXPECT_EQ(log["undo"], OneUndoEvent("Create Tapered Extrusion", false));
    EXPECT_EQ(log["services"], json::array({"2023"}));
}

// The two refusals differ in their undo event. With only texts and points the event is closed
// normally, while a prism that yields no solid cancels it. Either way the layer must equal its
// earlier state.
TEST_F(TaperCommandTest, NothingToWrapOrNoSolidLeavesTheDrawing) {
    // A kind whose default height is 0 makes no solid.
    const std::string flatKind =
        R"({"type": 47, "name": "SlopedPrism", "id": 1, "parameter": true,
            "fields": [{"name": "TaperAngle", "type": 3}, {"name": "Height", "type": 7}],
            "aux": [{"type": 48, "format": 1, "values": [0.0, 0.0]}]})";
    const std::string text =
        R"({"type": 10, "name": "Note", "selected": true, "shape": {"start": {"x": 5, "y": 5}}})";
    const std::string locus =
        R"({"type": 17, "name": "Spot", "selected": true, "shape": {"start": {"x": 9, "y": 9}}})";
    struct Case {
        const char* what;
        std::string drawing;
        json alerts;
        bool cancelled;
    };
    const Case cases[] = {
        {"texts and points only", Drawing(text + "," + locus), {Alert(11007, 2)}, false},
        {"no solid", Drawing(Rectangle("Base", 0, 0, 400), flatKind), {Alert(11007, 3)}, true},
    };
    // The flat kind goes in as the second argument of Drawing(), so only the second case runs with
    // a default height of 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const json log = Play(SLOPED_PRISM_COMMAND_PLUGIN, c.drawing);
        EXPECT_EQ(Alerts(log), c.alerts);
        EXPECT_EQ(log["undo"], OneUndoEvent("Create Tapered Extrusion", c.cancelled));
        EXPECT_EQ(Layer(), before);
    }
}

using HelixCommandTest = ProfileCommandTest;

// Unlike the sweep, which joins its selection into one object, this command makes one helix for
// each shape. Two squares therefore give two objects, but still a single undo event.
TEST_F(HelixCommandTest, EachSelectedShapeBecomesAHelixInOneUndoEvent) {
    const json log = Play(COIL_COMMAND_PLUGIN,
                          Drawing(Rectangle("A", 0, 0, 1000) + "," + Rectangle("B", 2000, 0, 500)));
    EXPECT_EQ(Named("A"), 0);
    EXPECT_EQ(Named("B"), 0);
    const std::vector<intptr_t> helices = OfType(kProfileGroupObject);
    ASSERT_EQ(helices.size(), 2u);
    for (const intptr_t helix : helices) {
        EXPECT_EQ(host->Doc().Find(helix)->plugin.pluginName, "Coil");
        EXPECT_EQ(MemberTypes(helix), std::vector<int16_t>{111});
    }
    EXPECT_EQ(log["undo"], OneUndoEvent("Create Helix", false));
    EXPECT_EQ(Alerts(log), json::array());
}

// Covers three stages of failure: no selection, a selection of the wrong kind, and a helix that
// fails after another was already made. The layer must be unchanged after each.
TEST_F(HelixCommandTest, RefusalsAndAFailedHelixLeaveTheDrawing) {
    const std::string text =
        R"({"type": 10, "name": "Note", "selected": true, "shape": {"start": {"x": 5, "y": 5}}})";
    struct Case {
        const char* what;
        std::string members;
        json alerts;
        json undo;
    };
    // With nothing selected the event has an empty name and is not cancelled. The other two cases
    // cancel a named event, and in the last one that also takes back the helix made from A and
    // restores A.
    const Case cases[] = {
        {"nothing selected",
         Rectangle("A", 0, 0, 100, R"(, "selected": false)"),
         {Alert(11009, 2)},
         OneUndoEvent("", false)},
        {"no shape or curve", text, {Alert(11009, 3)}, OneUndoEvent("Create Helix", true)},
        // The second rectangle has no extent: its path has no length.
        {"a helix without curve undoes the first one too",
         Rectangle("A", 0, 0, 1000) + "," + Rectangle("B", 2000, 0, 0),
         {Alert(11009, 4)},
         OneUndoEvent("Create Helix", true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const json log = Play(COIL_COMMAND_PLUGIN, Drawing(c.members));
        EXPECT_EQ(Alerts(log), c.alerts);
        EXPECT_EQ(log["undo"], c.undo);
        EXPECT_EQ(Layer(), before);
    }
}

// Follows one dialog through a refused and an accepted ok, then reads the values it stored. Four
// turns on a path of 4000 give a pitch of 4000 / 4 = 1000. The zeros typed into fields 13 and 15
// make the first ok fail, and only field 13 is typed again.
TEST_F(HelixCommandTest, TheDialogKeepsTurnsAndPitchTogetherAndChecksTheRadii) {
    // The rectangle's outline, 4000 long, is the path the dialog asks about.
    const json log = Play(COIL_COMMAND_PLUGIN, Drawing(Rectangle("A", 0, 0, 1000)),
                          R"({"dialogs": [[{"type": [8, "4"]}, {"type": [13, "0"]},
                                           {"type": [15, "0"]}, "ok", {"type": [13, "2"]},
                                           "ok"]]})");
    // One logged dialog shows that the refused ok kept the same dialog open and did not start a
    // second one.
    ASSERT_EQ(log["dialogs"].size(), 1u);
    EXPECT_EQ(log["dialogs"][0]["result"], 1);
    const intptr_t format = host->Doc().FormatNamed("Coil");
    // The values are read from the default record of the Coil kind, its auxiliary object of type
    // 48, and not from the helix that was made.
    const std::vector<FieldValue> defaults =
        host->Doc().Records().Values(format, host->Doc().FindAuxOfType(format, 48));
    ASSERT_EQ(defaults.size(), 8u);
    EXPECT_EQ(defaults[0], FieldValue(std::string("Turns")));
    EXPECT_EQ(defaults[1], FieldValue(4.0));
    EXPECT_EQ(defaults[2], FieldValue(1000.0)) << "the pitch derived from 4 turns";
    EXPECT_EQ(defaults[3], FieldValue(2.0));
    EXPECT_EQ(defaults[4], FieldValue(250.0)) << "the refused 0 showed the old value again";
}

} // namespace
