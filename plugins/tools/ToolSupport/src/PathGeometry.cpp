/*
 * Supplies the vector, angle and rectangle primitives on which the shape classes build. The
 * functions keep no state, and most tests go through the SDK's tolerance compares. Degenerate
 * input is settled here, so callers need not test for it: a nearly zero vector is not divided by
 * its length, and empty rectangles are handled apart.
 */
#include "PathGeometry.h"

#include "NearlyEqual.h"
#include "VectorAngleHelpers.h"

#include <cmath>

bool IsNearlyZero(double x) {
    return NearlyEqualDefault(x, 0.0);
}

bool IsNearlyZero(const Vector2D& v) {
    return IsNearlyZero(v.x) && IsNearlyZero(v.y);
}

Vector2D UnitVector(const Vector2D& v) {
    return IsNearlyZero(v) ? v : v / v.Length();
}

Vector2D LeftNormal(const Vector2D& v) {
    return {-v.y, v.x};
}

bool IsNotLeftOf2D(const Vector2D& a, const Vector2D& b) {
    // The product is the sine of the angle from a to b: for a = (1, 0) and b = (0, 1) it is 1, so
    // b is on the left and the answer is false.
    return DotProduct2D(UnitVector(b), LeftNormal(UnitVector(a))) <= 0.0;
}

bool IsPointBetween2D(const Vector2D& p, const Vector2D& a, const Vector2D& b) {
    return IsBetween(p.x, a.x, b.x) && IsBetween(p.y, a.y, b.y);
}

double ProjectPointOnLine2D(const Vector2D& p, const Vector2D& a, const Vector2D& b,
                            Vector2D& foot) {
    const Vector2D u = UnitVector(b - a);
    // Coincident ends leave u nearly zero rather than of unit length: the foot is then a.
    foot = IsNearlyZero(u) ? a : a + u * DotProduct2D(p - a, u);
    return (p - foot).Length();
}

bool FootWithinSegment2D(const Vector2D& f, const Vector2D& a, const Vector2D& b) {
    constexpr double kAtEnd = 1e-5;
    const double toA = (f - a).Length(), toB = (f - b).Length(), length = (a - b).Length();
    // Presumes that f lies on the line. Between ends 10 apart both distances stay below 10, while
    // a foot 2 past one end is 12 from the other and fails.
    return toA < kAtEnd || toB < kAtEnd || (toB < length && toA < length);
}

double AngleOfVector2D(double y, double x) {
    if (x == 0.0)
        return y > 0.0 ? kPi / 2.0 : (y < 0.0 ? 3.0 * kPi / 2.0 : 0.0);
    // The arc tangent covers only the right half plane, so a negative x adds half a turn: (-1, -1)
    // gives pi/4 + pi = 5pi/4, while (1, -1) stays at -pi/4.
    const double angle = std::atan(y / x);
    return x > 0.0 ? angle : angle + kPi;
}

bool RectsNearlyEqual(const Rect2D& r, const Rect2D& s) {
    if (r.IsEmpty() || s.IsEmpty())
        return r.IsEmpty() && s.IsEmpty();
    return NearlyEqualDefault(r.top, s.top) && NearlyEqualDefault(r.left, s.left) &&
           NearlyEqualDefault(r.bottom, s.bottom) && NearlyEqualDefault(r.right, s.right);
}

bool RectsOverlap2D(const Rect2D& r, const Rect2D& s) {
    if (r.IsEmpty() || s.IsEmpty())
        return false;
    return GreaterOrNearlyEqual(r.top, s.bottom) && GreaterOrNearlyEqual(r.right, s.left) &&
           LessOrNearlyEqual(r.left, s.right) && LessOrNearlyEqual(r.bottom, s.top);
}

void RotationFromDirection2D(const Vector2D& v, double (&m)[4]) {
    if (IsNearlyZero(v)) {
        m[0] = m[3] = 1;
        m[1] = m[2] = 0;
        return;
    }
    const double a = AngleOfVector2D(v.y, v.x);
    m[0] = m[3] = std::cos(a);
    m[1] = std::sin(a);
    m[2] = -m[1];
}

void RectInset(Rect2D& r, double dx, double dy) {
    if (r.IsEmpty())
        return;
    // Emptiness is tested only before the move: sides at 0 and 4 with dx = 3 end at 3 and 1, left
    // beyond right.
    r.left += dx;
    r.right -= dx;
    r.bottom += dy;
    r.top -= dy;
}

void RectOffset(Rect2D& r, const Vector2D& v) {
    if (r.IsEmpty())
        return;
    r.left += v.x;
    r.right += v.x;
    r.top += v.y;
    r.bottom += v.y;
}

double RectWidth(const Rect2D& r) {
    return r.IsEmpty() ? 0 : r.right - r.left;
}
