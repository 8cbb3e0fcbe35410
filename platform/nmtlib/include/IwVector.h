/*
 * Plain value types for 2D and 3D arithmetic: the coordinates are public, the binary operators
 * return new vectors, and the compound ones in 3D are built on the binary ones. Lengths and
 * distances derive from the coordinates at each call, so nothing cached goes stale when a
 * coordinate is changed directly.
 */
#pragma once

// The kit's vectors: points, directions and parameter points in two and three dimensions.

#include "IwTypes.h"

#include <cmath>

class IwVector2d {
public:
    IwVector2d() = default;
    IwVector2d(double xValue, double yValue) : x(xValue), y(yValue) {}

    IwVector2d operator+(const IwVector2d& o) const { return {x + o.x, y + o.y}; }
    IwVector2d operator-(const IwVector2d& o) const { return {x - o.x, y - o.y}; }
    IwVector2d operator-() const { return {-x, -y}; }
    IwVector2d operator*(double f) const { return {x * f, y * f}; }
    // Exact comparison, coordinate by coordinate, with no tolerance; for points that merely lie
    // close, compare DistanceBetween with a tolerance.
    bool operator==(const IwVector2d& o) const = default;

    double Dot(const IwVector2d& o) const { return x * o.x + y * o.y; }
    // hypot avoids overflow in the squares: (3e200, 4e200) gives 5e200.
    double Length() const { return std::hypot(x, y); }
    double DistanceBetween(const IwVector2d& o) const { return (*this - o).Length(); }

    double x = 0.0;
    double y = 0.0;
};

class IwVector3d {
public:
    IwVector3d() = default;
    IwVector3d(double xValue, double yValue, double zValue) : x(xValue), y(yValue), z(zValue) {}

    IwVector3d operator+(const IwVector3d& o) const { return {x + o.x, y + o.y, z + o.z}; }
    IwVector3d operator-(const IwVector3d& o) const { return {x - o.x, y - o.y, z - o.z}; }
    IwVector3d operator-() const { return {-x, -y, -z}; }
    IwVector3d operator*(double f) const { return {x * f, y * f, z * f}; }
    // The sum is complete before it is assigned, so o may be this vector itself.
    IwVector3d& operator+=(const IwVector3d& o) { return *this = *this + o; }
    IwVector3d& operator-=(const IwVector3d& o) { return *this = *this - o; }
    IwVector3d& operator*=(double f) { return *this = *this * f; }
    bool operator==(const IwVector3d& o) const = default;

    double Dot(const IwVector3d& o) const { return x * o.x + y * o.y + z * o.z; }
    // Right-handed: (1, 0, 0) cross (0, 1, 0) gives (0, 0, 1). Swapping the operands flips the
    // sign, and parallel vectors give a null vector.
    IwVector3d Cross(const IwVector3d& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    double LengthSquared() const { return Dot(*this); }
    double Length() const { return std::sqrt(LengthSquared()); }
    double DistanceBetween(const IwVector3d& o) const { return (*this - o).Length(); }

    // Scales the vector to length 1; 1001 for a null vector (length at most 1e-12), which is then
    // left as it was.
    long Unitize();

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
