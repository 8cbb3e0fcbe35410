// The tool steps of a session: clicks, moves, gesture ends, mode changes and
// plain events, and the pick under the cursor.
#include "simhost/PluginDriver.h"

#include "simhost/PlanGeometry.h"
#include "simhost/ShapeGeometry.h"
#include "simhost/SimHost.h"

namespace simhost {
namespace {

// Plays the steps of a tool session against a plug-in: a step first brings the session's cursor,
// pick, clicks or mode up to date and then sends the events that belong to it, so that the plug-in
// reads current state while it handles them. PointAt sets cursor and pick for clicks and moves,
// taking the pick from ObjectAtPoint, which tests outlines from the topmost object down. Clicks
// gather in the session until the gesture ends or the plug-in drops them.
bool UnderPoint(const Document& doc, intptr_t object, XY point, double radius) {
    for (const Chain& chain : Outlines(doc, object)) {
        const double distance = DistanceToChain(point, chain.points, chain.closed);
        if ((distance >= 0 && distance <= radius) ||
            (chain.closed && PointInPolygon(point, chain.points)))
            return true;
    }
    return false;
}

} // namespace

intptr_t ObjectAtPoint(SimHost& host, XY point, double radius) {
    const Document& doc = host.Doc();
    const std::vector<intptr_t>& layers = doc.Layers();
    // The last layer and the last object of a list are drawn on top.
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        const HostObject* found = doc.Find(*layer);
        // A hidden layer hides its members too, so they are skipped without being tested.
        if (found == nullptr || !found->visible)
            continue;
        for (auto it = found->members.rbegin(); it != found->members.rend(); ++it) {
            const HostObject* object = doc.Find(*it);
            if (object != nullptr && object->visible && UnderPoint(doc, *it, point, radius))
                return *it;
        }
    }
    return 0;
}

void PluginDriver::PointAt(XY point) {
    ToolSession& tool = host_.Tool();
    tool.cursor = {point.x, point.y, 0};
    // The reach is set in pixels and converted through the view, so it follows the zoom.
    const double radius =
        host_.View().PixelsToLength(kPickRadiusPixels, Settings::kWorldUnitsPerInch);
    const intptr_t object = ObjectAtPoint(host_, point, radius);
    // With nothing hit, object and kind are 0, but the point is still recorded.
    tool.pick = {object, object != 0 ? kObjectPickKind : int16_t{0}, 0, point};
}

void PluginDriver::EndGesture() {
    host_.Tool().clicks.clear();
    host_.Undo().CloseByHost(host_.Doc());
}

void PluginDriver::RunToolStep(const ToolStep& step) {
    ToolSession& tool = host_.Tool();
    switch (step.kind) {
    case ToolStep::Kind::Click:
        PointAt(step.point);
        tool.clicks.push_back(tool.cursor);
        // An answer of 2 drops the clicks gathered so far; event 105 is not sent and EndGesture
        // does not run.
        if (Send(100) == 2) {
            tool.clicks.clear();
            return;
        }
        // The click is already in the list, so a tool that needs two answers 0 after the first and
        // 1 after the second. Event 104 must come before EndGesture, which clears the clicks the
        // plug-in still needs.
        if (Send(105) == 1) {
            Send(104);
            EndGesture();
        }
        return;
    case ToolStep::Kind::Move:
        PointAt(step.point);
        Send(5);
        // Without a click no gesture is under way, and a move sends just event 5.
        if (!tool.clicks.empty()) {
            Send(101);
            Send(103);
        }
        return;
    case ToolStep::Kind::Complete:
        Send(104);
        EndGesture();
        return;
    case ToolStep::Kind::Cancel:
        Send(106);
        EndGesture();
        return;
    case ToolStep::Kind::Mode:
        // Groups are numbered from 1. The choice is stored before event 7 so that routine 40
        // returns the new one during it; an unknown group changes nothing, but the event is still
        // sent.
        if (step.message1 >= 1 && step.message1 <= std::ssize(tool.modeGroups))
            tool.modeGroups[static_cast<size_t>(step.message1 - 1)].choice =
                static_cast<int16_t>(step.message2);
        Send(7, step.message1, step.message2);
        return;
    case ToolStep::Kind::Event:
        Send(step.action, step.message1, step.message2);
        return;
    }
}

} // namespace simhost
