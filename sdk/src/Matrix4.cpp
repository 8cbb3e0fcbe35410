/*
 * Provides 4x4 matrix operations for row vectors, with the translation in row 3. Point and vector
 * mapping, axis-angle rotation and orthonormalizing convert to a Transform3D and use its routines,
 * while products, single-axis rotations and inversion work on the elements. The conversion to
 * Transform3D reads just three columns, so the fourth column has no effect on those operations.
 */
#include "Matrix4.h"

#include "Angles.h"
#include "NearlyEqual.h"

#include <cmath>

namespace {

const Matrix4& IdentityMatrix4() {
    static const Matrix4 identity;
    return identity;
}

// The 3x3 part of m as the rows of a Transform3D.
Vector3D Row(const Matrix4& m, int i) {
    return {m.m[i][0], m.m[i][1], m.m[i][2]};
}

// The fourth element of the row is left alone, so the caller decides what it holds.
void SetRow(Matrix4& m, int i, const Vector3D& v) {
    m.m[i][0] = v.x;
    m.m[i][1] = v.y;
    m.m[i][2] = v.z;
}

} // namespace

void Matrix4::SetIdentity() {
    *this = IdentityMatrix4();
}

void Transform3DToMatrix4(const Transform3D& t, Matrix4& out) {
    // SetRow does not write the fourth column, so the identity has to supply it before the rows go
    // in.
    out.SetIdentity();
    SetRow(out, 0, t.row1);
    SetRow(out, 1, t.row2);
    SetRow(out, 2, t.row3);
    SetRow(out, 3, t.offset);
}

Matrix4 Transform3DToMatrix4(const Transform3D& t) {
    Matrix4 out;
    Transform3DToMatrix4(t, out);
    return out;
}

// Drops the fourth column; a matrix with perspective terms does not survive a round trip.
void Matrix4ToTransform3D(const Matrix4& m, Transform3D& out) {
    out.row1 = Row(m, 0);
    out.row2 = Row(m, 1);
    out.row3 = Row(m, 2);
    out.offset = Row(m, 3);
}

Transform3D Matrix4ToTransform3D(const Matrix4& m) {
    Transform3D out;
    Matrix4ToTransform3D(m, out);
    return out;
}

// With row vectors the product applies a first and then b.
void MultiplyMatrix4(const Matrix4& a, const Matrix4& b, Matrix4& out) {
    // Collected in a local, so out may be the same matrix as a or b.
    Matrix4 product;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[i][k] * b.m[k][j];
            product.m[i][j] = sum;
        }
    }
    out = product;
}

Matrix4 MultiplyMatrix4(const Matrix4& a, const Matrix4& b) {
    Matrix4 out;
    MultiplyMatrix4(a, b, out);
    return out;
}

// Axis 1, 2 or 3 selects x, y or z; with another number out is left as the identity.
void MakeAxisRotationMatrix4(int axis, double degrees, Matrix4& out) {
    out.SetIdentity();
    const double r = DegreesToRadians(degrees);
    double s = std::sin(r);
    double c = std::cos(r);
    // Snapped so that quarter turns map the axes onto each other exactly.
    if (NearlyZero(s))
        s = 0.0;
    if (NearlyZero(c))
        c = 0.0;
    // The two axes that turn: for x the y and z axes, for y the z and x axes, for z x and y.
    int i = 0;
    int j = 0;
    switch (axis) {
    case 1:
        i = 1;
        j = 2;
        break;
    case 2:
        i = 2;
        j = 0;
        break;
    case 3:
        i = 0;
        j = 1;
        break;
    default:
        return;
    }
    // For axis 3 and 90 degrees, s is 1 and c is 0: row 0 becomes (0, 1, 0) and row 1 (-1, 0, 0),
    // so x turns onto y and y onto -x.
    out.m[i][i] = c;
    out.m[i][j] = s;
    out.m[j][i] = -s;
    out.m[j][j] = c;
}

void MakeAxisAngleMatrix4(const Vector3D& axis, double degrees, Matrix4& out) {
    Transform3D t;
    MakeAxisAngleRotation(axis, degrees, t);
    Transform3DToMatrix4(t, out);
}

void OrthonormalizeMatrix4(Matrix4& m) {
    Transform3D t = Matrix4ToTransform3D(m);
    OrthonormalizeTransform(t);
    // Just the 3x3 part is written back; the translation and the fourth column of m stay as they
    // were.
    SetRow(m, 0, t.row1);
    SetRow(m, 1, t.row2);
    SetRow(m, 2, t.row3);
}

// Inverts the 3x3 part by cofactors and derives the translation from it, ignoring the fourth
// column of src. When it returns false, dst is untouched.
bool InvertMatrix4(const Matrix4& src, Matrix4& dst) {
    const auto& a = src.m;
    // The six products of the determinant, summed by sign so that cancellation can be judged
    // against their total magnitude.
    const double products[] = {
        a[0][0] * a[1][1] * a[2][2], -a[0][0] * a[1][2] * a[2][1], -a[0][1] * a[1][0] * a[2][2],
        a[0][1] * a[1][2] * a[2][0], a[0][2] * a[1][0] * a[2][1],  -a[0][2] * a[1][1] * a[2][0],
    };
    double positive = 0.0;
    double negative = 0.0;
    for (double p : products) {
        if (p >= 0.0)
            positive += p;
        else
            negative += p;
    }
    // The negative sum is zero or below, so adding it gives the determinant and subtracting it
    // gives the sum of absolute values.
    const double det = positive + negative;
    const double magnitude = positive - negative;
    // A matrix holding an infinity or a NaN has no usable inverse either.
    if (magnitude == 0.0)
        return false;
    // Dividing by the magnitude makes the test independent of scale. A diagonal of 0.001 has a
    // determinant of only 1e-9, but its magnitude is 1e-9 too, so the ratio is 1 and the matrix is
    // accepted.
    const double ratio = det / magnitude;
    // A NaN product lands in the negative sum and an infinite one leads to infinity over infinity;
    // both give a NaN ratio, which isfinite rejects.
    if (!std::isfinite(ratio) || NearlyEqual(ratio, 0.0, kSdkTolerance))
        return false;

    // Each element is a cofactor from the transposed position over det. They go to a local because
    // a refers to src, which may be the same matrix as dst.
    Matrix4 inverse;
    inverse.m[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) / det;
    inverse.m[0][1] = -(a[0][1] * a[2][2] - a[0][2] * a[2][1]) / det;
    inverse.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) / det;
    inverse.m[1][0] = -(a[1][0] * a[2][2] - a[1][2] * a[2][0]) / det;
    inverse.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) / det;
    inverse.m[1][2] = -(a[0][0] * a[1][2] - a[0][2] * a[1][0]) / det;
    inverse.m[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) / det;
    inverse.m[2][1] = -(a[0][0] * a[2][1] - a[0][1] * a[2][0]) / det;
    inverse.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) / det;
    for (int j = 0; j < 3; ++j) {
        // The new translation is the old one, negated and sent through the inverted 3x3 part, so
        // this must follow the nine elements above. With an identity 3x3 part, a translation of
        // (5, 0, 0) becomes (-5, 0, 0).
        inverse.m[3][j] =
            -(a[3][0] * inverse.m[0][j] + a[3][1] * inverse.m[1][j] + a[3][2] * inverse.m[2][j]);
    }
    dst = inverse;
    return true;
}

// The vectors become columns of the 3x3 part, so they are transposed into rows first. Row 3 and
// the fourth column of m are kept.
void SetMatrix4Columns(const Vector3D& c0, const Vector3D& c1, const Vector3D& c2, Matrix4& m) {
    Matrix3 columns;
    columns.SetColumns(c0, c1, c2);
    SetRow(m, 0, columns.row1);
    SetRow(m, 1, columns.row2);
    SetRow(m, 2, columns.row3);
}

void TransformPointMatrix4(const Point3D& p, const Matrix4& m, Point3D& out) {
    // No division by a fourth coordinate takes place, since the conversion leaves that column out.
    TransformPoint3D(p, Matrix4ToTransform3D(m), out);
}

Point3D& InverseTransformPointMatrix4(const Point3D& p, const Matrix4& m, Point3D& out) {
    InverseTransformPoint3D(p, Matrix4ToTransform3D(m), out);
    return out;
}

void TransformVectorMatrix4(double x, double y, double z, const Matrix4& m, Vector3D& out) {
    TransformVector3D({x, y, z}, Matrix4ToTransform3D(m), out);
}

void InverseTransformVectorMatrix4(double x, double y, double z, const Matrix4& m, Vector3D& out) {
    InverseTransformVector3D({x, y, z}, Matrix4ToTransform3D(m), out);
}
