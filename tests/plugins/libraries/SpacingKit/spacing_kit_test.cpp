// SpacingKit in the simulated host: the state token's life, the plan and 3D
// dialogs answered by the scripted user, and the moves of every align
// reference and distribute mode, with locked and reference objects, the
// working frame of the current transform and left-out objects.
#include "LibraryFixture.h"
#include "ShapeDrawing.h"

#include "simhost/ShapeGeometry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

using namespace simhost;
using nlohmann::json;

namespace {

constexpr int32_t kPlan = 0;
constexpr int32_t kSpace = 1;

json Box(const std::string& name, double left, double bottom, double right, double top,
         bool locked = false) {
    json box = simhost::fixtures::BoxJson(3, top, left, bottom, right);
    box["name"] = name;
    box["selected"] = true;
    box["locked"] = locked;
    return box;
}

// Three boxes on a diagonal: x and y [0, 10], [12, 32] and [36, 46].
json Diagonal() {
    return {Box("A", 0, 0, 10, 10), Box("B", 12, 12, 32, 32), Box("C", 36, 36, 46, 46)};
}

class SpacingKitTest : public LibraryFixture {
protected:
    void SetUp() override { Load(SPACING_KIT_PLUGIN); }

    // Calls the function with the step and the token in a variable slot; the
    // block as the call left it.
    LibraryCallBlock Step(int32_t function, int32_t step, uint32_t token, int16_t kind = 4) {
        LibraryCallBlock block{};
        SetSlotLong(block.slots[0], step);
        SetSlotKind(block.slots[1], kind);
        SetSlotWord(block.slots[1], token);
        Call(function, block);
        return block;
    }
    uint32_t NewState() { return SlotWord(Step(kPlan, 1, 0).slots[1]); }
    void Run(int32_t function, uint32_t token, std::vector<UserAction> script) {
        host->User().QueueScript(std::move(script));
        Step(function, 3, token);
    }

    const HostObject& Object(const std::string& name) {
        return *host->Doc().Find(host->Doc().FindByName(name));
    }
    std::vector<double> Lefts() {
        return {Object("A").bounds.left, Object("B").bounds.left, Object("C").bounds.left};
    }
    std::vector<double> Bottoms() {
        return {Object("A").bounds.bottom, Object("B").bounds.bottom, Object("C").bounds.bottom};
    }
    const DialogItem& Item(int32_t item) {
        return *host->User().Find(host->User().Runs().back().dialog)->Find(item);
    }
};

TEST_F(SpacingKitTest, EveryReferenceAndModeMovesThePlanBoxesToTheirPlaces) {
    struct Case {
        const char* what;
        std::vector<UserAction> script;
        std::vector<double> lefts; // A, B, C after the run
        std::vector<double> bottoms;
    };
    const std::vector<double> lefts = {0, 12, 36};
    const Case cases[] = {
        {"x left edges", {UserAction::Hit(20), UserAction::Hit(15)}, {0, 0, 0}, lefts},
        {"x centres", {UserAction::Hit(20), UserAction::Hit(16)}, {18, 13, 18}, lefts},
        {"x right edges", {UserAction::Hit(20), UserAction::Hit(17)}, {36, 26, 36}, lefts},
        {"x left edges spaced", {UserAction::Hit(21), UserAction::Hit(15)}, {0, 18, 36}, lefts},
        {"x centres spaced", {UserAction::Hit(21), UserAction::Hit(16)}, {0, 13, 36}, lefts},
        {"x right edges spaced", {UserAction::Hit(21), UserAction::Hit(17)}, {0, 8, 36}, lefts},
        {"x equal gaps", {UserAction::Hit(21), UserAction::Hit(18)}, {0, 13, 36}, lefts},
        {"y top edges", {UserAction::Hit(25), UserAction::Hit(10)}, lefts, {36, 26, 36}},
        {"y centres", {UserAction::Hit(25), UserAction::Hit(11)}, lefts, {18, 13, 18}},
        {"y bottom edges", {UserAction::Hit(25), UserAction::Hit(12)}, lefts, {0, 0, 0}},
        {"y top edges spaced", {UserAction::Hit(26), UserAction::Hit(10)}, lefts, {0, 8, 36}},
        {"y centres spaced", {UserAction::Hit(26), UserAction::Hit(11)}, lefts, {0, 13, 36}},
        {"y bottom edges spaced", {UserAction::Hit(26), UserAction::Hit(12)}, lefts, {0, 18, 36}},
        {"y equal gaps", {UserAction::Hit(26), UserAction::Hit(13)}, lefts, {0, 13, 36}},
        {"both axes",
         {UserAction::Hit(20), UserAction::Hit(26), UserAction::Hit(13)},
         {0, 0, 0},
         {0, 13, 36}},
    };
    for (const Case& c : cases) {
        simhost::fixtures::LoadShapeDrawing(*host, Diagonal());
        const uint32_t token = NewState();
        std::vector<UserAction> script = c.script;
        script.push_back(UserAction::OK());
        Run(kPlan, token, script);
        EXPECT_EQ(Lefts(), c.lefts) << c.what;
        EXPECT_EQ(Bottoms(), c.bottoms) << c.what;
        EXPECT_EQ(Object("B").bounds.right - Object("B").bounds.left, 20) << c.what;
        const UndoEvent& event = host->Undo().Events().back();
        EXPECT_EQ(event.kind, 21);
        EXPECT_EQ(event.name, "Align and Space");
        EXPECT_FALSE(event.cancelled) << c.what;
        Step(kPlan, 2, token);
    }
}

TEST_F(SpacingKitTest, LockedObjectsAndASingleReferenceObjectBecomeTheReference) {
    const std::vector<UserAction> alignLeft = {UserAction::Hit(20), UserAction::Hit(15),
                                               UserAction::OK()};
    // One locked object: the others align to it and it stays.
    simhost::fixtures::LoadShapeDrawing(
        *host, {Box("A", 0, 0, 10, 10), Box("B", 12, 12, 32, 32, true), Box("C", 36, 36, 46, 46)});
    Run(kPlan, NewState(), alignLeft);
    EXPECT_EQ(Lefts(), (std::vector<double>{12, 12, 12}));

    // Two locked objects: their union; the unlocked one after them does not
    // widen it.
    simhost::fixtures::LoadShapeDrawing(*host,
                                        {Box("A", 0, 0, 10, 10), Box("B", 12, 12, 32, 32, true),
                                         Box("C", 36, 36, 46, 46, true), Box("D", -50, 0, -40, 5)});
    Run(kPlan, NewState(), alignLeft);
    EXPECT_EQ(Lefts(), (std::vector<double>{12, 12, 36}));
    EXPECT_EQ(Object("D").bounds.left, 12);

    // A single locus is the reference, locked objects or not.
    json locus = {{"type", 17},
                  {"name", "L"},
                  {"selected", true},
                  {"shape", {{"start", {{"x", 100}, {"y", 50}}}}},
                  {"bounds", {50, 100, 50, 100}}};
    json objects = {Box("A", 0, 0, 10, 10), Box("B", 12, 12, 32, 32, true), locus,
                    Box("C", 36, 36, 46, 46)};
    simhost::fixtures::LoadShapeDrawing(*host, objects);
    Run(kPlan, NewState(), alignLeft);
    EXPECT_EQ(Lefts(), (std::vector<double>{100, 12, 100}));
}

TEST_F(SpacingKitTest, EqualSortValuesFollowTheSelectionsDiagonal) {
    // P and Q share their left edge; spacing the left edges puts the one
    // nearer the far end of the diagonal second.
    struct Case {
        double rLeft;
        double qLeft;
        double pLeft;
    };
    for (const Case& c : {Case{40, 20, 0}, Case{-40, -20, 0}}) {
        simhost::fixtures::LoadShapeDrawing(*host, {Box("P", 0, -5, 10, 5), Box("Q", 0, 45, 10, 55),
                                                    Box("R", c.rLeft, 95, c.rLeft + 10, 105)});
        Run(kPlan, NewState(), {UserAction::Hit(21), UserAction::Hit(15), UserAction::OK()});
        EXPECT_EQ(Object("Q").bounds.left, c.qLeft) << c.rLeft;
        EXPECT_EQ(Object("P").bounds.left, c.pLeft) << c.rLeft;
    }
}

TEST_F(SpacingKitTest, DialogItemsAndPictureFollowEachEvent) {
    simhost::fixtures::LoadShapeDrawing(*host, Diagonal());
    const uint32_t token = NewState();
    // x aligned left, y spaced by centres.
    Run(kPlan, token,
        {UserAction::Hit(20), UserAction::Hit(26), UserAction::Hit(11), UserAction::Cancel()});
    EXPECT_EQ(Item(30).value, 14132);
    EXPECT_TRUE(Item(20).checked);
    EXPECT_FALSE(Item(21).checked);
    EXPECT_TRUE(Item(15).checked);
    EXPECT_FALSE(Item(18).enabled);
    EXPECT_TRUE(Item(13).enabled);
    EXPECT_TRUE(Item(11).checked);
    EXPECT_FALSE(Item(10).checked);

    // Spacing after aligning unchecks the align box and offers equal gaps;
    // aligning again with equal gaps chosen chooses the centres instead.
    Run(kPlan, token,
        {UserAction::Hit(20), UserAction::Hit(21), UserAction::Hit(18), UserAction::Hit(20),
         UserAction::Cancel()});
    EXPECT_TRUE(Item(20).checked);
    EXPECT_FALSE(Item(21).checked);
    EXPECT_TRUE(Item(16).checked);
    EXPECT_FALSE(Item(18).checked);
    EXPECT_FALSE(Item(18).enabled);
    // x centres (1), y left alone (56).
    EXPECT_EQ(Item(30).value, 14100 + 1 + 56);
    // Unchecking the align box disables every radio of the axis.
    Run(kPlan, token, {UserAction::Hit(20), UserAction::Hit(20), UserAction::Cancel()});
    EXPECT_FALSE(Item(20).checked);
    for (const int32_t radio : {15, 16, 17, 18})
        EXPECT_FALSE(Item(radio).enabled) << radio;
    EXPECT_EQ(Item(30).value, 14100 + 7 + 56);
    EXPECT_EQ(Lefts(), (std::vector<double>{0, 12, 36})) << "cancelled runs move nothing";
}

TEST_F(SpacingKitTest, CancelKeepsThePreviousSettingsAndThe3DDefaultsServeThePlan) {
    simhost::fixtures::LoadShapeDrawing(*host, Diagonal());
    uint32_t token = NewState();
    Run(kPlan, token, {UserAction::Hit(21), UserAction::Hit(17), UserAction::OK()});
    EXPECT_EQ(Lefts(), (std::vector<double>{0, 8, 36}));
    // Changed, then cancelled: the next run opens on the confirmed settings.
    Run(kPlan, token, {UserAction::Hit(20), UserAction::Hit(25), UserAction::Cancel()});
    Run(kPlan, token, {UserAction::Cancel()});
    EXPECT_TRUE(Item(21).checked);
    EXPECT_FALSE(Item(20).checked);
    EXPECT_TRUE(Item(17).checked);
    EXPECT_FALSE(Item(25).checked);

    // The 3D dialog first: its y default (the bottom edges) shows in the plan
    // dialog; a cancelled first dialog sets no defaults.
    token = NewState();
    Run(kSpace, token, {UserAction::OK()});
    Run(kPlan, token, {UserAction::Cancel()});
    EXPECT_TRUE(Item(12).checked);
    EXPECT_FALSE(Item(25).checked);
    token = NewState();
    Run(kSpace, token, {UserAction::Cancel()});
    Run(kPlan, token, {UserAction::Cancel()});
    EXPECT_TRUE(Item(10).checked);
}

TEST_F(SpacingKitTest, TheSpaceFunctionWorksInTheCurrentTransformsAxes) {
    // The current transform turns x onto y: aligning the working x low edges
    // aligns the world bottoms and leaves x alone.
    simhost::fixtures::LoadShapeDrawing(*host, Diagonal());
    host->Doc().Find(host->Doc().ActiveLayer())->layer.transform = {0, 1, 0, -1, 0, 0,
                                                                    0, 0, 1, 0,  0, 0};
    const uint32_t token = NewState();
    Run(kSpace, token,
        {UserAction::Hit(5), UserAction::Hit(8), UserAction::Hit(10), UserAction::OK()});
    EXPECT_EQ(Lefts(), (std::vector<double>{0, 12, 36}));
    EXPECT_EQ(Bottoms(), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(Item(27).text, "Plane X");
    EXPECT_EQ(host->Undo().Events().back().name, "Align and Space in 3D");

    // World axes: the same choice aligns the left edges.
    simhost::fixtures::LoadShapeDrawing(*host, Diagonal());
    Run(kSpace, token, {UserAction::Hit(4), UserAction::OK()});
    EXPECT_EQ(Item(27).text, "X");
    EXPECT_EQ(Lefts(), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(Bottoms(), (std::vector<double>{0, 12, 36}));
}

TEST_F(SpacingKitTest, TheSpaceFunctionAlignsHeightsAndLeavesMarkedObjectsOut) {
    auto poly = [](const std::string& name, double z, double height) {
        json points = json::array();
        for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {10, 0}, {10, 10}})
            for (const double h : {z, z + height})
                points.push_back({{"x", x}, {"y", y}, {"z", h}});
        return json{{"type", 25},
                    {"name", name},
                    {"selected", true},
                    {"shape", {{"points3D", points}}},
                    {"bounds", {10, 0, 0, 10}}};
    };
    json marked = poly("M", 500, 10);
    marked["variables"]["651"] = {{"bool", true}};
    json kept = poly("N", 200, 10);
    kept["variables"]["651"] = {{"bool", false}};
    simhost::fixtures::LoadShapeDrawing(
        *host, {poly("A", 0, 10), poly("B", 30, 20), poly("C", 100, 5), marked, kept});
    // z: align the tops.
    Run(kSpace, NewState(), {UserAction::Hit(20), UserAction::Hit(24), UserAction::OK()});
    auto low = [this](const std::string& name) { return Object(name).shape.points3D[0].z; };
    EXPECT_EQ(low("A"), 200);
    EXPECT_EQ(low("B"), 190);
    EXPECT_EQ(low("C"), 205);
    EXPECT_EQ(low("M"), 500) << "left out";
    const std::vector<LogEntry> messages = [this] {
        std::vector<LogEntry> shown;
        for (const LogEntry& entry : host->Log().Entries())
            if (entry.kind == LogKind::Message)
                shown.push_back(entry);
        return shown;
    }();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].list, 11000);
    EXPECT_EQ(messages[0].item, 4);
}

TEST_F(SpacingKitTest, ObjectsWithoutExtentKeepTheirPlace) {
    // E's bounds are empty (its left lies right of its right): it neither
    // sets the reference nor takes part in the spacing, and is not moved.
    json objects = Diagonal();
    objects.insert(objects.begin(), Box("E", 20, 0, 30, 5));
    struct Case {
        std::vector<UserAction> script;
        std::vector<double> lefts;
    };
    const Case cases[] = {
        {{UserAction::Hit(21), UserAction::Hit(15), UserAction::OK()}, {0, 18, 36}},
        {{UserAction::Hit(20), UserAction::Hit(17), UserAction::OK()}, {36, 26, 36}},
    };
    for (const Case& c : cases) {
        simhost::fixtures::LoadShapeDrawing(*host, objects);
        host->Doc().Find(host->Doc().FindByName("E"))->bounds = {0, 30, 5, 20};
        Run(kPlan, NewState(), c.script);
        EXPECT_EQ(Lefts(), c.lefts);
        EXPECT_EQ(std::min(Object("E").bounds.left, Object("E").bounds.right), 20);
    }
    // A state that ran before on wider objects: its old reference box plays
    // no part when the first object of the next run has no extent.
    const uint32_t token = NewState();
    simhost::fixtures::LoadShapeDrawing(*host,
                                        {Box("A", 100, 0, 110, 10), Box("B", 150, 0, 200, 10)});
    Run(kPlan, token, {UserAction::Hit(20), UserAction::Hit(17), UserAction::OK()});
    ASSERT_EQ(Object("A").bounds.right, 200);
    simhost::fixtures::LoadShapeDrawing(*host, objects);
    host->Doc().Find(host->Doc().FindByName("E"))->bounds = {0, 30, 5, 20};
    Run(kPlan, token, {UserAction::OK()});
    EXPECT_EQ(Lefts(), (std::vector<double>{36, 26, 36}));
}

TEST_F(SpacingKitTest, ARunThatMovesNothingLeavesNoUndoEvent) {
    simhost::fixtures::LoadShapeDrawing(*host, {Box("A", 0, 0, 10, 10), Box("B", 0, 20, 10, 30)});
    const size_t before = host->Undo().Events().size();
    Run(kPlan, NewState(), {UserAction::Hit(20), UserAction::Hit(15), UserAction::OK()});
    ASSERT_EQ(host->Undo().Events().size(), before + 1);
    EXPECT_TRUE(host->Undo().Events().back().cancelled);
}

TEST_F(SpacingKitTest, TokensAndSlotsGuardTheState) {
    simhost::fixtures::LoadShapeDrawing(*host, Diagonal());
    EXPECT_EQ(initResult, 0);
    // Slot 0 becomes a 32-bit integer on every call; nothing else happens
    // without a variable in slot 1.
    LibraryCallBlock block = Step(kPlan, 1, 0, 3);
    EXPECT_EQ(SlotKind(block.slots[0]), 3);
    EXPECT_EQ(SlotWord(block.slots[1]), 0u);
    const size_t allocations = host->Memory().BlockCount();

    const uint32_t token = NewState();
    ASSERT_NE(token, 0u);
    EXPECT_LT(token, 0x10000u) << "a token, not an address";
    EXPECT_EQ(host->Memory().BlockCount(), allocations + 1);
    // A forged token runs nothing and frees nothing.
    Run(kPlan, token + 1, {UserAction::OK()});
    Step(kPlan, 2, token + 1);
    EXPECT_TRUE(host->User().Runs().empty());
    EXPECT_EQ(host->Memory().BlockCount(), allocations + 1);
    // Released once; the freed token no longer runs.
    EXPECT_EQ(SlotWord(Step(kSpace, 2, token).slots[1]), 0u);
    EXPECT_EQ(host->Memory().BlockCount(), allocations);
    EXPECT_EQ(SlotWord(Step(kPlan, 2, token).slots[1]), token);
    Run(kPlan, token, {UserAction::OK()});
    EXPECT_TRUE(host->User().Runs().empty());

    // A failed allocation leaves the variable at 0.
    host->Memory().FailAllocation(1);
    EXPECT_EQ(NewState(), 0u);

    // More objects than 16-bit counts hold show no dialog either.
    Document& doc = host->Doc();
    for (int i = 0; i < 32768 - 3; ++i) {
        const intptr_t object = doc.CreateObject(kRectangleObject);
        doc.AddToContainer(object, doc.ActiveLayer());
        doc.Find(object)->selected = true;
    }
    ASSERT_EQ(doc.Selection().size(), 32768u);
    Run(kPlan, NewState(), {UserAction::OK()});
    EXPECT_TRUE(host->User().Runs().empty());

    // One selected object shows no dialog.
    simhost::fixtures::LoadShapeDrawing(*host, json::array({Box("A", 0, 0, 10, 10)}));
    Run(kPlan, NewState(), {UserAction::OK()});
    EXPECT_TRUE(host->User().Runs().empty());
    EXPECT_EQ(CallWithoutBlock(kPlan), 0);
    EXPECT_EQ(module->Call(host->Callback(), -2), 0);
}

} // namespace
