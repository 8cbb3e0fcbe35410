/*
 * Checks the bounding shapes: the flat rectangle, the box in space and the rectangle turned by a
 * transform. An empty shape is stored as inverted extremes of DBL_MAX, which lets the first point
 * or shape added replace every side, while the accessors report zeros for it. Raw bytes are
 * compared where memory layout matters, because the order of the fields in memory differs from the
 * order of the constructor arguments.
 */
#include "Box3D.h"
#include "Rect2D.h"
#include "RotatedRect2D.h"

#include "math_test_helpers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>

namespace {

TEST(Rect2DTest, HostLayoutIsTopLeftBottomRight) {
    // Arguments run left, top, right, bottom, but memory holds top, left, bottom, right, hence 4,
    // 1, 2, 3 below. Reordering the fields would break code that shares the raw bytes.
    const Rect2D r(1.0, 4.0, 3.0, 2.0); // left, top, right, bottom
    double raw[4];
    std::memcpy(raw, &r, sizeof raw);
    EXPECT_EQ(raw[0], 4.0);
    EXPECT_EQ(raw[1], 1.0);
    EXPECT_EQ(raw[2], 2.0);
    EXPECT_EQ(raw[3], 3.0);
}

TEST(Rect2DTest, InvertedSidesGiveTheEmptyMarker) {
    // Minimum sides hold the largest double and maximum sides the lowest, so any finite point lies
    // beyond all four of them.
    const Rect2D marker;
    EXPECT_EQ(marker.left, DBL_MAX);
    EXPECT_EQ(marker.bottom, DBL_MAX);
    EXPECT_EQ(marker.top, -DBL_MAX);
    EXPECT_EQ(marker.right, -DBL_MAX);

    Rect2D r;
    // The y axis points up: a top below the bottom is inverted, and Set stores the marker instead
    // of the given sides.
    r.Set(0.0, 0.0, 10.0, 10.0); // top 0 lies below bottom 10
    EXPECT_TRUE(r.IsEmptyMarker());
    // The field holds -DBL_MAX, but the accessor returns 0 for an empty rectangle; code that reads
    // fields directly must test for emptiness first.
    EXPECT_EQ(r.Top(), 0.0);
    EXPECT_EQ(r.Height(), 0.0);
    ExpectNear(r.Center(), {0.0, 0.0});
    ExpectNear(r.BottomRight(), {0.0, 0.0});
    EXPECT_TRUE(Rect2D(5.0, 1.0, 4.0, 0.0).IsEmptyMarker()); // left > right

    // The right side is still -DBL_MAX, so left > right holds. IsEmpty looks at the order of the
    // sides, IsEmptyMarker at the exact marker values.
    r.left = 0.0; // still empty, but no longer the marker
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_FALSE(r.IsEmptyMarker());
}

TEST(Rect2DTest, AccessorsOfANonEmptyRectangle) {
    const Rect2D r(1.0, 4.0, 3.0, 2.0);
    EXPECT_FALSE(r.IsEmpty());
    EXPECT_EQ(r.Left(), 1.0);
    EXPECT_EQ(r.Right(), 3.0);
    EXPECT_EQ(r.Bottom(), 2.0);
    EXPECT_EQ(r.Height(), 2.0);
    ExpectNear(r.TopLeft(), {1.0, 4.0});
    ExpectNear(r.TopRight(), {3.0, 4.0});
    ExpectNear(r.BottomLeft(), {1.0, 2.0});
    ExpectNear(r.Center(), {2.0, 3.0});
    // The corners are given as bottom right and then top left, yet the bytes equal those of r.
    const Rect2D fromCorners = Rect2D::FromCorners({3.0, 2.0}, {1.0, 4.0});
    EXPECT_EQ(std::memcmp(&fromCorners, &r, sizeof r), 0);
}

TEST(Rect2DTest, IncludeAndUniteGrowAndIgnoreEmptyOperands) {
    Rect2D r;
    // The first point turns the marker into a rectangle of zero size at that point, which no
    // longer counts as empty.
    r.Include({2.0, 3.0});
    ExpectNear(r.TopLeft(), {2.0, 3.0});
    ExpectNear(r.BottomRight(), {2.0, 3.0});
    r.Include({-1.0, 5.0});
    ExpectNear(r.TopLeft(), {-1.0, 5.0});
    ExpectNear(r.BottomRight(), {2.0, 3.0});

    const Rect2D before = r;
    r.Unite(Rect2D());
    EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0);

    Rect2D empty;
    empty.Unite(before);
    EXPECT_EQ(std::memcmp(&empty, &before, sizeof r), 0);

    r.Unite(Rect2D(0.0, 10.0, 4.0, 0.0));
    ExpectNear(r.TopLeft(), {-1.0, 10.0});
    ExpectNear(r.BottomRight(), {4.0, 0.0});
}

TEST(Rect2DTest, ContainsWithinTheSdkTolerance) {
    const Rect2D outer(0.0, 10.0, 10.0, 0.0);
    EXPECT_TRUE(outer.Contains(Rect2D(1.0, 9.0, 9.0, 1.0)));
    EXPECT_TRUE(outer.Contains(outer));
    // Sticking out by 1e-14 is accepted as rounding noise; 1e-3 is not.
    EXPECT_TRUE(outer.Contains(Rect2D(-1e-14, 10.0, 10.0, 0.0)));
    EXPECT_FALSE(outer.Contains(Rect2D(-1e-3, 10.0, 10.0, 0.0)));
    // An empty rectangle neither lies in another nor contains one.
    EXPECT_FALSE(outer.Contains(Rect2D()));
    EXPECT_FALSE(Rect2D().Contains(outer));
}

TEST(Rect2DTest, ScaleLeavesAnEmptyRectangleAlone) {
    const Rect2D r(1.0, 4.0, 3.0, 2.0);
    const Rect2D doubled = r.Scaled(2.0);
    ExpectNear(doubled.TopLeft(), {2.0, 8.0});
    ExpectNear(doubled.BottomRight(), {6.0, 4.0});
    Rect2D empty;
    // Multiplying the sides by 0.5 would halve DBL_MAX and lose the marker, so Scale has to skip
    // empty rectangles.
    empty.Scale(0.5);
    EXPECT_TRUE(empty.IsEmptyMarker());
}

TEST(Box3DTest, HostLayoutIsMaximaThenMinima) {
    const Box3D b(Point3D(1.0, 2.0, 3.0), Point3D(4.0, 5.0, 6.0));
    double raw[6];
    std::memcpy(raw, &b, sizeof raw);
    const double expected[6] = {4.0, 5.0, 6.0, 1.0, 2.0, 3.0};
    EXPECT_EQ(std::memcmp(raw, expected, sizeof raw), 0);
}

TEST(Box3DTest, EmptyBoxes) {
    Box3D b;
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(b.MaxX(), -DBL_MAX);
    EXPECT_EQ(b.MinZ(), DBL_MAX);
    b.Unite(Box3D());
    EXPECT_TRUE(b.IsEmpty());
    ExpectNear(b.Center(), {0.0, 0.0, 0.0});
    for (int i = 0; i < 8; ++i)
        ExpectNear(b.Corner(i), {0.0, 0.0, 0.0});
    // A box around a single point has equal minima and maxima and is not empty.
    Box3D point(1.0, 2.0, 3.0);
    EXPECT_FALSE(point.IsEmpty());
    EXPECT_TRUE(point.SetEmpty().IsEmpty());
}

TEST(Box3DTest, TwoPointsInAnyOrder) {
    const Box3D b(Point3D(4.0, 2.0, 6.0), Point3D(1.0, 5.0, 3.0));
    EXPECT_EQ(b.MaxX(), 4.0);
    EXPECT_EQ(b.MinX(), 1.0);
    EXPECT_EQ(b.MaxY(), 5.0);
    EXPECT_EQ(b.MinY(), 2.0);
    EXPECT_EQ(b.MaxZ(), 6.0);
    EXPECT_EQ(b.MinZ(), 3.0);
    ExpectNear(b.Center(), {2.5, 3.5, 4.5});
}

TEST(Box3DTest, CornersInTheirFixedOrder) {
    const Box3D b(Point3D(0.0, 0.0, 0.0), Point3D(1.0, 2.0, 3.0));
    // The index bits choose the sides: 4 for x, 2 for y, 1 for z, with a set bit taking the
    // maximum. Index 5 is 4 + 1, so maximum x, minimum y, maximum z: (1, 0, 3).
    const Point3D expected[8] = {{0, 0, 0}, {0, 0, 3}, {0, 2, 0}, {0, 2, 3},
                                 {1, 0, 0}, {1, 0, 3}, {1, 2, 0}, {1, 2, 3}};
    for (int i = 0; i < 8; ++i)
        ExpectNear(b.Corner(i), expected[i]);
    // An index outside 0 to 7 gives the origin rather than a corner.
    ExpectNear(b.Corner(8), {0.0, 0.0, 0.0});
    ExpectNear(b.Corner(-1), {0.0, 0.0, 0.0});
}

TEST(Box3DTest, AddPointAndUnite) {
    Box3D b;
    b.AddPoint(1.0, 1.0, 1.0);
    EXPECT_EQ(b.MinX(), 1.0);
    EXPECT_EQ(b.MaxX(), 1.0);
    b.AddPoint(Point3D(-1.0, 3.0, 2.0));
    const Box3D other(Point3D(0.0, 0.0, -5.0), Point3D(0.5, 0.5, 0.0));
    const Box3D united = b | other;
    EXPECT_EQ(united.MinX(), -1.0);
    EXPECT_EQ(united.MaxY(), 3.0);
    EXPECT_EQ(united.MinZ(), -5.0);
    EXPECT_EQ(united.MaxZ(), 2.0);
    EXPECT_EQ(b.MinZ(), 1.0); // operator| leaves the operands alone
    const Box3D fromEmpty = Box3D() | other;
    EXPECT_EQ(std::memcmp(&fromEmpty, &other, sizeof other), 0);
}

TEST(RotatedRect2DTest, CornersFollowTheTransformAxes) {
    // A frame turned by 90 degrees: its x axis is the world y axis.
    const Transform3D t = MakeTransform({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {});
    // The two points are opposite corners. The diagonal (-2, 3) is 3 along the frame's x axis (0,
    // 1) and 2 along its y axis (-1, 0), so the bottom right corner is (0, 3) and the top left
    // (-2, 0).
    const RotatedRect2D r({0.0, 0.0}, {-2.0, 3.0}, t);
    ExpectNear(r.bottomLeft, {0.0, 0.0});
    ExpectNear(r.topRight, {-2.0, 3.0});
    ExpectNear(r.bottomRight, {0.0, 3.0});
    ExpectNear(r.topLeft, {-2.0, 0.0});
    Rect2D bounds;
    // Bounds follow the world axes again, so their top left is the turned rectangle's top right.
    r.GetBounds(bounds);
    ExpectNear(bounds.TopLeft(), {-2.0, 3.0});
    ExpectNear(bounds.BottomRight(), {0.0, 0.0});
}

TEST(RotatedRect2DTest, TransformRect2DMapsTheFourCorners) {
    const Transform3D t = MakeTransform({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {10, 20, 30});
    RotatedRect2D r;
    // The transform takes (x, y) to (10 - y, 20 + x): the top left (1, 2) goes to (8, 21).
    ASSERT_TRUE(TransformRect2D(t, Rect2D(1.0, 2.0, 3.0, 0.0), r));
    ExpectNear(r.topLeft, {8.0, 21.0});
    ExpectNear(r.topRight, {8.0, 23.0});
    ExpectNear(r.bottomLeft, {10.0, 21.0});
    ExpectNear(r.bottomRight, {10.0, 23.0});

    RotatedRect2D untouched;
    untouched.topLeft = {5.0, 5.0};
    // An empty rectangle is refused, and the output keeps what the caller had in it.
    EXPECT_FALSE(TransformRect2D(t, Rect2D(), untouched));
    ExpectNear(untouched.topLeft, {5.0, 5.0});
}

} // namespace
