/*
 * Checks the conversion between a coordinate frame and the transform that maps world points into
 * it, and the class that stores both together with an inverse. The free functions are tested
 * first, since the later tests use TransformFromFrame to build their input. The FramedTransform
 * tests then follow which setters refresh the inverse and which leave it stale.
 */
#include "Frame3D.h"
#include "FramedTransform.h"

#include "math_test_helpers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A frame at (1, 2, 3) whose x axis is the world y axis and whose z axis is the world z axis.
Frame3D TurnedFrame() {
    Frame3D f;
    f.origin = {1, 2, 3};
    f.xAxis = {0, 1, 0};
    // The y axis is z cross x, (0, 0, 1) x (0, 1, 0) = (-1, 0, 0), which keeps the frame
    // right-handed.
    f.yAxis = {-1, 0, 0};
    f.zAxis = {0, 0, 1};
    return f;
}

void ExpectSameFrame(const Frame3D& actual, const Frame3D& expected) {
    ExpectNear(actual.origin, expected.origin);
    ExpectNear(actual.xAxis, expected.xAxis);
    ExpectNear(actual.yAxis, expected.yAxis);
    ExpectNear(actual.zAxis, expected.zAxis);
}

TEST(Frame3DTest, TransformMapsWorldCoordinatesIntoTheFrame) {
    Transform3D t;
    TransformFromFrame(TurnedFrame(), t);
    ExpectNear(TransformPoint3D({1, 2, 3}, t), {0, 0, 0});
    // The offset from the origin is (0, 1, 0); its dot products with the three axes give (1, 0,
    // 0).
    ExpectNear(TransformPoint3D({1, 3, 3}, t), {1, 0, 0}); // origin + x axis
    ExpectNear(TransformPoint3D({0, 2, 3}, t), {0, 1, 0}); // origin + y axis
    ExpectNear(TransformPoint3D({1, 2, 5}, t), {0, 0, 2});
}

TEST(Frame3DTest, FrameAndTransformRoundTrip) {
    Transform3D turn;
    RotateAboutPoint(turn, 1, 3, 2, 30.0, 45.0, -60.0, {4, -5, 6}, true);
    Frame3D frame;
    FrameFromTransform(turn, frame);
    Transform3D back;
    TransformFromFrame(frame, back);
    ExpectNear(back, turn);
    EXPECT_TRUE(back.Matrix().IsOrthonormal());

    // The origin is the point that the transform takes to (0, 0, 0).
    ExpectNear(TransformPoint3D(frame.origin, turn), {0, 0, 0});

    Frame3D again;
    FrameFromTransform(back, again);
    ExpectSameFrame(again, frame);
}

TEST(FramedTransformTest, StartsAsTheIdentity) {
    const FramedTransform f;
    EXPECT_TRUE(f.Transform().IsIdentity());
    EXPECT_TRUE(f.Inverse().IsIdentity());
    ExpectSameFrame(f.Frame(), Frame3D());
}

TEST(FramedTransformTest, KeepsFrameTransformAndInverseTogether) {
    FramedTransform f;
    f.SetFrameAndInverse(TurnedFrame());
    ExpectSameFrame(f.Frame(), TurnedFrame());
    Transform3D both;
    ConcatTransforms(f.Transform(), f.Inverse(), both);
    ExpectNear(both, Transform3D());
    ExpectNear(TransformPoint3D({0, 0, 0}, f.Inverse()), {1, 2, 3});

    // Setting the transform alone recomputes the frame but leaves the inverse as it was.
    const Transform3D inverseBefore = f.Inverse();
    f.SetIdentity();
    EXPECT_TRUE(f.Transform().IsIdentity());
    ExpectSameFrame(f.Frame(), Frame3D());
    // Compared byte for byte, since the old inverse has to be left untouched, not recomputed to
    // something near it.
    EXPECT_EQ(std::memcmp(&f.Inverse(), &inverseBefore, sizeof inverseBefore), 0);
    f.Reset();
    EXPECT_TRUE(f.Inverse().IsIdentity());

    Transform3D t;
    TransformFromFrame(TurnedFrame(), t);
    f.SetTransform(t);
    ExpectSameFrame(f.Frame(), TurnedFrame());
    // Reset made the inverse the identity, and SetTransform does not refresh it; UpdateInverse
    // does.
    EXPECT_TRUE(f.Inverse().IsIdentity());
    f.UpdateInverse();
    ExpectNear(TransformPoint3D({0, 0, 0}, f.Inverse()), {1, 2, 3});

    f.SetFrame(Frame3D());
    EXPECT_TRUE(f.Transform().IsIdentity());
    f.SetTransformAndInverse(t);
    ExpectNear(TransformPoint3D({0, 0, 0}, f.Inverse()), {1, 2, 3});
}

TEST(FramedTransformTest, AssignmentRecomputesTheInverse) {
    Transform3D t;
    TransformFromFrame(TurnedFrame(), t);
    FramedTransform source;
    source.SetTransform(t); // its inverse is stale (the identity)
    FramedTransform copy;
    // Copying the stored inverse would carry the stale identity over, and the origin would then
    // map to (0, 0, 0).
    copy = source;
    ExpectNear(TransformPoint3D({0, 0, 0}, copy.Inverse()), {1, 2, 3});
}

TEST(FramedTransformTest, SingularTransformIsItsOwnInverse) {
    Transform3D flat;
    // A zero row makes the determinant zero, so no true inverse exists and the transform itself is
    // stored instead.
    flat.row3 = {0, 0, 0};
    FramedTransform f;
    f.SetTransformAndInverse(flat);
    EXPECT_EQ(std::memcmp(&f.Inverse(), &flat, sizeof flat), 0);
}

} // namespace
