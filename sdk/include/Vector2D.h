// A 2D point or vector in the host's layout: y is stored before x.
#pragma once

#include <cstddef>
#include <type_traits>

struct Vector2D {
    double y = 0.0;
    double x = 0.0;

    Vector2D() = default;
    Vector2D(double xValue, double yValue) : y(yValue), x(xValue) {}

    void Set(double xValue, double yValue) {
        x = xValue;
        y = yValue;
    }
    // The unit vector (cos a, sin a).
    void SetFromAngle(double radians);

    Vector2D operator+(const Vector2D& v) const { return {x + v.x, y + v.y}; }
    Vector2D operator-(const Vector2D& v) const { return {x - v.x, y - v.y}; }
    Vector2D& operator+=(const Vector2D& v);
    Vector2D& operator-=(const Vector2D& v);
    Vector2D operator*(double f) const { return {x * f, y * f}; }
    Vector2D& operator*=(double f);
    // Multiplies by 1/d.
    Vector2D operator/(double d) const;
    Vector2D& operator/=(double d);

    // Both components NearlyZero.
    bool IsZero() const;
    double Length() const;
    // Scales to unit length and returns false; a zero vector is left as it is and gives true.
    bool Normalize();
    // A unit copy; a zero vector comes back unchanged.
    Vector2D Normalized() const;

    // Both components NearlyEqualDefault.
    bool NearlyEquals(const Vector2D& v) const;
    bool operator==(const Vector2D& v) const { return NearlyEquals(v); }
    bool operator!=(const Vector2D& v) const { return !NearlyEquals(v); }

    void ByteSwap();
};

static_assert(std::is_trivially_copyable_v<Vector2D>);
static_assert(sizeof(Vector2D) == 16);
static_assert(offsetof(Vector2D, y) == 0);
static_assert(offsetof(Vector2D, x) == 8);

void Normalized(const Vector2D& v, Vector2D& out);

double DotProduct2D(const Vector2D& a, const Vector2D& b);

// Converts between a plain (x, y) pair of doubles and the y-first layout by exchanging the two
// doubles; src and dst may be the same pair.
void SwapPairToVector2D(const double* src, double* dst);
