// Curve records: access, relabelling, copies, tests, sizing and the refusal
// of malformed records.
#include "nurbs_builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using namespace nlib_test;

namespace {

// An open L of two straight pieces: the corner is reached at parameter 1 and the end at 2.
curve* polyline(stacks* ws) {
    return makeCurve(ws, 1, {weighted(0, 0, 0, 1), weighted(2, 0, 0, 1), weighted(2, 3, 0, 1)},
                     {0, 0, 1, 2, 2});
}

} // namespace

TEST(CurveAccess, DataIsHandedOutForRewritingInPlace) {
    Workspace ws;
    curve* c = polyline(ws());
    long n = 0;
    long m = 0;
    short degree = 0;
    hpoint* points = nullptr;
    double* knots = nullptr;
    // n and m are highest indices, tied by m = n + degree + 1: here 2 + 1 + 1 = 4.
    ASSERT_EQ(U_curbre(c, &n, &points, &degree, &m, &knots), 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(m, 4);
    EXPECT_EQ(degree, 1);
    EXPECT_EQ(points[1].x, 2.0);
    // These writes go straight into the record through the pointers handed out. The knots must
    // stay in non-decreasing order, and both end knots move together so that the curve still ends
    // in its last control point.
    knots[2] = 0.5;
    knots[3] = knots[4] = 4.0;
    points[2] = weighted(2, 3, 7, 1);
    double start = 0;
    double end = 0;
    ASSERT_EQ(U_curpar(c, &start, &end), 0);
    EXPECT_EQ(start, 0.0);
    EXPECT_EQ(end, 4.0);
    point p{};
    ASSERT_EQ(N_curevn(c, 4.0, 1, &p), 0);
    EXPECT_EQ(p.z, 7.0);
    ASSERT_EQ(U_curdeg(c, &degree), 0);
    EXPECT_EQ(degree, 1);
    hpoint* polygon = nullptr;
    double* knotsAgain = nullptr;
    ASSERT_EQ(U_curpol(c, &n, &polygon), 0);
    ASSERT_EQ(U_curknp(c, &m, &knotsAgain), 0);
    // Asking again gives the same addresses, so the accessors do not hand out copies.
    EXPECT_EQ(polygon, points);
    EXPECT_EQ(knotsAgain, knots);
}

TEST(CurveAccess, RelabellingMapsTheRangeAndKeepsTheShape) {
    Workspace ws;
    curve* c = makeCircle(ws(), 2.0);
    point before{};
    ASSERT_EQ(N_curevn(c, 0.3, 1, &before), 0);
    ASSERT_EQ(U_curkts(c, -5.0, 1.0 / 3.0), 0);
    double start = 0;
    double end = 0;
    ASSERT_EQ(U_curpar(c, &start, &end), 0);
    // The ends are compared exactly: the new range must not pick up rounding, even for 1/3.
    EXPECT_EQ(start, -5.0);
    EXPECT_EQ(end, 1.0 / 3.0);
    point after{};
    // The old parameter 0.3 is mapped linearly onto the new range of length 16/3, which gives
    // -3.4.
    ASSERT_EQ(N_curevn(c, -5.0 + 0.3 * (1.0 / 3.0 + 5.0), 1, &after), 0);
    EXPECT_NEAR(distance(before, after), 0.0, 1e-12);
    EXPECT_EQ(U_curkts(c, 1.0, 1.0), NLIB_BAD_ARGUMENT);
    EXPECT_EQ(U_curkts(c, 2.0, 1.0), NLIB_BAD_ARGUMENT);
    EXPECT_EQ(U_curkts(c, NAN, 1.0), NLIB_BAD_ARGUMENT);
}

TEST(CurveAccess, KnotAveragesRunFromStartToEnd) {
    Workspace ws;
    curve* c = makeCurve(ws(), 3,
                         {weighted(0, 0, 0, 1), weighted(1, 2, 0, 2), weighted(2, -1, 1, 0.5),
                          weighted(4, 3, 0, 1.5), weighted(5, 0, 2, 1), weighted(7, 1, 0, 1)},
                         {0, 0, 0, 0, 0.3, 0.9, 2, 2, 2, 2});
    double averages[6] = {};
    ASSERT_EQ(N_kntand(c, averages), NLIB_OK);
    // Entry i is the mean of the three knots after knot i, three being the degree. Entry 2 is (0 +
    // 0.3 + 0.9) / 3 = 0.4 and entry 4 is (0.9 + 2 + 2) / 3. The uneven weights of the points play
    // no part.
    const double expected[6] = {0, 0.1, 0.4, (0.3 + 0.9 + 2) / 3, (0.9 + 4) / 3, 2};
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(averages[i], expected[i]) << i;
    EXPECT_NE(N_kntand(c, nullptr), NLIB_OK);
}

TEST(CurveAccess, CopiesAreIndependentAndResized) {
    Workspace ws;
    curve* circle = makeCircle(ws(), 1.0);
    curve* copy = polyline(ws());
    // The target holds three points and has to grow to the nine of the circle.
    ASSERT_EQ(U_curcop(circle, copy, ws()), 0);
    // The source is changed only after the copy, in its dimension and in one point; the copy must
    // show neither change.
    ASSERT_EQ(U_cur3t2(circle), 0);
    hpoint* points = nullptr;
    // Outputs that are not wanted may be null.
    U_curbre(circle, nullptr, &points, nullptr, nullptr, nullptr);
    points[1].x = 100;
    long n = 0;
    ASSERT_EQ(U_curbre(copy, &n, &points, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(n, 8);
    EXPECT_NE(points[1].x, 100);
    EXPECT_EQ(U_iscur3(copy), 1);
    // Copying a curve onto itself succeeds and must leave it intact, as the closed test after it
    // shows.
    EXPECT_EQ(U_curcop(copy, copy, ws()), 0);
    EXPECT_EQ(U_iscurc(copy), 1);
    EXPECT_EQ(U_curcop(copy, nullptr, ws()), NLIB_BAD_ARGUMENT);
}

TEST(CurveAccess, RationalClosedAndDimensionTests) {
    Workspace ws;
    curve* square = makeCurve(ws(), 1,
                              {weighted(0, 0, 0, 1), weighted(1, 0, 0, 1), weighted(1, 1, 0, 1),
                               weighted(0, 1, 0, 1), weighted(0, 0, 0, 1)},
                              {0, 0, 1, 2, 3, 4, 4});
    // Uniform knots with the first three points repeated at the end close the
    // curve although its ends are no control points.
    curve* periodic = makeCurve(ws(), 3,
                                {weighted(0, 0, 0, 1), weighted(4, 0, 0, 1), weighted(4, 4, 1, 1),
                                 weighted(0, 4, 0, 1), weighted(0, 0, 0, 1), weighted(4, 0, 0, 1),
                                 weighted(4, 4, 1, 1)},
                                {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // A record that was only initialised and a null pointer both answer 0 to the three questions
    // instead of failing.
    curve empty{};
    U_inicur(&empty);
    struct Case {
        const char* name;
        const curve* c;
        short rational;
        short closed;
        short threeD;
    } cases[] = {
        {"circle", makeCircle(ws(), 1.0), 1, 1, 1},
        {"open polyline", polyline(ws()), 0, 0, 1},
        {"square", square, 0, 1, 1},
        {"periodic", periodic, 0, 1, 1},
        {"empty", &empty, 0, 0, 0},
        {"null", nullptr, 0, 0, 0},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(U_iscurr(k.c), k.rational) << k.name;
        EXPECT_EQ(U_iscurc(k.c), k.closed) << k.name;
        EXPECT_EQ(U_iscur3(k.c), k.threeD) << k.name;
    }
    curve* lifted = makeCircle(ws(), 1.0, 0, 0, 5);
    ASSERT_EQ(U_cur3t2(lifted), 0);
    EXPECT_EQ(U_iscur3(lifted), 0);
    point p{};
    // The circle was built at z = 5, so a z of 0 shows that the conversion to two dimensions drops
    // the height.
    ASSERT_EQ(N_curevn(lifted, 0.6, 1, &p), 0);
    EXPECT_EQ(p.z, 0.0);
    ASSERT_EQ(U_cur2t3(lifted), 0);
    EXPECT_EQ(U_iscur3(lifted), 1);
}

// The closed test answers from the end poles of clamped curves; around the limit of 1e-9 of the
// ends' size it must answer as the evaluated ends do, rational or not, clamped or not.
TEST(CurveAccess, ClosedTestAgreesWithTheEvaluatedEndsAroundTheLimit) {
    Workspace ws;
    const double size = 1000.0;
    const double limit = 1e-9 * size;
    // Gaps are multiples of the limit, which is 1e-6 for ends of size 1000. The values 0.99 and
    // 1.01 sit just on either side, and 1e6 moves the last pole to x = 999.
    for (double gap : {0.0, 0.3, 0.6, 0.99, 1.01, 1.5, 2.5, 1e6}) {
        // The same weight on both end poles makes the curve rational without moving the ends of a
        // clamped curve.
        for (double w : {1.0, 0.7}) {
            for (bool clamped : {true, false}) {
                const double x = size - gap * limit;
                const std::vector<hpoint> points = {weighted(size, 0, 0, w), weighted(0, 500, 0, 1),
                                                    weighted(-size, 0, 9, 1),
                                                    weighted(0, -500, 0, 1), weighted(x, 0, 0, w)};
                // Without the triple end knots the range is 1 to 2.5, from knot 2 to knot 5, and
                // the curve no longer starts and ends at its end poles.
                const std::vector<double> knots =
                    clamped ? std::vector<double>{0, 0, 0, 1, 2, 3, 3, 3}
                            : std::vector<double>{0, 0, 1, 1.5, 2, 2.5, 3, 3};
                curve* c = makeCurve(ws(), 2, points, knots);
                ASSERT_NE(c, nullptr);
                double start = 0;
                double end = 0;
                ASSERT_EQ(U_curpar(c, &start, &end), 0);
                point first{};
                point last{};
                ASSERT_EQ(N_curevn(c, start, 2, &first), 0);
                ASSERT_EQ(N_curevn(c, end, 1, &last), 0);
                const double apart =
                    std::hypot(first.x - last.x, first.y - last.y, first.z - last.z);
                // The tolerance grows with the largest coordinate of either end but never falls
                // below 1e-9.
                const double allowed = 1e-9 * std::max({1.0, std::fabs(first.x), std::fabs(first.y),
                                                        std::fabs(first.z), std::fabs(last.x),
                                                        std::fabs(last.y), std::fabs(last.z)});
                EXPECT_EQ(U_iscurc(c), apart <= allowed ? 1 : 0)
                    << "gap " << gap << " weight " << w << " clamped " << clamped;
                if (clamped) {
                    // A clamped curve ends in its poles, so the chosen gap alone decides the
                    // answer.
                    EXPECT_EQ(U_iscurc(c), gap <= 1.0 ? 1 : 0) << "gap " << gap << " weight " << w;
                }
            }
        }
    }
}

TEST(CurveAccess, SizingRefusesInconsistentCountsUnderTheCallersName) {
    Workspace ws;
    // The rows for degrees 0 and 65 keep m = n + degree + 1, so the degree alone is at fault. The
    // third row has too few points for its degree, the fourth has m = 6 where 7 is needed, and the
    // fifth fits the formula but has a negative n.
    struct Case {
        short degree;
        long n;
        long m;
        int status;
    } cases[] = {
        {0, 3, 4, NLIB_BAD_DEGREE}, {65, 70, 136, NLIB_BAD_DEGREE}, {3, 2, 6, NLIB_BAD_SIZE},
        {2, 4, 6, NLIB_BAD_SIZE},   {2, -1, 2, NLIB_BAD_SIZE},      {2, 1L << 40, 4, NLIB_BAD_SIZE},
    };
    curve* c = S_getcus(ws());
    for (const Case& k : cases) {
        // The error is reset so that a row cannot pass on what the row before it left behind.
        E_seterr(0, "");
        EXPECT_EQ(U_curchk(c, k.degree, k.n, k.m, "N_CONARC", ws()), k.status) << k.n;
        short code = 0;
        const char* routine = nullptr;
        E_geterr(&code, &routine);
        EXPECT_EQ(code, k.status);
        EXPECT_STREQ(routine, "N_CONARC");
        // A refused sizing leaves the curve empty, not half sized.
        EXPECT_EQ(U_curbre(c, nullptr, nullptr, nullptr, nullptr, nullptr), NLIB_EMPTY);
    }
    // The accepted size gives five points of weight 1 and eight knots at 0, ready to be filled in.
    ASSERT_EQ(U_curchk(c, 2, 4, 7, "N_CONARC", ws()), 0);
    hpoint* points = nullptr;
    double* knots = nullptr;
    ASSERT_EQ(U_curbre(c, nullptr, &points, nullptr, nullptr, &knots), 0);
    EXPECT_EQ(points[4].w, 1.0);
    EXPECT_EQ(knots[7], 0.0);
    // Filled-in sizes are not yet a usable curve: the knots span nothing.
    point p{};
    EXPECT_EQ(N_curevn(c, 0.0, 1, &p), NLIB_BAD_KNOTS);
}

TEST(CurveAccess, MalformedRecordsAreRefusedByEveryRoutine) {
    Workspace ws;
    // Each fault spoils one thing in a valid curve of degree 2 with four points and seven knots.
    // In the storage fault, 43 = 40 + 2 + 1 keeps the counts consistent, so only a check against
    // the space held can catch it.
    struct Fault {
        const char* name;
        std::function<void(curve&)> corrupt;
    } faults[] = {
        {"decreasing knots", [](curve& c) { c.knots[4] = 0.5; }},
        {"knot not finite", [](curve& c) { c.knots[3] = NAN; }},
        {"empty range", [](curve& c) { c.knots[3] = c.knots[4] = c.knots[5] = 0; }},
        {"degree above point count", [](curve& c) { c.degree = 9; }},
        {"degree zero", [](curve& c) { c.degree = 0; }},
        {"knot count", [](curve& c) { c.maxKnot = 7; }},
        {"no points", [](curve& c) { c.points = nullptr; }},
        {"points beyond storage", [](curve& c) { c.maxPoint = 40, c.maxKnot = 43; }},
        {"dimension", [](curve& c) { c.dimension = 7; }},
        {"emptied", [](curve& c) { U_inicur(&c); }},
    };
    for (const Fault& fault : faults) {
        // A new curve for each fault keeps the faults from adding up. It is spoiled after
        // building, so the routines below have to find the damage themselves.
        curve* c = makeCurve(ws(), 2,
                             {weighted(0, 0, 0, 1), weighted(1, 1, 0, 1), weighted(2, 0, 0, 1),
                              weighted(3, 1, 0, 1)},
                             {0, 0, 0, 1, 2, 2, 2});
        fault.corrupt(*c);
        point p[2];
        minmaxbox box{};
        double a = 0;
        double b = 0;
        double averages[8] = {};
        EXPECT_NE(N_curevn(c, 0.5, 1, p), 0) << fault.name;
        EXPECT_NE(N_kntand(c, averages), 0) << fault.name;
        EXPECT_NE(N_curder(c, 0.5, 1, 1, p), 0) << fault.name;
        EXPECT_NE(N_curbox(c, &box), 0) << fault.name;
        EXPECT_NE(U_curpar(c, &a, &b), 0) << fault.name;
        EXPECT_NE(U_curkts(c, 0, 1), 0) << fault.name;
        // The closed test returns an answer, not a status, so a malformed curve counts as not
        // closed.
        EXPECT_EQ(U_iscurc(c), 0) << fault.name;
    }
}
