// Planes, bilinear patches and the meetings of lines with surfaces.

#include "bspline_test.h"
#include "kit_test.h"
#include "test_geometry.h"

#include "IwPlane.h"
#include "IwSurface.h"

#include <cmath>

namespace {

using bsplinetest::ExpectNear;
using bsplinetest::SurfacePtr;
using PlaneTest = KitTest;

// Uses EXPECT rather than ASSERT because GoogleTest's fatal checks need a void function. A failed
// evaluation therefore marks the test failed, yet the caller still goes on to compare the returned
// point.
IwVector3d PointAt(const IwSurface& surface, double u, double v) {
    IwVector3d point;
    EXPECT_EQ(surface.EvaluatePoint(IwVector2d(u, v), point), IW_SUCCESS);
    return point;
}

TEST_F(PlaneTest, BilinearPatchRunsStraightBetweenItsCorners) {
    // In the corner names the first digit is u and the second is v, so p01 sits at (0, 1). The
    // four corners don't lie in one plane, so the patch is twisted and matching the corners alone
    // would not prove its interior.
    const IwVector3d p00(0, 0, 0), p01(0, 2, 1), p10(3, 0, 0), p11(4, 3, 2);
    IwBSplineSurface* made = nullptr;
    ASSERT_EQ(IwBSplineSurface::CreateBilinearSurface(m_context, p00, p01, p10, p11, made),
              IW_SUCCESS);
    const SurfacePtr patch(made);
    const IwExtent2d domain = patch->GetNaturalUVDomain();
    EXPECT_EQ(domain.GetMin().x, 0.0);
    EXPECT_EQ(domain.GetMax().y, 1.0);
    ExpectNear(PointAt(*patch, 0, 1), p01, 1e-12);
    ExpectNear(PointAt(*patch, 1, 0), p10, 1e-12);
    ExpectNear(PointAt(*patch, 1, 1), p11, 1e-12);
    const double u = 0.3, v = 0.8;
    // The bilinear weights at (0.3, 0.8) are 0.14, 0.56, 0.06 and 0.24, which sum to 1 and give
    // the point (1.14, 1.84, 1.04).
    const IwVector3d expected =
        p00 * ((1 - u) * (1 - v)) + p01 * ((1 - u) * v) + p10 * (u * (1 - v)) + p11 * (u * v);
    ExpectNear(PointAt(*patch, u, v), expected, 1e-12);

    // A corner that is not a number must be refused with an error, and the output pointer must
    // stay null so that the caller has nothing to delete.
    IwBSplineSurface* refused = nullptr;
    EXPECT_EQ(IwBSplineSurface::CreateBilinearSurface(m_context, IwVector3d(NAN, 0, 0), p01, p10,
                                                      p11, refused),
              IW_ERR_GENERAL);
    EXPECT_EQ(refused, nullptr);
}

TEST_F(PlaneTest, PlaneFromPointAndNormalHasACanonicalFrame) {
    struct Case {
        IwVector3d normal;
        IwVector3d xAxis;
    };
    // None of the normals has unit length, so the frame must normalize them. The expected x axis
    // is world X, except where the normal itself runs along X and world Y takes its place.
    const Case cases[] = {
        {IwVector3d(0, 0, 2), IwVector3d(1, 0, 0)},
        {IwVector3d(0, -3, 0), IwVector3d(1, 0, 0)},
        {IwVector3d(5, 0, 0), IwVector3d(0, 1, 0)},
    };
    const IwVector3d origin(1, 2, 3);
    for (const Case& c : cases) {
        const IwPlane plane(origin, c.normal);
        IwAxis2Placement frame;
        ASSERT_EQ(plane.GetCanonical(frame), IW_SUCCESS);
        IwVector3d unit = c.normal;
        unit.Unitize();
        ExpectNear(frame.GetOrigin(), origin, 1e-12);
        ExpectNear(frame.GetZAxis(), unit, 1e-12);
        ExpectNear(frame.GetXAxis(), c.xAxis, 1e-12);
        // The frame's y axis is checked only through this point: with no scale given, the
        // parameters are plain distances along the two axes.
        ExpectNear(PointAt(plane, 0.5, -0.25),
                   origin + frame.GetXAxis() * 0.5 - frame.GetYAxis() * 0.25, 1e-12);
        IwVector3d normal;
        ASSERT_EQ(plane.EvaluateNormal(IwVector2d(0, 0), 1, 1, normal), IW_SUCCESS);
        ExpectNear(normal, unit, 1e-12);
    }
}

TEST_F(PlaneTest, PlaneWithScaleAndExtentProjectsPointsBackToTheirParameters) {
    IwVector3d x(1, 1, 0);
    x.Unitize();
    const IwVector3d origin(0, 0, 1);
    // The second axis is not perpendicular to the first, so the expected points below are built
    // from the canonical frame's y axis and not from the vector passed in.
    const IwPlane plane(origin, x, IwVector3d(0, 0.5, 1), IwVector2d(2, 0.5),
                        IwExtent2d(IwVector2d(1, -1), IwVector2d(3, 1)));
    EXPECT_TRUE(plane.IsKindOf(IW_BSPLINE_SURFACE_TYPE));
    const IwExtent2d domain = plane.GetNaturalUVDomain();
    EXPECT_DOUBLE_EQ(domain.GetMin().x, 1.0);
    EXPECT_DOUBLE_EQ(domain.GetMax().y, 1.0);
    IwAxis2Placement frame;
    ASSERT_EQ(plane.GetCanonical(frame), IW_SUCCESS);
    const IwVector3d point = PointAt(plane, 2.5, -0.5);
    // The scale multiplies the parameters: 2.5 * 2 = 5 along x and -0.5 * 0.5 = -0.25 along y. The
    // domain stays in unscaled parameters.
    ExpectNear(point, origin + frame.GetXAxis() * 5.0 - frame.GetYAxis() * 0.25, 1e-12);
    IwVector2d uv;
    // Moving the point 7 along the normal must not change the answer, since projection drops the
    // height and divides the scale back out.
    ASSERT_EQ(plane.ProjectPointToUVDomain(point + frame.GetZAxis() * 7.0, uv), IW_SUCCESS);
    EXPECT_NEAR(uv.x, 2.5, 1e-12);
    EXPECT_NEAR(uv.y, -0.5, 1e-12);

    IwSurface* copy = nullptr;
    ASSERT_EQ(plane.Copy(m_context, copy), IW_SUCCESS);
    // This pointer, copy and copied all refer to one object, so the conversion below also changes
    // what this one holds.
    const SurfacePtr owned(static_cast<IwBSplineSurface*>(copy));
    ASSERT_EQ(copy->GetType(), IW_PLANE_TYPE);
    auto* copied = static_cast<IwPlane*>(copy);
    ASSERT_EQ(copied->ProjectPointToUVDomain(point, uv), IW_SUCCESS);
    EXPECT_NEAR(uv.x, 2.5, 1e-12);

    // The NURBS form keeps the points but no longer answers as a plane.
    ASSERT_EQ(copied->MakeNurb(), IW_SUCCESS);
    EXPECT_FALSE(copied->IsAnalytic());
    ExpectNear(PointAt(*copied, 2.5, -0.5), point, 1e-12);
    // Both queries now fail, so code that needs the frame or the projection has to ask before
    // converting.
    EXPECT_EQ(copied->GetCanonical(frame), IW_ERR_GENERAL);
    EXPECT_EQ(copied->ProjectPointToUVDomain(point, uv), IW_ERR_GENERAL);
}

TEST_F(PlaneTest, DegeneratePlanesAreEmpty) {
    // Braces are needed here: with parentheses this would declare a function taking two function
    // parameters instead of a plane.
    const IwPlane noNormal{IwVector3d(), IwVector3d()};
    // A zero scale in u puts every u on the same line, so no parameter could be recovered from a
    // point.
    const IwPlane flatScale(IwVector3d(), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0),
                            IwVector2d(0, 1), IwExtent2d(IwVector2d(0, 0), IwVector2d(1, 1)));
    // The second axis is twice the first, so their cross product is zero and defines no normal.
    const IwPlane sameAxes(IwVector3d(), IwVector3d(1, 0, 0), IwVector3d(2, 0, 0), IwVector2d(1, 1),
                           IwExtent2d(IwVector2d(0, 0), IwVector2d(1, 1)));
    // A constructor returns no status, so a plane that could not be built shows it through the
    // validity check and through errors from its queries.
    for (const IwPlane* plane : {&noNormal, &flatScale, &sameAxes}) {
        IwAxis2Placement frame;
        IwVector2d uv;
        EXPECT_FALSE(plane->PassesValidityCheck(1));
        EXPECT_EQ(plane->GetCanonical(frame), IW_ERR_GENERAL);
        EXPECT_EQ(plane->ProjectPointToUVDomain(IwVector3d(), uv), IW_ERR_GENERAL);
    }
}

TEST_F(PlaneTest, LineMeetsSurfaceAtEveryCrossingInLineOrder) {
    const kittest::FunctionSurface cylinder = kittest::Cylinder(1, 2);
    const IwExtent2d domain = cylinder.GetNaturalUVDomain();
    IwTA<IwLineSurfaceSolution> solutions;
    // The direction has length 2, and t counts multiples of it rather than distance: the crossings
    // at x = -1 and x = 1 come out as t = -0.5 and 0.5.
    ASSERT_EQ(cylinder.GlobalLineIntersect(domain, IwVector3d(0, 0, 1), IwVector3d(2, 0, 0),
                                           nullptr, 0, 1e-8, solutions),
              IW_SUCCESS);
    ASSERT_EQ(solutions.GetSize(), 2u);
    EXPECT_NEAR(solutions[0].t, -0.5, 1e-9);
    EXPECT_NEAR(solutions[1].t, 0.5, 1e-9);
    ExpectNear(solutions[0].point, IwVector3d(-1, 0, 1), 1e-8);
    // Evaluating the surface at the returned uv checks that the parameters agree with the
    // crossing, not just the stored point.
    ExpectNear(PointAt(cylinder, solutions[1].uv.x, solutions[1].uv.y), IwVector3d(1, 0, 1), 1e-8);

    // Limiting t to 0 through 10 drops the crossing at -0.5. The array still holds two results
    // from the first call, so a size of 1 also shows that old results are replaced.
    const IwExtent1d ahead(0, 10);
    ASSERT_EQ(cylinder.GlobalLineIntersect(domain, IwVector3d(0, 0, 1), IwVector3d(2, 0, 0), &ahead,
                                           0, 1e-8, solutions),
              IW_SUCCESS);
    ASSERT_EQ(solutions.GetSize(), 1u);
    EXPECT_NEAR(solutions[0].t, 0.5, 1e-9);

    // Above the cylinder's top the line meets nothing.
    ASSERT_EQ(cylinder.GlobalLineIntersect(domain, IwVector3d(0, 0, 3), IwVector3d(1, 0, 0),
                                           nullptr, 0, 1e-8, solutions),
              IW_SUCCESS);
    // A miss is a success with an empty array, so callers must look at the size as well as the
    // status.
    EXPECT_EQ(solutions.GetSize(), 0u);
}

TEST_F(PlaneTest, VerticalLineMeetsTiltedPlaneAtItsHeight) {
    // The plane rises as z = 1 + x, so at x = 0.5 its height is 1.5, and a line starting at z = -3
    // reaches it at t = 4.5.
    const IwPlane tilted(IwVector3d(0, 0, 1), IwVector3d(1, 0, 1), IwVector3d(0, 1, 0),
                         IwVector2d(1, 1), IwExtent2d(IwVector2d(0, 0), IwVector2d(2, 2)));
    IwTA<IwLineSurfaceSolution> solutions;
    ASSERT_EQ(tilted.GlobalLineIntersect(tilted.GetNaturalUVDomain(), IwVector3d(0.5, 0.7, -3),
                                         IwVector3d(0, 0, 1), nullptr, 0, 1e-9, solutions),
              IW_SUCCESS);
    ASSERT_EQ(solutions.GetSize(), 1u);
    EXPECT_NEAR(solutions[0].t, 4.5, 1e-9);
    EXPECT_NEAR(solutions[0].uv.y, 0.7, 1e-9);

    // Unlike a miss, unusable input is an error: first a line without a direction, then a valid
    // direction with a tolerance of zero.
    EXPECT_EQ(tilted.GlobalLineIntersect(tilted.GetNaturalUVDomain(), IwVector3d(), IwVector3d(),
                                         nullptr, 0, 1e-9, solutions),
              IW_ERR_GENERAL);
    EXPECT_EQ(tilted.GlobalLineIntersect(tilted.GetNaturalUVDomain(), IwVector3d(),
                                         IwVector3d(0, 0, 1), nullptr, 0, 0.0, solutions),
              IW_ERR_GENERAL);
}

} // namespace
