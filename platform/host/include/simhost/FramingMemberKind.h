// The host's built-in "FramingMember" plug-in kind: one piece of roof timber,
// whose parameter record carries its size, kind, length, pitch and cuts. No
// plug-in library stands behind it; the host draws it itself in plan as the
// member's rectangle.
#pragma once

#include "simhost/PluginDefinitions.h"
#include "simhost/ShapeGeometry.h"

#include <string>

namespace simhost {

inline constexpr const char* kFramingMemberName = "FramingMember";

// Fields 1 to 20: 1 width, 2 depth (lengths), 3 kind (text), 4 label (text),
// 5 piece count (integer), 6 label shown (boolean), 7 pitch (real), 8 value A,
// 9 length, 10 cut length (lengths), 11 cut kind (text), 12 second cut depth
// (length), 13 to 16 angles C, D, start and end (reals), 17 and 18 values E
// and F (lengths), 19 note (text), 20 format version (integer).
PluginDefinition FramingMemberDefinition();

// True for an instance of the built-in kind.
bool IsFramingMember(const Document& doc, intptr_t object);
// The member's plan rectangle: from its origin (the offset of its placement
// matrix) along its rotation for its length (field 9), its width (field 1)
// centred on that axis.
Chain FramingMemberOutline(const Document& doc, intptr_t object);
// Field 3 of the member's record, the kind of timber ("plate", "rafter",
// "hipvalley", "ridge", ...); empty when the member has none.
std::string FramingMemberKindText(const Document& doc, intptr_t object);

} // namespace simhost
