// A user session with one plug-in, read from a JSON file: the host's
// preferences and folder root, the answers to dialogs and yes/no questions,
// the steps of a tool's gestures and the calls to a script library.
//
// Keys (all optional):
//   "preferences": {"<number>": value, ...}, each stored at the preference's width
//   "folderRoot":  the folder under which the host's folders lie, relative to
//                  the session file
//   "dialogs":     one script per dialog run, in order; actions "ok", "cancel",
//                  {"hit": item}, {"hit": [item, data word]}, {"type": [item,
//                  text]}, {"choose": [item, index]}, {"colour": [item, [red,
//                  green, blue]]} (0 to 65535 each); a radio button's hit
//                  delivers the data word 1, a slider's moves it to the word
//   "confirm":     answers to yes/no questions, in order
//   "files":       paths chosen in the system's file and folder dialogs, in
//                  order; null cancels
//   "tool":        steps {"click": [x, y]}, {"move": [x, y]}, "complete",
//                  "cancel", {"mode": [group, value]}, {"event": [code, m1, m2]}
//   "reshape":     steps of the reshape tool on a parametric object:
//                  {"start": "object name"} (selects it, event 10),
//                  {"grab": [x, y, z]} (the handle nearest the point, 12),
//                  {"move": [x, y, z]} (13), {"release": [x, y, z]} (14),
//                  {"field": kind} (18 of kind 1, 2 or 3), {"type": [part,
//                  text]} (18 of kind 4), {"clear": part} (18 of kind 5),
//                  {"event": code} (19, 20), "end" (11)
//   "calls":       library calls {"function": n, "slots": [slot, ...]}, slot i
//                  one of {"short"|"long"|"bool"|"real"|"text": value},
//                  {"handle": "object name"} or {"from": [k, j]} (the 32-bit
//                  value of slot j after call k, both 0-based, 10 the result),
//                  {"path": "relative path"} (a text: the path from the
//                  session file's folder), {"memory": "text"} (value bytes 4
//                  to 7: the address of the text, NUL-terminated, in host
//                  memory), {"cell": value} (the address of a 32-bit host cell
//                  holding the value) or {"fromCell": [k, j]} (value bytes 4 to
//                  7: what the cell of slot j of call k holds by then),
//                  {"cstring": "text"} (value bytes 0 to 3: the address of the
//                  text, NUL-terminated, in host memory), {"texts": ["text",
//                  ...]} (value bytes 0 to 3: the address of an array of the
//                  32-bit addresses of such texts) or {"shaderParameters":
//                  [{"name": s, "help": s, "kind": n, "value": [numbers]},
//                  ...]} (value bytes 0 to 3: the address of a shader
//                  parameter list in host memory), each with an optional
//                  "kind"
//   "previewContext": the shader preview context that the host hands out:
//                  {"placeOverPreview": b, "area": [left, top, width],
//                  "secondRadio": b, "livePreview": b, "secondCheck": b,
//                  "previewAtOpen": b, "controls": b, "secondCheckPreviews": b,
//                  "count": n, "name": s}, each optional (false, 0, empty)
#pragma once

#include "simhost/ScriptedUser.h"
#include "simhost/ShaderPreview.h"
#include "simhost/ShapeData.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace simhost {

class SimHost;

struct ToolStep {
    enum class Kind { Click, Move, Complete, Cancel, Mode, Event };
    Kind kind = Kind::Event;
    XY point;              // clicks and moves
    int32_t action = 0;    // events: the code
    intptr_t message1 = 0; // events: as given; mode changes: the group
    intptr_t message2 = 0; // events: as given; mode changes: the value
};

struct ReshapeStep {
    enum class Kind { Start, Grab, Move, Release, Field, Type, Clear, Event, End };
    Kind kind = Kind::End;
    XYZ point;          // grab, move, release
    std::string text;   // start: the object's name; type: the text
    int32_t number = 0; // field: the kind; type and clear: the part; event: the code
};

struct SlotValue {
    enum class Kind {
        Short,
        Long,
        Bool,
        Real,
        Text,
        Handle,
        From,
        Memory,
        Cell,
        FromCell,
        CString,
        Texts,
        ShaderList,
    };
    Kind kind = Kind::Long;
    int16_t slotKind = 0; // written into the slot's kind
    double number = 0;    // shorts, longs, booleans, reals and cells
    std::string text;     // texts, memory and C strings; handles: the object's name
    std::vector<std::string> texts;
    std::vector<ShaderParameterFields> parameters;
    int32_t fromCall = 0; // from and fromCell: the call and the slot
    int32_t fromSlot = 0;
};

struct LibraryCall {
    int32_t function = 0;
    std::vector<SlotValue> slots; // slots 0 to 9 at most
};

struct Session {
    std::map<int32_t, double> preferences;
    std::optional<std::filesystem::path> folderRoot;
    std::vector<std::vector<UserAction>> dialogs;
    std::vector<bool> confirm;
    std::vector<std::optional<std::string>> files;
    std::vector<ToolStep> tool;
    std::vector<ReshapeStep> reshape;
    std::vector<LibraryCall> calls;
    std::optional<ShaderPreviewContext> previewContext;
};

// Reads a session from JSON text; folder is where relative paths start. False,
// with the reason in error, for malformed text, an unknown key or a value of
// the wrong shape.
bool ParseSession(const std::string& text, const std::filesystem::path& folder, Session& session,
                  std::string& error);
bool LoadSessionFile(const std::filesystem::path& path, Session& session, std::string& error);

// Gives the host the session's preferences, folder root and answers; false,
// with the reason in error, for a preference that the host has not or a value
// that its width cannot hold.
bool ApplySession(SimHost& host, const Session& session, std::string& error);

} // namespace simhost
