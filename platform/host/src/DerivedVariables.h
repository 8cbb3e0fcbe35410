// Object variables that the host derives from the drawing instead of keeping
// them: the colour shader of a texture resource (506) and the image of a
// shader record (526), both object handles, whether a group lies flat in the
// plan (651, a boolean), whether a polygon runs clockwise, as the outer
// contours of glyph outlines do (652, a boolean that a value the polygon
// keeps overrides), and the kind of a light (55, a 16-bit integer).
#pragma once

#include "simhost/Document.h"

#include <optional>

namespace simhost {

// The value of a derived variable; nothing when the number is not derived for
// the object (the object's own variables answer then).
std::optional<TypedValueBytes> DerivedVariable(const Document& doc, intptr_t object,
                                               int32_t number);

// True when the number names a derived variable of the object, which cannot
// be set.
bool IsDerivedVariable(const Document& doc, intptr_t object, int32_t number);

} // namespace simhost
