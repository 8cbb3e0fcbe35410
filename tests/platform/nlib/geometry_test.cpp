// Vectors, distances, lines, boxes and frame matrices.
#include "nurbs_builders.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nlib_test;

// The inputs give integer cross and dot products, which doubles hold exactly, so those are
// compared with EXPECT_EQ; results that pass through a root or a division get EXPECT_DOUBLE_EQ. By
// hand, a x b = (2*5 - 3*0, 3*(-2) - 1*5, 1*0 - 2*(-2)) = (10, -11, 4).
TEST(Geometry, VectorArithmetic) {
    const point a{1, 2, 3};
    const point b{-2, 0, 5};
    point c{};
    double d = 0;
    ASSERT_EQ(G_veccro(&a, &b, &c), 0);
    EXPECT_EQ(c.x, 10.0);
    EXPECT_EQ(c.y, -11.0);
    EXPECT_EQ(c.z, 4.0);
    ASSERT_EQ(G_vecdot(&a, &b, &d), 0);
    EXPECT_EQ(d, 13.0);
    ASSERT_EQ(G_vecmag(&b, &d), 0);
    EXPECT_DOUBLE_EQ(d, std::sqrt(29.0));
    ASSERT_EQ(G_dispop(&a, &b, &d), 0);
    EXPECT_DOUBLE_EQ(d, std::sqrt(17.0));
    // (4, 0, 3) has length 5, so normalising in place must give (0.8, 0, 0.6).
    ASSERT_EQ(G_vecmak(4, 0, 3, &c), 0);
    ASSERT_EQ(G_vecnip(&c), 0);
    EXPECT_DOUBLE_EQ(c.x, 0.8);
    EXPECT_DOUBLE_EQ(c.z, 0.6);
    ASSERT_EQ(G_veccos(&a, &a, &d), 0);
    EXPECT_DOUBLE_EQ(d, 1.0);
    c = a;
    ASSERT_EQ(G_veccro(&c, &b, &c), 0) << "the result may be an input";
    EXPECT_EQ(c.x, 10.0);
    // The distance is taken between the Euclidean points (1, 1, 1) and (4, 5, 1), a 3-4-5
    // triangle, so the weights 2 and 0.5 must drop out.
    const hpoint p = weighted(1, 1, 1, 2);
    const hpoint q = weighted(4, 5, 1, 0.5);
    ASSERT_EQ(G_discpp(&p, &q, &d), 0);
    EXPECT_DOUBLE_EQ(d, 5.0);
}

TEST(Geometry, NullVectorsAreRefused) {
    // Not zero, yet short enough to count as having no direction. The refusal must come before the
    // vector is written to.
    point tiny{1e-13, 0, 0};
    const point zero{0, 0, 0};
    const point x{1, 0, 0};
    double d = 0;
    EXPECT_EQ(G_vecnip(&tiny), NLIB_DEGENERATE);
    EXPECT_EQ(tiny.x, 1e-13) << "left as it was";
    EXPECT_EQ(G_veccos(&zero, &x, &d), NLIB_DEGENERATE);
    // An infinite length is an invalid argument rather than a degenerate vector, so callers can
    // tell the two apart by the return code.
    point infinite{INFINITY, 0, 0};
    EXPECT_EQ(G_vecnip(&infinite), NLIB_BAD_ARGUMENT);
    EXPECT_EQ(G_vecnip(nullptr), NLIB_BAD_ARGUMENT);
    // With w = 0 there is no Euclidean point to divide out, which has a code of its own.
    const hpoint atInfinity{1, 0, 0, 0};
    const hpoint origin{0, 0, 0, 1};
    EXPECT_EQ(G_discpp(&atInfinity, &origin, &d), NLIB_BAD_WEIGHT);
}

TEST(Geometry, DistancesFromSegmentsAndChords) {
    const point a{0, 0, 0};
    const point b{4, 0, 0};
    // The expected values separate the two functions. Beyond an end of the segment G_dispab
    // measures to the nearer end point, while G_disqab reports -1 because the foot of the
    // perpendicular falls outside the chord. For (7, 0, 4) the foot is 3 past b and the height is
    // 4, so the segment distance is 5 and the chord value -1.
    struct Case {
        point p;
        double segment;
        double chord;
    } cases[] = {
        {{2, 3, 0}, 3.0, 3.0},   {{0, 0, 2}, 2.0, 2.0},  {{4, 0, 0}, 0.0, 0.0},
        {{-3, 4, 0}, 5.0, -1.0}, {{7, 0, 4}, 5.0, -1.0},
    };
    for (const Case& k : cases) {
        double d = 0;
        ASSERT_EQ(G_dispab(&k.p, &a, &b, &d), 0);
        EXPECT_DOUBLE_EQ(d, k.segment);
        ASSERT_EQ(G_disqab(&k.p, &a, &b, &d), 0);
        EXPECT_DOUBLE_EQ(d, k.chord);
    }
    const point p{3, 4, 0};
    double d = 0;
    // Without a direction the chord has no perpendicular and G_disqab returns 1, whereas G_dispab
    // still works as a point-to-point distance.
    EXPECT_EQ(G_disqab(&p, &a, &a, &d), 1) << "a chord of zero length";
    ASSERT_EQ(G_dispab(&p, &a, &a, &d), 0);
    EXPECT_DOUBLE_EQ(d, 5.0);
}

TEST(Geometry, LinesProjectionAndDistance) {
    const point origin{1, 1, 0};
    const point direction{0, 0, 5};
    line l{};
    // The direction of length 5 is stored as a unit vector.
    ASSERT_EQ(G_makln2(&origin, &direction, &l), 0);
    EXPECT_EQ(l.direction.z, 1.0);
    const point p{4, 5, 7};
    point foot{};
    double d = 0;
    ASSERT_EQ(G_prjpln(&p, &l, &foot), 0);
    // The line is vertical through (1, 1), so the foot keeps the height of p; the offset (3, 4)
    // then gives the distance 5.
    EXPECT_NEAR(distance(foot, point{1, 1, 7}), 0.0, 1e-15);
    ASSERT_EQ(G_displn(&p, &l, &d), 0);
    EXPECT_DOUBLE_EQ(d, 5.0);
    const point zero{0, 0, 0};
    EXPECT_EQ(G_makln2(&origin, &zero, &l), NLIB_DEGENERATE);
}

TEST(Geometry, LineIntersection) {
    line a{};
    line b{};
    line c{};
    line d{};
    // Lines a and b cross at (2, 2, 0). Line c runs along a but one unit higher, and its longer
    // direction (2, 2, 0) must not hide that they are parallel. Line d passes over a at (4, 4)
    // with a height difference of 1, so those two never meet.
    const point pa{0, 0, 0}, da{1, 1, 0};
    const point pb{4, 0, 0}, db{-1, 1, 0};
    const point pc{0, 0, 1}, dc{2, 2, 0};
    const point pd{4, 0, 1}, dd{0, 1, 0};
    G_makln2(&pa, &da, &a);
    G_makln2(&pb, &db, &b);
    G_makln2(&pc, &dc, &c);
    G_makln2(&pd, &dd, &d);
    point meet{};
    ASSERT_EQ(G_intlnl(&a, &b, &meet), 0);
    EXPECT_NEAR(distance(meet, point{2, 2, 0}), 0.0, 1e-14);
    EXPECT_EQ(G_intlnl(&a, &c, &meet), NLIB_DEGENERATE) << "parallel";
    EXPECT_EQ(G_intlnl(&a, &d, &meet), NLIB_DEGENERATE) << "skew";
    EXPECT_EQ(G_intlnl(&a, nullptr, &meet), NLIB_BAD_ARGUMENT);
}

TEST(Geometry, Boxes) {
    // The limits come in pairs, low then high, for x, y and z. The extents 3, 4 and 0 give the
    // diagonal 5, so a box flat in one direction is still valid.
    const minmaxbox box{-1, 2, 0, 4, 5, 5};
    double d = 0;
    ASSERT_EQ(G_boxdia(&box, &d), 0);
    EXPECT_DOUBLE_EQ(d, 5.0);
    double v[6];
    ASSERT_EQ(G_boxbre(&box, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]), 0);
    EXPECT_EQ(v[0], -1.0);
    EXPECT_EQ(v[3], 4.0);
    EXPECT_EQ(v[5], 5.0);
    const minmaxbox inverted{1, 0, 0, 0, 0, 0};
    EXPECT_EQ(G_boxdia(&inverted, &d), NLIB_BAD_ARGUMENT);
}

TEST(Geometry, FrameMatrixCarriesOneFrameOntoTheOther) {
    Workspace ws;
    const double c = std::cos(0.3);
    const double s = std::sin(0.3);
    const point o1{1, 2, 3}, x1{c, s, 0}, y1{-s, c, 0}, z1{0, 0, 1};
    const point o2{-4, 0, 2}, x2{0, 0, 1}, y2{1, 0, 0}, z2{0, 1, 0};
    rmatrix m;
    M_inirma(&m);
    ASSERT_EQ(G_traort(&o1, &x1, &y1, &z1, &o2, &x2, &y2, &z2, &m, ws()), 0);
    // The origin and the tips of the three axes are four points not in one plane. An affine map is
    // fixed by its images of such points, so these checks determine the whole matrix.
    const point from[4] = {o1,
                           {o1.x + x1.x, o1.y + x1.y, o1.z + x1.z},
                           {o1.x + y1.x, o1.y + y1.y, o1.z + y1.z},
                           {o1.x + z1.x, o1.y + z1.y, o1.z + z1.z}};
    const point to[4] = {o2,
                         {o2.x + x2.x, o2.y + x2.y, o2.z + x2.z},
                         {o2.x + y2.x, o2.y + y2.y, o2.z + y2.z},
                         {o2.x + z2.x, o2.y + z2.y, o2.z + z2.z}};
    for (int i = 0; i < 4; ++i) {
        point image{};
        ASSERT_EQ(A_trapoi(&from[i], &m, &image), 0);
        EXPECT_NEAR(distance(image, to[i]), 0.0, 1e-14) << i;
    }
    // This lies in the plane of x1 and y1, so the three axes no longer span space.
    const point flat{1, 1, 0};
    EXPECT_EQ(G_traort(&o1, &x1, &y1, &flat, &o2, &x2, &y2, &z2, &m, ws()), NLIB_DEGENERATE);
    rmatrix wrong;
    M_inirma(&wrong);
    // Already sized 2, 2, unlike the 3, 3 used for the translation below. G_traort accepts the
    // merely initialised m above but refuses a matrix of the wrong size.
    ASSERT_EQ(M_getrma(&wrong, 2, 2, 0, 0, ws()), 0);
    EXPECT_EQ(G_traort(&o1, &x1, &y1, &z1, &o2, &x2, &y2, &z2, &wrong, ws()), NLIB_BAD_SIZE);
}

TEST(Geometry, TranslationMatrix) {
    Workspace ws;
    rmatrix* m = S_getrma(3, 3, 0, 4, ws());
    ASSERT_EQ(M_inirma(m), 0);
    const point from{1, 1, 1};
    const point to{2, 3, 4};
    // The translation is to - from = (1, 2, 3), which takes (10, 10, 10) to (11, 12, 13).
    ASSERT_EQ(G_tratrl(&from, &to, m, ws()), 0);
    const point p{10, 10, 10};
    point image{};
    ASSERT_EQ(A_trapoi(&p, m, &image), 0);
    EXPECT_NEAR(distance(image, point{11, 12, 13}), 0.0, 1e-15);
}
