// Fitting smooth curves through runs of points.
#include "nurbs_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

using namespace nlib_test;

namespace {

// count + 1 points on the arc of radius r from angle a0 to a1.
std::vector<point> arcPoints(double r, double a0, double a1, int count) {
    // The argument count is the highest index, so the vector gets one more point than that. With
    // count 20 over a quarter turn the step is 4.5 degrees.
    std::vector<point> points;
    for (int i = 0; i <= count; ++i) {
        const double a = a0 + (a1 - a0) * i / count;
        points.push_back(point{r * std::cos(a), r * std::sin(a), 0.0});
    }
    return points;
}

// The largest distance of the curve's samples from the circle of radius r about the origin.
double departureFromCircle(const curve* c, double r) {
    // The samples run from 0 to 1, so the curve must have that parameter range. Deviations to the
    // inside and to the outside count alike.
    double worst = 0.0;
    for (int i = 0; i <= 400; ++i)
        worst = std::max(worst, std::fabs(norm(pointAt(c, i / 400.0)) - r));
    return worst;
}

// The largest distance of the points from the curve.
double worstPointDistance(const curve* c, const point* points, long n) {
    double worst = 0.0;
    for (long i = 0; i <= n; ++i) {
        // Each point gets its own record and its own scratch area, so no search starts from what
        // an earlier one left, and the scratch storage is released at the end of every turn.
        gcprecord record{};
        U_inigcp(&record);
        double t = 0;
        point foot{};
        short found = 0;
        Workspace scratch;
        EXPECT_EQ(N_gprgcp(c, &points[i], -1, 1e-9, 1e-12, &record, &t, &foot, &found, scratch()),
                  NLIB_OK);
        // The foot is the point on the curve that the projection returned, so this is the distance
        // from the given point to the curve.
        worst = std::max(worst, distance(foot, points[i]));
    }
    return worst;
}

// The array needs one place more than the order of the derivative, since entry 0 is the point
// itself and entry 1 the first derivative. The vector is not scaled to unit length.
point tangentAt(const curve* c, double t, short side) {
    point ders[2] = {};
    EXPECT_EQ(N_curder(c, t, side, 1, ders), NLIB_OK);
    return ders[1];
}

} // namespace

TEST(PointFit, RunsThroughAQuarterCircleStayWithinToleranceAndJoin) {
    Workspace ws;
    const double tolerance = 1e-3;
    const std::vector<point> points = arcPoints(10.0, 0.0, std::numbers::pi / 2, 20);
    // Two runs sharing point 10: each is counted by its highest index.
    curve* first = S_getcus(ws());
    curve* second = S_getcus(ws());
    // The first run reads points 0 to 10 and the second, starting ten places further on, reads
    // points 10 to 20.
    ASSERT_EQ(N_fitcae(points.data(), 10, 0, 2, 2, tolerance, 1, first, ws()), NLIB_OK);
    ASSERT_EQ(N_fitcae(points.data() + 10, 10, 0, 2, 2, tolerance, 1, second, ws()), NLIB_OK);
    for (curve* c : {first, second}) {
        short degree = 0;
        ASSERT_EQ(U_curdeg(c, &degree), NLIB_OK);
        EXPECT_EQ(degree, 3);
        EXPECT_FALSE(U_iscurr(c));
        double start = 0, end = 0;
        ASSERT_EQ(U_curpar(c, &start, &end), NLIB_OK);
        // Both curves must run from 0 to 1, because the distance samples and the end point checks
        // below use these parameters directly.
        EXPECT_EQ(start, 0.0);
        EXPECT_EQ(end, 1.0);
        // Fewer control points than the interpolant's 31: knots were removed.
        EXPECT_LT(c->maxPoint, 30);
        // This limit is tighter than the polygon through the points could meet. Points 4.5 degrees
        // apart on radius 10 have chords that dip 10 * (1 - cos 2.25 degrees), about 0.0077, below
        // the arc.
        EXPECT_LE(departureFromCircle(c, 10.0), tolerance);
    }
    // The check above samples the curve against the circle, and this one goes the other way, from
    // every given point to the curve. Both matter once knots are removed, since the curve need no
    // longer pass through the inner points.
    EXPECT_LE(worstPointDistance(first, points.data(), 10), tolerance);
    EXPECT_LE(worstPointDistance(second, points.data() + 10, 10), tolerance);
    // The ends are the given points exactly, so the runs join.
    expectNear(pointAt(first, 0.0), points[0], 0.0);
    expectNear(pointAt(first, 1.0), points[10], 0.0);
    expectNear(pointAt(second, 0.0), points[10], 0.0);
    expectNear(pointAt(second, 1.0), points[20], 0.0);
}

TEST(PointFit, AClosedRunTurnsSmoothlyAcrossItsSeam) {
    Workspace ws;
    // unused
    const double tolerance = 1e-2;
    // 16 points around the circle, the last repeating the first.
    const std::vector<point> points = arcPoints(5.0, 0.0, 2 * std::numbers::pi, 16);
    // The angles are in radians. The closed fit may turn by at most 1e-6 at the seam, and the open
    // one must turn by at least 0.01, which shows that the flag makes the difference.
    struct Case {
        short closed;
        double least, greatest; // bounds of the angle between the tangents at the two ends
    };
    // Fitted open, the ends take the tangents of their own parabolas, which differ.
    for (const Case k : {Case{1, 0.0, 1e-6}, Case{0, 1e-2, 1.0}}) {
        SCOPED_TRACE(k.closed);
        curve* c = S_getcus(ws());
        // Index 16 is the repeated point, so 17 points are passed. It equals the first only up to
        // rounding, because the sine of the computed full turn is not exactly zero.
        ASSERT_EQ(N_fitcae(points.data(), 16, k.closed, 2, 2, tolerance, 1, c, ws()), NLIB_OK);
        EXPECT_LE(departureFromCircle(c, 5.0), tolerance);
        double cosine = 0;
        const point a = tangentAt(c, 0.0, 2);
        const point b = tangentAt(c, 1.0, 1);
        ASSERT_EQ(G_veccos(&a, &b, &cosine), NLIB_OK);
        // Rounding can lift the cosine of two parallel vectors slightly above 1, where acos gives
        // NaN. One rounding step below 1 already gives an angle of about 1.5e-8, so the bound of
        // 1e-6 leaves room for it.
        const double turn = std::acos(std::min(1.0, cosine));
        EXPECT_GE(turn, k.least);
        EXPECT_LE(turn, k.greatest);
    }
}

TEST(PointFit, TwoPointsGiveTheStraightLine) {
    Workspace ws;
    const point points[2] = {{1, 2, 3}, {4, 6, 3}};
    curve* c = S_getcus(ws());
    ASSERT_EQ(N_fitcae(points, 1, 0, 2, 2, 1e-6, 1, c, ws()), NLIB_OK);
    // The parameter is checked as well as the shape: t = 0.3 must give (1.9, 3.2, 3), so the curve
    // runs along the line at constant speed.
    for (double t : {0.0, 0.3, 0.5, 1.0})
        expectNear(pointAt(c, t), point{1 + 3 * t, 2 + 4 * t, 3}, 1e-12);
}

TEST(PointFit, BadInputIsRefusedUnderTheRoutinesName) {
    Workspace ws;
    // Six points with indices 0 to 5, so the entries 2 and 3 spoiled further down lie inside the
    // run.
    std::vector<point> points = arcPoints(1.0, 0.0, 1.0, 5);
    curve* c = S_getcus(ws());
    // Each call is stored as a function and runs only in the loop below, after the error state has
    // been reset. The captures are references, so the points, the curve and the work area must
    // outlive the table.
    struct Case {
        const char* what;
        std::function<short()> fit;
    } cases[] = {
        {"no points", [&] { return N_fitcae(nullptr, 5, 0, 2, 2, 1e-3, 1, c, ws()); }},
        {"no result", [&] { return N_fitcae(points.data(), 5, 0, 2, 2, 1e-3, 1, nullptr, ws()); }},
        {"one point", [&] { return N_fitcae(points.data(), 0, 0, 2, 2, 1e-3, 1, c, ws()); }},
        {"negative count", [&] { return N_fitcae(points.data(), -3, 0, 2, 2, 1e-3, 1, c, ws()); }},
        {"start condition", [&] { return N_fitcae(points.data(), 5, 0, 1, 2, 1e-3, 1, c, ws()); }},
        {"end condition", [&] { return N_fitcae(points.data(), 5, 0, 2, 3, 1e-3, 1, c, ws()); }},
        {"parameterization", [&] { return N_fitcae(points.data(), 5, 0, 2, 2, 1e-3, 2, c, ws()); }},
        {"negative tolerance",
         [&] { return N_fitcae(points.data(), 5, 0, 2, 2, -1e-3, 1, c, ws()); }},
        {"tolerance not finite",
         [&] { return N_fitcae(points.data(), 5, 0, 2, 2, NAN, 1, c, ws()); }},
        {"point not finite",
         [&] {
             // The change is made on a copy, because all cases share the same points and a spoiled
             // original would make the others fail for the wrong reason.
             std::vector<point> bad = points;
             bad[2].y = INFINITY;
             return N_fitcae(bad.data(), 5, 0, 2, 2, 1e-3, 1, c, ws());
         }},
        {"repeated point",
         [&] {
             std::vector<point> bad = points;
             // Two neighbours become equal, so the chord between them has length zero.
             bad[3] = bad[2];
             return N_fitcae(bad.data(), 5, 0, 2, 2, 1e-3, 1, c, ws());
         }},
    };
    for (const Case& k : cases) {
        // Without this reset the name recorded by the case before would satisfy the check below
        // even if the present call recorded nothing.
        E_seterr(0, "");
        EXPECT_NE(k.fit(), NLIB_OK) << k.what;
        short code = 0;
        const char* name = nullptr;
        E_geterr(&code, &name);
        // The name is turned into a string so that the text is compared and not the pointer.
        EXPECT_EQ(std::string(name), "N_FITCAE") << k.what;
    }
}
