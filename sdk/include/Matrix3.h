// A bare 3x3 matrix stored row by row, the layout of the first nine doubles of a Transform3D, and
// the construction of orthonormal frames from two directions.
#pragma once

#include "Vector3D.h"

#include <cstddef>

struct Matrix3 {
    Vector3D row1{1.0, 0.0, 0.0};
    Vector3D row2{0.0, 1.0, 0.0};
    Vector3D row3{0.0, 0.0, 1.0};

    // Every row of (nearly) unit length and a determinant of (nearly) +-1, with tolerance 1e-6.
    bool IsOrthonormal() const;
    void GetColumns(Vector3D& c0, Vector3D& c1, Vector3D& c2) const;
    void SetColumns(const Vector3D& c0, const Vector3D& c1, const Vector3D& c2);
};

static_assert(sizeof(Matrix3) == 72);
static_assert(offsetof(Matrix3, row1) == 0);
static_assert(offsetof(Matrix3, row2) == 24);
static_assert(offsetof(Matrix3, row3) == 48);

// Normalises a and b in place and completes them to a right-handed orthonormal frame with
// n = unit(a x b); keepSecond keeps b and recomputes a = unit(b x n), otherwise b = unit(n x a).
// False, with a and b unchanged, when either is a zero vector; false, with a and b normalised,
// when they are nearly parallel (|a . b| >= 0.9999).
bool MakeOrthonormalFrame(Vector3D& a, Vector3D& b, Vector3D& n, bool keepSecond);

// Orthonormal matrices built from two directions; out is left untouched (and false returned) when
// the directions are zero or nearly parallel.
// Columns: x = first, z = unit(first x second), y = z x x.
bool Matrix3FromXAxis(const Vector3D& first, const Vector3D& second, Matrix3& out);
// Columns: z = first, y = unit(first x second), x = y x z.
bool Matrix3FromZAxisNormalY(const Vector3D& first, const Vector3D& second, Matrix3& out);
// Columns: z = first, x = unit(second x first), y = z x x.
bool Matrix3FromZAxisNormalX(const Vector3D& first, const Vector3D& second, Matrix3& out);
