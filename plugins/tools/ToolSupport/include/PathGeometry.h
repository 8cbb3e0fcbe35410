// The tools' small 2D toolkit on the SDK's vectors: tolerance compares, unit
// vectors and normals, projections and direction angles. Coordinates have y
// pointing up; the left normal of (x, y) is (-y, x).
#pragma once

#include "NearlyEqual.h"
#include "Rect2D.h"
#include "Vector2D.h"

#include <cmath>

inline constexpr double kPi = 3.141592653589793;
inline constexpr double DegreesPerRadian = 180.0 / kPi;
inline constexpr double RadiansPerDegree = kPi / 180.0;
// The distance queries' answer when no segment gives one.
inline constexpr double kNoDistance = 1e23;

// |x| <= 1e-13.
bool IsNearlyZero(double x);
// a > b and not within the SDK tolerance of it.
inline bool GreaterNotNearlyEqual(double a, double b) {
    return DefinitelyGreater(a, b);
}
// x truncated toward zero.
inline double IntegerPart(double x) {
    return std::trunc(x);
}

bool IsNearlyZero(const Vector2D& v);
// A unit copy; a nearly zero vector comes back unchanged.
Vector2D UnitVector(const Vector2D& v);
Vector2D LeftNormal(const Vector2D& v);
// True unless b points strictly to the left of a; true when either is nearly zero.
bool IsNotLeftOf2D(const Vector2D& a, const Vector2D& b);
// p in the box spanned by a and b, ends included within 1e-13.
bool IsPointBetween2D(const Vector2D& p, const Vector2D& a, const Vector2D& b);
// The foot of p on the line through a and b (a when they coincide) and its distance from p.
double ProjectPointOnLine2D(const Vector2D& p, const Vector2D& a, const Vector2D& b,
                            Vector2D& foot);
// For a foot on the line through a and b: at either end within 1e-5, or strictly between them.
bool FootWithinSegment2D(const Vector2D& f, const Vector2D& a, const Vector2D& b);
// Radians in -pi/2 .. 3pi/2, from arc tangents of y/x; 0 for the zero vector.
double AngleOfVector2D(double y, double x);
// The 2x2 rotation (cos a, sin a, -sin a, cos a), row by row, for the
// direction angle a of v; the identity for a nearly zero v.
void RotationFromDirection2D(const Vector2D& v, double (&m)[4]);

// A rectangle that is not empty moves its left and right sides in by dx and
// its top and bottom in by dy (negative values grow it), or moves by v; an
// empty one stays as it is.
void RectInset(Rect2D& r, double dx, double dy);
void RectOffset(Rect2D& r, const Vector2D& v);
// right - left; 0 when empty.
double RectWidth(const Rect2D& r);
// Both empty, or all four sides equal within 1e-13.
bool RectsNearlyEqual(const Rect2D& r, const Rect2D& s);
// Neither empty and the two touch or overlap, sides compared within 1e-13.
bool RectsOverlap2D(const Rect2D& r, const Rect2D& s);
