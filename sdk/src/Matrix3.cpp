/*
 * Treats a matrix stored by rows as three column vectors and builds orthonormal matrices from two
 * directions. The Matrix3From functions differ only in which column each direction gets and which
 * direction is kept exactly; MatrixFromFrame does the work through MakeOrthonormalFrame.
 */
#include "Matrix3.h"

#include "NearlyEqual.h"

#include <cmath>

namespace {

// As the cosine between unit vectors, this rejects directions less than about 0.8 degrees from
// parallel or opposite.
constexpr double kNearlyParallel = 0.9999;

// The column (0 x, 1 y, 2 z) that each vector of MakeOrthonormalFrame becomes.
struct FrameColumns {
    int a;
    int b;
    int n;
};

// out is written only when the two directions make a frame.
bool MatrixFromFrame(Vector3D a, Vector3D b, bool keepSecond, FrameColumns columns, Matrix3& out) {
    Vector3D n;
    if (!MakeOrthonormalFrame(a, b, n, keepSecond))
        return false;
    Vector3D c[3];
    c[columns.a] = a;
    c[columns.b] = b;
    c[columns.n] = n;
    out.SetColumns(c[0], c[1], c[2]);
    return true;
}

} // namespace

bool Matrix3::IsOrthonormal() const {
    if (!row1.IsUnit() || !row2.IsUnit() || !row3.IsUnit())
        return false;
    Vector3D normal;
    CrossProduct3D(normal, row1, row2);
    // The absolute value accepts both orientations, so a mirrored matrix passes as well.
    return IsNearlyOne(std::fabs(DotProduct3D(row3, normal)));
}

void Matrix3::GetColumns(Vector3D& c0, Vector3D& c1, Vector3D& c2) const {
    c0 = {row1.x, row2.x, row3.x};
    c1 = {row1.y, row2.y, row3.y};
    c2 = {row1.z, row2.z, row3.z};
}

void Matrix3::SetColumns(const Vector3D& c0, const Vector3D& c1, const Vector3D& c2) {
    row1 = {c0.x, c1.x, c2.x};
    row2 = {c0.y, c1.y, c2.y};
    row3 = {c0.z, c1.z, c2.z};
}

// Works in place: a and b may already be normalized when it returns false for nearly parallel
// input.
bool MakeOrthonormalFrame(Vector3D& a, Vector3D& b, Vector3D& n, bool keepSecond) {
    if (a.IsZero() || b.IsZero())
        return false;
    a.Normalize();
    b.Normalize();
    if (std::fabs(DotProduct3D(a, b)) >= kNearlyParallel)
        return false;
    CrossProduct3D(n, a, b);
    n.Normalize();
    // The kept vector retains its direction and the other is rebuilt at right angles to it. Both
    // orders give a right-handed set: with b = y and n = z, b x n is x; with n = z and a = x, n x
    // a is y.
    if (keepSecond) {
        CrossProduct3D(a, b, n);
        a.Normalize();
    } else {
        CrossProduct3D(b, n, a);
        b.Normalize();
    }
    return true;
}

bool Matrix3FromXAxis(const Vector3D& first, const Vector3D& second, Matrix3& out) {
    return MatrixFromFrame(first, second, false, {0, 1, 2}, out);
}

bool Matrix3FromZAxisNormalY(const Vector3D& first, const Vector3D& second, Matrix3& out) {
    // First goes to z and second to x, so the normal z x x falls on y.
    return MatrixFromFrame(first, second, false, {2, 0, 1}, out);
}

bool Matrix3FromZAxisNormalX(const Vector3D& first, const Vector3D& second, Matrix3& out) {
    // The directions are swapped so that the normal y x z gives x, and keepSecond makes first, the
    // z axis, the one kept exactly.
    return MatrixFromFrame(second, first, true, {1, 2, 0}, out);
}
