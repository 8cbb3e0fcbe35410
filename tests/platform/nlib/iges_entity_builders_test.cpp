/*
 * Checks the builders for IGES copious data, parametric splines, transformations and rational
 * B-splines against points worked out by hand. Each test fills plain arrays or a coefficient table
 * in the layout the builder expects, builds into a curve or matrix, then evaluates that result.
 * Counts differ between builders: polylines and B-splines take the highest point index, the
 * parametric spline takes the number of segments. The knot removal test depends on the spline
 * builder, whose output it reduces in place.
 */
#include "nurbs_builders.h"

#include <cmath>
#include <vector>

namespace {

using namespace nlib_test;

// Coefficients of n cubic segments in a three-index table, all zero.
double*** Coefficients(long n, stacks* ws) {
    // S_getr3d takes the highest index of each dimension: segment, then coordinate 0 to 2, then
    // power 0 to 3.
    return S_getr3d(n - 1, 2, 3, ws);
}

TEST(IgesCopiousData, PolylineThroughThePointsInOrder) {
    Workspace ws;
    curve* c = S_getcus(ws());
    const point points[] = {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}};
    ASSERT_EQ(N_igs106(2, points, 6, c, ws()), NLIB_OK);
    EXPECT_EQ(c->degree, 1);
    expectNear(pointAt(c, 0.5), point{0.5, 0, 0}, 1e-15);
    // Each leg takes one unit of parameter whatever its length, so 1.5 is the middle of the second
    // leg although that leg is 2 long.
    expectNear(pointAt(c, 1.5), point{1, 1, 0}, 1e-15);
    expectNear(pointAt(c, 2), point{1, 2, 0}, 1e-15);
    // The first argument is the highest index, so 0 means a single point, which makes no polyline.
    EXPECT_NE(N_igs106(0, points, 6, c, ws()), NLIB_OK);
    EXPECT_NE(N_igs106(2, points, 5, c, ws()), NLIB_OK);
}

TEST(IgesParametricSpline, SegmentsFollowTheirPolynomials) {
    Workspace ws;
    curve* c = S_getcus(ws());
    // x = t, y = t^2 over [0, 1]; then x = 1 + s, y = 1 + 2 s + s^3 over [1, 3] (s = t - 1).
    const double breaks[] = {0, 1, 3};
    double*** k = Coefficients(2, ws());
    // The indices are segment, coordinate and power of the parameter measured from the start of
    // the segment. This entry sets x = t on the first segment.
    k[0][0][1] = 1;
    k[0][1][2] = 1;
    k[1][0][0] = 1;
    k[1][0][1] = 1;
    k[1][1][0] = 1;
    k[1][1][1] = 2;
    k[1][1][3] = 1;
    ASSERT_EQ(N_igs112(2, breaks, k, c, ws()), NLIB_OK);
    EXPECT_EQ(c->degree, 3);
    expectNear(pointAt(c, 0.5), point{0.5, 0.25, 0}, 1e-14);
    // At t = 2.5 the local parameter is s = 1.5, so y = 1 + 2*1.5 + 1.5^3 = 7.375.
    expectNear(pointAt(c, 2.5), point{2.5, 1 + 3 + 3.375, 0}, 1e-12);
    // Breakpoints that do not increase are refused.
    const double flat[] = {0, 1, 1};
    EXPECT_NE(N_igs112(2, flat, k, c, ws()), NLIB_OK);
}

TEST(IgesParametricSpline, KnotRemovalKeepsTheShapeWithinTolerance) {
    Workspace ws;
    curve* c = S_getcus(ws());
    // One cubic x = t, y = t^3 written as two segments joined at t = 1: the joint knots go.
    const double breaks[] = {0, 1, 2};
    double*** k = Coefficients(2, ws());
    k[0][0][1] = 1;
    k[0][1][3] = 1;
    k[1][0][0] = 1;
    k[1][0][1] = 1;
    // With t = 1 + s, t^3 becomes 1 + 3s + 3s^2 + s^3, hence the coefficients 1, 3, 3, 1 of the
    // second segment.
    k[1][1][0] = 1;
    k[1][1][1] = 3;
    k[1][1][2] = 3;
    k[1][1][3] = 1;
    ASSERT_EQ(N_igs112(2, breaks, k, c, ws()), NLIB_OK);
    // Two cubic segments sharing their joint point have 3*2 + 1 = 7 control points, highest index
    // 6. The input is also the output of the removal, which must bring this down to the 4 points
    // of one cubic.
    ASSERT_EQ(c->maxPoint, 6);
    ASSERT_EQ(N_toocra(c, 1e-9, c, ws()), NLIB_OK);
    EXPECT_EQ(c->maxPoint, 3);
    for (int i = 0; i <= 20; ++i) {
        const double t = i / 10.0;
        expectNear(pointAt(c, t), point{t, t * t * t, 0}, 1e-9);
    }
    // A corner stays.
    k[1][1][0] = 1;
    // The second segment becomes y = 1 - s, so the slope jumps from 3 to -1 at the joint and its
    // knots cannot all go within the tolerance.
    k[1][1][1] = -1;
    k[1][1][2] = 0;
    k[1][1][3] = 0;
    ASSERT_EQ(N_igs112(2, breaks, k, c, ws()), NLIB_OK);
    ASSERT_EQ(N_toocra(c, 1e-6, c, ws()), NLIB_OK);
    EXPECT_GT(c->maxPoint, 3);
    expectNear(pointAt(c, 1), point{1, 1, 0}, 1e-12);
    EXPECT_NE(N_toocra(c, -1, c, ws()), NLIB_OK);
}

TEST(IgesTransformation, RotationByRowsAndTranslation) {
    Workspace ws;
    rmatrix m{};
    const double r[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
    ASSERT_EQ(N_igs124(r, 1, 2, 3, &m, ws()), NLIB_OK);
    point p{};
    const point q{1, 0, 0};
    ASSERT_EQ(A_trapoi(&q, &m, &p), NLIB_OK);
    // Row 1 turns (1, 0, 0) into y = 1 and the translation adds (1, 2, 3), giving (1, 3, 3). A
    // matrix read by columns would give y = -1 + 2 = 1.
    expectNear(p, point{1, 3, 3}, 1e-15);
    const double bad[3][3] = {{NAN, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    EXPECT_NE(N_igs124(bad, 0, 0, 0, &m, ws()), NLIB_OK);
}

TEST(IgesRationalBSpline, WeightsAndRangeAreHonoured) {
    Workspace ws;
    curve* c = S_getcus(ws());
    // A quarter of the unit circle as a rational quadratic.
    const double knots[] = {0, 0, 0, 1, 1, 1};
    // The middle weight of a circular arc is the cosine of half its angle, cos 45 degrees for a
    // quarter. With it every point has distance 1 from the origin.
    const double h = std::sqrt(0.5);
    const double weights[] = {1, h, 1};
    const point points[] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const double full[] = {0, 1};
    ASSERT_EQ(N_igs126(2, 2, knots, weights, points, full, c, ws()), NLIB_OK);
    EXPECT_NEAR(norm(pointAt(c, 0.3)), 1.0, 1e-14);
    // A narrower range keeps that part, a wider one is taken within the knots.
    const double part[] = {0.25, 0.75};
    ASSERT_EQ(N_igs126(2, 2, knots, weights, points, part, c, ws()), NLIB_OK);
    double s = 0, e = 0;
    U_curpar(c, &s, &e);
    // The ends must equal the requested values exactly; the part is not moved to [0, 1].
    EXPECT_EQ(s, 0.25);
    EXPECT_EQ(e, 0.75);
    const double wide[] = {-1, 2};
    ASSERT_EQ(N_igs126(2, 2, knots, weights, points, wide, c, ws()), NLIB_OK);
    U_curpar(c, &s, &e);
    EXPECT_EQ(s, 0.0);
    EXPECT_EQ(e, 1.0);
}

TEST(IgesRationalBSpline, BadDataIsRefused) {
    Workspace ws;
    curve* c = S_getcus(ws());
    // Valid on its own, as are weights and range, so each call below has one defect.
    const double knots[] = {0, 0, 0, 1, 1, 1};
    const double decreasing[] = {0, 0, 1, 0, 1, 1};
    const double weights[] = {1, 1, 1};
    const double negative[] = {1, -1, 1};
    const point points[] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const double range[] = {0, 1};
    const double empty[] = {0.5, 0.5};
    EXPECT_NE(N_igs126(2, 2, decreasing, weights, points, range, c, ws()), NLIB_OK);
    EXPECT_NE(N_igs126(2, 2, knots, negative, points, range, c, ws()), NLIB_OK);
    EXPECT_NE(N_igs126(2, 2, knots, weights, points, empty, c, ws()), NLIB_OK);
    // With highest index 1 there are two control points, too few for degree 2.
    EXPECT_NE(N_igs126(1, 2, knots, weights, points, range, c, ws()), NLIB_OK);
    EXPECT_NE(N_igs126(2, 0, knots, weights, points, range, c, ws()), NLIB_OK);
}

} // namespace
