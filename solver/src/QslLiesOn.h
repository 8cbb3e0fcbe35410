#pragma once

#include "geo/g_point.h"

// Whether the point lies on the line, circle or segment within the geometry library's tolerances.
// Called by name, as the library's own geobject comparison would otherwise compete with it.
inline bool QslLiesOn(const g_point& point, const geobject& shape) {
    return point.operator==(shape);
}
