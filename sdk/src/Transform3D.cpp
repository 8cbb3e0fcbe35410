/*
 * Applies, combines and inverts transforms held as three rows and an offset. Vectors are rows: a
 * point maps to x * row1 + y * row2 + z * row3 + offset, so the rows are the images of the axes.
 * Mapping points and vectors works on the rows directly, while concatenation and general inversion
 * go through Matrix4 and back. Rotations about a point are composed from the translation, axis
 * rotation and concatenation here.
 */
#include "Transform3D.h"

#include "Angles.h"
#include "Matrix4.h"

#include <cmath>
#include <initializer_list>

namespace {

// Exact comparison without tolerance: a transform that has picked up rounding error does not count
// as the identity.
bool SameValues(const Vector3D& a, const Vector3D& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

Vector3D Scaled(double s, const Vector3D& v) {
    return ScaledVector3D(s, v.x, v.y, v.z);
}

} // namespace

void Transform3D::SetIdentity() {
    *this = IdentityTransform();
}

bool Transform3D::IsIdentity() const {
    const Transform3D& identity = IdentityTransform();
    return SameValues(row1, identity.row1) && SameValues(row2, identity.row2) &&
           SameValues(row3, identity.row3) && SameValues(offset, identity.offset);
}

// Rows are numbered from 1 to 3; any other index returns false and changes nothing.
bool Transform3D::SetRow(int i, const Vector3D& v) {
    Vector3D* rows[] = {&row1, &row2, &row3};
    if (i < 1 || i > 3)
        return false;
    *rows[i - 1] = v;
    return true;
}

// Replaces the rows only; the offset stays as it was.
void Transform3D::SetMatrix(const Matrix3& m) {
    row1 = m.row1;
    row2 = m.row2;
    row3 = m.row3;
}

void Transform3D::ByteSwap() {
    for (Vector3D* v : {&row1, &row2, &row3, &offset})
        v->ByteSwap();
}

const Transform3D& IdentityTransform() {
    // Built on the first call, so it can also be used while other static objects are being
    // initialized.
    static const Transform3D identity;
    return identity;
}

void MakeIdentityTransform(Transform3D& out) {
    out = Transform3D();
}

Point3D& TransformPoint3D(const Point3D& p, const Transform3D& t, Point3D& out) {
    // The temporary lets out be the same object as p.
    Vector3D mapped;
    TransformVector3D(p, t, mapped);
    out = mapped + t.offset;
    return out;
}

Point3D TransformPoint3D(const Point3D& p, const Transform3D& t) {
    Point3D out;
    return TransformPoint3D(p, t, out);
}

// Undoes the offset first, then the rows, the reverse of TransformPoint3D.
void InverseTransformPoint3D(const Point3D& p, const Transform3D& t, Point3D& out) {
    InverseTransformVector3D(p - t.offset, t, out);
}

void TransformVector3D(const Vector3D& v, const Transform3D& m, Vector3D& out) {
    out = Scaled(v.x, m.row1) + Scaled(v.y, m.row2) + Scaled(v.z, m.row3);
}

// Multiplies by the transpose, which is the inverse only while the rows are orthonormal. For
// scaled or skewed rows use InvertTransform.
void InverseTransformVector3D(const Vector3D& v, const Transform3D& m, Vector3D& out) {
    out = Vector3D(DotProduct3D(v, m.row1), DotProduct3D(v, m.row2), DotProduct3D(v, m.row3));
}

void TransformPoint3DTo2D(const Point3D& p, const Transform3D& t, Vector2D& out) {
    const Point3D mapped = TransformPoint3D(p, t);
    out.Set(mapped.x, mapped.y);
}

// Takes the depth difference as zero and uses only the x and y parts of the first two rows. Like
// the 3D inverse, it relies on orthonormal rows.
void InverseTransformPoint2D(const Vector2D& p, const Transform3D& t, Vector2D& out) {
    const double dx = p.x - t.offset.x;
    const double dy = p.y - t.offset.y;
    out.Set(dx * t.row1.x + dy * t.row1.y, dx * t.row2.x + dy * t.row2.y);
}

// The result applies first, then second. The product is complete before out is written, so out may
// be either input, as RotateAboutPoint relies on.
void ConcatTransforms(const Transform3D& first, const Transform3D& second, Transform3D& out) {
    Matrix4ToTransform3D(MultiplyMatrix4(Transform3DToMatrix4(first), Transform3DToMatrix4(second)),
                         out);
}

bool InvertTransform(const Transform3D& t, Transform3D& out) {
    Matrix4 m = Transform3DToMatrix4(t);
    const bool inverted = InvertMatrix4(m, m);
    // out is written even when the inversion fails, so the result must be checked before out is
    // used.
    Matrix4ToTransform3D(m, out);
    return inverted;
}

void TranslateTransform(Transform3D& t, double dx, double dy, double dz) {
    t.offset = t.offset + Vector3D(dx, dy, dz);
}

// Gram-Schmidt: row1 keeps its direction, row2 loses its part along row1, and row3 its parts along
// both. Rows (2, 0, 0) and (1, 3, 0) become (1, 0, 0) and (0, 1, 0). A row that is nearly zero
// after the subtraction is left at that length, since Normalized does not scale it.
void OrthonormalizeTransform(Transform3D& t) {
    const Vector3D a = t.row1.Normalized();
    const Vector3D b = (t.row2 - Scaled(DotProduct3D(t.row2, a), a)).Normalized();
    const Vector3D c =
        (t.row3 - Scaled(DotProduct3D(t.row3, a), a) - Scaled(DotProduct3D(t.row3, b), b))
            .Normalized();
    t.row1 = a;
    t.row2 = b;
    t.row3 = c;
}

void MakeAxisRotation(int axis, double degrees, Transform3D& out) {
    Matrix4 m;
    MakeAxisRotationMatrix4(axis, degrees, m);
    Matrix4ToTransform3D(m, out);
}

// Rodrigues' formula; axis must have unit length, as it is not normalized here. For axis (0, 0, 1)
// and 90 degrees, s = 1, c = 0 and k = 1 up to rounding, so row1 is (0, 1, 0) and row2 is (-1, 0,
// 0): x turns towards y.
void MakeAxisAngleRotation(const Vector3D& axis, double degrees, Transform3D& out) {
    MakeIdentityTransform(out);
    if (degrees == 0.0)
        return;
    const double r = DegreesToRadians(degrees);
    const double s = std::sin(r);
    const double c = std::cos(r);
    const double k = 1.0 - c;
    const double x = axis.x;
    const double y = axis.y;
    const double z = axis.z;
    out.row1 = {c + k * x * x, k * x * y + s * z, k * x * z - s * y};
    out.row2 = {k * x * y - s * z, c + k * y * y, k * y * z + s * x};
    out.row3 = {k * x * z + s * y, k * y * z - s * x, c + k * z * z};
}

void MakeRotationAboutPoint(int axis, double degrees, const Point3D& center, Transform3D& out) {
    RotateAboutPoint(out, axis, 0, 0, degrees, 0.0, 0.0, center, true);
}

// Moves center to the origin, applies the rotations in argument order and moves back. The result
// replaces t, or is applied after it.
void RotateAboutPoint(Transform3D& t, int axis1, int axis2, int axis3, double degrees1,
                      double degrees2, double degrees3, const Point3D& center, bool replace) {
    Transform3D m;
    m.offset = -center;
    const int axes[] = {axis1, axis2, axis3};
    const double angles[] = {degrees1, degrees2, degrees3};
    for (int i = 0; i < 3; ++i) {
        // Axis 0 marks an unused second or third rotation; the first is built whatever its axis.
        if (i > 0 && axes[i] == 0)
            continue;
        Transform3D rotation;
        MakeAxisRotation(axes[i], angles[i], rotation);
        ConcatTransforms(m, rotation, m);
    }
    TranslateTransform(m, center.x, center.y, center.z);
    if (replace)
        t = m;
    else
        ConcatTransforms(t, m, t);
}

void AppendRotationAboutPoint2D(double degrees, const Vector2D& point, Transform3D& t) {
    RotateAboutPoint(t, 3, 0, 0, degrees, 0.0, 0.0, Vector3DFrom2D(point), false);
}

// A mirrored coordinate becomes 2 * point - value: with point.x = 3, x = 5 maps to 1. Other kinds
// leave the identity.
void MakeMirrorAboutPoint2D(int kind, const Vector2D& point, Transform3D& out) {
    MakeIdentityTransform(out);
    if (kind == kMirrorX) {
        out.row1.x = -1.0;
        out.offset.x = 2.0 * point.x;
    } else if (kind == kMirrorY) {
        out.row2.y = -1.0;
        out.offset.y = 2.0 * point.y;
    }
}

void TransformBox3D(const Box3D& box, const Transform3D& t, Box3D& out) {
    if (box.IsEmpty()) {
        // Mapping the corners of an empty box would turn it into a box with real bounds.
        out = box;
        return;
    }
    // Under rotation any corner can become an extreme, so all eight are mapped. The local result
    // lets out be the same object as box.
    Box3D bounds(TransformPoint3D(box.Corner(0), t));
    for (int i = 1; i < 8; ++i)
        bounds.AddPoint(TransformPoint3D(box.Corner(i), t));
    out = bounds;
}
