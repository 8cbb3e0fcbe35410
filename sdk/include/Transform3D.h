// The host's placement of objects, layers and working planes: a 3x3 matrix by rows and an offset.
// Points are row vectors, p' = p . M + offset, so the rows are the images of the unit axes.
// Angles are in degrees.
#pragma once

#include "Box3D.h"
#include "Matrix3.h"
#include "Vector2D.h"
#include "Vector3D.h"

#include <cstddef>
#include <type_traits>

struct Transform3D {
    Vector3D row1{1.0, 0.0, 0.0};
    Vector3D row2{0.0, 1.0, 0.0};
    Vector3D row3{0.0, 0.0, 1.0};
    Vector3D offset;

    void SetIdentity();
    // All twelve values exactly those of the identity.
    bool IsIdentity() const;
    // Row 1, 2 or 3 := v; false (and nothing changed) for any other row number.
    bool SetRow(int i, const Vector3D& v);

    // The 3x3 part.
    Matrix3 Matrix() const { return {row1, row2, row3}; }
    void SetMatrix(const Matrix3& m);

    void ByteSwap();
};

static_assert(std::is_trivially_copyable_v<Transform3D>);
static_assert(sizeof(Transform3D) == 96);
static_assert(offsetof(Transform3D, row1) == 0);
static_assert(offsetof(Transform3D, row2) == 24);
static_assert(offsetof(Transform3D, row3) == 48);
static_assert(offsetof(Transform3D, offset) == 72);

// The shared identity, built on first use.
const Transform3D& IdentityTransform();
void MakeIdentityTransform(Transform3D& out);

// out = p . t + offset; out may be p.
Point3D& TransformPoint3D(const Point3D& p, const Transform3D& t, Point3D& out);
Point3D TransformPoint3D(const Point3D& p, const Transform3D& t);
inline Point3D& ApplyTransform3D(const Point3D& p, const Transform3D& t, Point3D& out) {
    return TransformPoint3D(p, t, out);
}
// out = (p - offset) . transpose of the 3x3 part: the inverse when that part is orthonormal.
void InverseTransformPoint3D(const Point3D& p, const Transform3D& t, Point3D& out);
// v times the 3x3 part, or times its transpose; the offset is not applied.
void TransformVector3D(const Vector3D& v, const Transform3D& m, Vector3D& out);
void InverseTransformVector3D(const Vector3D& v, const Transform3D& m, Vector3D& out);
// TransformPoint3D keeping x and y.
void TransformPoint3DTo2D(const Point3D& p, const Transform3D& t, Vector2D& out);
// (x - offset.x, y - offset.y) times the transpose of the upper-left 2x2 part.
void InverseTransformPoint2D(const Vector2D& p, const Transform3D& t, Vector2D& out);

// out applies first, then second; out may be either operand.
void ConcatTransforms(const Transform3D& first, const Transform3D& second, Transform3D& out);
// out = the inverse of t; a singular t gives a copy of t and false.
bool InvertTransform(const Transform3D& t, Transform3D& out);
void TranslateTransform(Transform3D& t, double dx, double dy, double dz);
// Gram-Schmidt on the three rows; the offset is untouched. A row that collapses stays zero.
void OrthonormalizeTransform(Transform3D& t);

// The rotation about coordinate axis 1 (x), 2 (y) or 3 (z), with sine and cosine snapped to 0
// when NearlyZero; any other axis gives the identity.
void MakeAxisRotation(int axis, double degrees, Transform3D& out);
// The rotation about a unit axis (not normalised here); 0 degrees gives the identity.
void MakeAxisAngleRotation(const Vector3D& axis, double degrees, Transform3D& out);
// The rotation about a coordinate axis through center.
void MakeRotationAboutPoint(int axis, double degrees, const Point3D& center, Transform3D& out);
// M = translation by -center, the rotation (axis1, degrees1), the rotations (axis2, degrees2) and
// (axis3, degrees3) unless their axis is 0, translation by +center. replace: t := M, otherwise
// t := t followed by M.
void RotateAboutPoint(Transform3D& t, int axis1, int axis2, int axis3, double degrees1,
                      double degrees2, double degrees3, const Point3D& center, bool replace);
// t := t followed by a rotation about the z axis through the 2D point.
void AppendRotationAboutPoint2D(double degrees, const Vector2D& point, Transform3D& t);

// Kinds of MakeMirrorAboutPoint2D.
enum MirrorKind : int {
    kMirrorY = 1,
    kMirrorX = 2,
};
// kMirrorX: x' = 2 point.x - x; kMirrorY: y' = 2 point.y - y; any other kind: the identity.
void MakeMirrorAboutPoint2D(int kind, const Vector2D& point, Transform3D& out);

// The bounds of the eight transformed corners; an empty box is copied unchanged.
void TransformBox3D(const Box3D& box, const Transform3D& t, Box3D& out);
