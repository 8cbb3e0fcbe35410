/*
 * Reads an object's bounds and corner diameters, and previews the shape as four straight sides
 * without the corner arcs.
 */
#include "RoundRectShape.h"

#include "HostRoutines.h"
#include "Vector2D.h"

void RoundRectShape::Load(HostCallbackProc cb, intptr_t object) {
    cb_ = cb;
    bounds_.SetEmpty();
    diameterX_ = diameterY_ = 0;
    HostGetObjectBounds(cb, object, reinterpret_cast<intptr_t>(&bounds_));
    HostGetRoundRectDiameters(cb, object, reinterpret_cast<intptr_t>(&diameterX_),
                              reinterpret_cast<intptr_t>(&diameterY_));
}

void RoundRectShape::DrawPreview() const {
    const Rect2D& b = bounds_;
    // Half a diameter is the corner's radius: with left 0, right 10 and diameterX_ 4 the top side
    // runs from 2 to 8. Zero diameters give the full rectangle.
    const double dx = diameterX_ / 2, dy = diameterY_ / 2;
    const Vector2D sides[4][2] = {
        {{b.left + dx, b.top}, {b.right - dx, b.top}},
        {{b.right, b.top - dy}, {b.right, b.bottom + dy}},
        {{b.right - dx, b.bottom}, {b.left + dx, b.bottom}},
        {{b.left, b.bottom + dy}, {b.left, b.top - dy}},
    };
    for (const auto& [from, to] : sides)
        HostDrawLine(cb_, reinterpret_cast<intptr_t>(&from), reinterpret_cast<intptr_t>(&to));
}
