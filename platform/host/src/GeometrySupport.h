// What the geometry routines share: points and rectangles as plug-ins pass
// them, and the checks of an object's kind.
#pragma once

#include "RoutineSupport.h"

#include "simhost/ShapeGeometry.h"

#include <cmath>
#include <initializer_list>

namespace simhost {

inline XY PlanAt(intptr_t address) {
    const auto p = GetAt<PlanPoint>(address);
    return {p.x, p.y};
}

inline void PutPlan(intptr_t address, XY p) {
    PutAt(address, PlanPoint{p.y, p.x});
}

// The object when it has one of the types, else null.
inline HostObject* OfType(intptr_t object, std::initializer_list<int16_t> types) {
    const int16_t type = Doc().TypeOf(object);
    for (const int16_t wanted : types) {
        if (type == wanted)
            return Doc().Find(object);
    }
    return nullptr;
}

// A rectangle with its sides in order (top above bottom, left of right).
inline Bounds OrderedBounds(intptr_t rectangle) {
    const auto b = GetAt<Bounds>(rectangle);
    return {std::max(b.top, b.bottom), std::min(b.left, b.right), std::min(b.top, b.bottom),
            std::max(b.left, b.right)};
}

} // namespace simhost
