// What the commands that turn a selection into a parametric object share:
// which selected objects they may use, their texts, and giving the new
// object its attributes and checking that it made geometry.
#pragma once

#include "HostCallback.h"
#include "PStringRecords.h"

#include <algorithm>
#include <cstdint>
#include <span>

// The action on which a menu command does its work.
inline constexpr int32_t kMenuCommandRun = 3;
// The kind of undo event a command's changes form.
inline constexpr int32_t kCommandUndoKind = 21;

inline bool IsOneOfTypes(int16_t type, std::span<const int16_t> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Not locked, and of the active class or a visible one.
bool IsUsableObject(HostCallbackProc callback, intptr_t object);

// Marks the undo cancel point and opens the command's undo event, named
// with the text when one is given.
void BeginCommandUndoEvent(const PString255* name = nullptr);

// Item n of a host string list.
void GetListItem(int32_t list, int32_t item, PString255& out);

// With redrawing off: the attributes of the source (the first shape of the
// new object's profile), the active class, and the host's default fill, pen
// and line weight wherever the source has none. Nothing for a null object.
void TakeProfileAttributes(intptr_t object, intptr_t source);

// True when the object holds a solid (type 113) or a solid model (114).
bool HasSolidMember(intptr_t object);
