// Tools and the view through the SDK stubs: clicks and the cursor as a
// script sets them, picking, the mode bar and data bar, handles and edit
// fields, feedback, redraw, zoom and centre; and the plan view as SVG.
#include "DrawingFixture.h"

#include "simhost/DocumentSvg.h"

#include "HostRoutines.h"
#include "Rect2D.h"
#include "Vector2D.h"
#include "Vector3D.h"

#include <gmock/gmock.h>

using namespace simhost;
using namespace simhost::fixtures;
using ::testing::HasSubstr;

namespace {

// Checks the host's tool and view calls against the state behind them, which host.Tool(),
// host.View() and host.Log() expose. Data runs both ways: some tests write clicks, a pick or an
// active handle into the session and read them back through a call, others make the calls and then
// look at what the session recorded. Results come back through addresses of locals, so a local
// that is used twice still holds the earlier answer. The checks within a test build on each other,
// so their order matters.
class ToolViewTest : public DrawingTest {};

TEST_F(ToolViewTest, ClicksAndCursorComeFromTheToolSession) {
    ToolSession& tool = host.Tool();
    tool.clicks = {{1, 2, 0}, {3, 4, 5}};
    tool.cursor = {7, 8, 9};
    EXPECT_EQ(HostGetClickCount(cb), 2);
    Vector2D point;
    // Click indexes start at 0: with two clicks, 1 is the second one, (3, 4), while 2 and -1 lie
    // outside the list and fail.
    EXPECT_TRUE(HostGetClickPoint(cb, 1, AddressOf(&point)));
    EXPECT_EQ(point, Vector2D(3, 4));
    EXPECT_FALSE(HostGetClickPoint(cb, 2, AddressOf(&point)));
    EXPECT_FALSE(HostGetClickPoint(cb, -1, AddressOf(&point)));
    Point3D point3;
    // The same click with its height: the 5 that the two-dimensional call had no room for.
    EXPECT_TRUE(HostGetClickPoint3D(cb, 1, AddressOf(&point3)));
    EXPECT_EQ(point3.z, 5);
    EXPECT_TRUE(HostGetCursorPoint(cb, AddressOf(&point)));
    EXPECT_EQ(point, Vector2D(7, 8));
    EXPECT_TRUE(HostGetCursorPoint3D(cb, AddressOf(&point3)));
    EXPECT_EQ(point3.z, 9);

    // With two clicks both the one-click and the two-click status are 1, so a status means "at
    // least that many". The polyline status stays 0 because the last two clicks differ.
    EXPECT_EQ(HostGetOneClickToolStatus(cb), 1);
    EXPECT_EQ(HostGetTwoClickToolStatus(cb), 1);
    EXPECT_EQ(HostGetThreeClickToolStatus(cb), 0);
    EXPECT_EQ(HostGetPolylineToolStatus(cb), 0);
    tool.clicks.push_back(tool.clicks.back()); // a double click ends a polyline
    EXPECT_EQ(HostGetPolylineToolStatus(cb), 1);
    // Takes off just the repeated click, so the count goes from 3 back to 2.
    EXPECT_TRUE(HostDiscardLastClick(cb));
    EXPECT_EQ(HostGetClickCount(cb), 2);
    EXPECT_TRUE(HostResetToolClicks(cb));
    EXPECT_EQ(HostGetClickCount(cb), 0);
    // With the list already empty there is nothing to discard, and the call reports that as a
    // failure.
    EXPECT_FALSE(HostDiscardLastClick(cb));
    EXPECT_EQ(HostGetToolStatusKind0(cb), 0);
}

// A pick is stored as a handle plus details, so it can outlast its object. The test deletes the
// object in between to show that a dead handle is not handed out.
TEST_F(ToolViewTest, PickingReportsTheObjectUnderTheCursorWhileItLives) {
    const intptr_t wall = Named("North Wall");
    host.Tool().pick = {wall, 2, 7, {1500, 5050}};
    intptr_t object = 0;
    int16_t kind = 0;
    int32_t value = 0;
    HostPickObjectAtCursor(cb, AddressOf(&object), AddressOf(&kind), AddressOf(&value));
    EXPECT_EQ(std::tuple(object, kind, value), std::tuple(wall, 2, 7));
    Vector2D point;
    HostGetPickPoint(cb, AddressOf(&point), AddressOf(&value));
    EXPECT_EQ(point, Vector2D(1500, 5050));
    HostDeleteObject(cb, wall, 1);
    // object and kind still hold the wall and 2 from the first call, so zeros here mean that the
    // call writes its results even when there is nothing to report.
    HostPickObjectAtCursor(cb, AddressOf(&object), AddressOf(&kind), AddressOf(&value));
    EXPECT_EQ(std::tuple(object, kind, value), std::tuple(0, 0, 0));
}

// The calls number mode groups and data bar fields from 1, while the vectors in the session start
// at 0: group 2 is modeGroups[1] and field 1 is dataBar[0].
TEST_F(ToolViewTest, ModeBarAndDataBar) {
    // The 2 is the value the group starts with and the 3 is how many of the picture arguments
    // count, so the closing zeros are not stored as pictures.
    HostAddModeRadioGroup(cb, 2, 3, 101, 102, 103, 0, 0, 0);
    HostAddModeButton(cb, 200);
    ASSERT_EQ(host.Tool().modeGroups.size(), 2u);
    EXPECT_THAT(host.Tool().modeGroups[0].pictureIds, ::testing::ElementsAre(101, 102, 103));
    EXPECT_EQ(HostGetModeGroupValue(cb, 1), 2);
    // Two groups exist, so 3 is out of range and reads as 0.
    EXPECT_EQ(HostGetModeGroupValue(cb, 3), 0);
    HostEnableModeGroup(cb, 2, 0);
    EXPECT_FALSE(host.Tool().modeGroups[1].enabled);

    HostSetDataBarField(cb, 1, 65, PString("Offset").Address());
    HostSetDataBarValue(cb, 1, 12.5);
    HostSetDataBarField(cb, 2, 65, PString("Mode").Address());
    HostSetDataBarText(cb, 2, PString("Both").Address());
    HostSetDataBarValue(cb, 7, 1.0); // no such field
    HostUpdateDataBar(cb, 0);
    EXPECT_EQ(host.Tool().dataBar[0].label, "Offset");
    EXPECT_EQ(host.Tool().dataBar[0].value, 12.5);
    EXPECT_EQ(host.Tool().dataBar[1].text, "Both");
    // Setting fields, values and texts does not count as an update; the counter moves for the
    // HostUpdateDataBar call alone.
    EXPECT_EQ(host.Tool().dataBarUpdates, 1);
    HostClearDataBar(cb);
    // Clearing keeps the entry in place and marks it unused with kind 0.
    EXPECT_EQ(host.Tool().dataBar[0].kind, 0);
    HostSetMessageText(cb, PString("Click the ridge").Address());
    EXPECT_THAT(host.Log().Texts(LogKind::Message), ::testing::ElementsAre("Click the ridge"));
}

// Drawing calls append to one list in the session, so a position in the list identifies the call:
// 0 is the line and 3 is the arc.
TEST_F(ToolViewTest, FeedbackIsRecordedInOrder) {
    Vector2D a(0, 0), b(10, 5);
    Rect2D r(0, 10, 10, 0);
    HostDrawLine(cb, AddressOf(&a), AddressOf(&b));
    HostDrawRect(cb, AddressOf(&r));
    HostDrawOval(cb, AddressOf(&r));
    HostDrawArc(cb, AddressOf(&r), 0.0, 90.0);
    HostDrawObject(cb, Named("Slab"), 1);
    HostDrawObjectFeedback(cb, Named("Slab"));
    HostDrawDefaultToolFeedback(cb);
    const Point3D p(0, 0, 0), q(1, 1, 1);
    HostDrawLine3D(cb, AddressOf(&p), AddressOf(&q));
    std::vector<FeedbackKind> kinds;
    for (const Feedback& f : host.Tool().feedback)
        kinds.push_back(f.kind);
    // HostDrawObject and HostDrawObjectFeedback both leave an entry of kind Object, hence the two
    // in a row.
    EXPECT_THAT(kinds, ::testing::ElementsAre(FeedbackKind::Line, FeedbackKind::Rect,
                                              FeedbackKind::Oval, FeedbackKind::Arc,
                                              FeedbackKind::Object, FeedbackKind::Object,
                                              FeedbackKind::Default, FeedbackKind::Line3D));
    EXPECT_EQ(host.Tool().feedback[0].to.x, 10);
    EXPECT_EQ(host.Tool().feedback[3].sweep, 90);

    // The whole drawing as text, so that a stray object anywhere in it would show up in the
    // comparison below.
    const std::string before = SaveDrawingJson(host);
    const intptr_t id = HostAddToolFeedbackObject(cb, Named("Slab"));
    ASSERT_NE(id, 0);
    EXPECT_EQ(SaveDrawingJson(host), before); // the copy is not in the drawing
    HostRemoveToolFeedbackObject(cb, id);
    EXPECT_TRUE(host.Tool().feedbackObjects.empty());
    // Object 0 gives nothing to copy, and the answer is 0 instead of an id.
    EXPECT_EQ(HostAddToolFeedbackObject(cb, 0), 0);
}

TEST_F(ToolViewTest, HandlesAndEditFieldsOfTheObjectTool) {
    const Point3D corner(10, 20, 30);
    const intptr_t handle =
        HostAddToolHandle(cb, 1, AddressOf(&corner), 401, PString("Top").Address());
    ASSERT_NE(handle, 0);
    // Starts at a value that the call does not give, so the 0 below shows that it is written even
    // when no handle is active.
    uint8_t flag = 9;
    Point3D at;
    EXPECT_EQ(HostGetActiveToolHandle(cb, AddressOf(&flag), AddressOf(&at)), 0);
    EXPECT_EQ(flag, 0);
    // Adding a handle does not activate it. The test does so in the session, using the id that
    // HostAddToolHandle returned.
    host.Tool().activeHandle = static_cast<int32_t>(handle);
    EXPECT_EQ(HostGetActiveToolHandle(cb, AddressOf(&flag), AddressOf(&at)), handle);
    EXPECT_EQ(std::tuple(flag, at.z), std::tuple(1, 30.0));
    HostRemoveToolHandle(cb, handle);
    // activeHandle was not reset by the test, yet the removed handle is no longer reported.
    EXPECT_EQ(HostGetActiveToolHandle(cb, AddressOf(&flag), AddressOf(&at)), 0);

    int32_t field = 0;
    EXPECT_TRUE(HostCreateToolField(cb, 1, AddressOf(&field)));
    EXPECT_TRUE(HostSetToolFieldText(cb, field, 0, PString("Height").Address()));
    // The number after the field id selects a slot within the field: the label went to slot 0, and
    // the angle below ends up in values[2].
    EXPECT_TRUE(HostSetToolFieldEditText(cb, field, 1, PString("2400").Address()));
    const double length = 2400, angle = 30;
    EXPECT_TRUE(HostSetToolFieldLength(cb, field, 1, AddressOf(&length)));
    EXPECT_TRUE(HostSetToolFieldAngle(cb, field, 2, AddressOf(&angle)));
    EXPECT_TRUE(HostActivateToolField(cb, field));
    EXPECT_EQ(host.Tool().fields[field].labels[0], "Height");
    EXPECT_EQ(host.Tool().fields[field].values[2], 30);
    EXPECT_TRUE(HostDeleteToolField(cb, field));
    // The deleted field was the active one, so the host has to drop it as active too; 0 means that
    // no field is active.
    EXPECT_EQ(host.Tool().activeField, 0);
    EXPECT_FALSE(HostDeleteToolField(cb, field));
    EXPECT_FALSE(HostSetToolFieldText(cb, field, 0, PString("x").Address()));
    EXPECT_FALSE(HostActivateToolField(cb, field));
    // Unlike the id of a deleted field, 0 is accepted: it stands for no field.
    EXPECT_TRUE(HostActivateToolField(cb, 0));

    const std::array<double, 6> axis{0, 0, 0, 0, 0, 1};
    HostSetToolDragAxis(cb, AddressOf(&axis));
    EXPECT_EQ(host.Tool().dragAxis, axis);
    HostNotifyTool(cb);
    EXPECT_EQ(host.Tool().notifications, 1);
}

TEST_F(ToolViewTest, RedrawZoomCentreAndScreen) {
    EXPECT_TRUE(HostGetRedrawEnabled(cb));
    HostRedrawAll(cb);
    HostSetRedrawEnabled(cb, 0);
    EXPECT_FALSE(HostGetRedrawEnabled(cb));
    Rect2D r(0, 1, 1, 0);
    HostRedrawRect(cb, AddressOf(&r)); // not while redrawing is off
    // The full redraw counted and the rectangle did not, which leaves 1 and not 2.
    EXPECT_EQ(host.View().redrawCount, 1);
    HostSetRedrawEnabled(cb, 1);

    Vector2D centre(4000, 2500);
    HostSetViewCenter(cb, AddressOf(&centre));
    Vector2D got;
    HostGetViewCenter(cb, AddressOf(&got));
    EXPECT_EQ(got, centre);
    double length = 0;
    HostPixelsToWorld(cb, 72, AddressOf(&length));
    EXPECT_DOUBLE_EQ(length, 25.4); // one inch at zoom 1
    HostSetViewZoom(cb, 2.0);
    HostSetViewZoom(cb, -1.0); // refused
    // At zoom 2 the same 72 pixels cover half the length, 25.4 / 2 = 12.7. Had the zoom of -1 been
    // stored, the result would differ.
    HostPixelsToWorld(cb, 72, AddressOf(&length));
    EXPECT_DOUBLE_EQ(length, 12.7);
    EXPECT_EQ(HostGetScreenResolution(cb), 72);
    std::array<int16_t, 4> window{};
    EXPECT_TRUE(HostGetViewWindowRect(cb, AddressOf(&window)));
    EXPECT_GT(window[3], 0);
    host.View().userOrigin = {100, 200};
    EXPECT_TRUE(HostGetUserOrigin(cb, AddressOf(&got)));
    EXPECT_EQ(got, Vector2D(100, 200));
}

// SVG's y axis points down, so the expected texts carry each y with its sign turned: the line from
// (1000, 1000) to (2000, 3000) appears as 1000,-1000 2000,-3000.
TEST_F(ToolViewTest, PlanViewSvgShowsTheVisibleObjects) {
    Vector2D a(1000, 1000), b(2000, 3000);
    HostCreateLine(cb, AddressOf(&a), AddressOf(&b));
    const std::string svg = DrawingSvg(host);
    EXPECT_THAT(svg, HasSubstr("<svg xmlns=\"http://www.w3.org/2000/svg\""));
    EXPECT_THAT(svg, HasSubstr("<g id=\"Ground\">"));
    EXPECT_THAT(svg, HasSubstr("points=\"0,-5000 8000,-5000 8000,0 0,0\"")); // the slab
    EXPECT_THAT(svg, HasSubstr("points=\"0,-5050 8000,-5050\" stroke-width=\"100\""));
    EXPECT_THAT(svg, HasSubstr("points=\"1000,-1000 2000,-3000\""));
    // The roof's layer is hidden.
    EXPECT_THAT(svg, ::testing::Not(HasSubstr("id=\"Roof\"")));
    const std::string path = ::testing::TempDir() + "/plan.svg";
    std::string error;
    EXPECT_TRUE(SaveDrawingSvg(host, path, error)) << error;
    // The folder does not exist, so opening the file fails; the caller learns of it from the
    // result and the reason in error.
    EXPECT_FALSE(SaveDrawingSvg(host, "/nonexistent/folder/plan.svg", error));
    EXPECT_THAT(error, HasSubstr("cannot be written"));
}

} // namespace
