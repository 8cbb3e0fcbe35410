// Rounded rectangles and arcs made in the simulated host as the tools load
// them, and the rectangle and rotation helpers, against values worked out by
// hand.
#include "ArcShape.h"
#include "PathGeometry.h"
#include "RoundRectShape.h"

#include "simhost/SimHost.h"

#include "HostRoutines.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The host routines take addresses as integers. The value must stay alive until the call returns,
// so the tests pass named locals.
intptr_t AddressOf(const void* value) {
    return reinterpret_cast<intptr_t>(value);
}

class ToolShapeTest : public ::testing::Test {
protected:
    simhost::SimHost host;
    // Members are initialised in the order of their declaration, so host must stay above cb, which
    // is taken from it.
    HostCallbackProc cb = host.Callback();
};

TEST_F(ToolShapeTest, RoundRectPreviewStopsHalfACornerShortOfEachCorner) {
    const Rect2D bounds(0, 40, 100, 0);
    // These are full corner diameters. A preview line therefore stops 20 / 2 = 10 short in x and
    // 10 / 2 = 5 short in y: the top one runs from x = 10 to 90, the right one from y = 35 to 5.
    double dx = 20, dy = 10;
    const intptr_t object = HostCreateRoundedRect(cb, AddressOf(&bounds), dx, dy);
    RoundRectShape shape;
    shape.Load(cb, object);
    EXPECT_EQ(shape.DiameterX(), 20);
    EXPECT_EQ(shape.DiameterY(), 10);
    shape.DrawPreview();
    const auto& lines = host.Tool().feedback;
    ASSERT_EQ(lines.size(), 4u);
    const double expected[4][4] = {
        {10, 40, 90, 40}, {100, 35, 100, 5}, {90, 0, 10, 0}, {0, 5, 0, 35}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].kind, simhost::FeedbackKind::Line);
        EXPECT_DOUBLE_EQ(lines[i].from.x, expected[i][0]);
        EXPECT_DOUBLE_EQ(lines[i].from.y, expected[i][1]);
        EXPECT_DOUBLE_EQ(lines[i].to.x, expected[i][2]);
        EXPECT_DOUBLE_EQ(lines[i].to.y, expected[i][3]);
    }
    // Not a rounded rectangle: no corners.
    const intptr_t plain = HostCreateRectangle(cb, AddressOf(&bounds));
    // The same shape is loaded again on purpose: the diameters 20 and 10 of the first object must
    // not survive, while the bounds are still read.
    shape.Load(cb, plain);
    EXPECT_EQ(shape.DiameterX(), 0);
    EXPECT_EQ(shape.GetBounds().right, 100);
}

TEST_F(ToolShapeTest, ArcOfNegativeSweepIsTurnedRoundInTheHost) {
    const Rect2D ellipse(-10, 30, 30, -10); // centre (10, 10), radius 20
    // From 90 degrees by -90 the arc ends at 0, so the same curve is 0 with a sweep of 90.
    const intptr_t arc = HostCreateArc(cb, AddressOf(&ellipse), 90.0, -90.0);
    ArcShape shape;
    shape.Load(cb, arc);
    EXPECT_EQ(shape.StartAngle(), 0);
    EXPECT_EQ(shape.SweepAngle(), 90);
    // The values start at -1, which differs from the expected 0 and 90, so a call that wrote
    // nothing would be noticed.
    double start = -1, sweep = -1, rx = 0, ry = 0;
    Vector2D centre;
    HostGetArcGeometry(cb, arc, AddressOf(&start), AddressOf(&sweep), AddressOf(&centre),
                       AddressOf(&rx), AddressOf(&ry));
    // The angles are read back from the host: loading changed the object itself, not just the
    // shape's copy.
    EXPECT_EQ(start, 0);
    EXPECT_EQ(sweep, 90);
    EXPECT_EQ(shape.RadiusX(), 20);
    const Rect2D whole = shape.GetEllipseBounds();
    EXPECT_EQ(whole.left, -10);
    EXPECT_EQ(whole.top, 30);
    EXPECT_EQ(whole.right, 30);
    EXPECT_EQ(whole.bottom, -10);
    // The quarter from 0 to 90 degrees.
    EXPECT_NEAR(shape.GetArcBounds().left, 10, 1e-9);
    EXPECT_NEAR(shape.GetArcBounds().top, 30, 1e-9);
    // The distance is taken from the circle and is negative inside: 30 - 20 = 10 for the first
    // point, 5 - 20 = -15 for the next.
    EXPECT_NEAR(shape.SignedDistance({10, 40}), 10, 1e-12);
    EXPECT_NEAR(shape.SignedDistance({10, 15}), -15, 1e-12);

    shape.SetAngles(180, 45);
    EXPECT_EQ(shape.StartAngle(), 180);
    // The arc now runs from 180 to 225 degrees. Its rightmost point is the end at 225, so the
    // bounds must follow the new angles.
    EXPECT_NEAR(shape.GetArcBounds().right, 10 - 20 * std::sqrt(0.5), 1e-9);
    // Nothing loaded: setting angles reaches no host object.
    ArcShape empty;
    empty.SetAngles(10, 20);
    EXPECT_EQ(empty.StartAngle(), 0);
}

TEST(ToolRectTest, InsetOffsetWidthAndRotationLeaveEmptyThingsAlone) {
    Rect2D r(0, 10, 20, 0);
    // y grows upwards, so an inset lowers the top, 10 - 3 = 7, and raises the bottom, 0 + 3 = 3.
    RectInset(r, 2, 3);
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.right, 18);
    EXPECT_EQ(r.top, 7);
    EXPECT_EQ(r.bottom, 3);
    // A negative inset grows the rectangle and here undoes the first one, so the offset starts
    // from the original values.
    RectInset(r, -2, -3);
    RectOffset(r, {5, -1});
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 9);
    EXPECT_EQ(RectWidth(r), 20);
    Rect2D empty;
    // Moving the sides of the empty marker would turn it into a seemingly real rectangle, so both
    // helpers must leave it as it is.
    RectInset(empty, 1, 1);
    RectOffset(empty, {1, 1});
    EXPECT_TRUE(empty.IsEmptyMarker());
    EXPECT_EQ(RectWidth(empty), 0);

    double m[4] = {};
    // The direction is normalised first, so its length 2 does not show. The first pair is the
    // direction (0, 1), the second its left normal (-1, 0).
    RotationFromDirection2D({0, 2}, m);
    EXPECT_NEAR(m[0], 0, 1e-15);
    EXPECT_NEAR(m[1], 1, 1e-15);
    EXPECT_NEAR(m[2], -1, 1e-15);
    EXPECT_NEAR(m[3], 0, 1e-15);
    // A direction this short gives exactly the identity, and the values of the previous call are
    // overwritten.
    RotationFromDirection2D({1e-14, 0}, m);
    EXPECT_EQ(m[0], 1);
    EXPECT_EQ(m[1], 0);
    EXPECT_EQ(m[2], 0);
    EXPECT_EQ(m[3], 1);
    // The fraction is cut off towards zero; rounding down would give -3 here.
    EXPECT_EQ(IntegerPart(-2.7), -2);
    EXPECT_EQ(IntegerPart(2.7), 2);
}

} // namespace
