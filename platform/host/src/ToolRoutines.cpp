// Interactive tools: the mode bar and data bar, clicks and the cursor,
// picking, reshape handles and edit fields, and feedback drawing.
#include "GeometrySupport.h"

#include "simhost/RoutineTables.h"

namespace simhost {
namespace {

// Lets a tool plug-in set up its mode bar, data bar, handles and edit fields, read clicks, cursor
// and pick, and give feedback. All of this is state in the host's tool session, reached through
// this accessor: the driver updates clicks, cursor and pick before it sends an event, and the
// routines here read them while the plug-in handles it. Feedback is added to a list of entries
// rather than drawn. Mode groups and data bar fields are numbered from 1, clicks from 0, while
// handles, edit fields and feedback objects are found by ids that NewId hands out.
ToolSession& Tool() {
    return Host().Tool();
}

// A height of 0 lets plan points share the feedback entries of 3D lines.
XYZ PlanAt3(intptr_t address) {
    const XY p = PlanAt(address);
    return {p.x, p.y, 0};
}

// With two groups, 2 gives the entry at index 1, while 0 and 3 give null; callers must check for
// null before use.
ModeGroup* Group(intptr_t number) {
    if (number < 1 || number > std::ssize(Tool().modeGroups))
        return nullptr;
    return &Tool().modeGroups[static_cast<size_t>(number - 1)];
}

// Numbered from 1 like the groups. The setters that use it do nothing for an index outside the bar
// and never add a field.
DataBarField* Field(intptr_t index) {
    if (index < 1 || index > std::ssize(Tool().dataBar))
        return nullptr;
    return &Tool().dataBar[static_cast<size_t>(index - 1)];
}

// A button is stored as a group with a single picture, so it takes a group number of its own in
// the order in which buttons and radio groups are added.
void AddModeButton(intptr_t id) {
    Tool().modeGroups.push_back({{static_cast<int32_t>(id)}, 1, true, true});
}

void AddModeRadioGroup(intptr_t initial, intptr_t count, intptr_t id1, intptr_t id2, intptr_t id3,
                       intptr_t id4, intptr_t id5, intptr_t id6) {
    ModeGroup group;
    const intptr_t ids[] = {id1, id2, id3, id4, id5, id6};
    // There are six id arguments, so a count of 9 takes all six and a negative count takes none.
    for (intptr_t i = 0; i < std::clamp<intptr_t>(count, 0, 6); ++i)
        group.pictureIds.push_back(static_cast<int32_t>(ids[i]));
    // Keeps the choice among the pictures: with three of them, 5 becomes 3 and 0 becomes 1. The
    // inner max holds the upper limit at 1 when there are no pictures, because clamp requires a
    // lower limit that is not above the upper one.
    group.choice = static_cast<int16_t>(
        std::clamp<intptr_t>(initial, 1, std::max<intptr_t>(1, std::ssize(group.pictureIds))));
    Tool().modeGroups.push_back(group);
}

// The two zeros are the angles, which DrawArc fills in after the entry has been added.
void AddFeedback(FeedbackKind kind, XYZ from = {}, XYZ to = {}, intptr_t object = 0) {
    Tool().feedback.push_back({kind, from, to, 0, 0, object});
}

// Rectangles, ovals and arcs are all stored by the top left and bottom right corners of their box
// and differ in kind.
void DrawRect(FeedbackKind kind, intptr_t rectangle) {
    const auto b = GetAt<Bounds>(rectangle);
    AddFeedback(kind, {b.left, b.top, 0}, {b.right, b.bottom, 0});
}

void DrawArc(intptr_t rectangle, double start, double sweep) {
    DrawRect(FeedbackKind::Arc, rectangle);
    // The entry that DrawRect has just added is the last one, so no other feedback may be added
    // before both angles are set.
    Tool().feedback.back().start = start;
    Tool().feedback.back().sweep = sweep;
}

void GetPickPoint(intptr_t point, intptr_t value) {
    const Pick& pick = Tool().pick;
    // The point is written even when no object was under the cursor.
    PutPlan(point, pick.point);
    PutAt<int32_t>(value, pick.value);
}

void PickObjectAtCursor(intptr_t object, intptr_t kind, intptr_t value) {
    const Pick& pick = Tool().pick;
    // The object may have been deleted since the cursor was last placed. Kind and value are then
    // reported as 0 along with the handle, so the three outputs agree.
    const intptr_t live = Doc().Live(pick.object);
    PutAt<intptr_t>(object, live);
    PutAt<int16_t>(kind, live != 0 ? pick.kind : int16_t{0});
    PutAt<int32_t>(value, live != 0 ? pick.value : 0);
}

void SetMessage(intptr_t text) {
    Tool().messages.push_back(ReadPString(text));
    Host().Log().Add(LogKind::Message, Tool().messages.back());
}

void SetDataBarField(intptr_t index, intptr_t kind, intptr_t label) {
    // Replaces the whole field, so its value returns to 0 and its text to empty; value and text
    // have to be set after the label.
    if (DataBarField* field = Field(index))
        *field = {static_cast<int32_t>(kind), ReadPString(label), 0, {}};
}

void SetDataBarValue(intptr_t index, double* value) {
    // The value arrives as a pointer; null leaves the field as it is.
    if (DataBarField* field = Field(index); field != nullptr && value != nullptr)
        field->value = *value;
}

void SetDataBarText(intptr_t index, intptr_t text) {
    if (DataBarField* field = Field(index))
        field->text = ReadPString(text);
}

bool GetClick(intptr_t index, intptr_t out, bool plan) {
    // After three clicks the indices 0 to 2 are valid; any other returns false and writes nothing.
    if (index < 0 || index >= std::ssize(Tool().clicks))
        return false;
    const XYZ& click = Tool().clicks[static_cast<size_t>(index)];
    // The plan form leaves out the height, the other writes the whole point.
    if (plan)
        PutPlan(out, {click.x, click.y});
    else
        PutAt(out, click);
    return true;
}

bool GetCursor(intptr_t out, bool plan) {
    if (out == 0)
        return false;
    if (plan)
        PutPlan(out, {Tool().cursor.x, Tool().cursor.y});
    else
        PutAt(out, Tool().cursor);
    return true;
}

bool DiscardLastClick() {
    // Taking an element from an empty list would be undefined behaviour, so false is returned
    // instead. Cursor and pick keep their values.
    if (Tool().clicks.empty())
        return false;
    Tool().clicks.pop_back();
    return true;
}

// The standard status of a tool that needs a number of clicks: 1 when the
// gesture has them, 0 while it needs more.
template <size_t Clicks> intptr_t ClickToolStatus() {
    // Extra clicks still count as complete: with two required, one click gives 0, two or three
    // give 1.
    return Tool().clicks.size() >= Clicks ? 1 : 0;
}

// An open-ended gesture ends with a click on the point of the one before.
intptr_t PolylineToolStatus() {
    const auto& clicks = Tool().clicks;
    // The clicks A, B, B end the gesture, and so do A, A. The comparison is exact, so a click
    // merely close to the last one continues the line, and the repeated point stays in the list
    // for the tool to deal with.
    return clicks.size() >= 2 && clicks.back() == clicks[clicks.size() - 2] ? 1 : 0;
}

intptr_t AddToolHandle(intptr_t kind, intptr_t point, intptr_t appearance, intptr_t tip) {
    if (point == 0)
        return 0;
    // The id is taken after the address check, so a refused call uses none up.
    const int32_t id = Tool().NewId();
    Tool().handles[id] = {static_cast<int32_t>(kind), GetAt<XYZ>(point),
                          static_cast<int32_t>(appearance), ReadPString(tip)};
    return id;
}

intptr_t GetActiveToolHandle(intptr_t flag, intptr_t point) {
    // Routine 869 erases a handle without resetting activeHandle, so the id may name one that is
    // gone. The lookup then fails, the flag is 0 and the point is not written.
    const auto it = Tool().handles.find(Tool().activeHandle);
    if (it == Tool().handles.end()) {
        PutAt<uint8_t>(flag, 0);
        return 0;
    }
    PutAt<uint8_t>(flag, 1);
    PutAt(point, it->second.point);
    return it->first;
}

bool CreateToolField(intptr_t kind, intptr_t out) {
    if (out == 0)
        return false;
    const int32_t id = Tool().NewId();
    // Indexing the map creates the field; its labels, typed texts and values are filled by later
    // calls with the id written here.
    Tool().fields[id].kind = static_cast<int32_t>(kind);
    PutAt<int32_t>(out, id);
    return true;
}

ToolField* FindField(intptr_t id) {
    const auto it = Tool().fields.find(static_cast<int32_t>(id));
    return it == Tool().fields.end() ? nullptr : &it->second;
}

bool DeleteToolField(intptr_t id) {
    if (Tool().fields.erase(static_cast<int32_t>(id)) == 0)
        return false;
    // Keeps activeField from naming a field that no longer exists; 0 stands for none.
    if (Tool().activeField == id)
        Tool().activeField = 0;
    return true;
}

bool ActivateToolField(intptr_t id) {
    // An id of 0 is accepted and leaves no field active. Any other id must belong to an existing
    // field, and a refused one leaves the active field unchanged.
    if (id != 0 && FindField(id) == nullptr)
        return false;
    Tool().activeField = static_cast<int32_t>(id);
    return true;
}

// The member pointer selects which text map of the field is written: routine 903 passes labels,
// 904 typed. A new part number gets an entry, a known one is overwritten.
template <std::map<int32_t, std::string> ToolField::*Texts>
bool SetFieldText(intptr_t id, intptr_t part, intptr_t text) {
    ToolField* field = FindField(id);
    if (field == nullptr)
        return false;
    (field->*Texts)[static_cast<int32_t>(part)] = ReadPString(text);
    return true;
}

bool SetFieldValue(intptr_t id, intptr_t part, intptr_t value) {
    ToolField* field = FindField(id);
    // The value is the address of a double, so 0 here means a missing address and not the number
    // zero.
    if (field == nullptr || value == 0)
        return false;
    field->values[static_cast<int32_t>(part)] = GetAt<double>(value);
    return true;
}

intptr_t AddFeedbackObject(intptr_t object) {
    if (Doc().Find(object) == nullptr)
        return 0;
    // The copy is the host's own: in no list, so the drawing does not show it.
    const intptr_t copy = Duplicate(Doc(), object);
    if (copy == 0)
        return 0;
    Doc().Detach(copy);
    const int32_t id = Tool().NewId();
    // Once detached, the copy is reached through this entry, so its handle has to be kept here for
    // RemoveFeedbackObject to delete it.
    Tool().feedbackObjects[id] = copy;
    return id;
}

void RemoveFeedbackObject(intptr_t id) {
    const auto it = Tool().feedbackObjects.find(static_cast<int32_t>(id));
    if (it == Tool().feedbackObjects.end())
        return;
    // The object is deleted while the entry still holds its handle; erasing first would make the
    // iterator invalid.
    Doc().Delete(it->second);
    Tool().feedbackObjects.erase(it);
}

} // namespace

void RegisterToolRoutines(HostRoutineRegistry& r) {
    r.Set<35>(&AddModeButton);
    r.Set<37>(&AddModeRadioGroup);
    r.Set<39>([](intptr_t group, intptr_t flag) {
        if (ModeGroup* found = Group(group))
            found->enabled = flag != 0;
    });
    // Returns the choice counted from 1, so 0 tells the caller that there is no such group.
    r.Set<40>([](intptr_t group) {
        const ModeGroup* found = Group(group);
        return found != nullptr ? found->choice : int16_t{0};
    });
    r.Set<42>([](intptr_t from, intptr_t to) {
        AddFeedback(FeedbackKind::Line, PlanAt3(from), PlanAt3(to));
    });
    r.Set<43>([](intptr_t object, intptr_t) {
        // The handle is checked as the entry is made; an object deleted later is not removed from
        // the list by this routine.
        AddFeedback(FeedbackKind::Object, {}, {}, Doc().Live(object));
    });
    r.Set<44>([](intptr_t rectangle) { DrawRect(FeedbackKind::Rect, rectangle); });
    r.Set<45>(&GetPickPoint);
    r.Set<46>(&PickObjectAtCursor);
    r.Set<61>(&SetMessage);
    r.Set<129>(&DrawArc);
    r.Set<187>([](intptr_t rectangle) { DrawRect(FeedbackKind::Oval, rectangle); });
    // Assigning a fresh value drops labels, values and texts of all fields at once.
    r.Set<209>([] { Tool().dataBar = {}; });
    r.Set<210>(&SetDataBarField);
    r.Set<214>(&SetDataBarValue);
    r.Set<215>(&SetDataBarText);
    // Updates are counted and nothing is redrawn.
    r.Set<216>([](intptr_t) { ++Tool().dataBarUpdates; });
    r.Set<621>([] { return static_cast<intptr_t>(Tool().clicks.size()); });
    r.Set<622>([](intptr_t index, intptr_t out) { return GetClick(index, out, true); });
    r.Set<623>([](intptr_t out) { return GetCursor(out, true); });
    r.Set<626>([](intptr_t index, intptr_t out) { return GetClick(index, out, false); });
    r.Set<629>(&DiscardLastClick);
    r.Set<630>([] {
        Tool().clicks.clear();
        return true;
    });
    r.Set<631>([](intptr_t out) { return GetCursor(out, false); });
    r.Set<644>(&ClickToolStatus<1>);
    r.Set<645>(&ClickToolStatus<2>);
    r.Set<647>(&ClickToolStatus<1>);
    r.Set<648>(&ClickToolStatus<3>);
    r.Set<649>(&PolylineToolStatus);
    r.Set<650>([] { AddFeedback(FeedbackKind::Default); });
    r.Set<652>([] { ++Tool().notifications; });
    r.Set<833>(
        [](intptr_t object) { AddFeedback(FeedbackKind::Object, {}, {}, Doc().Live(object)); });
    r.Set<867>(&AddToolHandle);
    r.Set<868>(&GetActiveToolHandle);
    r.Set<869>([](intptr_t id) { Tool().handles.erase(static_cast<int32_t>(id)); });
    r.Set<875>([](intptr_t from, intptr_t to) {
        AddFeedback(FeedbackKind::Line3D, GetAt<XYZ>(from), GetAt<XYZ>(to));
    });
    r.Set<900>(&CreateToolField);
    r.Set<901>(&DeleteToolField);
    r.Set<902>(&ActivateToolField);
    r.Set<903>(&SetFieldText<&ToolField::labels>);
    r.Set<904>(&SetFieldText<&ToolField::typed>);
    r.Set<905>(&SetFieldValue);
    r.Set<906>(&SetFieldValue);
    r.Set<909>(&AddFeedbackObject);
    r.Set<910>(&RemoveFeedbackObject);
    // Reads six doubles from the address; a null address keeps the axis set before.
    r.Set<911>([](intptr_t axis) {
        // Needs three clicks, where 644 and 647 need one and 645 needs two.
        if (axis != 0)
            Tool().dragAxis = GetAt<std::array<double, 6>>(axis);
    });
}

} // namespace simhost
