/*
 * Checks the mapping from an angle on a circular arc to the parameter of the arc's NURBS form. An
 * arc is cut into equal sectors of at most 90 degrees; FindSectorAndParameter gives the sector and
 * the angle left over within it, and CorrectForNurbsParameterization turns that remainder into a
 * Bezier parameter from 0 to 1. The curve parameter is then the start angle plus sector and Bezier
 * parameter together, times the sector size. The last test evaluates a NURBS arc built here at
 * that parameter and compares the point with the cosine and sine of the angle.
 */
#include "cv_test.h"

#include "CvNlibStack.h"
#include "CvNurbsCircleParameterizationCorrector.h"

#include "nlib/access.h"
#include "nlib/evaluation.h"

#include <cmath>
#include <vector>

namespace {

using CircleParameterizationTest = CvTest;

constexpr double kDegree = M_PI / 180.0;

TEST_F(CircleParameterizationTest, SectorsFollowTheSpan) {
    struct Case {
        double startDegrees, endDegrees;
        unsigned sectors;
    };
    // The count is the span divided by 90 degrees, rounded up: 300 degrees gives 4 sectors of 75
    // degrees each. A span of exactly 90 must stay at one sector even if the conversion to radians
    // rounds it slightly up, while 180.001 already needs a third.
    const Case cases[] = {{0, 80, 1},      {0, 90, 1},  {10, 100, 1}, {0, 100, 2},    {-90, 90, 2},
                          {0, 180.001, 3}, {0, 270, 3}, {0, 300, 4},  {-180, 180, 4}, {45, 405, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startDegrees << " to " << c.endDegrees);
        const CvNurbsCircleParameterizationCorrector corrector(c.startDegrees * kDegree,
                                                               c.endDegrees * kDegree);
        EXPECT_EQ(corrector.GetNumberSectors(), c.sectors);
        EXPECT_DOUBLE_EQ(corrector.GetStartAngle(), c.startDegrees * kDegree);
        EXPECT_DOUBLE_EQ(corrector.GetSectorSize(),
                         (c.endDegrees - c.startDegrees) * kDegree / c.sectors);
        EXPECT_EQ(corrector.IsOkay(), 1000);
    }
}

TEST_F(CircleParameterizationTest, ArcsWithoutASectorAreNotOkay) {
    // An empty span has parallel end tangents, a reversed one a negative sector size.
    const double spans[][2] = {{1, 1}, {1, 0.5}, {0, NAN}};
    for (const auto& span : spans) {
        SCOPED_TRACE(testing::Message() << span[0] << " to " << span[1]);
        const CvNurbsCircleParameterizationCorrector corrector(span[0], span[1]);
        EXPECT_EQ(corrector.IsOkay(), 1001);
    }
}

TEST_F(CircleParameterizationTest, FindSectorAndParameter) {
    const CvNurbsCircleParameterizationCorrector half(0, M_PI);
    struct Case {
        double angle;
        long status;
        unsigned sector;
        double remainder;
    };
    // The half circle has two sectors of a quarter turn. The shared boundary belongs to the lower
    // one, so a quarter turn gives sector 0 with a full remainder, while 2 gives sector 1 with
    // about 0.429. An angle 0.005 outside the arc is pulled back to the nearer end; one 0.02
    // outside is refused with 1020.
    const Case cases[] = {
        {-0.005, 1000, 0, 0},       {0, 1000, 0, 0},           {M_PI / 2, 1000, 0, M_PI / 2},
        {2, 1000, 1, 2 - M_PI / 2}, {M_PI, 1000, 1, M_PI / 2}, {M_PI + 0.005, 1000, 1, M_PI / 2},
        {3.2, 1020, 0, 0},          {-0.02, 1020, 0, 0},       {NAN, 1020, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        unsigned sector = 77;
        double remainder = -1;
        ASSERT_EQ(half.FindSectorAndParameter(c.angle, sector, remainder), c.status);
        // The outputs are compared only after success; a refused angle promises nothing about them
        // here.
        if (c.status != 1000)
            continue;
        EXPECT_EQ(sector, c.sector);
        EXPECT_NEAR(remainder, c.remainder, 1e-15);
    }
}

TEST_F(CircleParameterizationTest, EndAngleStaysInTheLastSector) {
    // Subtracting four sector sizes from this span leaves a rounding sliver.
    const CvNurbsCircleParameterizationCorrector corrector(-1.7906688709699754, 3.9749032261726382);
    ASSERT_EQ(corrector.GetNumberSectors(), 4u);
    unsigned sector = 0;
    double remainder = 0;
    ASSERT_EQ(corrector.FindSectorAndParameter(3.9749032261726382, sector, remainder), 1000);
    // The end must be reported as a full remainder in sector 3, since a sector 4 does not exist.
    EXPECT_EQ(sector, 3u);
    EXPECT_NEAR(remainder, corrector.GetSectorSize(), 1e-15);
    double t = 0;
    EXPECT_EQ(corrector.CorrectForNurbsParameterization(remainder, t), 1000);
    EXPECT_NEAR(t, 1, 1e-9);
}

TEST_F(CircleParameterizationTest, BezierParameterOfAQuarterArc) {
    const CvNurbsCircleParameterizationCorrector quarter(0, M_PI / 2);
    ASSERT_EQ(quarter.GetNumberSectors(), 1u);
    // The Bezier parameter is not proportional to the angle in general, but symmetry fixes the
    // middle of the arc at 0.5.
    const double cases[][2] = {{0, 0}, {M_PI / 2, 1}, {M_PI / 4, 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        double angle = c[0];
        double t = -1;
        EXPECT_EQ(quarter.CorrectForNurbsParameterization(angle, t), 1000);
        EXPECT_NEAR(t, c[1], 1e-12);
    }
    double undefined = NAN;
    double t = 0;
    EXPECT_EQ(quarter.CorrectForNurbsParameterization(undefined, t), 1001);
}

// The NURBS form of the arc of the unit circle from start to end (radians) as the NLib arc
// builders lay it out when the circle passes them the angles in degrees: n equal sectors (n from
// the span in degrees: up to 90, 180, 270 within 1e-9, else 4), each a rational quadratic Bezier
// arc whose middle control point lies where the sector's end tangents meet and has weight
// cos(s / 2), with doubled knots at the sector boundaries, evenly spaced over [start, end] as
// the circle relabels them.
curve* LaidOutArc(stacks* ws, double start, double end) {
    const double startDegrees = start * 57.29577951308232;
    const double endDegrees = end * 57.29577951308232;
    const double span = endDegrees - startDegrees;
    // The small tolerance keeps a span that rounding has pushed just over 90, 180 or 270 degrees
    // from gaining a sector.
    const int n = span <= 90 + 1e-9 ? 1 : span <= 180 + 1e-9 ? 2 : span <= 270 + 1e-9 ? 3 : 4;
    const double s = (span / n) * kDegree;
    const double w = std::cos(s / 2);
    curve* c = S_getcus(ws);
    // Degree 2 with highest control point index 2n and highest knot index 2n + 3, the limits the
    // loops below fill up to.
    if (c == nullptr || U_curchk(c, 2, 2 * n, 2 * n + 3, "LaidOutArc", ws) != 0)
        return nullptr;
    hpoint* points = nullptr;
    double* knots = nullptr;
    U_curbre(c, nullptr, &points, nullptr, nullptr, &knots);
    const double a0 = start;
    for (int i = 0; i <= 2 * n; ++i) {
        const double a = a0 + i * s / 2;
        const double weight = i % 2 == 1 ? w : 1.0;
        const double radius = i % 2 == 1 ? 1 / w : 1.0;
        // Points are stored multiplied by their weight. For odd i the radius 1 / w cancels the
        // weight w, so x and y are the plain cosine and sine: a quarter arc from 0 has its middle
        // point at (1, 1), stored as about (0.707, 0.707) with weight 0.707.
        points[i] = hpoint{weight * radius * std::cos(a), weight * radius * std::sin(a), 0, weight};
    }
    const double t0 = start;
    const double t1 = end;
    // Three equal knots at each end make the curve start and finish on its end control points.
    for (int i = 0; i < 3; ++i) {
        knots[i] = t0;
        knots[2 * n + 1 + i] = t1;
    }
    // Each inner boundary fills two knots: with n = 4, boundary 1 takes indices 3 and 4, and
    // boundary 3 takes 7 and 8, just before the end knots from 9.
    for (int k = 1; k < n; ++k)
        knots[2 * k + 1] = knots[2 * k + 2] = t0 + k * (t1 - t0) / n;
    return c;
}

TEST_F(CircleParameterizationTest, CorrectedParametersAgreeWithTheArcLayout) {
    // Among them spans of exactly 90 and 270 degrees that come out just above in radians.
    const double arcs[][2] = {{0, 60}, {10, 100}, {-30, 120}, {0, 180}, {20, 290}, {0, 360}};
    for (const auto& arc : arcs) {
        SCOPED_TRACE(testing::Message() << arc[0] << " to " << arc[1]);
        CvNlibStack ws;
        curve* nurbs = LaidOutArc(ws(), arc[0] * kDegree, arc[1] * kDegree);
        ASSERT_NE(nurbs, nullptr);
        const CvNurbsCircleParameterizationCorrector corrector(arc[0] * kDegree, arc[1] * kDegree);
        ASSERT_EQ(corrector.IsOkay(), 1000);
        // Seventeen angles cover both ends and the inside of the sectors.
        for (int i = 0; i <= 16; ++i) {
            const double angle = (arc[0] + i * (arc[1] - arc[0]) / 16) * kDegree;
            unsigned sector = 0;
            double remainder = 0;
            double t = 0;
            ASSERT_EQ(corrector.FindSectorAndParameter(angle, sector, remainder), 1000);
            ASSERT_EQ(corrector.CorrectForNurbsParameterization(remainder, t), 1000);
            // For the full circle, 112.5 degrees falls in sector 1 with 22.5 degrees left over, so
            // the parameter is 1 + t quarter turns.
            const double parameter =
                corrector.GetStartAngle() + (sector + t) * corrector.GetSectorSize();
            point p{};
            // The third argument differs only at i = 16, the end of the curve, where no knot span
            // follows.
            ASSERT_EQ(N_curevn(nurbs, parameter, i == 16 ? 1 : 2, &p), 0) << parameter;
            EXPECT_NEAR(p.x, std::cos(angle), 1e-9) << i;
            EXPECT_NEAR(p.y, std::sin(angle), 1e-9) << i;
        }
    }
}

} // namespace
