/*
 * Multiplies a point or vector by an optional scale, coordinate by coordinate, and then hands it
 * to the placement. The scale therefore acts along the placement's own axes, before any rotation.
 */
#include "transform_geometry.h"

namespace nmtlib {

namespace {

// A null scale means no scaling. A scale of (2, 1, 1) takes (3, 4, 5) to (6, 4, 5).
IwVector3d Scaled(const IwVector3d* scale, const IwVector3d& v) {
    return scale ? IwVector3d(v.x * scale->x, v.y * scale->y, v.z * scale->z) : v;
}

} // namespace

IwVector3d TransformedPoint(const IwAxis2Placement& placement, const IwVector3d* scale,
                            const IwVector3d& point) {
    IwVector3d result;
    placement.TransformPoint(Scaled(scale, point), result);
    return result;
}

IwVector3d TransformedVector(const IwAxis2Placement& placement, const IwVector3d* scale,
                             const IwVector3d& vector) {
    IwVector3d result;
    placement.TransformVector(Scaled(scale, vector), result);
    return result;
}

} // namespace nmtlib
