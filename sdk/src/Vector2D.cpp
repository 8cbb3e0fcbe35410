/*
 * Arithmetic, length and byte order for pairs of doubles. Compound operators are built on the
 * plain ones, and normalization and comparison use the tolerances of the NearlyEqual helpers.
 */
#include "Vector2D.h"

#include "ByteSwap.h"
#include "NearlyEqual.h"

#include <cmath>

void Vector2D::SetFromAngle(double radians) {
    Set(std::cos(radians), std::sin(radians));
}

Vector2D& Vector2D::operator+=(const Vector2D& v) {
    return *this = *this + v;
}

Vector2D& Vector2D::operator-=(const Vector2D& v) {
    return *this = *this - v;
}

Vector2D& Vector2D::operator*=(double f) {
    return *this = *this * f;
}

// Multiplies by the reciprocal, so the last bit can differ from a true division; d is not checked
// for zero.
Vector2D Vector2D::operator/(double d) const {
    return *this * (1.0 / d);
}

Vector2D& Vector2D::operator/=(double d) {
    return *this = *this / d;
}

bool Vector2D::IsZero() const {
    return NearlyZero(x) && NearlyZero(y);
}

double Vector2D::Length() const {
    return std::sqrt(DotProduct2D(*this, *this));
}

// Returns true on failure: a nearly zero vector has no usable direction and stays unchanged. (3,
// 4) has length 5 and becomes about (0.6, 0.8).
bool Vector2D::Normalize() {
    if (IsZero())
        return true;
    *this /= Length();
    return false;
}

Vector2D Vector2D::Normalized() const {
    Vector2D v = *this;
    v.Normalize();
    return v;
}

bool Vector2D::NearlyEquals(const Vector2D& v) const {
    return NearlyEqualDefault(x, v.x) && NearlyEqualDefault(y, v.y);
}

void Vector2D::ByteSwap() {
    ByteSwapDouble(&y);
    ByteSwapDouble(&x);
}

void Normalized(const Vector2D& v, Vector2D& out) {
    out = v.Normalized();
}

double DotProduct2D(const Vector2D& a, const Vector2D& b) {
    return a.x * b.x + a.y * b.y;
}

void SwapPairToVector2D(const double* src, double* dst) {
    // Saved first so that src and dst may be the same pair.
    const double first = src[0];
    dst[0] = src[1];
    dst[1] = first;
}
