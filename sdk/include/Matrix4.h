// The homogeneous 4x4 form of a Transform3D, stored row by row: rows 0-2 hold the 3x3 rows with 0
// in the fourth column, row 3 the offset with 1 in the fourth column.
#pragma once

#include "Transform3D.h"
#include "Vector3D.h"

struct Matrix4 {
    double m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    void SetIdentity();
};

static_assert(sizeof(Matrix4) == 128);

void Transform3DToMatrix4(const Transform3D& t, Matrix4& out);
Matrix4 Transform3DToMatrix4(const Transform3D& t);
void Matrix4ToTransform3D(const Matrix4& m, Transform3D& out);
Transform3D Matrix4ToTransform3D(const Matrix4& m);

// out = a . b; out may be a or b.
void MultiplyMatrix4(const Matrix4& a, const Matrix4& b, Matrix4& out);
Matrix4 MultiplyMatrix4(const Matrix4& a, const Matrix4& b);

// The rotation about coordinate axis 1, 2 or 3 (see MakeAxisRotation).
void MakeAxisRotationMatrix4(int axis, double degrees, Matrix4& out);
// The rotation about a unit axis (see MakeAxisAngleRotation).
void MakeAxisAngleMatrix4(const Vector3D& axis, double degrees, Matrix4& out);
// Gram-Schmidt on the rows of the 3x3 part.
void OrthonormalizeMatrix4(Matrix4& m);
// Inverts an affine matrix (fourth column 0, 0, 0, 1). A singular matrix leaves dst unchanged and
// gives false. src and dst may be the same record.
bool InvertMatrix4(const Matrix4& src, Matrix4& dst);
// The vectors become columns 0-2 of the 3x3 part; nothing else changes.
void SetMatrix4Columns(const Vector3D& c0, const Vector3D& c1, const Vector3D& c2, Matrix4& m);

void TransformPointMatrix4(const Point3D& p, const Matrix4& m, Point3D& out);
Point3D& InverseTransformPointMatrix4(const Point3D& p, const Matrix4& m, Point3D& out);
void TransformVectorMatrix4(double x, double y, double z, const Matrix4& m, Vector3D& out);
void InverseTransformVectorMatrix4(double x, double y, double z, const Matrix4& m, Vector3D& out);
