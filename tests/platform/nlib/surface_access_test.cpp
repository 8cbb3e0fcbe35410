// Surface records: access, relabelling, exchanging directions, copies,
// tests, sizing and the refusal of malformed records.
#include "nurbs_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace nlib_test;

namespace {

// A cylinder of radius 1 and height 2: the unit circle along u, a line in z
// along v.
surface* cylinder(stacks* ws) {
    std::vector<std::vector<hpoint>> net;
    // The circle points are homogeneous while weighted takes Euclidean coordinates, so the weight
    // is divided out first; otherwise it would be applied twice. Each circle point gives one row
    // of the net, bottom then top.
    for (const hpoint& c : unitCircle())
        net.push_back(
            {weighted(c.x / c.w, c.y / c.w, 0, c.w), weighted(c.x / c.w, c.y / c.w, 2, c.w)});
    return makeSurface(ws, 2, 1, net, circleKnots(), {0, 0, 1, 1});
}

// A 2 by 3 net in the plane z = 0. Sizes and degrees differ between u and v, so that a mix-up of
// the two directions shows.
surface* flat(stacks* ws) {
    return makeSurface(ws, 1, 2,
                       {{weighted(0, 0, 0, 1), weighted(0, 1, 0, 1), weighted(0, 2, 0, 1)},
                        {weighted(1, 0, 0, 1), weighted(1, 1, 0, 1), weighted(1, 2, 0, 1)}},
                       {0, 0, 1, 1}, {0, 0, 0, 1, 1, 1});
}

} // namespace

TEST(SurfaceAccess, DataIsHandedOutByUThenV) {
    Workspace ws;
    surface* s = flat(ws());
    long n = 0;
    long m = 0;
    long r = 0;
    long sv = 0;
    short p = 0;
    short q = 0;
    hpoint** net = nullptr;
    double* knotsU = nullptr;
    double* knotsV = nullptr;
    // Sizes are highest indices, and the knot ones follow from the others: r = 1 + 1 + 1 = 3 and
    // sv = 2 + 2 + 1 = 5.
    ASSERT_EQ(U_surbre(s, &n, &m, &net, &p, &q, &r, &sv, &knotsU, &knotsV), 0);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(p, 1);
    EXPECT_EQ(q, 2);
    EXPECT_EQ(r, 3);
    EXPECT_EQ(sv, 5);
    EXPECT_EQ(net[1][2].x, 1.0);
    EXPECT_EQ(net[1][2].y, 2.0);
    // The pointers lead into the record itself, not to a copy, so this write moves the end of the
    // u range from 1 to 4.
    knotsU[2] = knotsU[3] = 4.0;
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    ASSERT_EQ(U_surpar(s, &u0, &u1, &v0, &v1), 0);
    EXPECT_EQ(u1, 4.0);
    EXPECT_EQ(v1, 1.0);
    ASSERT_EQ(U_surdeg(s, &p, &q), 0);
    EXPECT_EQ(q, 2);
    double* knotsAgain = nullptr;
    // An output that is not wanted may be null, and the pointer returned is the same one as
    // before.
    ASSERT_EQ(U_surknt(s, &r, &sv, &knotsAgain, nullptr), 0);
    EXPECT_EQ(knotsAgain, knotsU);
}

TEST(SurfaceAccess, RelabellingTouchesOnlyTheChosenDirections) {
    Workspace ws;
    surface* s = makeSphere(ws(), 1.0);
    point before{};
    ASSERT_EQ(N_surevn(s, 0.25, 0.5, 1, 1, &before), 0);
    // The last argument picks the directions: 1 for u, 2 for v, 3 for both. The v range 0 to 0
    // would be empty, but it is not looked at when only u is chosen.
    ASSERT_EQ(U_surkts(s, 2, 6, 0, 0, 1), 0);
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    ASSERT_EQ(U_surpar(s, &u0, &u1, &v0, &v1), 0);
    EXPECT_EQ(u0, 2.0);
    EXPECT_EQ(u1, 6.0);
    EXPECT_EQ(v1, 1.0);
    ASSERT_EQ(U_surkts(s, 0, 0, -1, 1, 2), 0);
    ASSERT_EQ(U_surpar(s, &u0, &u1, &v0, &v1), 0);
    EXPECT_EQ(u0, 2.0);
    EXPECT_EQ(v0, -1.0);
    // Back to 0..1 in both directions, so that the parameters 0.25 and 0.5 name the same place on
    // the sphere as they did before.
    ASSERT_EQ(U_surkts(s, 0, 1, 0, 1, 3), 0);
    point after{};
    ASSERT_EQ(N_surevn(s, 0.25, 0.5, 1, 1, &after), 0);
    EXPECT_NEAR(distance(before, after), 0.0, 1e-12);
    EXPECT_EQ(U_surkts(s, 0, 1, 0, 1, 4), NLIB_BAD_ARGUMENT);
    // A bad v range leaves the u knots alone too.
    EXPECT_EQ(U_surkts(s, 5, 9, 1, 0, 3), NLIB_BAD_ARGUMENT);
    // Both ranges have to be checked before either is written, or u would now run from 5 to 9.
    ASSERT_EQ(U_surpar(s, &u0, &u1, &v0, &v1), 0);
    EXPECT_EQ(u0, 0.0);
}

TEST(SurfaceAccess, SwappingDirectionsTransposesTheSurface) {
    Workspace ws;
    surface* s = makeSphere(ws(), 1.0);
    surface* t = S_getsus(ws());
    // The exchange is done in place, so it is applied to a copy and s stays as the reference.
    ASSERT_EQ(U_surcop(s, t, ws()), 0);
    ASSERT_EQ(U_swapuv(t, ws()), 0);
    short p = 0;
    short q = 0;
    ASSERT_EQ(U_surdeg(t, &p, &q), 0);
    long n = 0;
    long m = 0;
    ASSERT_EQ(U_surbre(t, &n, &m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              0);
    // The sphere has 9 by 5 points, with highest indices 8 and 4, and the exchange turns them
    // round.
    EXPECT_EQ(n, 4);
    EXPECT_EQ(m, 8);
    for (double u : {0.0, 0.3, 0.8})
        for (double v : {0.1, 0.5, 1.0}) {
            point a{};
            point b{};
            ASSERT_EQ(N_surevn(s, u, v, 2, 1, &a), 0);
            // The side flags trade places together with the parameters, since each flag belongs to
            // its direction.
            ASSERT_EQ(N_surevn(t, v, u, 1, 2, &b), 0);
            EXPECT_NEAR(distance(a, b), 0.0, 1e-12);
        }
}

TEST(SurfaceAccess, ClosedAndRationalTests) {
    Workspace ws;
    surface* sphere = makeSphere(ws(), 1.0);
    surface* tube = cylinder(ws());
    surface* sheet = flat(ws());
    EXPECT_EQ(U_issurc(sphere, 1), 1);
    EXPECT_EQ(U_issurc(sphere, 2), 0);
    EXPECT_EQ(U_issurc(tube, 1), 1);
    EXPECT_EQ(U_issurc(tube, 2), 0);
    EXPECT_EQ(U_issurc(sheet, 1), 0);
    // These tests answer yes or no, not with a status: an unknown direction, or a null surface
    // below, gives 0.
    EXPECT_EQ(U_issurc(tube, 3), 0);
    EXPECT_EQ(U_issurr(sphere), 1);
    EXPECT_EQ(U_issurr(sheet), 0);
    EXPECT_EQ(U_issurr(nullptr), 0);
    // The same boundary reached with different weights is not a closed seam.
    hpoint** net = nullptr;
    ASSERT_EQ(U_surbre(tube, nullptr, nullptr, &net, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr),
              0);
    // The last column of the net repeats the first to close the seam. The write goes straight into
    // tube and keeps the Euclidean point (1, 0, 2), changing only the weight.
    net[8][1] = weighted(1, 0, 2, 3.0);
    EXPECT_EQ(U_issurc(tube, 1), 0);
}

TEST(SurfaceAccess, CopiesAreIndependent) {
    Workspace ws;
    surface* s = cylinder(ws());
    // The target already holds a surface of another size and degree, so the copy has to replace
    // its layout and not just its values.
    surface* copy = flat(ws());
    ASSERT_EQ(U_surcop(s, copy, ws()), 0);
    hpoint** net = nullptr;
    U_surbre(s, nullptr, nullptr, &net, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    net[0][0].x = 50;
    point p{};
    ASSERT_EQ(N_surevn(copy, 0, 0, 2, 2, &p), 0);
    EXPECT_NEAR(distance(p, point{1, 0, 0}), 0.0, 1e-12);
    EXPECT_EQ(U_surcop(copy, copy, ws()), 0);
    EXPECT_EQ(U_surcop(nullptr, copy, ws()), NLIB_BAD_ARGUMENT);
}

TEST(SurfaceAccess, SizingGivesAUnitNetAndRefusesInconsistentCounts) {
    Workspace ws;
    surface* s = S_getsus(ws());
    ASSERT_EQ(U_surchk(s, 1, 1, 1, 1, 3, 3, "CvNlibPlane::MakeNurbs", ws()), 0);
    hpoint** net = nullptr;
    ASSERT_EQ(
        U_surbre(s, nullptr, nullptr, &net, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
        0);
    EXPECT_EQ(net[1][1].w, 1.0);
    // Degrees come first, then highest point indices, then highest knot indices: 1 + 1 + 1 = 3 in
    // u and 3 + 2 + 1 = 6 in v. The next call fails because 4 is not 1 + 1 + 1.
    EXPECT_EQ(U_surchk(s, 1, 2, 1, 3, 3, 6, "CvNlibPlane::MakeNurbs", ws()), 0);
    EXPECT_EQ(U_surchk(s, 1, 1, 1, 1, 3, 4, "CvNlibPlane::MakeNurbs", ws()), NLIB_BAD_SIZE);
    // The knot count 1 + 0 + 1 = 2 is consistent here, so the degree 0 alone is the reason for
    // refusal.
    EXPECT_EQ(U_surchk(s, 1, 0, 1, 1, 3, 2, "CvNlibPlane::MakeNurbs", ws()), NLIB_BAD_DEGREE);
    short code = 0;
    const char* routine = nullptr;
    E_geterr(&code, &routine);
    // The name recorded is the one the caller passed in, not that of the sizing routine.
    EXPECT_STREQ(routine, "CvNlibPlane::MakeNurbs");
}

TEST(SurfaceAccess, MalformedRecordsAreRefusedByEveryRoutine) {
    Workspace ws;
    // Each entry spoils one property of a sound surface. In the case beyond storage the counts
    // still agree, 30 + 1 + 1 = 32, so only the size of the allocated net can reveal it.
    struct Fault {
        const char* name;
        std::function<void(surface&)> corrupt;
    } faults[] = {
        {"decreasing u knots", [](surface& s) { s.knotsU[3] = -1; }},
        {"v knot not finite", [](surface& s) { s.knotsV[1] = INFINITY; }},
        {"empty v range", [](surface& s) { s.knotsV[3] = s.knotsV[4] = s.knotsV[5] = 0; }},
        {"u degree above points", [](surface& s) { s.degreeU = 3; }},
        {"v knot count", [](surface& s) { s.maxKnotV = 9; }},
        {"no net", [](surface& s) { s.net = nullptr; }},
        {"net beyond storage", [](surface& s) { s.maxPointU = 30, s.maxKnotU = 32; }},
        {"emptied", [](surface& s) { U_inisur(&s); }},
    };
    for (const Fault& fault : faults) {
        // A fresh surface for every fault, so that one corruption cannot hide or cause the next
        // refusal.
        surface* s = flat(ws());
        fault.corrupt(*s);
        point p{};
        point n{};
        minmaxbox box{};
        double a = 0;
        EXPECT_NE(N_surevn(s, 0.5, 0.5, 1, 1, &p), 0) << fault.name;
        EXPECT_NE(N_surnor(s, 0.5, 0.5, 1, 1, &p, &n), 0) << fault.name;
        EXPECT_NE(N_surbox(s, &box), 0) << fault.name;
        EXPECT_NE(U_surpar(s, &a, &a, &a, &a), 0) << fault.name;
        EXPECT_NE(U_surkts(s, 0, 1, 0, 1, 3), 0) << fault.name;
        EXPECT_EQ(U_issurc(s, 1), 0) << fault.name;
    }
}
