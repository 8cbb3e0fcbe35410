// A coordinate frame: an origin and three axes, kept in the order z, x, y. Its transform maps
// world coordinates into the frame: p' = ((p - origin) . x, (p - origin) . y, (p - origin) . z).
#pragma once

#include "Transform3D.h"
#include "Vector3D.h"

#include <cstddef>

struct Frame3D {
    Point3D origin;
    Vector3D zAxis{0.0, 0.0, 1.0};
    Vector3D xAxis{1.0, 0.0, 0.0};
    Vector3D yAxis{0.0, 1.0, 0.0};
};

static_assert(sizeof(Frame3D) == 96);
static_assert(offsetof(Frame3D, origin) == 0);
static_assert(offsetof(Frame3D, zAxis) == 24);
static_assert(offsetof(Frame3D, xAxis) == 48);
static_assert(offsetof(Frame3D, yAxis) == 72);

// The frame whose transform is t, for a t with an orthonormal 3x3 part: the axes are the columns
// of that part and the origin is the point that t maps to (0, 0, 0).
void FrameFromTransform(const Transform3D& t, Frame3D& out);
// The transform into the frame: 3x3 columns = the x, y and z axes, preceded by the translation
// by -origin.
void TransformFromFrame(const Frame3D& frame, Transform3D& out);
