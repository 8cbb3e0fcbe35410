// 3D vectors and points (three doubles x, y, z) and the y-first 3D record of the host.
#pragma once

#include <cstddef>
#include <type_traits>

struct Vector2D;

struct Vector3D {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    Vector3D() = default;
    Vector3D(double xValue, double yValue, double zValue) : x(xValue), y(yValue), z(zValue) {}

    void Set(double xValue, double yValue, double zValue) {
        x = xValue;
        y = yValue;
        z = zValue;
    }

    Vector3D operator+(const Vector3D& v) const { return {x + v.x, y + v.y, z + v.z}; }
    // Point minus point gives the vector between them.
    Vector3D operator-(const Vector3D& v) const { return {x - v.x, y - v.y, z - v.z}; }
    Vector3D operator-() const { return {-x, -y, -z}; }
    // Multiply each component by 1/d; a zero d follows the floating-point rules.
    Vector3D& operator/=(double d);
    Vector3D DividedBy(double d) const;

    double LengthSquared() const;
    double Length() const;
    // Every component NearlyZero.
    bool IsZero() const;
    // Scales to unit length and returns false; a zero vector is left as it is and gives true.
    bool Normalize();
    // A unit copy; a zero vector comes back unchanged.
    Vector3D Normalized() const;
    // Squared length IsNearlyOne.
    bool IsUnit() const;
    Vector3D Abs() const;

    void ByteSwap();
};

static_assert(std::is_trivially_copyable_v<Vector3D>);
static_assert(sizeof(Vector3D) == 24);
static_assert(offsetof(Vector3D, x) == 0);
static_assert(offsetof(Vector3D, y) == 8);
static_assert(offsetof(Vector3D, z) == 16);

// A 3D point has the layout and the operations of a vector.
using Point3D = Vector3D;

// A 3D record in the y-first order of Vector2D.
struct Vector3DYX {
    double y = 0.0;
    double x = 0.0;
    double z = 0.0;

    void Set(double xValue, double yValue, double zValue) {
        x = xValue;
        y = yValue;
        z = zValue;
    }
};

static_assert(sizeof(Vector3DYX) == 24);
static_assert(offsetof(Vector3DYX, y) == 0);
static_assert(offsetof(Vector3DYX, x) == 8);
static_assert(offsetof(Vector3DYX, z) == 16);

double DotProduct3D(const Vector3D& a, const Vector3D& b);
// out = a x b; out may be a or b.
void CrossProduct3D(Vector3D& out, const Vector3D& a, const Vector3D& b);
Vector3D ScaledVector3D(double s, double x, double y, double z);
// (v.x, v.y, 0).
Vector3D Vector3DFrom2D(const Vector2D& v);
