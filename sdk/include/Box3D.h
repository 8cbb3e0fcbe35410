// An axis-aligned 3D box in the host's layout: the three maxima, then the three minima. It is
// empty when any minimum exceeds its maximum; the default value is the empty marker.
#pragma once

#include "Vector3D.h"

#include <cfloat>
#include <cstddef>
#include <type_traits>

struct Box3D {
    double maxX = -DBL_MAX;
    double maxY = -DBL_MAX;
    double maxZ = -DBL_MAX;
    double minX = DBL_MAX;
    double minY = DBL_MAX;
    double minZ = DBL_MAX;

    Box3D() = default;
    // The box of one point.
    explicit Box3D(const Point3D& p);
    Box3D(double x, double y, double z) : Box3D(Point3D(x, y, z)) {}
    // The box spanned by two corners in any order.
    Box3D(const Point3D& p, const Point3D& q) { Set(p, q); }

    Box3D& SetEmpty() { return *this = Box3D(); }
    // Per axis the coordinate that is definitely greater becomes the maximum.
    void Set(const Point3D& p, const Point3D& q);

    bool IsEmpty() const { return minX > maxX || minY > maxY || minZ > maxZ; }
    // The midpoint; (0, 0, 0) when empty.
    Point3D Center() const;

    // An empty box becomes a copy of other; an empty other changes nothing.
    void Unite(const Box3D& other);
    Box3D operator|(const Box3D& other) const;
    // An empty box becomes the box of the point.
    void AddPoint(double x, double y, double z) { AddPoint(Point3D(x, y, z)); }
    void AddPoint(const Point3D& p) { Unite(Box3D(p)); }

    double MaxX() const { return maxX; }
    double MaxY() const { return maxY; }
    double MaxZ() const { return maxZ; }
    double MinX() const { return minX; }
    double MinY() const { return minY; }
    double MinZ() const { return minZ; }

    // Corner 0 to 7 in the order (min, min, min), (min, min, max), (min, max, min), ...
    // (max, max, max): bit 4 of the index takes the maximum x, bit 2 the maximum y and bit 1 the
    // maximum z. (0, 0, 0) when the box is empty or the index is not 0 to 7.
    Point3D Corner(int index) const;

    void ByteSwap();
};

static_assert(std::is_trivially_copyable_v<Box3D>);
static_assert(sizeof(Box3D) == 48);
static_assert(offsetof(Box3D, maxX) == 0);
static_assert(offsetof(Box3D, maxY) == 8);
static_assert(offsetof(Box3D, maxZ) == 16);
static_assert(offsetof(Box3D, minX) == 24);
static_assert(offsetof(Box3D, minY) == 32);
static_assert(offsetof(Box3D, minZ) == 40);
