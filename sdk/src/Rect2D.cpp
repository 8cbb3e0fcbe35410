/*
 * Keeps an upright rectangle as four edges with y growing upwards, so top is not below bottom. Set
 * turns edges given in the wrong order into an empty rectangle, while FromCorners sorts two
 * opposite corners first. The edge accessors answer 0 for an empty rectangle, and the corners,
 * center and height are built on them, so these need no check of their own.
 */
#include "Rect2D.h"

#include "ByteSwap.h"
#include "NearlyEqual.h"
#include "NumericHelpers.h"

#include <initializer_list>

// The corners may come in any order: (5,1) and (2,4) give left 2, top 4, right 5 and bottom 1.
Rect2D Rect2D::FromCorners(const Vector2D& p, const Vector2D& q) {
    return Rect2D(MinDouble(p.x, q.x), MaxDouble(p.y, q.y), MaxDouble(p.x, q.x),
                  MinDouble(p.y, q.y));
}

void Rect2D::Set(double leftValue, double topValue, double rightValue, double bottomValue) {
    if (leftValue > rightValue || topValue < bottomValue) {
        SetEmpty();
        return;
    }
    top = topValue;
    left = leftValue;
    bottom = bottomValue;
    right = rightValue;
}

// Compares exactly, without tolerance, with the edges that a default-constructed rectangle holds.
bool Rect2D::IsEmptyMarker() const {
    const Rect2D marker;
    return top == marker.top && left == marker.left && bottom == marker.bottom &&
           right == marker.right;
}

double Rect2D::Top() const {
    return IsEmpty() ? 0.0 : top;
}

double Rect2D::Left() const {
    return IsEmpty() ? 0.0 : left;
}

double Rect2D::Bottom() const {
    return IsEmpty() ? 0.0 : bottom;
}

double Rect2D::Right() const {
    return IsEmpty() ? 0.0 : right;
}

Vector2D Rect2D::TopLeft() const {
    return {Left(), Top()};
}

Vector2D Rect2D::TopRight() const {
    return {Right(), Top()};
}

Vector2D Rect2D::BottomLeft() const {
    return {Left(), Bottom()};
}

Vector2D Rect2D::BottomRight() const {
    return {Right(), Bottom()};
}

Vector2D Rect2D::Center() const {
    return (BottomLeft() + TopRight()) * 0.5;
}

double Rect2D::Height() const {
    return Top() - Bottom();
}

void Rect2D::Include(const Vector2D& point) {
    Unite(Rect2D(point.x, point.y, point.x, point.y));
}

// An empty operand is dealt with first, so that its stored edges never enter the minima and maxima
// below.
void Rect2D::Unite(const Rect2D& other) {
    if (other.IsEmpty())
        return;
    if (IsEmpty()) {
        *this = other;
        return;
    }
    top = MaxDouble(top, other.top);
    left = MinDouble(left, other.left);
    bottom = MinDouble(bottom, other.bottom);
    right = MaxDouble(right, other.right);
}

// Edges may coincide within the tolerance of the comparison helpers. An empty rectangle neither
// contains another nor is contained.
bool Rect2D::Contains(const Rect2D& other) const {
    if (IsEmpty() || other.IsEmpty())
        return false;
    return LessOrNearlyEqual(left, other.left) && LessOrNearlyEqual(bottom, other.bottom) &&
           GreaterOrNearlyEqual(right, other.right) && GreaterOrNearlyEqual(top, other.top);
}

void Rect2D::Scale(double f) {
    if (IsEmpty())
        return;
    top *= f;
    left *= f;
    bottom *= f;
    right *= f;
}

Rect2D Rect2D::Scaled(double f) const {
    Rect2D r = *this;
    r.Scale(f);
    return r;
}

void Rect2D::ByteSwap() {
    for (double* member : {&top, &left, &bottom, &right})
        ByteSwapDouble(member);
}
