// An axis-aligned rectangle in the host's layout: top, left, bottom, right (y values before x).
// It is empty when top < bottom or right < left; the default value is the empty marker.
#pragma once

#include "Vector2D.h"

#include <cfloat>
#include <cstddef>
#include <type_traits>

struct Rect2D {
    double top = -DBL_MAX;
    double left = DBL_MAX;
    double bottom = DBL_MAX;
    double right = -DBL_MAX;

    Rect2D() = default;
    Rect2D(double leftValue, double topValue, double rightValue, double bottomValue) {
        Set(leftValue, topValue, rightValue, bottomValue);
    }
    // The rectangle spanned by two corners in any order.
    static Rect2D FromCorners(const Vector2D& p, const Vector2D& q);

    void SetEmpty() { *this = Rect2D(); }
    // Stores the empty marker instead when left > right or top < bottom.
    void Set(double leftValue, double topValue, double rightValue, double bottomValue);

    bool IsEmpty() const { return top < bottom || right < left; }
    // All four members hold exactly the empty marker.
    bool IsEmptyMarker() const;

    // The member, or 0 when the rectangle is empty.
    double Top() const;
    double Left() const;
    double Bottom() const;
    double Right() const;
    // The corner or centre; (0, 0) when the rectangle is empty.
    Vector2D TopLeft() const;
    Vector2D TopRight() const;
    Vector2D BottomLeft() const;
    Vector2D BottomRight() const;
    Vector2D Center() const;
    // top - bottom; 0 when empty.
    double Height() const;

    // An empty rectangle becomes the rectangle of the point.
    void Include(const Vector2D& point);
    // An empty operand leaves the other unchanged.
    void Unite(const Rect2D& other);
    // Both non-empty and other lies inside, sides compared with the SDK tolerance.
    bool Contains(const Rect2D& other) const;
    // All four members times f; an empty rectangle stays unchanged.
    void Scale(double f);
    Rect2D Scaled(double f) const;

    void ByteSwap();
};

static_assert(std::is_trivially_copyable_v<Rect2D>);
static_assert(sizeof(Rect2D) == 32);
static_assert(offsetof(Rect2D, top) == 0);
static_assert(offsetof(Rect2D, left) == 8);
static_assert(offsetof(Rect2D, bottom) == 16);
static_assert(offsetof(Rect2D, right) == 24);

// The rectangle that host bounds queries fill; it starts empty.
using BoundingRect = Rect2D;
