/*
 * Checks the distances GeoDistance gives for pairs of shapes and the error state it leaves in
 * GeoError. Simple pairs are measured directly in their own tests; the rest are table rows whose
 * shapes are built and measured, in both orders, by one parameterised test. A result of 0 is
 * ambiguous, since crossing lines and pairs that are not measured both give it, so the error state
 * is what tells them apart.
 */
#include "geo/Geo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

class Distance : public ::testing::Test {
protected:
    // The error state outlives a call, so a value left by one test would otherwise show up in the
    // next.
    void SetUp() override { GeoError() = 0; }
    void TearDown() override { GeoError() = 0; }
};

TEST_F(Distance, BetweenPoints) {
    g_point a(0, 0);
    g_point b(3, 4);
    // The x difference of 0.005 is dropped: the distance is exactly 3, not about 3.000004.
    g_point c(0.005, 3);
    EXPECT_DOUBLE_EQ(GeoDistance(a, b), 5);
    EXPECT_EQ(GeoDistance(a, c), 3.0);
    EXPECT_DOUBLE_EQ(GeoDistance(&a, &b), 5);
}

TEST_F(Distance, PointAndLineInEitherOrder) {
    g_point p(0, 2);
    line diagonal(1, 0);
    EXPECT_DOUBLE_EQ(GeoDistance(p, diagonal), std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(GeoDistance(diagonal, p), std::sqrt(2.0));
    // A slope of 100001 is taken as vertical and the second value as x = 1, so (3, 0) is 2 away;
    // an ordinary slope that steep would give about 3.
    line vertical(100001.0, 1);
    g_point q(3, 0);
    EXPECT_DOUBLE_EQ(GeoDistance(q, vertical), 2);
}

TEST_F(Distance, BetweenLinesOnlyWhenParallel) {
    line a(1, 0);
    line b(1, 2);
    line c(2, 0);
    EXPECT_DOUBLE_EQ(GeoDistance(a, b), std::sqrt(2.0));
    EXPECT_EQ(GeoDistance(a, c), 0.0);
    EXPECT_EQ(GeoError(), 0);
}

TEST_F(Distance, MissingObjectIsAnError) {
    g_point a(0, 0);
    EXPECT_EQ(GeoDistance(&a, nullptr), 0.0);
    EXPECT_EQ(GeoError(), 3);
}

struct PairCase {
    const char* name;
    std::function<double()> measure;
    double distance;
};

// Measures a pair both ways round; the library orders the pair first.
template <typename A, typename B>
std::function<double()> Both(std::function<A()> make_a, std::function<B()> make_b) {
    // The factories run inside the test, after SetUp has cleared the error, so an error raised
    // while building a shape fails the row too.
    return [make_a, make_b] {
        A a = make_a();
        B b = make_b();
        double forth = GeoDistance(a, b);
        double back = GeoDistance(b, a);
        EXPECT_EQ(forth, back);
        return forth;
    };
}

segment SegmentOf(double x1, double y1, double x2, double y2) {
    return segment(g_point(x1, y1), g_point(x2, y2));
}

// Centre (0, 0) and radius 2, with its ends at (2, 0) and (0, 2).
arc QuarterArc() {
    ARC rec{{{0, 0}, 2}, 0, std::numbers::pi / 2};
    return arc(rec);
}

class DistanceOfPair : public Distance, public ::testing::WithParamInterface<PairCase> {};

TEST_P(DistanceOfPair, OfSegmentsArcsAndRays) {
    const PairCase& c = GetParam();
    EXPECT_NEAR(c.measure(), c.distance, 1e-12);
    EXPECT_EQ(GeoError(), 0);
}

// A segment that crosses a line or another segment does not give 0: the nearest end counts, so
// ends at y = -1 and y = 2 are 1 away from the x axis. In arcSegment the near end (3, 3) is 3 *
// sqrt(2) from the centre, less the radius 2.
INSTANTIATE_TEST_SUITE_P(
    Distance, DistanceOfPair,
    ::testing::Values(PairCase{"segmentPointPastTheEnd",
                               Both<segment, g_point>([] { return SegmentOf(0, 0, 10, 0); },
                                                      [] { return g_point(13, 4); }),
                               5},
                      PairCase{"segmentLineNearerEnd",
                               Both<segment, line>([] { return SegmentOf(0, 1, 10, 3); },
                                                   [] { return line(0, 0); }),
                               1},
                      PairCase{"segmentAcrossALine",
                               Both<segment, line>([] { return SegmentOf(0, -1, 1, 2); },
                                                   [] { return line(0, 0); }),
                               1},
                      PairCase{"segmentCircle",
                               Both<segment, circle>([] { return SegmentOf(0, 0, 10, 0); },
                                                     [] { return circle(1, g_point(5, 3)); }),
                               2},
                      PairCase{"crossingSegments",
                               Both<segment, segment>([] { return SegmentOf(0, 0, 10, 0); },
                                                      [] { return SegmentOf(5, -1, 5, 1); }),
                               1},
                      PairCase{"arcPointAcrossTheCentre",
                               Both<arc, g_point>(QuarterArc, [] { return g_point(0, 5); }), 3},
                      // The line through the point and the centre meets the arc far away; its
                      // nearer end counts.
                      PairCase{"arcPointNearerEnd",
                               Both<arc, g_point>(QuarterArc, [] { return g_point(-3, 0); }),
                               std::sqrt(13.0)},
                      PairCase{"arcSegment",
                               Both<arc, segment>(QuarterArc, [] { return SegmentOf(3, 3, 5, 3); }),
                               3 * std::sqrt(2.0) - 2},
                      PairCase{"rayPointBehindTheOrigin",
                               Both<ray, g_point>(
                                   [] {
                                       // The ray runs right from (0, 0), so (-5, 1) lies behind
                                       // its start. The expected 1 is the height above the whole
                                       // line that carries the ray, not the sqrt(26) to its
                                       // origin.
                                       g_point o(0, 0);
                                       return ray(o, 0.0);
                                   },
                                   [] { return g_point(-5, 1); }),
                               1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Distance, PairsThatAreNotMeasured) {
    arc a = QuarterArc();
    line l(0, 5);
    EXPECT_EQ(GeoDistance(a, l), 0.0);
    EXPECT_EQ(GeoError(), 3);
    // Cleared so that the last check sees an error raised by the second pair, not the one left by
    // the first.
    GeoError() = 0;
    g_point o(0, 0);
    ray r(o, 1.0);
    segment s = SegmentOf(0, 0, 1, 1);
    EXPECT_EQ(GeoDistance(s, r), 0.0);
    EXPECT_EQ(GeoError(), 3);
}

} // namespace
