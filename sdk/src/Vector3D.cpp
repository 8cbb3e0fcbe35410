/*
 * Length, normalization, products and byte order for triples of doubles. Normalization rests on
 * the length, which is the root of the dot product of the vector with itself.
 */
#include "Vector3D.h"

#include "ByteSwap.h"
#include "NearlyEqual.h"
#include "Vector2D.h"

#include <cmath>

Vector3D& Vector3D::operator/=(double d) {
    return *this = DividedBy(d);
}

Vector3D Vector3D::DividedBy(double d) const {
    return ScaledVector3D(1.0 / d, x, y, z);
}

double Vector3D::LengthSquared() const {
    return DotProduct3D(*this, *this);
}

double Vector3D::Length() const {
    return std::sqrt(LengthSquared());
}

bool Vector3D::IsZero() const {
    return NearlyZero(x) && NearlyZero(y) && NearlyZero(z);
}

// As in 2D, true means the vector was nearly zero and was left alone.
bool Vector3D::Normalize() {
    if (IsZero())
        return true;
    *this /= Length();
    return false;
}

Vector3D Vector3D::Normalized() const {
    Vector3D v = *this;
    v.Normalize();
    return v;
}

bool Vector3D::IsUnit() const {
    // A length is 1 exactly when its square is, so the root can be spared.
    return IsNearlyOne(LengthSquared());
}

Vector3D Vector3D::Abs() const {
    return {std::fabs(x), std::fabs(y), std::fabs(z)};
}

void Vector3D::ByteSwap() {
    ByteSwapDouble(&x);
    ByteSwapDouble(&y);
    ByteSwapDouble(&z);
}

double DotProduct3D(const Vector3D& a, const Vector3D& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

void CrossProduct3D(Vector3D& out, const Vector3D& a, const Vector3D& b) {
    // Both operands are read before out is assigned, so out may be a or b. The order matters: (1,
    // 0, 0) with (0, 1, 0) gives (0, 0, 1), swapped (0, 0, -1).
    out = Vector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

Vector3D ScaledVector3D(double s, double x, double y, double z) {
    return {s * x, s * y, s * z};
}

Vector3D Vector3DFrom2D(const Vector2D& v) {
    return {v.x, v.y, 0.0};
}
