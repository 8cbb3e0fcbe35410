#pragma once

#include "geo/angle.h"
#include "geo/arc.h"
#include "geo/circle.h"
#include "geo/g_point.h"
#include "geo/line.h"
#include "geo/polygon.h"
#include "geo/ray.h"
#include "geo/segment.h"
#include "point_kernel.h"
#include "polygon_body.h"

// How the construction solvers read the cells of a list. Each reader answers null for a cell of
// another kind; object cells match their exact type, so a value the list owns never does.

// Cell kinds that are not objects.
inline constexpr int kKeywordCell = 1;
inline constexpr int kNumberCell = 2;

inline const LINE* CellLine(const list_item& cell) {
    return cell.type == GEO_LINE ? &static_cast<const line*>(cell.data.obj)->rec : nullptr;
}

inline const CIRCLE* CellCircle(const list_item& cell) {
    return cell.type == GEO_CIRCLE ? &static_cast<const circle*>(cell.data.obj)->rec : nullptr;
}

inline const G_POINT* CellPointObject(const list_item& cell) {
    return cell.type == GEO_POINT ? &static_cast<const g_point*>(cell.data.obj)->rec : nullptr;
}

// A point object or a point the list owns.
inline const G_POINT* CellPoint(const list_item& cell) {
    if (cell.type != GEO_POINT && cell.type != -GEO_POINT)
        return nullptr;
    return ItemPoint(cell);
}

inline const segment* CellSegment(const list_item& cell) {
    return cell.type == GEO_SEGMENT ? static_cast<const segment*>(cell.data.obj) : nullptr;
}

inline const ARC* CellArc(const list_item& cell) {
    return cell.type == GEO_ARC ? &static_cast<const arc*>(cell.data.obj)->rec : nullptr;
}

// The vertices of a polygon object.
inline const POLY* CellPoly(const list_item& cell) {
    return cell.type == GEO_POLYGON ? &PolyOf(*static_cast<const polygon*>(cell.data.obj))
                                    : nullptr;
}

inline const ray* CellRay(const list_item& cell) {
    return cell.type == GEO_RAY ? static_cast<const ray*>(cell.data.obj) : nullptr;
}

inline const angle* CellAngle(const list_item& cell) {
    return cell.type == GEO_ANGLE ? static_cast<const angle*>(cell.data.obj) : nullptr;
}

inline const double* CellNumber(const list_item& cell) {
    return cell.type == kNumberCell ? &cell.data.number : nullptr;
}

inline bool IsKeywordCell(const list_item& cell) {
    return cell.type == kKeywordCell;
}
