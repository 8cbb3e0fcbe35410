// How the host regenerates a parametric object: it clears the object's
// contents, lets the plug-in build them anew (event 3; what it creates meanwhile
// lands in the object, as in an open group), and afterwards keeps
// one solid model (an object of type 114) attached when the plug-in answered
// 0 and the contents hold solids (tapered solids, extrusions), none
// otherwise; the object's bounds then follow its contents.
#pragma once

#include "simhost/Document.h"

#include <cstdint>
#include <functional>

namespace simhost {

// regenerate: the call of the plug-in's event 3; its result is returned.
int32_t RegenerateObject(Document& doc, intptr_t object,
                         const std::function<int32_t()>& regenerate);

} // namespace simhost
