/*
 * Builds, joins and reads axis-aligned boxes kept as a maximum and a minimum for each axis.
 * Emptiness is tested before coordinates are used: an empty box adds nothing to a union, and its
 * center and corners come back as the origin.
 */
#include "Box3D.h"

#include "ByteSwap.h"
#include "NearlyEqual.h"
#include "NumericHelpers.h"

#include <initializer_list>

namespace {

// The greater of two coordinates goes to max only when it is greater beyond the SDK tolerance.
void SetAxis(double p, double q, double& max, double& min) {
    if (DefinitelyGreater(p, q)) {
        max = p;
        min = q;
    } else {
        max = q;
        min = p;
    }
}

} // namespace

Box3D::Box3D(const Point3D& p) : maxX(p.x), maxY(p.y), maxZ(p.z), minX(p.x), minY(p.y), minZ(p.z) {}

void Box3D::Set(const Point3D& p, const Point3D& q) {
    // Each axis is sorted on its own, so any two opposite corners will do: (1, 8, 0) and (4, 2, 0)
    // give x from 1 to 4 and y from 2 to 8.
    SetAxis(p.x, q.x, maxX, minX);
    SetAxis(p.y, q.y, maxY, minY);
    SetAxis(p.z, q.z, maxZ, minZ);
}

Point3D Box3D::Center() const {
    if (IsEmpty())
        return {};
    return {(minX + maxX) * 0.5, (minY + maxY) * 0.5, (minZ + maxZ) * 0.5};
}

void Box3D::Unite(const Box3D& other) {
    if (IsEmpty()) {
        *this = other;
        return;
    }
    if (other.IsEmpty())
        return;
    maxX = MaxDouble(maxX, other.maxX);
    maxY = MaxDouble(maxY, other.maxY);
    maxZ = MaxDouble(maxZ, other.maxZ);
    minX = MinDouble(minX, other.minX);
    minY = MinDouble(minY, other.minY);
    minZ = MinDouble(minZ, other.minZ);
}

Box3D Box3D::operator|(const Box3D& other) const {
    Box3D united = *this;
    united.Unite(other);
    return united;
}

Point3D Box3D::Corner(int index) const {
    if (IsEmpty() || index < 0 || index > 7)
        return {};
    // The index bits choose the maximum for x (4), y (2) and z (1): index 5 gives maxX, minY,
    // maxZ.
    return {(index & 4) != 0 ? maxX : minX, (index & 2) != 0 ? maxY : minY,
            (index & 1) != 0 ? maxZ : minZ};
}

void Box3D::ByteSwap() {
    for (double* member : {&maxX, &maxY, &maxZ, &minX, &minY, &minZ})
        ByteSwapDouble(member);
}
