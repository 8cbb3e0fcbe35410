// What an interactive tool has on screen and what the user does with it: the
// mode bar and data bar, the clicks of the current gesture, the cursor, the
// object under the cursor, reshape handles, edit fields, the drag axis, and
// the feedback the tool draws (recorded for tests, never shown).
#pragma once

#include "simhost/ShapeData.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace simhost {

struct ModeGroup {
    std::vector<int32_t> pictureIds; // one per choice; one for a button
    int16_t choice = 1;              // 1-based
    bool enabled = true;
    bool button = false;
};

struct DataBarField {
    int32_t kind = 0; // 0 none, 1 to 6 host values, 65 the plug-in's own
    std::string label;
    double value = 0;
    std::string text;
};

// Guide: a guide line of host code 3463.
enum class FeedbackKind { Line, Line3D, Rect, Oval, Arc, Object, Default, Guide };

struct Feedback {
    FeedbackKind kind;
    XYZ from, to; // a line's ends; a rectangle's corners (top left, bottom right)
    double start = 0, sweep = 0;
    intptr_t object = 0;
};

struct ToolHandle {
    int32_t kind = 0;
    XYZ point;
    int32_t appearance = 0;
    std::string tip;
};

struct ToolField {
    int32_t kind = 0;
    std::map<int32_t, std::string> labels; // by part
    std::map<int32_t, std::string> typed;  // by part
    std::map<int32_t, double> values;      // by part: lengths and angles shown
};

// The pick kind of an object under the cursor.
constexpr int16_t kObjectPickKind = 2;

// What the user picks with HostPickObjectAtCursor and HostGetPickPoint.
struct Pick {
    intptr_t object = 0;
    int16_t kind = 0;
    int32_t value = 0;
    XY point;
};

struct ToolSession {
    // Mode bar groups, numbered from 1 in the order they were added.
    std::vector<ModeGroup> modeGroups;
    std::array<DataBarField, 6> dataBar{};
    int dataBarUpdates = 0;
    std::vector<XYZ> clicks;
    XYZ cursor;
    Pick pick;
    std::map<int32_t, ToolHandle> handles;
    int32_t activeHandle = 0;
    std::map<int32_t, ToolField> fields;
    int32_t activeField = 0;
    std::map<int32_t, intptr_t> feedbackObjects; // id -> the host's copy
    std::array<double, 6> dragAxis{};            // a point, then a direction
    std::vector<Feedback> feedback;
    std::vector<std::string> messages;
    int notifications = 0;
    int32_t nextId = 1;

    int32_t NewId() { return nextId++; }
};

} // namespace simhost
