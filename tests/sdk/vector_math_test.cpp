/*
 * Pins down the arithmetic, normalization, equality and memory layout of the 2D and 3D vector
 * types. Where the order of the fields matters, the tests copy or compare raw doubles with memcpy
 * and memcmp, because the 2D type and one 3D record store y before x while their constructor or
 * setter takes x first. Normalize returns true when the vector was too short to scale and was left
 * alone, and false when it did its work. The tests share no state and can run in any order.
 */
#include "Rect2D.h"
#include "SelfPointer.h"
#include "Vector2D.h"
#include "Vector3D.h"

#include "math_test_helpers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <numbers>

namespace {

// The host hands points over as raw doubles, y first.
TEST(Vector2DTest, ReadsTheHostLayoutYFirst) {
    const double host[2] = {7.0, 3.0};
    Vector2D v;
    std::memcpy(&v, host, sizeof v);
    EXPECT_EQ(v.x, 3.0);
    EXPECT_EQ(v.y, 7.0);

    const Vector2D fromXY(3.0, 7.0);
    // The constructor takes x first, yet the bytes must match the host's order exactly, with y in
    // front.
    EXPECT_EQ(std::memcmp(&fromXY, host, sizeof host), 0);
}

TEST(Vector2DTest, Arithmetic) {
    Vector2D v(1.0, 2.0);
    ExpectNear(v + Vector2D(3.0, 4.0), {4.0, 6.0});
    ExpectNear(v - Vector2D(3.0, 4.0), {-2.0, -2.0});
    ExpectNear(v * 2.0, {2.0, 4.0});
    ExpectNear(v / 4.0, {0.25, 0.5});
    // Step by step: (2, 3), then (1.5, 3), then (3, 6), and after the division (1, 2).
    v += Vector2D(1.0, 1.0);
    v -= Vector2D(0.5, 0.0);
    v *= 2.0;
    v /= 3.0;
    ExpectNear(v, {1.0, 2.0});
    EXPECT_EQ(DotProduct2D({1.0, 2.0}, {3.0, -4.0}), -5.0);
    EXPECT_EQ(Vector2D(3.0, 4.0).Length(), 5.0);

    v.SetFromAngle(std::numbers::pi / 2);
    ExpectNear(v, {0.0, 1.0});
}

TEST(Vector2DTest, NormalizeLeavesAZeroVectorAndSaysSo) {
    Vector2D v(3.0, 4.0);
    EXPECT_FALSE(v.Normalize());
    ExpectNear(v, {0.6, 0.8});

    // The length is about 1.4e-14, which counts as zero. The components keep their tiny values and
    // aren't cleared.
    Vector2D tiny(1e-14, -1e-14);
    EXPECT_TRUE(tiny.IsZero());
    EXPECT_TRUE(tiny.Normalize());
    EXPECT_EQ(tiny.x, 1e-14);
    EXPECT_EQ(tiny.y, -1e-14);

    Vector2D out;
    Normalized(Vector2D(0.0, -2.0), out);
    ExpectNear(out, {0.0, -1.0});
    ExpectNear(Vector2D().Normalized(), {0.0, 0.0});
}

TEST(Vector2DTest, EqualityUsesTheSdkTolerance) {
    // The tolerance grows with the values: a difference of 1e-8 at 1e6 is a ratio of 1e-14 and
    // passes, while 1e-12 at 1 doesn't. No fixed limit could satisfy both lines.
    EXPECT_TRUE(Vector2D(1e6, 1.0) == Vector2D(1e6 + 1e-8, 1.0));
    EXPECT_TRUE(Vector2D(1.0, 1.0) != Vector2D(1.0, 1.0 + 1e-12));
    EXPECT_TRUE(Vector2D(0.0, 0.0).NearlyEquals(Vector2D(1e-14, 0.0)));
}

TEST(Vector2DTest, SwapPairConvertsBetweenXYAndHostOrder) {
    const double pair[2] = {3.0, 7.0}; // x, y
    Vector2D v;
    // The address of y is the start of the object, so the two doubles written from there fill y
    // and then x.
    SwapPairToVector2D(pair, &v.y);
    ExpectNear(v, {3.0, 7.0});

    double inPlace[2] = {1.0, 2.0};
    // Source and destination are the same pair, so both values must be read before either is
    // written.
    SwapPairToVector2D(inPlace, inPlace);
    EXPECT_EQ(inPlace[0], 2.0);
    EXPECT_EQ(inPlace[1], 1.0);
}

TEST(Vector2DTest, ByteSwapSwapsEachComponent) {
    Vector2D v(1.0, 2.0); // 0x3FF0000000000000 and 0x4000000000000000
    v.ByteSwap();
    EXPECT_EQ(std::bit_cast<std::uint64_t>(v.x), 0x000000000000F03FULL);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(v.y), 0x0000000000000040ULL);
    v.ByteSwap();
    // A tolerance of 0 demands that the second swap brings back the exact values.
    ExpectNear(v, {1.0, 2.0}, 0.0);
}

// The host's accessor hands out the object itself: writing through it changes the point, and a
// record read through a constant reference stays constant.
TEST(SelfPointerTest, GivesThePointOrRecordItIsCalledOn) {
    Vector2D point(1, 2);
    SelfPointer(point)->x = 5;
    EXPECT_EQ(point.x, 5);
    const Rect2D record;
    const Rect2D* read = SelfPointer(record);
    EXPECT_EQ(read, &record);
    EXPECT_TRUE(read->IsEmpty());
}

TEST(Vector3DTest, Arithmetic) {
    const Point3D p(1.0, 2.0, 3.0);
    const Point3D q(4.0, 6.0, 3.0);
    const Vector3D d = q - p;
    ExpectNear(d, {3.0, 4.0, 0.0});
    EXPECT_EQ(d.Length(), 5.0);
    EXPECT_EQ(d.LengthSquared(), 25.0);
    ExpectNear(p + d, q);
    ExpectNear(-p, {-1.0, -2.0, -3.0});
    ExpectNear(Vector3D(-1.0, 2.0, -3.0).Abs(), {1.0, 2.0, 3.0});
    ExpectNear(d.DividedBy(2.0), {1.5, 2.0, 0.0});
    Vector3D e = d;
    e /= 4.0;
    ExpectNear(e, {0.75, 1.0, 0.0});
    // The first argument is the factor, the other three are the components.
    ExpectNear(ScaledVector3D(2.0, 1.0, -1.0, 0.5), {2.0, -2.0, 1.0});
    ExpectNear(Vector3DFrom2D(Vector2D(5.0, 6.0)), {5.0, 6.0, 0.0});
    EXPECT_EQ(DotProduct3D({1.0, 2.0, 3.0}, {4.0, -5.0, 6.0}), 12.0);
}

TEST(Vector3DTest, CrossProductIsRightHandedAndMayOverwriteAnOperand) {
    Vector3D out;
    CrossProduct3D(out, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0});
    ExpectNear(out, {0.0, 0.0, 1.0});
    Vector3D a(0.0, 1.0, 0.0);
    // The output is also the left operand. If x (1) were stored before y is computed, y would be 0
    // * 0 - 1 * 1 = -1 and not 0.
    CrossProduct3D(a, a, {0.0, 0.0, 1.0});
    ExpectNear(a, {1.0, 0.0, 0.0});
}

TEST(Vector3DTest, NormalizeLeavesAZeroVectorAndSaysSo) {
    Vector3D tiny(1e-14, 0.0, 0.0);
    EXPECT_TRUE(tiny.Normalize());
    EXPECT_EQ(tiny.x, 1e-14);

    Vector3D v(0.0, 3.0, 4.0);
    EXPECT_FALSE(v.IsUnit());
    EXPECT_FALSE(v.Normalize());
    EXPECT_TRUE(v.IsUnit());
    ExpectNear(v, {0.0, 0.6, 0.8});
    ExpectNear(Vector3D(0.0, 0.0, -7.0).Normalized(), {0.0, 0.0, -1.0});
    ExpectNear(Vector3D().Normalized(), {0.0, 0.0, 0.0});
}

TEST(Vector3DTest, YFirstRecordTakesXYZInItsSetter) {
    Vector3DYX r;
    // Set takes x, y, z, but memory holds y, x, z: the 2 comes first in the raw doubles.
    r.Set(1.0, 2.0, 3.0);
    double raw[3];
    std::memcpy(raw, &r, sizeof raw);
    EXPECT_EQ(raw[0], 2.0);
    EXPECT_EQ(raw[1], 1.0);
    EXPECT_EQ(raw[2], 3.0);
}

} // namespace
