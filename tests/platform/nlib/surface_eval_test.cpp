// Surface evaluation: bilinear and rational patches against closed forms,
// the derivative layout, normals and finite differences.
#include "nurbs_builders.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nlib_test;

namespace {

constexpr double exact = 1e-12;

point lerp(const point& a, const point& b, double s) {
    return point{a.x + s * (b.x - a.x), a.y + s * (b.y - a.y), a.z + s * (b.z - a.z)};
}

point minus(const point& a, const point& b) {
    return point{a.x - b.x, a.y - b.y, a.z - b.z};
}

// Four coplanar corners of a skew quadrilateral on z = 0.5 x + 2 y / 3 - 1.
const point corners[2][2] = {{{0, 0, -1}, {0, 3, 1}}, {{2, 0, 0}, {3, 4, 0.5 + 8.0 / 3}}};

// The vertical gap to the plane, zero for points on it and signed otherwise. It is not the
// perpendicular distance.
double offPlane(const point& p) {
    return p.z - (0.5 * p.x + 2.0 * p.y / 3.0 - 1.0);
}

// Only the corner at [1][1] takes the weight w11. A weight other than 1 shifts points within the
// patch but cannot lift them off the plane, as every point is a weighted mean of the coplanar
// corners.
surface* bilinearPatch(stacks* ws, double w11 = 1.0) {
    std::vector<std::vector<hpoint>> net(2);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const point& c = corners[i][j];
            net[i].push_back(weighted(c.x, c.y, c.z, i == 1 && j == 1 ? w11 : 1.0));
        }
    return makeSurface(ws, 1, 1, net, {0, 0, 1, 1}, {0, 0, 1, 1});
}

} // namespace

TEST(SurfaceEvaluation, BilinearPatchMatchesItsClosedForm) {
    Workspace ws;
    surface* s = bilinearPatch(ws());
    ASSERT_NE(s, nullptr);
    // The arguments are highest orders. ders[i][j] holds the derivative taken i times in u and j
    // times in v, with the point itself at [0][0].
    point** ders = S_getp2d(1, 1, ws());
    ASSERT_NE(ders, nullptr);
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j) {
            const double u = i / 8.0;
            const double v = j / 8.0;
            // The flags switch at 0.5 so that both values are used, each at the end of the range
            // that it faces from inside or outside alike.
            const short us = u < 0.5 ? 1 : 2;
            const short vs = v < 0.5 ? 1 : 2;
            ASSERT_EQ(N_surder(s, u, v, us, vs, 0, 1, 1, ders), 0);
            // s0 and s1 are the points at v on the edges u = 0 and u = 1. The patch is the
            // straight line between them, so its u derivative is simply s1 - s0.
            const point s0 = lerp(corners[0][0], corners[0][1], v);
            const point s1 = lerp(corners[1][0], corners[1][1], v);
            expectNear(ders[0][0], lerp(s0, s1, u), exact);
            expectNear(ders[1][0], minus(s1, s0), exact);
            // The v derivative runs linearly in u from the direction of the edge u = 0 to that of
            // the edge u = 1.
            expectNear(
                ders[0][1],
                lerp(minus(corners[0][1], corners[0][0]), minus(corners[1][1], corners[1][0]), u),
                exact);
            // The mixed derivative is the difference of the two edge directions, the same over the
            // whole patch: (1, 4, 7/6 + 2) - (0, 3, 2) = (1, 1, 7/6).
            expectNear(
                ders[1][1],
                minus(minus(corners[1][1], corners[1][0]), minus(corners[0][1], corners[0][0])),
                exact);
            EXPECT_NEAR(offPlane(ders[0][0]), 0.0, exact);
        }
}

TEST(SurfaceEvaluation, RationalPlanarPatchStaysOnItsPlaneWithThePlaneNormal) {
    Workspace ws;
    surface* s = bilinearPatch(ws(), 3.0);
    ASSERT_NE(s, nullptr);
    // The plane z = 0.5x + 2y/3 - 1 has the normal (-1/2, -2/3, 1), whose length is the square
    // root of 1/4 + 4/9 + 1.
    const double length = std::sqrt(0.25 + 4.0 / 9.0 + 1.0);
    for (double u : {0.0, 0.2, 0.7, 1.0})
        for (double v : {0.0, 0.4, 0.9, 1.0}) {
            point p{};
            point n{};
            ASSERT_EQ(N_surnor(s, u, v, 1, 2, &p, &n), 0);
            EXPECT_NEAR(offPlane(p), 0.0, exact);
            // Su x Sv points to the side of positive z here.
            expectNear(n, point{-0.5 / length, -2.0 / 3.0 / length, 1.0 / length}, exact);
        }
}

TEST(SurfaceEvaluation, SpherePointsAndNormalsAreRadial) {
    Workspace ws;
    surface* s = makeSphere(ws(), 2.0);
    ASSERT_NE(s, nullptr);
    // v runs from 1/16 to 15/16 and leaves out the poles, where the surface has no normal.
    for (int i = 0; i <= 24; ++i)
        for (int j = 1; j < 16; ++j) {
            const double u = i / 24.0;
            const double v = j / 16.0;
            point p{};
            point n{};
            ASSERT_EQ(N_surevn(s, u, v, 2, 1, &p), 0);
            EXPECT_NEAR(norm(p), 2.0, exact) << u << " " << v;
            ASSERT_EQ(N_surnor(s, u, v, 2, 1, &p, &n), 0);
            // The normal is +/- the radial direction.
            const double cosine = (p.x * n.x + p.y * n.y + p.z * n.z) / norm(p);
            // The sign is left open, because it depends only on which way u and v run. Dividing by
            // norm(p) alone is enough, as the normal has unit length.
            EXPECT_NEAR(std::fabs(cosine), 1.0, exact);
        }
}

TEST(SurfaceEvaluation, DerivativesMatchFiniteDifferences) {
    Workspace ws;
    surface* s = makeSphere(ws(), 1.5);
    point** d = S_getp2d(2, 2, ws());
    // Derivatives up to order (1, 1) at a parameter point.
    auto at = [&](double u, double v) {
        // Every call overwrites the shared grid d, so the values wanted are copied out in the
        // order S, Su, Sv before the next call.
        EXPECT_EQ(N_surder(s, u, v, 1, 1, 0, 2, 2, d), 0);
        return std::vector<point>{d[0][0], d[1][0], d[0][1]};
    };
    // The symmetric difference cancels the first error term, leaving an error of order h squared,
    // about 1e-10 for h = 1e-5.
    auto central = [](const point& a, const point& b, double h) {
        return point{(a.x - b.x) / (2 * h), (a.y - b.y) / (2 * h), (a.z - b.z) / (2 * h)};
    };
    const double h = 1e-5;
    // The samples keep away from the ends of the range, so that u - h and u + h, and likewise in
    // v, can still be evaluated.
    for (double u : {0.1, 0.4, 0.6, 0.9})
        for (double v : {0.2, 0.3, 0.7}) {
            const auto up = at(u + h, v);
            const auto down = at(u - h, v);
            const auto right = at(u, v + h);
            const auto left = at(u, v - h);
            // Evaluated again because the four probes above have left d filled for a neighbouring
            // point.
            ASSERT_EQ(N_surder(s, u, v, 1, 1, 0, 2, 2, d), 0);
            expectNear(d[1][0], central(up[0], down[0], h), 1e-7);
            expectNear(d[0][1], central(right[0], left[0], h), 1e-7);
            // Second derivatives come from differences of first ones: element 2 is Sv, so its
            // change in u gives the mixed derivative, while element 1, Su, gives the second
            // derivative in u.
            expectNear(d[1][1], central(up[2], down[2], h), 1e-6);
            expectNear(d[2][0], central(up[1], down[1], h), 1e-6);
            expectNear(d[0][2], central(right[2], left[2], h), 1e-6);
        }
}

TEST(SurfaceEvaluation, LowestOrderOneLeavesThePointAlone) {
    Workspace ws;
    surface* s = bilinearPatch(ws());
    point** d = S_getp2d(1, 1, ws());
    // A marker that no evaluation of this patch would produce, so any write to the cell shows.
    d[0][0] = point{7, 7, 7};
    // The fifth number after the surface, set to 1 here, is the lowest order wanted; with 0, as
    // elsewhere, the point is returned too.
    ASSERT_EQ(N_surder(s, 0.5, 0.5, 1, 1, 1, 1, 1, d), 0);
    expectNear(d[0][0], point{7, 7, 7}, 0.0);
    // The same derivative as in the closed form above, reached the other way: the two edges along
    // u are interpolated at v = 0.5.
    expectNear(d[1][0],
               lerp(minus(corners[1][0], corners[0][0]), minus(corners[1][1], corners[0][1]), 0.5),
               exact);
}

TEST(SurfaceEvaluation, SideFlagsChooseTheSpanAtAKnotInEitherDirection) {
    Workspace ws;
    // Degree 1 in u with a crease at u = 1: the surface folds up there.
    std::vector<std::vector<hpoint>> net = {
        {weighted(0, 0, 0, 1), weighted(0, 1, 0, 1)},
        {weighted(1, 0, 0, 1), weighted(1, 1, 0, 1)},
        {weighted(1, 0, 1, 1), weighted(1, 1, 1, 1)},
    };
    surface* s = makeSurface(ws(), 1, 1, net, {0, 0, 1, 2, 2}, {0, 0, 1, 1});
    // A second surface from the same net, then exchanged, so the crease that s has at u = 1 lies
    // at v = 1 in t.
    surface* t = makeSurface(ws(), 1, 1, net, {0, 0, 1, 2, 2}, {0, 0, 1, 1});
    ASSERT_EQ(U_swapuv(t, ws()), 0);
    point** d = S_getp2d(1, 1, ws());
    // Flag 1 takes the span before the knot, where the sheet runs along x, and flag 2 the span
    // after it, where it rises along z. The point is the same from both sides; only the derivative
    // tells them apart.
    ASSERT_EQ(N_surder(s, 1.0, 0.5, 1, 1, 0, 1, 0, d), 0);
    expectNear(d[1][0], point{1, 0, 0}, exact);
    ASSERT_EQ(N_surder(s, 1.0, 0.5, 2, 1, 0, 1, 0, d), 0);
    expectNear(d[1][0], point{0, 0, 1}, exact);
    // On the exchanged surface the first order in v is asked for, and it is the v flag that
    // decides; the u flag stays 1 in both calls.
    ASSERT_EQ(N_surder(t, 0.5, 1.0, 1, 1, 0, 0, 1, d), 0);
    expectNear(d[0][1], point{1, 0, 0}, exact);
    ASSERT_EQ(N_surder(t, 0.5, 1.0, 1, 2, 0, 0, 1, d), 0);
    expectNear(d[0][1], point{0, 0, 1}, exact);
}

TEST(SurfaceEvaluation, RefusesBadArgumentsAndDegenerateNormals) {
    Workspace ws;
    surface* s = makeSphere(ws(), 1.0);
    point p{};
    point n{};
    point** d = S_getp2d(1, 1, ws());
    EXPECT_EQ(N_surevn(s, 1.5, 0.5, 1, 1, &p), NLIB_OUT_OF_RANGE);
    EXPECT_EQ(N_surevn(s, 0.5, -0.5, 1, 1, &p), NLIB_OUT_OF_RANGE);
    // Sides are 1 or 2, so a flag of 0 is refused even though 0.5 lies inside the range.
    EXPECT_EQ(N_surevn(s, 0.5, 0.5, 1, 0, &p), NLIB_BAD_ARGUMENT);
    EXPECT_EQ(N_surevn(s, 0.5, 0.5, 1, 1, nullptr), NLIB_BAD_ARGUMENT);
    // A lowest order of 2 above the highest order of 1 in either direction leaves nothing to
    // compute.
    EXPECT_EQ(N_surder(s, 0.5, 0.5, 1, 1, 2, 1, 1, d), NLIB_BAD_ARGUMENT);
    EXPECT_EQ(N_surder(s, 0.5, 0.5, 1, 1, 0, -1, 1, d), NLIB_BAD_ARGUMENT);
    // At the poles the v direction collapses and there is no normal.
    EXPECT_EQ(N_surnor(s, 0.3, 0.0, 1, 2, &p, &n), NLIB_DEGENERATE);
    // The flag is 1 at v = 1 and 2 at v = 0, the side within the range each time, so the refusal
    // is due to the collapsed direction and not to the flag.
    EXPECT_EQ(N_surnor(s, 0.3, 1.0, 1, 1, &p, &n), NLIB_DEGENERATE);
}

TEST(SurfaceEvaluation, LowOrdersAndCheckedRecordsAgreeWithTheFullScheme) {
    Workspace ws;
    surface* s = makeWavySurface(ws());
    point** full = S_getp2d(2, 2, ws());
    point** low = S_getp2d(1, 1, ws());
    // The check of the whole record comes first, as the checked and verified forms called below
    // take a surface that has already passed it.
    ASSERT_EQ(nlib_check_surface(s), 0);
    // Inside, on knot lines from either side, at the corners.
    for (double u : {0.0, 0.25, 0.4, 1.3, 2.0})
        for (double v : {1.0, 1.2, 1.5, 2.2, 3.0})
            for (short side : {1, 2}) {
                ASSERT_EQ(N_surder(s, u, v, side, side, 0, 2, 2, full), 0);
                ASSERT_EQ(N_surder(s, u, v, side, side, 0, 1, 1, low), 0);
                // These forms write one flat array, row by row in u. With orders up to 1 the cell
                // for (i, j) is i * 2 + j.
                point flat[4];
                ASSERT_EQ(nlib_checked_surder(s, u, v, side, side, 1, 1, flat), 0);
                point only{};
                ASSERT_EQ(N_surevn(s, u, v, side, side, &only), 0);
                expectNear(only, full[0][0], exact);
                for (int i = 0; i <= 1; ++i)
                    for (int j = 0; j <= 1; ++j) {
                        // Lower orders may take a different path through the arithmetic, so a
                        // margin is allowed here. The checked form must match the ordinary one
                        // exactly.
                        expectNear(low[i][j], full[i][j], exact * 100);
                        expectNear(flat[i * 2 + j], low[i][j], 0.0);
                    }
            }
    // The checked form still refuses what it can see without the knots.
    point flat[4];
    EXPECT_EQ(nlib_checked_surder(s, 2.5, 2, 1, 1, 1, 1, flat), NLIB_OUT_OF_RANGE);
    EXPECT_EQ(nlib_checked_surder(s, 1, 2, 1, 1, 1, 1, nullptr), NLIB_BAD_ARGUMENT);
    EXPECT_EQ(nlib_verified_surder_to(s, 2.5, 2, 1, 1, 1, 1, 2, flat), NLIB_OUT_OF_RANGE);
    EXPECT_EQ(nlib_verified_surder_to(s, 1, 2, 1, 1, 1, 1, 2, nullptr), NLIB_BAD_ARGUMENT);
    EXPECT_EQ(nlib_verified_surder_to(s, 1, 2, 1, 1, -1, 1, 2, flat), NLIB_BAD_ARGUMENT);
    // The record is spoilt after it passed the check, and the checked form must still notice the
    // impossible degree. This comes last because s is no use afterwards.
    s->degreeV = 9;
    EXPECT_NE(nlib_checked_surder(s, 1, 2, 1, 1, 1, 1, flat), 0);
}

TEST(SurfaceEvaluation, CellsUpToATotalOrderAndThePointAloneAreThoseOfTheFullScheme) {
    Workspace ws;
    surface* s = makeSphere(ws(), 2.0);
    ASSERT_EQ(nlib_check_surface(s), 0);
    struct Orders {
        // total caps the sum of both orders: cells with i + j above it are not derivatives to be
        // computed, and they must come back as zero.
        short ku, kv, total;
    };
    // Inside, on the knot lines from either side, and at the poles (v = 0 and v = 1).
    for (const Orders& o : {Orders{1, 1, 1}, Orders{2, 2, 2}, Orders{2, 2, 3}, Orders{3, 2, 2},
                            Orders{1, 3, 2}, Orders{2, 2, 0}})
        for (double u : {0.0, 0.1, 0.25, 0.6, 0.75, 1.0})
            for (double v : {0.0, 0.2, 0.5, 0.9, 1.0})
                for (short side : {1, 2}) {
                    const int cells = (o.ku + 1) * (o.kv + 1);
                    std::vector<point> full(cells);
                    // Filled with 7s so that a cell left unwritten cannot pass for the zero that
                    // is expected above the total order.
                    std::vector<point> part(cells, point{7, 7, 7});
                    std::vector<point> verified(cells, point{7, 7, 7});
                    // The reference has every cell up to ku and kv, with no cap on the sum.
                    ASSERT_EQ(nlib_checked_surder(s, u, v, side, side, o.ku, o.kv, full.data()), 0);
                    ASSERT_EQ(nlib_checked_surder_to(s, u, v, side, side, o.ku, o.kv, o.total,
                                                     part.data()),
                              0);
                    ASSERT_EQ(nlib_verified_surder_to(s, u, v, side, side, o.ku, o.kv, o.total,
                                                      verified.data()),
                              0);
                    // The point alone is the point of the scheme with derivatives.
                    point only{};
                    ASSERT_EQ(N_surevn(s, u, v, side, side, &only), 0);
                    // Equality is exact on purpose: evaluating the point alone may not differ even
                    // in the last bit from evaluating it with derivatives.
                    EXPECT_TRUE(only.x == full[0].x && only.y == full[0].y && only.z == full[0].z)
                        << u << " " << v << " side " << side;
                    for (int i = 0; i <= o.ku; ++i)
                        for (int j = 0; j <= o.kv; ++j) {
                            // For orders 2, 2 and total 3 only cell (2, 2), at index 2 * 3 + 2 =
                            // 8, must be zero; for total 0 everything but the point is. The
                            // reference keeps the chosen value alive to the end of the loop body.
                            const point& want =
                                i + j <= o.total ? full[i * (o.kv + 1) + j] : point{0, 0, 0};
                            for (const point& got :
                                 {part[i * (o.kv + 1) + j], verified[i * (o.kv + 1) + j]})
                                EXPECT_TRUE(want.x == got.x && want.y == got.y && want.z == got.z)
                                    << o.ku << o.kv << o.total << " at " << u << " " << v
                                    << " side " << side << " cell " << i << j;
                        }
                }
    point cells[4];
    // A total of 0 is the least that makes sense, as it still yields the point.
    EXPECT_EQ(nlib_checked_surder_to(s, 0.5, 0.5, 1, 1, 1, 1, -1, cells), NLIB_BAD_ARGUMENT);
    EXPECT_EQ(nlib_checked_surder_to(s, 0.5, 0.5, 1, 1, 1, 1, 1, nullptr), NLIB_BAD_ARGUMENT);
}

TEST(SurfaceEvaluation, TangentsAlongALineAreThoseOfEachPointAlone) {
    Workspace ws;
    // Lines that cross knots of the other direction, start and end on them and at the ends of
    // the range (taken from below there, from above elsewhere), on a rational sphere and on a
    // surface of different degrees each way.
    struct Line {
        surface* s;
        double t;
        std::vector<double> others;
    };
    surface* sphere = makeSphere(ws(), 2.0);
    surface* wavy = makeWavySurface(ws());
    for (surface* s : {sphere, wavy})
        ASSERT_EQ(nlib_check_surface(s), 0);
    // 0.5 appears twice, so a repeated parameter is covered as well as a step onto a new one.
    const std::vector<double> sphereOthers{0.0, 0.2, 0.25, 0.5, 0.5, 0.71, 0.9, 1.0};
    const std::vector<double> wavyUs{0.0, 0.1, 0.4, 1.3, 2.0};
    const std::vector<double> wavyVs{1.0, 1.2, 1.5, 2.9, 3.0};
    // 0 holds u fixed and runs along v, 1 the reverse. The wavy surface runs from 0 to 2 in u and
    // from 1 to 3 in v, so its lines need other values for each choice.
    for (short fixed : {0, 1}) {
        const std::vector<Line> lines{{sphere, 0.0, sphereOthers},
                                      {sphere, 0.75, sphereOthers},
                                      {sphere, 1.0, sphereOthers},
                                      {wavy, fixed == 0 ? 0.4 : 1.5, fixed == 0 ? wavyVs : wavyUs},
                                      {wavy, fixed == 0 ? 2.0 : 1.1, fixed == 0 ? wavyVs : wavyUs}};
        for (const Line& line : lines) {
            const long count = static_cast<long>(line.others.size());
            // Three results for every parameter, stored together: point n begins at index 3 * n.
            std::vector<point> along(3 * count, point{7, 7, 7});
            long failed = -1;
            ASSERT_EQ(nlib_verified_surface_tangents(line.s, fixed, line.t, line.others.data(),
                                                     count, along.data(), &failed),
                      0);
            // On success the index equals the number of points, one past the last, meaning that
            // none was refused.
            EXPECT_EQ(failed, count);
            double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
            U_surpar(line.s, &u0, &u1, &v0, &v1);
            for (long n = 0; n < count; ++n) {
                const double u = fixed == 0 ? line.t : line.others[n];
                const double v = fixed == 0 ? line.others[n] : line.t;
                point alone[4];
                // The reference takes the span above each parameter and the span below only at the
                // end of the range, the same choice the line evaluation makes.
                ASSERT_EQ(nlib_verified_surder_to(line.s, u, v, u < u1 ? 2 : 1, v < v1 ? 2 : 1, 1,
                                                  1, 1, alone),
                          0);
                // S, dS/du, dS/dv: along a fixed u to the bit, along a fixed v within rounding.
                const point want[3] = {alone[0], alone[2], alone[1]};
                for (int k = 0; k < 3; ++k) {
                    const point& got = along[3 * n + k];
                    // Only the fixed u case is held to exact equality. For a fixed v the tolerance
                    // grows with the size of the derivative, 1e-12 * (1 + its length).
                    if (fixed == 0)
                        EXPECT_TRUE(got.x == want[k].x && got.y == want[k].y && got.z == want[k].z)
                            << "u " << u << " v " << v << " derivative " << k;
                    else
                        expectNear(got, want[k], exact * (1.0 + norm(want[k])));
                }
            }
        }
    }
    // Refusals: the index of the point refused, 0 for the fixed parameter.
    struct Refusal {
        short fixed;
        double t;
        std::vector<double> others;
        short status;
        long failed;
    };
    // In the first case 0.2 is fine and 1.5, at index 1, stops the run before 0.3. A bad fixed
    // parameter, or a choice other than 0 and 1, is refused before any point is reached, so the
    // index is 0.
    const std::vector<Refusal> refusals{{0, 0.5, {0.2, 1.5, 0.3}, NLIB_OUT_OF_RANGE, 1},
                                        {1, 0.5, {0.2, 0.3, NAN}, NLIB_BAD_ARGUMENT, 2},
                                        {0, -0.5, {0.2}, NLIB_OUT_OF_RANGE, 0},
                                        {2, 0.5, {0.2}, NLIB_BAD_ARGUMENT, 0}};
    for (const Refusal& r : refusals) {
        // Room for three results at each of up to three parameters, the longest list above.
        point ders[9];
        long failed = -1;
        EXPECT_EQ(nlib_verified_surface_tangents(sphere, r.fixed, r.t, r.others.data(),
                                                 static_cast<long>(r.others.size()), ders, &failed),
                  r.status);
        EXPECT_EQ(failed, r.failed) << r.fixed << " " << r.t;
    }
    point ders[3];
    long failed = 0;
    const double one = 0.5;
    // The results, the parameters and the index of the refused point are all required, so each is
    // passed as null in turn.
    EXPECT_EQ(nlib_verified_surface_tangents(sphere, 0, 0.5, &one, 1, nullptr, &failed),
              NLIB_BAD_ARGUMENT);
    EXPECT_EQ(nlib_verified_surface_tangents(sphere, 0, 0.5, nullptr, 1, ders, &failed),
              NLIB_BAD_ARGUMENT);
    EXPECT_EQ(nlib_verified_surface_tangents(sphere, 0, 0.5, &one, 1, ders, nullptr),
              NLIB_BAD_ARGUMENT);
}
