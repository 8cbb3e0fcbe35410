// Undo events through the SDK stubs: a cancelled event leaves the drawing as
// it was when the event began, a finished one keeps its changes, and "has
// changes" tells the truth.
#include "DrawingFixture.h"

#include "simhost/DocumentDump.h"

#include "HostObjectTypes.h"
#include "HostRoutines.h"
#include "Rect2D.h"
#include "Vector2D.h"

#include <gmock/gmock.h>

#include <vector>

using namespace simhost;
using namespace simhost::fixtures;

namespace {

class UndoTest : public DrawingTest {
protected:
    // The drawing as the file and the text dump show it.
    std::string State() { return SaveDrawingJson(host) + DumpDrawing(host); }
};

TEST_F(UndoTest, CancelRestoresTheDrawingAsAtBegin) {
    const std::string before = State();
    const intptr_t wall = Named("North Wall");
    const intptr_t slab = Named("Slab");
    HostSetUndoCancelPoint(cb);
    HostBeginUndoEvent(cb, 21);
    HostSetUndoEventName(cb, PString("Edit").Address());
    EXPECT_FALSE(HostUndoEventHasChanges(cb));

    Vector2D a(1, 2), b(30, 40);
    const intptr_t line = HostCreateLine(cb, AddressOf(&a), AddressOf(&b));
    EXPECT_TRUE(HostRecordUndoCreate(cb, line));
    EXPECT_TRUE(HostRecordUndoChange(cb, wall));
    HostMoveObject(cb, wall, 10.0, 20.0);
    HostSetLineWeight(cb, wall, 70);
    HostSetObjectName(cb, wall, PString("Renamed").Address());
    EXPECT_TRUE(HostRecordUndoDelete(cb, slab));
    HostDeleteObject(cb, slab, 1);
    HostSetClassVisible(cb, 1, 0);
    EXPECT_TRUE(HostUndoEventHasChanges(cb));
    ASSERT_NE(State(), before);

    HostCancelUndoEvent(cb);
    EXPECT_EQ(State(), before);
    // Handles held by plug-ins stay good: the deleted slab is back under its
    // handle, and the new line is gone.
    EXPECT_EQ(Named("Slab"), slab);
    EXPECT_EQ(HostGetObjectType(cb, slab), 3);
    EXPECT_EQ(HostGetObjectType(cb, line), 0);
    ASSERT_EQ(host.Undo().Events().size(), 1u);
    EXPECT_TRUE(host.Undo().Events()[0].cancelled);
    EXPECT_EQ(host.Undo().Events()[0].name, "Edit");
    EXPECT_EQ(host.Undo().Events()[0].records.size(), 3u);
}

TEST_F(UndoTest, EndedEventKeepsItsChangesAndLaterCancelsChangeNothing) {
    HostSetUndoCancelPoint(cb);
    HostBeginUndoEvent(cb, 21);
    HostDeleteObject(cb, Named("Slab"), 1);
    HostEndUndoEvent(cb);
    const std::string after = State();
    EXPECT_EQ(Named("Slab"), 0);
    EXPECT_FALSE(HostUndoEventHasChanges(cb));
    HostCancelUndoEvent(cb); // no event is open
    EXPECT_EQ(State(), after);
    EXPECT_FALSE(host.Undo().Events()[0].cancelled);
}

TEST_F(UndoTest, HasChangesIsHonest) {
    HostBeginUndoEvent(cb, 17);
    const intptr_t wall = Named("South Wall");
    // Recording an object without changing it is no change.
    EXPECT_TRUE(HostRecordUndoChange(cb, wall));
    EXPECT_FALSE(HostUndoEventHasChanges(cb));
    HostSetObjectSelected(cb, wall, 1);
    EXPECT_TRUE(HostUndoEventHasChanges(cb));
    // A change undone by hand is no change either.
    HostSetObjectSelected(cb, wall, 0);
    EXPECT_FALSE(HostUndoEventHasChanges(cb));
    HostEndUndoEvent(cb);
}

TEST_F(UndoTest, NestedEventsJoinTheOuterOneAndCancelRestoresAll) {
    const std::string before = State();
    HostBeginUndoEvent(cb, 21);
    HostDeleteObject(cb, Named("Slab"), 1);
    HostBeginUndoEvent(cb, 21);
    HostDeleteObject(cb, Named("South Wall"), 1);
    HostEndUndoEvent(cb);
    EXPECT_TRUE(host.Undo().IsOpen());
    HostCancelUndoEvent(cb);
    EXPECT_FALSE(host.Undo().IsOpen());
    EXPECT_EQ(State(), before);
    EXPECT_EQ(host.Undo().Events().size(), 1u);
}

TEST_F(UndoTest, CancelPointTakenBeforeBeginIsWhereCancelReturns) {
    HostSetUndoCancelPoint(cb);
    const std::string atCancelPoint = State();
    HostBeginUndoEvent(cb, 21);
    Rect2D r(0, 100, 100, 0);
    HostCreateRectangle(cb, AddressOf(&r));
    HostCancelUndoEvent(cb);
    EXPECT_EQ(State(), atCancelPoint);
}

TEST_F(UndoTest, RecordingNeedsAnOpenEventAndALiveObject) {
    EXPECT_FALSE(HostRecordUndoChange(cb, Named("Slab")));
    HostBeginUndoEvent(cb, 21);
    EXPECT_FALSE(HostRecordUndoCreate(cb, 12345));
    EXPECT_TRUE(HostRecordUndoCreate(cb, Named("Slab")));
    HostEndUndoEvent(cb);
}

TEST_F(UndoTest, PreparedObjectsAreRecordedInTheOpenEvent) {
    HostPrepareObjectsForChange(cb, 0, 1); // no event: nothing to record in
    HostBeginUndoEvent(cb, 21);
    HostPrepareObjectsForChange(cb, 0, 1);
    HostPrepareObjectsForChange(cb, Named("South Wall"), 0);
    HostEndUndoEvent(cb);
    const auto& records = host.Undo().Events().back().records;
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].second, Named("Slab"));
    EXPECT_EQ(records[1].second, Named("North Wall"));
    EXPECT_EQ(records[2], std::pair(UndoRecordKind::Change, Named("South Wall")));
}

TEST_F(UndoTest, ObjectsMadeAndDeletedInsideACancelledEventLeaveNoTrace) {
    const std::string before = State();
    HostBeginUndoEvent(cb, 21);
    const intptr_t polygon = HostCreatePolygon(cb);
    HostDeleteObject(cb, polygon, 1);
    HostCancelUndoEvent(cb);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(HostGetObjectType(cb, polygon), 0);
}

TEST_F(UndoTest, ConfirmationIsAskedOfTheScriptedUser) {
    EXPECT_TRUE(HostConfirmNoUndo(cb));
    host.User().confirmations = {false};
    EXPECT_FALSE(HostConfirmNoUndo(cb));
    EXPECT_TRUE(HostConfirmNoUndo(cb));
}

// The user's undo after plug-ins ran: the last kept event loses what was
// created in it, plug-in objects included, which the host records itself.
TEST_F(UndoTest, UserUndoTakesBackTheCreationsOfTheLastKeptEvent) {
    Vector2D a(1, 2), b(30, 40);
    HostBeginUndoEvent(cb, 21);
    const intptr_t line = HostCreateLine(cb, AddressOf(&a), AddressOf(&b));
    HostRecordUndoCreate(cb, line);
    const intptr_t member =
        HostCreatePluginObject(cb, PString("FramingMember").Address(), AddressOf(&a), 45.0);
    const intptr_t gone =
        HostCreatePluginObject(cb, PString("FramingMember").Address(), AddressOf(&b), 0.0);
    ASSERT_NE(member, 0);
    HostDeleteObject(cb, gone, 0);
    HostEndUndoEvent(cb);
    ASSERT_EQ(host.Undo().Events()[0].records.size(), 3u);
    // A cancelled event is no step to undo.
    HostSetUndoCancelPoint(cb);
    HostBeginUndoEvent(cb, 21);
    EXPECT_FALSE(host.Undo().UndoLast(host.Doc())); // not while an event is open
    HostCancelUndoEvent(cb);
    const std::string kept = State();

    EXPECT_TRUE(host.Undo().UndoLast(host.Doc()));
    EXPECT_EQ(HostGetObjectType(cb, line), 0);
    EXPECT_EQ(HostGetObjectType(cb, member), 0);
    EXPECT_NE(Named("Slab"), 0);
    EXPECT_TRUE(host.Undo().Events()[0].undone);
    EXPECT_FALSE(host.Undo().UndoLast(host.Doc()));
    EXPECT_NE(State(), kept);
}

// The user's undo gives an object recorded as changed the state it had when
// first recorded in the event.
TEST_F(UndoTest, UserUndoGivesChangedObjectsTheirRecordedState) {
    const std::string before = State();
    const intptr_t wall = Named("North Wall");
    HostBeginUndoEvent(cb, 21);
    HostRecordUndoChange(cb, wall);
    HostSetFillPattern(cb, wall, -3);
    HostSetWallHeights(cb, wall, 100.0, 0.0, 100.0, 0.0);
    HostRecordUndoChange(cb, wall);
    HostSetFillPattern(cb, wall, 0);
    HostEndUndoEvent(cb);
    ASSERT_NE(State(), before);
    EXPECT_TRUE(host.Undo().UndoLast(host.Doc()));
    EXPECT_EQ(State(), before);
}

// The user's undo brings back what the event deleted under the same handles,
// at the same place in its list, with its attributes and auxiliary records,
// while the creations go and the changes are reverted; no handle is left over.
TEST_F(UndoTest, UserUndoBringsBackDeletedObjectsAsTheyWere) {
    const std::string before = State();
    const size_t handles = host.Memory().HandleCount();
    const intptr_t slab = Named("Slab");
    const intptr_t wall = Named("North Wall");
    const intptr_t record = host.Doc().Find(wall)->aux.front();
    HostBeginUndoEvent(cb, 21);
    Vector2D a(1, 2), b(30, 40);
    const intptr_t line = HostCreateLine(cb, AddressOf(&a), AddressOf(&b));
    HostRecordUndoCreate(cb, line);
    HostRecordUndoChange(cb, Named("South Wall"));
    HostMoveObject(cb, Named("South Wall"), 10.0, 20.0);
    for (const intptr_t gone : {wall, slab}) {
        HostRecordUndoChange(cb, gone);
        HostSetLineWeight(cb, gone, 70);
        EXPECT_TRUE(HostRecordUndoDelete(cb, gone));
        HostDeleteObject(cb, gone, 1);
    }
    HostEndUndoEvent(cb);
    ASSERT_EQ(HostGetObjectType(cb, wall), 0);

    EXPECT_TRUE(host.Undo().UndoLast(host.Doc()));
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Named("Slab"), slab);
    EXPECT_EQ(Named("North Wall"), wall);
    EXPECT_EQ(host.Doc().Find(wall)->aux.front(), record);
    EXPECT_EQ(host.Doc().Parent(record), wall);
    EXPECT_EQ(HostGetObjectType(cb, line), 0);
    EXPECT_EQ(host.Memory().HandleCount(), handles);
}

// A deleted group comes back with its members and their auxiliary data, a
// member deleted before the group included; a cancelled event keeps no handle
// of what it deleted.
TEST_F(UndoTest, UserUndoBringsBackADeletedGroupWithItsMembers) {
    Document& doc = host.Doc();
    const intptr_t layer = doc.Parent(Named("Slab"));
    const intptr_t group = doc.CreateObject(kGroupObject);
    ASSERT_TRUE(doc.AddToContainer(group, layer));
    ASSERT_TRUE(doc.MoveAfter(group, Named("Slab")));
    const intptr_t first = doc.CreateObject(kLocusObject);
    const intptr_t second = doc.CreateObject(kLocusObject);
    for (const intptr_t member : {first, second})
        ASSERT_TRUE(doc.AddToContainer(member, group));
    const intptr_t data = doc.CreateDataNode(second, 0x54455354, 12);
    ASSERT_NE(data, 0);
    doc.Memory().Contents(data)[5] = std::byte{42};
    ASSERT_TRUE(doc.SetName(first, "First"));
    const std::string before = State();
    const size_t handles = host.Memory().HandleCount();

    HostSetUndoCancelPoint(cb);
    HostBeginUndoEvent(cb, 21);
    Vector2D a(1, 2), b(30, 40);
    const intptr_t line = HostCreateLine(cb, AddressOf(&a), AddressOf(&b));
    for (const intptr_t gone : {group, line}) {
        HostRecordUndoDelete(cb, gone);
        HostDeleteObject(cb, gone, 1);
    }
    HostCancelUndoEvent(cb);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(host.Memory().HandleCount(), handles);

    HostBeginUndoEvent(cb, 21);
    HostRecordUndoDelete(cb, first);
    HostDeleteObject(cb, first, 1);
    HostRecordUndoDelete(cb, group);
    HostDeleteObject(cb, group, 1);
    HostEndUndoEvent(cb);
    ASSERT_EQ(HostGetObjectType(cb, second), 0);

    EXPECT_TRUE(host.Undo().UndoLast(host.Doc()));
    EXPECT_EQ(State(), before);
    EXPECT_EQ(doc.Find(group)->members, (std::vector<intptr_t>{first, second}));
    EXPECT_EQ(doc.Next(Named("Slab")), group);
    EXPECT_EQ(doc.FindDataNode(second, 0x54455354), data);
    EXPECT_EQ(doc.Memory().Contents(data)[5], std::byte{42});
    EXPECT_EQ(host.Memory().HandleCount(), handles);
}

} // namespace
