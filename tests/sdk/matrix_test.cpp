/*
 * Checks the 3x3 and 4x4 matrix functions against values worked out by hand and against the
 * matching Transform3D functions. Vectors are rows multiplied from the left, so a 4x4 matrix keeps
 * its offset in the fourth row, while the axes of a frame are the columns of a 3x3 matrix.
 * Functions that can fail return false and must leave their outputs as they were, which the tests
 * verify by comparing with earlier contents. Some calls use one matrix as both source and
 * destination.
 */
#include "Matrix3.h"
#include "Matrix4.h"

#include "math_test_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Scales, shears and moves, so a transposed matrix or a swapped product gives a different result.
// Its 3x3 determinant is 2 x 1 x 3 = 6, so it can be inverted.
const Transform3D kGeneral = MakeTransform({2, 0, 0}, {1, 1, 0}, {0, 0, 3}, {5, -1, 2});

Matrix3 MakeMatrix3(const Vector3D& row1, const Vector3D& row2, const Vector3D& row3) {
    return {row1, row2, row3};
}

// Inside this namespace the overload hides the global ones from ordinary lookup. Transforms still
// reach theirs through the argument type, and vectors are compared with an explicit ::.
void ExpectNear(const Matrix3& actual, const Matrix3& expected) {
    ::ExpectNear(actual.row1, expected.row1);
    ::ExpectNear(actual.row2, expected.row2);
    ::ExpectNear(actual.row3, expected.row3);
}

TEST(Matrix3Test, OrthonormalNeedsUnitRowsAndAUnitDeterminant) {
    const double h = std::sqrt(0.5);
    // The mirror passes with a determinant of -1, so only the magnitude counts. The skewed case
    // has unit rows, as 0.36 + 0.64 = 1, but a determinant of 0.8, which is why checking the row
    // lengths is not enough.
    const struct {
        Matrix3 m;
        bool expected;
    } cases[] = {
        {Matrix3(), true},
        {MakeMatrix3({h, h, 0}, {-h, h, 0}, {0, 0, 1}), true},
        {MakeMatrix3({-1, 0, 0}, {0, 1, 0}, {0, 0, 1}), true}, // a mirror
        {MakeMatrix3({2, 0, 0}, {0, 1, 0}, {0, 0, 1}), false},
        {MakeMatrix3({1, 0, 0}, {0.6, 0.8, 0}, {0, 0, 1}), false}, // unit rows, not orthogonal
        {MakeMatrix3({0, 0, 0}, {0, 0, 0}, {0, 0, 0}), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.m.IsOrthonormal(), c.expected);
}

TEST(Matrix3Test, ColumnsRoundTrip) {
    Matrix3 m;
    m.SetColumns({1, 2, 3}, {4, 5, 6}, {7, 8, 9});
    // Row 1 collects the first component of each column, hence 1, 4, 7.
    ExpectNear(m.row1, {1, 4, 7});
    Vector3D c0, c1, c2;
    m.GetColumns(c0, c1, c2);
    ::ExpectNear(c0, {1, 2, 3});
    ::ExpectNear(c1, {4, 5, 6});
    ::ExpectNear(c2, {7, 8, 9});
}

TEST(Matrix3Test, OrthonormalFrameFromTwoDirections) {
    Vector3D a(2, 0, 0);
    Vector3D b(1, 1, 0);
    Vector3D n;
    // Both directions are changed in place. The last argument selects the one that keeps its
    // direction: with false it is a, and b = (1, 1, 0) loses its part along a and becomes (0, 1,
    // 0). With true, further down, b is kept and a is adjusted.
    ASSERT_TRUE(MakeOrthonormalFrame(a, b, n, false));
    ::ExpectNear(a, {1, 0, 0});
    ::ExpectNear(b, {0, 1, 0});
    ::ExpectNear(n, {0, 0, 1});

    a = {1, 1, 0};
    b = {0, 3, 0};
    ASSERT_TRUE(MakeOrthonormalFrame(a, b, n, true));
    ::ExpectNear(a, {1, 0, 0});
    ::ExpectNear(b, {0, 1, 0});
    ::ExpectNear(n, {0, 0, 1});
}

TEST(Matrix3Test, DegenerateDirectionsGiveNoFrame) {
    Vector3D a(1, 0, 0);
    Vector3D b(1, 0.001, 0); // dot product of the unit vectors above 0.9999
    Vector3D n(9, 9, 9);
    // The unit vectors have a dot product of about 0.9999995, too close to parallel to define a
    // plane. The normal keeps its earlier 9s.
    EXPECT_FALSE(MakeOrthonormalFrame(a, b, n, false));
    ::ExpectNear(n, {9, 9, 9});

    // A zero vector has no direction. That b still has length 5 shows that it was not normalized
    // before the refusal.
    a = {0, 0, 0};
    b = {0, 5, 0};
    EXPECT_FALSE(MakeOrthonormalFrame(a, b, n, true));
    ::ExpectNear(b, {0, 5, 0}); // nothing changed

    a = {3, 0, 0};
    // The dot product is -1 here, so the limit has to apply to its magnitude.
    b = {-6, 0, 0}; // anti-parallel
    EXPECT_FALSE(MakeOrthonormalFrame(a, b, n, false));
}

TEST(Matrix3Test, MatricesFromTwoDirections) {
    // The second direction is not perpendicular to the first; it only fixes the plane. The cross
    // product first x second is (-2, 0, 0).
    const Vector3D first(0, 0, 2);
    const Vector3D second(0, 1, 1);
    Matrix3 m;
    ASSERT_TRUE(Matrix3FromXAxis(first, second, m));
    // x = (0, 0, 1), z = unit(first x second) = (-1, 0, 0), y = z x x = (0, 1, 0)
    Matrix3 expected;
    // The axes go in as columns, so a result with the axes in its rows would not match.
    expected.SetColumns({0, 0, 1}, {0, 1, 0}, {-1, 0, 0});
    ExpectNear(m, expected);

    ASSERT_TRUE(Matrix3FromZAxisNormalY(first, second, m));
    // z = (0, 0, 1), y = (-1, 0, 0), x = y x z = (0, 1, 0)
    expected.SetColumns({0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
    ExpectNear(m, expected);

    ASSERT_TRUE(Matrix3FromZAxisNormalX(first, second, m));
    // z = (0, 0, 1), x = unit(second x first) = (1, 0, 0), y = z x x = (0, 1, 0)
    expected.SetColumns({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    ExpectNear(m, expected);
    EXPECT_TRUE(m.IsOrthonormal());
}

// One parallel pair, then a zero vector in the first and in the second place. The comparison of
// bytes shows that not even part of the matrix was written.
TEST(Matrix3Test, DegenerateDirectionsLeaveTheMatrixUntouched) {
    const Matrix3 before = MakeMatrix3({1, 2, 3}, {4, 5, 6}, {7, 8, 9});
    Matrix3 m = before;
    EXPECT_FALSE(Matrix3FromXAxis({1, 0, 0}, {2, 0, 0}, m));
    EXPECT_FALSE(Matrix3FromZAxisNormalY({0, 0, 0}, {0, 1, 0}, m));
    EXPECT_FALSE(Matrix3FromZAxisNormalX({0, 0, 1}, {0, 0, 0}, m));
    EXPECT_EQ(std::memcmp(&m, &before, sizeof m), 0);
}

TEST(Matrix4Test, HomogeneousFormOfATransform) {
    const Matrix4 m = Transform3DToMatrix4(kGeneral);
    const double expected[4][4] = {{2, 0, 0, 0}, {1, 1, 0, 0}, {0, 0, 3, 0}, {5, -1, 2, 1}};
    // Compared byte by byte, since the conversion only copies values and adds the last column 0,
    // 0, 0, 1.
    EXPECT_EQ(std::memcmp(m.m, expected, sizeof expected), 0);
    const Transform3D back = Matrix4ToTransform3D(m);
    EXPECT_EQ(std::memcmp(&back, &kGeneral, sizeof back), 0);

    Matrix4 identity = m;
    identity.SetIdentity();
    EXPECT_TRUE(Matrix4ToTransform3D(identity).IsIdentity());
}

TEST(Matrix4Test, ProductMatchesConcatenation) {
    Transform3D turn;
    MakeAxisRotation(2, 30.0, turn);
    Transform3D concat;
    ConcatTransforms(kGeneral, turn, concat);
    Matrix4 a = Transform3DToMatrix4(kGeneral);
    // The destination is also the left operand, so entries must not be overwritten while they are
    // still needed.
    MultiplyMatrix4(a, Transform3DToMatrix4(turn), a); // in place
    ExpectNear(Matrix4ToTransform3D(a), concat);
}

TEST(Matrix4Test, RotationsMatchTheTransformForms) {
    Matrix4 m;
    MakeAxisRotationMatrix4(1, 90.0, m);
    Point3D p;
    // Axis 1 is x, and a quarter turn about it takes y to z. The tolerance of 0 requires an exact
    // zero for the cosine, where computing it from a rounded pi/2 would leave about 6e-17.
    TransformPointMatrix4({0, 1, 0}, m, p);
    ::ExpectNear(p, {0, 0, 1}, 0.0);

    Transform3D t;
    MakeAxisAngleRotation({0, 1, 0}, 25.0, t);
    MakeAxisAngleMatrix4({0, 1, 0}, 25.0, m);
    ExpectNear(Matrix4ToTransform3D(m), t);
}

TEST(Matrix4Test, InvertsAffineMatricesInPlace) {
    Matrix4 m = Transform3DToMatrix4(kGeneral);
    // Source and destination are the same matrix; the product with a fresh copy of kGeneral must
    // then be the identity.
    ASSERT_TRUE(InvertMatrix4(m, m));
    EXPECT_EQ(m.m[0][3], 0.0);
    EXPECT_EQ(m.m[3][3], 1.0);
    ExpectNear(Matrix4ToTransform3D(MultiplyMatrix4(Transform3DToMatrix4(kGeneral), m)),
               Transform3D());
}

// Singularity is judged relative to the size of the entries, so a small but regular matrix
// still inverts.
TEST(Matrix4Test, SingularityIsRelative) {
    Matrix4 small;
    for (int i = 0; i < 3; ++i)
        small.m[i][i] = 1e-6;
    Matrix4 inverse;
    // The 3x3 determinant is only 1e-18, which a fixed limit could take for zero, yet the inverse
    // is simply 1e6 on the diagonal.
    ASSERT_TRUE(InvertMatrix4(small, inverse));
    EXPECT_NEAR(inverse.m[1][1], 1e6, 1e-4);

    // The two products of the determinant cancel to within 1e-14 of their size.
    Matrix4 nearlyFlat =
        Transform3DToMatrix4(MakeTransform({1, 1, 0}, {1, 1 + 1e-14, 0}, {0, 0, 1}, {}));
    // Starts with known contents, so that both refusals below can be shown to leave it alone.
    Matrix4 dst = small;
    EXPECT_FALSE(InvertMatrix4(nearlyFlat, dst));
    EXPECT_EQ(std::memcmp(&dst, &small, sizeof dst), 0);

    // Comparisons with NaN are false, so a test that merely asks whether the determinant is below
    // a limit would let this matrix through.
    Matrix4 withNaN;
    withNaN.m[1][2] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(InvertMatrix4(withNaN, dst));
    EXPECT_EQ(std::memcmp(&dst, &small, sizeof dst), 0);
}

TEST(Matrix4Test, OrthonormalizeTouchesOnlyThe3x3Part) {
    Matrix4 m = Transform3DToMatrix4(MakeTransform({3, 0, 0}, {1, 2, 0}, {0, 0, 4}, {7, 8, 9}));
    OrthonormalizeMatrix4(m);
    // The second row loses its part along the first, (1, 2, 0) becoming (0, 2, 0), and is then
    // scaled to unit length. The offset 7, 8, 9 is not touched.
    ExpectNear(Matrix4ToTransform3D(m), MakeTransform({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {7, 8, 9}));
    EXPECT_EQ(m.m[3][3], 1.0);
}

TEST(Matrix4Test, ColumnsAndPointMappings) {
    Matrix4 m = Transform3DToMatrix4(kGeneral);
    // As rows these columns read (0, 1, 0), (-1, 0, 0), (0, 0, 1), a quarter turn about z.
    SetMatrix4Columns({0, -1, 0}, {1, 0, 0}, {0, 0, 1}, m);
    EXPECT_EQ(m.m[3][0], 5.0); // the offset row stays
    EXPECT_EQ(m.m[3][3], 1.0);
    Point3D p;
    // The point picks the first row and adds the offset: (0, 1, 0) + (5, -1, 2) = (5, 0, 2).
    TransformPointMatrix4({1, 0, 0}, m, p);
    ::ExpectNear(p, {5, 0, 2});
    Point3D back;
    ::ExpectNear(InverseTransformPointMatrix4(p, m, back), {1, 0, 0});
    Vector3D v;
    // A vector has no position, so the offset is left out and the first row comes back alone.
    TransformVectorMatrix4(1, 0, 0, m, v);
    ::ExpectNear(v, {0, 1, 0});
    InverseTransformVectorMatrix4(0, 1, 0, m, v);
    ::ExpectNear(v, {1, 0, 0});
}

} // namespace
