// The four corners of a rectangle that may be rotated, as the host reports a rotated object's
// extent.
#pragma once

#include "Rect2D.h"
#include "Transform3D.h"
#include "Vector2D.h"

#include <cstddef>
#include <type_traits>

struct RotatedRect2D {
    Vector2D topLeft;
    Vector2D topRight;
    Vector2D bottomLeft;
    Vector2D bottomRight;

    RotatedRect2D() = default;
    // The rectangle with corners bottomLeft and topRight whose sides run along the directions of
    // the transform's first two rows (its x and y axes in the plane).
    RotatedRect2D(const Vector2D& bottomLeftCorner, const Vector2D& topRightCorner,
                  const Transform3D& transform);

    // The axis-aligned bounds of the four corners.
    void GetBounds(Rect2D& out) const;
};

static_assert(std::is_trivially_copyable_v<RotatedRect2D>);
static_assert(sizeof(RotatedRect2D) == 64);
static_assert(offsetof(RotatedRect2D, topLeft) == 0);
static_assert(offsetof(RotatedRect2D, topRight) == 16);
static_assert(offsetof(RotatedRect2D, bottomLeft) == 32);
static_assert(offsetof(RotatedRect2D, bottomRight) == 48);

// The corners of a non-empty rectangle mapped by the x-y part of t; nothing is written (and false
// returned) for an empty rectangle.
bool TransformRect2D(const Transform3D& t, const Rect2D& rect, RotatedRect2D& out);
