// Boxes and transformation of curves and surfaces.
#include "nurbs_builders.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nlib_test;

namespace {

// A rigid motion: a turn about an oblique axis and a shift, scaled by the
// homogeneous divisor when one is given.
rmatrix* motion(stacks* ws, double divisor = 1.0) {
    rmatrix* m = S_getrma(3, 3, 0, 4, ws);
    const point o1{0, 0, 0}, x1{1, 0, 0}, y1{0, 1, 0}, z1{0, 0, 1};
    // x2 and z2 have length 1 because r * r + r * r = 1, and x2 cross y2 gives z2, so both frames
    // are right-handed and the motion neither stretches nor mirrors.
    const double r = std::sqrt(0.5);
    const point o2{3, -1, 2}, x2{r, r, 0}, y2{0, 0, 1}, z2{r, -r, 0};
    G_traort(&o1, &x1, &y1, &z1, &o2, &x2, &y2, &z2, m, ws);
    // Scaling only the last row scales the homogeneous divisor: with 0.5 the image comes out twice
    // as large, though the upper rows are unchanged.
    for (int i = 0; i < 4; ++i)
        m->row[3][i] *= divisor;
    return m;
}

} // namespace

TEST(Transform, CurveImageIsTheImageOfItsPoints) {
    Workspace ws;
    for (double divisor : {1.0, 0.5}) {
        curve* original = makeCircle(ws(), 2.0, 1, 1, 0);
        curve* moved = S_getcus(ws());
        // N_curtra works in place, so the untransformed curve is kept to supply the points that
        // A_trapoi then maps.
        ASSERT_EQ(U_curcop(original, moved, ws()), 0);
        rmatrix* m = motion(ws(), divisor);
        ASSERT_EQ(N_curtra(moved, m), 0);
        for (double t : {0.0, 0.1, 0.45, 0.8}) {
            point p{};
            point q{};
            point image{};
            ASSERT_EQ(N_curevn(original, t, 1, &p), 0);
            ASSERT_EQ(N_curevn(moved, t, 1, &q), 0);
            ASSERT_EQ(A_trapoi(&p, m, &image), 0);
            EXPECT_NEAR(distance(q, image), 0.0, 1e-12) << divisor << " " << t;
        }
        // An affine matrix keeps the weights, so a polynomial curve stays one.
        hpoint* a = nullptr;
        hpoint* b = nullptr;
        U_curbre(original, nullptr, &a, nullptr, nullptr, nullptr);
        U_curbre(moved, nullptr, &b, nullptr, nullptr, nullptr);
        // This holds for divisor 0.5 as well: the factor must end up in the points and not in the
        // weights.
        EXPECT_DOUBLE_EQ(a[1].w, b[1].w);
    }
}

TEST(Transform, SurfaceImageIsTheImageOfItsPoints) {
    Workspace ws;
    surface* original = makeSphere(ws(), 1.0);
    surface* moved = S_getsus(ws());
    ASSERT_EQ(U_surcop(original, moved, ws()), 0);
    rmatrix* m = motion(ws(), 0.5);
    ASSERT_EQ(N_surtra(moved, m), 0);
    for (double u : {0.1, 0.6})
        for (double v : {0.2, 0.9}) {
            point p{};
            point q{};
            point image{};
            ASSERT_EQ(N_surevn(original, u, v, 1, 1, &p), 0);
            ASSERT_EQ(N_surevn(moved, u, v, 1, 1, &q), 0);
            ASSERT_EQ(A_trapoi(&p, m, &image), 0);
            EXPECT_NEAR(distance(q, image), 0.0, 1e-12);
        }
}

TEST(Transform, EmptyAndBadMatrices) {
    Workspace ws;
    curve* c = makeCircle(ws(), 1.0);
    rmatrix empty;
    M_inirma(&empty);
    // An empty matrix and a null one both count as nothing to do: the status is 0 and the curve
    // stays as it is.
    EXPECT_EQ(N_curtra(c, &empty), 0);
    EXPECT_EQ(N_curtra(c, nullptr), 0);
    rmatrix* singular = S_getrma(3, 3, 0, 4, ws());
    singular->row[3][3] = 0.0;
    EXPECT_EQ(N_curtra(c, singular), NLIB_DEGENERATE);
    // The corner goes back to 1 so that the NAN, and not the zero corner, decides the next status.
    singular->row[3][3] = 1.0;
    singular->row[0][1] = NAN;
    EXPECT_EQ(N_curtra(c, singular), NLIB_BAD_ARGUMENT);
    point p{};
    ASSERT_EQ(N_curevn(c, 0.0, 2, &p), 0);
    EXPECT_NEAR(distance(p, point{1, 0, 0}), 0.0, 1e-15) << "refused matrices change nothing";
    surface* s = makeSphere(ws(), 1.0);
    rmatrix small;
    M_inirma(&small);
    // Highest indices 2 and 2 make a 3 x 3 matrix, too small for a homogeneous transform of points
    // in space.
    ASSERT_EQ(M_getrma(&small, 2, 2, 0, 0, ws()), 0);
    EXPECT_EQ(N_surtra(s, &small), NLIB_BAD_SIZE);
}

TEST(Transform, LiftingAParameterCurveMakesItThreeDimensional) {
    Workspace ws;
    curve* c = makeCircle(ws(), 1.0);
    ASSERT_EQ(U_cur3t2(c), 0);
    // The turn carries the circle out of the xy plane, so two coordinates can no longer hold it.
    rmatrix* turn = motion(ws());
    ASSERT_EQ(N_curtra(c, turn), 0);
    EXPECT_EQ(U_iscur3(c), 1);
}

TEST(Transform, ScalingAboutAPoint) {
    Workspace ws;
    surface* s = makeSphere(ws(), 1.0);
    // A factor of 1 in z makes the z of the origin drop out: 1 + 1 * (z - 1) = z. A factor of 2
    // would move the centre of the sphere to z = -1.
    const point origin{0, 0, 1};
    const point factors{2, 3, 1};
    ASSERT_EQ(N_sursca(s, &origin, &factors), 0);
    for (double u : {0.0, 0.3, 0.7})
        for (double v : {0.25, 0.5, 0.8}) {
            point p{};
            ASSERT_EQ(N_surevn(s, u, v, 1, 1, &p), 0);
            // The unit sphere becomes the ellipsoid (x/2)^2 + (y/3)^2 + z^2 = 1.
            EXPECT_NEAR(p.x * p.x / 4 + p.y * p.y / 9 + p.z * p.z, 1.0, 1e-12);
        }
    EXPECT_EQ(N_sursca(s, nullptr, &factors), NLIB_BAD_ARGUMENT);
}

TEST(Transform, BoxesHoldTheCurveAndSurface) {
    Workspace ws;
    curve* c = makeCircle(ws(), 2.0, 1, 0, 3);
    minmaxbox box{};
    ASSERT_EQ(N_curbox(c, &box), 0);
    // Centre (1, 0, 3) and radius 2 give x from -1 to 3 and y from -2; the circle lies flat at z =
    // 3, so the box has no height.
    EXPECT_EQ(box.xmin, -1.0);
    EXPECT_EQ(box.xmax, 3.0);
    EXPECT_EQ(box.ymin, -2.0);
    EXPECT_EQ(box.zmin, 3.0);
    EXPECT_EQ(box.zmax, 3.0);
    surface* s = makeSphere(ws(), 1.5);
    ASSERT_EQ(N_surbox(s, &box), 0);
    for (int i = 0; i <= 10; ++i)
        for (int j = 0; j <= 10; ++j) {
            point p{};
            ASSERT_EQ(N_surevn(s, i / 10.0, j / 10.0, 1, 1, &p), 0);
            // Points on the box faces may round past them.
            const double e = 1e-12;
            EXPECT_TRUE(p.x >= box.xmin - e && p.x <= box.xmax + e && p.y >= box.ymin - e &&
                        p.y <= box.ymax + e && p.z >= box.zmin - e && p.z <= box.zmax + e);
        }
    EXPECT_EQ(box.zmax, 1.5);
    // Weights 1 and -1 blend to 1 - 2t, which is nought at t = 0.5: the curve runs off to infinity
    // there and no finite box holds it.
    curve* negative =
        makeCurve(ws(), 1, {weighted(0, 0, 0, 1), weighted(1, 0, 0, -1)}, {0, 0, 1, 1});
    EXPECT_EQ(N_curbox(negative, &box), NLIB_BAD_WEIGHT);
}
