/*
 * Checks the small value types that the geometry is built on: vectors, one- and two-dimensional
 * extents and axis placements. Each test builds its values in place and compares them with results
 * worked out by hand, exactly where the arithmetic allows it and through ExpectNear after
 * normalising. Operations that can be refused are also given bad input, and where the test reads
 * the object afterwards it must hold its old value.
 */
#include "bspline_test.h"
#include "kit_test.h"

#include "IwAxis2Placement.h"
#include "IwExtent.h"

namespace {

using GeometryValueTest = KitTest;

using bsplinetest::ExpectNear;

TEST_F(GeometryValueTest, NullVectorsDoNotUnitize) {
    // The length 1e-13 is not zero but too short to give a direction, so the vector is refused and
    // kept as it is.
    IwVector3d null(0, 0, 1e-13);
    EXPECT_EQ(null.Unitize(), IW_ERR_GENERAL);
    EXPECT_EQ(null, IwVector3d(0, 0, 1e-13));
    IwVector3d v(3, 0, 4);
    ASSERT_EQ(v.Unitize(), IW_SUCCESS);
    ExpectNear(v, IwVector3d(0.6, 0, 0.8));
}

TEST_F(GeometryValueTest, ExtentsIntersectClampAndContain) {
    const IwExtent2d box(IwVector2d(0, 0), IwVector2d(2, 1));
    IwExtent2d common;
    // The result takes the larger minimum and the smaller maximum in each direction: u from 1 to
    // 2, v from 0 to 0.5.
    ASSERT_EQ(box.Intersect(IwExtent2d(IwVector2d(1, -1), IwVector2d(3, 0.5)), common), IW_SUCCESS);
    EXPECT_EQ(common.GetMin(), IwVector2d(1, 0));
    EXPECT_EQ(common.GetMax(), IwVector2d(2, 0.5));
    // The v ranges are the same here; being apart in u alone is enough for a refusal.
    EXPECT_EQ(box.Intersect(IwExtent2d(IwVector2d(3, 0), IwVector2d(4, 1)), common),
              IW_ERR_GENERAL);
    EXPECT_EQ(box.Intersect(IwExtent2d(), common), IW_ERR_GENERAL);
    IwExtent1d interval;
    EXPECT_EQ(IwExtent1d(0, 1).Intersect(IwExtent1d(2, 3), interval), IW_ERR_GENERAL);

    EXPECT_EQ(box.ClampPoint2d(IwVector2d(5, -1)), IwVector2d(2, 0));
    EXPECT_EQ(box.Evaluate(0.5, 0.5), IwVector2d(1, 0.5));
    EXPECT_TRUE(box.IsPoint2dOnBoundary(IwVector2d(1, 1e-9), 1e-8));
    EXPECT_FALSE(box.IsPoint2dOnBoundary(IwVector2d(1, 0.5), 1e-8));
    // This point lies 1e-7 outside the lower edge, ten times the tolerance.
    EXPECT_FALSE(box.IsPoint2dOnBoundary(IwVector2d(1, -1e-7), 1e-8));

    // Containment allows a slack of 1e-12 relative to the tested box.
    EXPECT_TRUE(IwExtent2d(IwVector2d(0, 0), IwVector2d(2 + 1e-12, 1)).IsContainedBy(box));
    EXPECT_FALSE(IwExtent2d(IwVector2d(0, 0), IwVector2d(2 + 1e-10, 1)).IsContainedBy(box));

    // A default extent is empty, not the point at the origin; otherwise the first added point
    // would stretch it from (0, 0).
    IwExtent2d grown;
    EXPECT_TRUE(grown.IsEmpty());
    grown.AddPoint2d(IwVector2d(1, 2));
    EXPECT_EQ(grown.GetMin(), grown.GetMax());
    EXPECT_EQ(grown.Union(box).GetMax(), IwVector2d(2, 2));
}

TEST_F(GeometryValueTest, PlacementsCarryPointsBothWays) {
    IwAxis2Placement placement;
    // Axis along y, reference direction along z: X becomes z, Y becomes x.
    ASSERT_EQ(
        placement.SetSTEPCanonical(IwVector3d(1, 2, 3), IwVector3d(0, 5, 0), IwVector3d(0, 0.3, 1)),
        IW_SUCCESS);
    // The reference (0, 0.3, 1) is not perpendicular to the axis: its part along y is dropped and
    // the rest normalised.
    ExpectNear(placement.GetXAxis(), IwVector3d(0, 0, 1));
    ExpectNear(placement.GetYAxis(), IwVector3d(1, 0, 0));
    IwVector3d world;
    placement.TransformPoint(IwVector3d(1, 2, 3), world);
    // Local x = 1 goes to z, y = 2 to x and z = 3 to y, each added to the origin (1, 2, 3).
    ExpectNear(world, IwVector3d(1 + 2, 2 + 3, 3 + 1));
    IwAxis2Placement inverse;
    placement.Invert(inverse);
    IwVector3d local;
    inverse.TransformPoint(world, local);
    ExpectNear(local, IwVector3d(1, 2, 3));
    double matrix[4][4];
    placement.GetMatrix(matrix);
    // The origin sits in the last column and the axes fill the first three, so matrix[2][0] is the
    // z part of the X axis.
    EXPECT_EQ(matrix[0][3], 1.0);
    EXPECT_EQ(matrix[3][3], 1.0);
    EXPECT_NEAR(matrix[2][0], 1.0, 1e-15);

    // Dependent axes are refused and leave the placement as it was.
    EXPECT_EQ(placement.SetCanonical(IwVector3d(), IwVector3d(1, 0, 0), IwVector3d(-2, 0, 0)),
              IW_ERR_GENERAL);
    EXPECT_EQ(placement.SetCanonical(IwVector3d(), IwVector3d(), IwVector3d(0, 1, 0)),
              IW_ERR_GENERAL);
    ExpectNear(placement.GetOrigin(), IwVector3d(1, 2, 3));
}

} // namespace
