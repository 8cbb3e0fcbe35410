/*
 * Checks the 3D transform, three matrix rows and an offset, and the functions that build, combine,
 * invert and apply it. Points are row vectors, so when transforms are concatenated the first
 * operand acts first. Most tests build a transform and map a few points through it rather than
 * compare matrix entries. Two shared constants serve as inputs: a general one, also used to
 * prefill outputs so that a missing write shows, and an orthonormal one for the mappings that
 * depend on that.
 */
#include "Matrix3.h"
#include "Transform3D.h"

#include "math_test_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Scale 2 along x, a shear of y into x, a z rotation part and an offset: invertible, not
// orthonormal.
const Transform3D kGeneral = MakeTransform({2, 0, 0}, {1, 1, 0}, {0, 0, 3}, {5, -1, 2});
// A 90 degree turn about z with an offset: orthonormal.
const Transform3D kTurn = MakeTransform({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {10, 20, 30});

TEST(Transform3DTest, HostLayoutIsThreeRowsThenTheOffset) {
    double raw[12];
    for (int i = 0; i < 12; ++i)
        raw[i] = i + 1;
    Transform3D t;
    // Copies twelve consecutive numbers over the object, so the checks depend on the order and
    // tight packing of the fields: nine matrix values by row, then the offset.
    std::memcpy(&t, raw, sizeof raw);
    ExpectNear(t.row1, {1, 2, 3}, 0.0);
    ExpectNear(t.row2, {4, 5, 6}, 0.0);
    ExpectNear(t.row3, {7, 8, 9}, 0.0);
    ExpectNear(t.offset, {10, 11, 12}, 0.0);
}

TEST(Transform3DTest, IdentityIsExact) {
    Transform3D t;
    EXPECT_TRUE(t.IsIdentity());
    EXPECT_TRUE(IdentityTransform().IsIdentity());
    // Even a tiny offset counts: the identity test compares exactly, without a tolerance.
    t.offset.z = 1e-300;
    EXPECT_FALSE(t.IsIdentity());
    t.SetIdentity();
    EXPECT_TRUE(t.IsIdentity());
    t = kGeneral;
    MakeIdentityTransform(t);
    EXPECT_TRUE(t.IsIdentity());
}

TEST(Transform3DTest, SetRowAcceptsRowsOneToThree) {
    Transform3D t;
    EXPECT_TRUE(t.SetRow(2, {7, 8, 9}));
    ExpectNear(t.row2, {7, 8, 9}, 0.0);
    EXPECT_FALSE(t.SetRow(0, {1, 1, 1}));
    EXPECT_FALSE(t.SetRow(4, {1, 1, 1}));
    // Row 1 and the offset still hold identity values, so the refused row numbers 0 and 4 did not
    // write to a neighbouring field.
    ExpectNear(t.row1, {1, 0, 0}, 0.0);
    ExpectNear(t.offset, {0, 0, 0}, 0.0);
}

TEST(Transform3DTest, PointsAreRowVectors) {
    // x' = x·row1 + y·row2 + z·row3 + offset
    Point3D p(1, 2, 3);
    ExpectNear(TransformPoint3D(p, kGeneral), {2 + 2 + 5, 2 - 1, 9 + 2});
    Point3D applied;
    ApplyTransform3D(p, kGeneral, applied);
    ExpectNear(applied, {9, 1, 11});
    // Source and destination are the same object, so all three coordinates must be read before the
    // first is written.
    TransformPoint3D(p, kGeneral, p); // in place
    ExpectNear(p, {9, 1, 11});

    Vector3D v;
    // Vectors are directions and ignore the offset: x is 1·2 + 2·1 = 4, where the point above got
    // 9.
    TransformVector3D({1, 2, 3}, kGeneral, v);
    ExpectNear(v, {4, 2, 9});
    // Multiplies by the transpose, that is, takes the dot product with each row: 2, 1 + 2 = 3 and
    // 9. This undoes the forward mapping only if the rows are orthonormal, which they are not
    // here.
    InverseTransformVector3D({1, 2, 3}, kGeneral, v);
    ExpectNear(v, {2, 3, 9});

    Vector2D flat;
    TransformPoint3DTo2D({1, 2, 3}, kGeneral, flat);
    ExpectNear(flat, {9, 1});
}

TEST(Transform3DTest, InverseMappingsUndoAnOrthonormalTransform) {
    const Point3D p(3, -4, 5);
    Point3D back;
    InverseTransformPoint3D(TransformPoint3D(p, kTurn), kTurn, back);
    ExpectNear(back, p);

    Vector2D mapped;
    // The flat mapping drops z, so the round trip starts from z = 0.
    TransformPoint3DTo2D({3, -4, 0}, kTurn, mapped);
    Vector2D back2D;
    InverseTransformPoint2D(mapped, kTurn, back2D);
    ExpectNear(back2D, {3, -4});
}

TEST(Transform3DTest, QuarterTurnsAboutTheAxesAreExact) {
    const struct {
        int axis;
        Point3D from;
        Point3D to;
    } cases[] = {
        {3, {1, 0, 0}, {0, 1, 0}},  {3, {0, 1, 0}, {-1, 0, 0}}, {1, {0, 1, 0}, {0, 0, 1}},
        {1, {0, 0, 1}, {0, -1, 0}}, {2, {0, 0, 1}, {1, 0, 0}},  {2, {1, 0, 0}, {0, 0, -1}},
    };
    for (const auto& c : cases) {
        Transform3D t;
        MakeAxisRotation(c.axis, 90.0, t);
        // Tolerance 0 is deliberate: the cosine of 90 degrees computed from radians comes out near
        // 6e-17, not 0, so quarter turns need exact values.
        ExpectNear(TransformPoint3D(c.from, t), c.to, 0.0);
    }
}

TEST(Transform3DTest, UnknownAxisGivesTheIdentity) {
    Transform3D t = kGeneral;
    MakeAxisRotation(7, 30.0, t);
    EXPECT_TRUE(t.IsIdentity());
}

TEST(Transform3DTest, AxisAngleRotation) {
    Transform3D byAxis;
    Transform3D byVector;
    MakeAxisRotation(1, 30.0, byAxis);
    MakeAxisAngleRotation({1, 0, 0}, 30.0, byVector);
    ExpectNear(byVector, byAxis);

    // A third of a turn about the diagonal carries x to y and y to z.
    const double d = 1.0 / std::sqrt(3.0);
    // The axis has length 1, as d is 1/√3; points on the axis, such as (d, d, d), stay where they
    // are.
    MakeAxisAngleRotation({d, d, d}, 120.0, byVector);
    ExpectNear(TransformPoint3D({1, 0, 0}, byVector), {0, 1, 0});
    ExpectNear(TransformPoint3D({0, 1, 0}, byVector), {0, 0, 1});
    ExpectNear(TransformPoint3D({d, d, d}, byVector), {d, d, d});

    byVector = kGeneral;
    // An axis of length zero has no direction to normalise; with angle 0 the result must be the
    // plain identity, free of NaN.
    MakeAxisAngleRotation({0, 0, 0}, 0.0, byVector);
    EXPECT_TRUE(byVector.IsIdentity());
}

TEST(Transform3DTest, ConcatAppliesTheFirstTransformFirst) {
    Transform3D shift;
    TranslateTransform(shift, 1, 0, 0);
    Transform3D turn;
    MakeAxisRotation(3, 90.0, turn);

    Transform3D t;
    // The origin is shifted to (1, 0, 0) and then turned to (0, 1, 0). In the other order the turn
    // leaves the origin alone and the shift gives (1, 0, 0).
    ConcatTransforms(shift, turn, t);
    ExpectNear(TransformPoint3D({0, 0, 0}, t), {0, 1, 0});
    ConcatTransforms(turn, shift, t);
    ExpectNear(TransformPoint3D({0, 0, 0}, t), {1, 0, 0});

    // The result may overwrite an operand.
    Transform3D first = kGeneral;
    // Output and first operand are the same object, so the product must be complete before it is
    // stored.
    ConcatTransforms(first, kTurn, first);
    const Point3D p(1, -2, 0.5);
    ExpectNear(TransformPoint3D(p, first), TransformPoint3D(TransformPoint3D(p, kGeneral), kTurn));
}

TEST(Transform3DTest, InvertTransform) {
    Transform3D inverse;
    ASSERT_TRUE(InvertTransform(kGeneral, inverse));
    Transform3D both;
    ConcatTransforms(kGeneral, inverse, both);
    ExpectNear(both, Transform3D());

    Transform3D inPlace = kTurn;
    ASSERT_TRUE(InvertTransform(inPlace, inPlace));
    ConcatTransforms(inPlace, kTurn, both);
    ExpectNear(both, Transform3D());
}

TEST(Transform3DTest, SingularTransformInvertsToItself) {
    const Transform3D flat = MakeTransform({0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 2, 3});
    Transform3D out = kGeneral;
    // On failure the output receives a copy of the input, not the identity or its old content;
    // callers have to look at the return value.
    EXPECT_FALSE(InvertTransform(flat, out));
    EXPECT_EQ(std::memcmp(&out, &flat, sizeof out), 0);

    // The second row is twice the first, so the determinant is 0 although no row is zero.
    const Transform3D rankTwo = MakeTransform({1, 2, 0}, {2, 4, 0}, {0, 0, 1}, {});
    EXPECT_FALSE(InvertTransform(rankTwo, out));
    EXPECT_EQ(std::memcmp(&out, &rankTwo, sizeof out), 0);
}

TEST(Transform3DTest, OrthonormalizeKeepsTheFirstDirection) {
    Transform3D t = MakeTransform({2, 0, 0}, {1, 1, 0}, {1, 1, 5}, {4, 5, 6});
    // Rows are handled in order: the first is scaled to length 1, and each later one loses its
    // parts along the earlier rows before being scaled. (1, 1, 0) loses its x part and becomes (0,
    // 1, 0); the offset stays.
    OrthonormalizeTransform(t);
    ExpectNear(t, MakeTransform({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {4, 5, 6}));
    EXPECT_TRUE(t.Matrix().IsOrthonormal());

    // A row that depends on the earlier ones collapses to zero instead of turning into NaN.
    t = MakeTransform({1, 0, 0}, {3, 0, 0}, {0, 0, 2}, {});
    OrthonormalizeTransform(t);
    ExpectNear(t.row2, {0, 0, 0});
    ExpectNear(t.row3, {0, 0, 1});
}

TEST(Transform3DTest, RotationAboutAPoint) {
    Transform3D t = kGeneral; // ignored
    // Shift to the centre, turn, shift back: (2, 1, 0) is (1, 0, 0) from the centre, turns to (0,
    // 1, 0) and ends at (1, 2, 0).
    MakeRotationAboutPoint(3, 90.0, {1, 1, 0}, t);
    ExpectNear(TransformPoint3D({2, 1, 0}, t), {1, 2, 0});
    ExpectNear(TransformPoint3D({1, 1, 7}, t), {1, 1, 7});
}

TEST(Transform3DTest, RotateAboutPointReplacesOrAppends) {
    const Point3D center(1, 2, 3);
    Transform3D replaced = kGeneral;
    // Three axis numbers come first, then their three angles in the same order. The last argument
    // decides whether the old transform is replaced or the rotation is applied after it.
    RotateAboutPoint(replaced, 1, 3, 0, 90.0, 90.0, 45.0, center, true);
    // Relative to the centre: x by 90 takes (0, 1, 0) to (0, 0, 1), which z by 90 keeps; the third
    // rotation is skipped because its axis is 0.
    ExpectNear(TransformPoint3D({1, 3, 3}, replaced), {1, 2, 4});
    // (1, 0, 0): x keeps it, z takes it to (0, 1, 0).
    ExpectNear(TransformPoint3D({2, 2, 3}, replaced), {1, 3, 3});

    Transform3D appended = kGeneral;
    RotateAboutPoint(appended, 1, 3, 0, 90.0, 90.0, 45.0, center, false);
    const Point3D p(0.5, -1, 2);
    ExpectNear(TransformPoint3D(p, appended),
               TransformPoint3D(TransformPoint3D(p, kGeneral), replaced));

    Transform3D t = kTurn;
    // The turn first takes the origin to (10, 20, 30); half a turn about (5, 5) then gives (10 -
    // 10, 10 - 20) and keeps z.
    AppendRotationAboutPoint2D(180.0, {5, 5}, t);
    ExpectNear(TransformPoint3D({0, 0, 0}, t), {0, -10, 30});
}

TEST(Transform3DTest, MirrorsAboutAPoint) {
    Transform3D t;
    // Mirrors the x coordinate about the point: 2·5 - 1 = 9. The y case below gives 2·7 - 2 = 12.
    MakeMirrorAboutPoint2D(kMirrorX, {5, 7}, t);
    ExpectNear(TransformPoint3D({1, 2, 3}, t), {9, 2, 3});
    MakeMirrorAboutPoint2D(kMirrorY, {5, 7}, t);
    ExpectNear(TransformPoint3D({1, 2, 3}, t), {1, 12, 3});
    MakeMirrorAboutPoint2D(0, {5, 7}, t);
    EXPECT_TRUE(t.IsIdentity());
    // 3 is not taken as both mirrors at once; like 0, it gives the identity.
    MakeMirrorAboutPoint2D(3, {5, 7}, t);
    EXPECT_TRUE(t.IsIdentity());
}

TEST(Transform3DTest, ByteSwapTwiceRestores) {
    Transform3D t = kGeneral;
    t.ByteSwap();
    // Without this check a ByteSwap that does nothing would pass, since the second comparison
    // alone cannot tell the difference.
    EXPECT_NE(std::memcmp(&t, &kGeneral, sizeof t), 0);
    t.ByteSwap();
    EXPECT_EQ(std::memcmp(&t, &kGeneral, sizeof t), 0);
}

TEST(Transform3DTest, TransformBox3D) {
    Box3D out(1, 1, 1);
    // The output starts as a real box, so the checks show that it is overwritten with the exact
    // empty extremes, not with transformed ones.
    TransformBox3D(Box3D(), kTurn, out);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(out.MaxX(), -DBL_MAX);
    EXPECT_EQ(out.MinX(), DBL_MAX);

    // The turn maps (x, y, z) to (10 - y, 20 + x, 30 + z), so the largest x comes from the
    // smallest y. Mapping the minimum and maximum points without sorting them again would give an
    // inverted box.
    TransformBox3D(Box3D(Point3D(0, 0, 0), Point3D(1, 2, 3)), kTurn, out);
    EXPECT_NEAR(out.MinX(), 8.0, 1e-12);
    EXPECT_NEAR(out.MaxX(), 10.0, 1e-12);
    EXPECT_NEAR(out.MinY(), 20.0, 1e-12);
    EXPECT_NEAR(out.MaxY(), 21.0, 1e-12);
    EXPECT_NEAR(out.MinZ(), 30.0, 1e-12);
    EXPECT_NEAR(out.MaxZ(), 33.0, 1e-12);
}

} // namespace
