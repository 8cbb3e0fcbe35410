// The colours the plan view draws an object in: its own pen and fill
// colours, and where it has none, those of a small fixed palette by the
// object's kind, so that the timbers of a roof (by the kind their record
// names), walls, texts and other objects stand apart.
#pragma once

#include "simhost/Document.h"

#include <string>

namespace simhost {

// Colours as "#rrggbb".
struct PlanColours {
    std::string pen;
    std::string fill;
};

// The pen and fill foreground colours of the object; a colour index of 0,
// the host's default, counts as none given.
PlanColours ObjectPlanColours(const Document& doc, intptr_t object);

} // namespace simhost
