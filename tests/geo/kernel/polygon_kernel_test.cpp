#include "crossing_spans.h"
#include "geo_constants.h"
#include "kernel_fixture.h"
#include "polygon_kernel.h"
#include "scratch_array.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

// A vertex record over a vector the test owns.
struct Chain {
    explicit Chain(std::vector<G_POINT> v) : points(std::move(v)) {
        poly = POLY{static_cast<short>(points.size()), static_cast<short>(points.size()),
                    points.data()};
    }
    std::vector<G_POINT> points;
    POLY poly;
};

Chain UnitSquare() {
    return Chain({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}});
}

// A U open at the top: its bounding-box centre lies in the notch.
Chain UShape() {
    return Chain({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}, {0, 0}});
}

// A record whose array the library allocated, freed at the end of the test.
class OwnedRecord : public KernelTest {
protected:
    void TearDown() override {
        std::free(poly_.vertices);
        KernelTest::TearDown();
    }
    POLY poly_{0, 0, nullptr};
};

class Crossings : public KernelTest {
protected:
    void TearDown() override {
        FreeScratch(array_);
        GeoScratchStart() = 0;
        GeoScratchDescending() = 0;
        GeoPrevVertex() = nullptr;
        GeoNextVertex() = nullptr;
        KernelTest::TearDown();
    }
    G_POINT* array_ = nullptr;
};

TEST_F(Crossings, ALineThroughTwoCornersCrossesOnlyThere) {
    Chain square = UnitSquare();
    ASSERT_EQ(CrossLinePoly(square.poly, LINE{1.0, 0.0}, array_, 0), 2);
    ExpectPoint(array_[0], 0, 0);
    ExpectPoint(array_[1], 1, 1);
    // A line that only touches a corner from outside does not cross.
    FreeScratch(array_);
    EXPECT_EQ(CrossLinePoly(square.poly, LINE{-1.0, 0.0}, array_, 0), 0);
    EXPECT_EQ(CrossLinePoly(square.poly, LINE{0.0, 1.0}, array_, 0), 0);
    POLY empty{0, 0, nullptr};
    EXPECT_EQ(CrossLinePoly(empty, LINE{0.0, 0.5}, array_, 0), 0);
}

// A long edge whose slope lies within GeoDif of the line's still crosses it where its offset
// from the line changes sign; without that crossing a line through a closed outline would cross
// it an odd number of times.
TEST_F(Crossings, AnAlmostParallelLongEdgeStillCrosses) {
    Chain sliver({{-1e6, -1}, {1e6, 1}, {0, 5e5}, {-1e6, -1}});
    ASSERT_EQ(CrossLinePoly(sliver.poly, LINE{0.0, 0.0}, array_, 0), 2);
    ExpectPoint(array_[0], -1e6 * 5e5 / (5e5 + 1), 0, 1e-6);
    ExpectPoint(array_[1], 0, 0, 1e-9);
}

TEST_F(Crossings, ARayKeepsTheCrossingsAheadOfItsOrigin) {
    Chain square = UnitSquare();
    ASSERT_EQ(CrossRayPoly(G_POINT{0.5, 0.5}, 0.0, square.poly, array_, 0), 1);
    ExpectPoint(array_[0], 1, 0.5);
    FreeScratch(array_);
    EXPECT_EQ(CrossRayPoly(G_POINT{-1, 0.5}, std::numbers::pi / 2, square.poly, array_, 0), 0);
    EXPECT_EQ(CrossRayPoly(G_POINT{-1, 0.5}, 0.0, square.poly, array_, 0), 2);
}

TEST_F(Crossings, ASegmentCrossesInOrderAlongItself) {
    Chain square = UnitSquare();
    ASSERT_EQ(CrossSegmentPoly(square.poly, G_POINT{2, 0.5}, G_POINT{-1, 0.5}, array_, 0), 2);
    ExpectPoint(array_[0], 0, 0.5);
    ExpectPoint(array_[1], 1, 0.5);
    FreeScratch(array_);
    EXPECT_EQ(CrossSegmentPoly(square.poly, G_POINT{0.2, 0.5}, G_POINT{0.8, 0.5}, array_, 0), 0);
    EXPECT_EQ(CrossSegmentPoly(square.poly, G_POINT{0.5, 0.5}, G_POINT{0.5, 0.5}, array_, 0), 0);
}

// The edge (5, 0.005)-(10, 0.0106) starts within GeoSnap of the segment's line and ends beyond
// it, so it takes the line's other side; its own line meets the segment's at x 0.54, but the
// edge lies four units away from the segment, and the outline does not cross it there.
TEST_F(Crossings, AnEdgeFarAlongTheSegmentsLineDoesNotCrossIt) {
    Chain wedge({{-3, -1}, {5, 0.005}, {10, 0.0106}, {10, -1}, {-3, -1}});
    for (char inclusive : {0, 1}) {
        GeoInclusiveEnds() = inclusive;
        EXPECT_EQ(CrossSegmentPoly(wedge.poly, G_POINT{0, 0}, G_POINT{1, 0}, array_, 0), 0);
        FreeScratch(array_);
    }
    GeoInclusiveEnds() = 1;
    // A segment that reaches the wedge crosses its first edge.
    ASSERT_EQ(CrossSegmentPoly(wedge.poly, G_POINT{0, 0}, G_POINT{6, 0}, array_, 0), 1);
    EXPECT_NEAR(array_[0].x, -3 + 8 / 1.005, 1e-9);
}

// A chain a->b->c whose vertex b lies on the outline: b counts as a crossing only where the
// chain passes from one side to the other.
TEST_F(Crossings, AVertexOnTheOutlineCountsOnlyWhereTheChainPassesThrough) {
    Chain square = UnitSquare();
    GeoInclusiveEnds() = 0;
    G_POINT b{1, 0.5};
    G_POINT passes_on{2, 0.5};
    G_POINT turns_back{0.5, 0.8};
    G_POINT a{0.5, 0.5};
    GeoPrevVertex() = &passes_on;
    EXPECT_EQ(CrossSegmentPoly(square.poly, a, b, array_, 0), 1);
    ExpectPoint(array_[0], 1, 0.5);
    FreeScratch(array_);
    GeoPrevVertex() = &turns_back;
    EXPECT_EQ(CrossSegmentPoly(square.poly, a, b, array_, 0), 0);
    GeoInclusiveEnds() = 1;
    EXPECT_EQ(CrossSegmentPoly(square.poly, a, b, array_, 0), 1);
}

TEST_F(Crossings, LocatesPointsInsideOutsideAndOnTheOutline) {
    Chain square = UnitSquare();
    struct Case {
        G_POINT p;
        char place;
    };
    for (const Case& c : {Case{{0.5, 0.5}, 0}, Case{{2, 0.5}, 1}, Case{{1, 0.5}, 2},
                          Case{{0.5, -3}, 1}, Case{{0, 0}, 2}, Case{{0.5, 1.005}, 2}}) {
        EXPECT_EQ(LocateInPoly(c.p, square.poly, array_, 0), c.place) << c.p.x << ", " << c.p.y;
        FreeScratch(array_);
    }
    Chain u = UShape();
    EXPECT_EQ(LocateInPoly(G_POINT{1.5, 2}, u.poly, array_, 0), 1);
    FreeScratch(array_);
    EXPECT_EQ(LocateInPoly(G_POINT{2.5, 2}, u.poly, array_, 0), 0);
    POLY empty{0, 0, nullptr};
    EXPECT_EQ(LocateInPoly(G_POINT{5, 5}, empty, array_, 0), 0);
}

// Crossings already in the array stay; the locate works on its own run behind them.
TEST_F(Crossings, LocateUsesTheArrayBehindEarlierCrossings) {
    Chain square = UnitSquare();
    ASSERT_EQ(CrossLinePoly(square.poly, LINE{0.0, 0.5}, array_, 0), 2);
    EXPECT_EQ(LocateInPoly(G_POINT{0.5, 0.25}, square.poly, array_, 2), 0);
    ExpectPoint(array_[0], 0, 0.5);
    ExpectPoint(array_[1], 1, 0.5);
    EXPECT_EQ(GeoScratchStart(), 0);
}

TEST(CrossingSpans, InsideAndOutsideKeepGeoSnapFromEveryCrossing) {
    const G_POINT c[4] = {{0, 0}, {2, 0}, {4, 0}, {6, 0}};
    struct Case {
        double x;
        bool outside;
        bool inside;
    };
    for (const Case& k : {Case{-1, true, false}, Case{1, false, true}, Case{3, true, false},
                          Case{5, false, true}, Case{7, true, false}, Case{2.005, false, false},
                          Case{0.005, false, false}, Case{6.005, false, false}}) {
        EXPECT_EQ(IsOutsideSpans(G_POINT{k.x, 9}, c, 4, 0.0), k.outside) << k.x;
        EXPECT_EQ(IsInsideSpans(G_POINT{k.x, 9}, c, 4, 0.0), k.inside) << k.x;
    }
    // Two crossings make one span; a vertical line compares y.
    const G_POINT up[2] = {{9, 1}, {9, 3}};
    EXPECT_TRUE(IsInsideSpans(G_POINT{0, 2}, up, 2, kVerticalSlope));
    EXPECT_FALSE(IsOutsideSpans(G_POINT{0, 2}, up, 2, kVerticalSlope));
    EXPECT_TRUE(IsOutsideSpans(G_POINT{0, 4}, up, 2, kVerticalSlope));
    GeoScratchDescending() = 1;
    const G_POINT down[4] = {{6, 0}, {4, 0}, {2, 0}, {0, 0}};
    EXPECT_TRUE(IsOutsideSpans(G_POINT{3, 0}, down, 4, 0.0));
    EXPECT_TRUE(IsInsideSpans(G_POINT{5, 0}, down, 4, 0.0));
    EXPECT_TRUE(IsOutsideSpans(G_POINT{7, 0}, down, 4, 0.0));
    GeoScratchDescending() = 0;
}

TEST_F(KernelTest, InsidePointsOfTrianglesBoxesAndNotchedOutlines) {
    G_POINT out;
    Chain triangle({{0, 0}, {3, 0}, {0, 3}, {0, 0}});
    ASSERT_TRUE(InsidePoint(triangle.poly, out));
    ExpectPoint(out, 1, 1);
    Chain u = UShape();
    ASSERT_TRUE(InsidePoint(u.poly, out));
    ExpectPoint(out, 1.5, 0.5);
    EXPECT_EQ(GeoScratchCount(), 0);
    Chain square = UnitSquare();
    ASSERT_TRUE(InsidePoint(square.poly, out));
    ExpectPoint(out, 0.5, 0.5);
    POLY empty{0, 0, nullptr};
    EXPECT_FALSE(InsidePoint(empty, out));
}

TEST_F(KernelTest, BoundsAndNearestPoints) {
    Chain u = UShape();
    G_POINT min;
    G_POINT max;
    ASSERT_TRUE(PolyBounds(min, max, u.poly));
    ExpectPoint(min, 0, 0);
    ExpectPoint(max, 3, 3);
    G_POINT out;
    NearestOnPolyEdges(out, u.poly, G_POINT{1.5, 1.2}, 3, 6);
    ExpectPoint(out, 1.5, 1);
    ASSERT_TRUE(NearestOnPolyOutline(out, u.poly, G_POINT{-1, 1.5}));
    ExpectPoint(out, 0, 1.5);
    EXPECT_EQ(NearestEdgeIndex(u.poly, G_POINT{2.5, -1}), 0);
    EXPECT_EQ(NearestEdgeIndex(u.poly, G_POINT{1.2, 2}), 5);
    // The outline closes from the last vertex back to the first.
    Chain open({{0, 0}, {2, 0}, {2, 2}});
    ASSERT_TRUE(NearestOnPolyOutline(out, open.poly, G_POINT{0.5, 1.5}));
    ExpectPoint(out, 1, 1);
}

TEST_F(KernelTest, AreaIsPositiveForClockwiseOutlines) {
    Chain square = UnitSquare();
    EXPECT_DOUBLE_EQ(PolyArea(square.poly), 1.0);
    EXPECT_TRUE(IsClockwise(square.poly));
    ReversePoly(square.poly);
    EXPECT_DOUBLE_EQ(PolyArea(square.poly), -1.0);
    EXPECT_FALSE(IsClockwise(square.poly));
    // A closed outline keeps its ends; an open chain turns round whole.
    ExpectPoint(square.points[0], 0, 0);
    ExpectPoint(square.points[1], 1, 0);
    ExpectPoint(square.points[4], 0, 0);
    Chain open({{0, 0}, {1, 0}, {2, 5}});
    ReversePoly(open.poly);
    ExpectPoint(open.points[0], 2, 5);
    ExpectPoint(open.points[2], 0, 0);
    // The closing edge counts even when the chain does not repeat its first vertex.
    Chain triangle({{0, 0}, {0, 2}, {2, 0}});
    EXPECT_DOUBLE_EQ(PolyArea(triangle.poly), 2.0);
}

TEST_F(OwnedRecord, CircleOutlinesInscribedAndCircumscribed) {
    CIRCLE unit{{1, 2}, 1};
    ASSERT_EQ(CirclePoly(unit, 0, poly_), 18);
    EXPECT_EQ(poly_.capacity, 18);
    double step = 6.28318530718 / 17;
    ExpectPoint(poly_.vertices[0], 1 + std::cos(step / 2), 2 + std::sin(step / 2));
    ExpectPoint(poly_.vertices[17], poly_.vertices[0].x, poly_.vertices[0].y);
    ASSERT_EQ(CirclePoly(unit, kPolyOutside, poly_), 18);
    for (short i = 0; i < poly_.count; ++i)
        EXPECT_NEAR(std::hypot(poly_.vertices[i].x - 1, poly_.vertices[i].y - 2),
                    1 / std::cos(std::numbers::pi / 17), 1e-9);
    EXPECT_EQ(CirclePoly(CIRCLE{{0, 0}, 0.001}, 0, poly_), 0);
    EXPECT_EQ(CirclePoly(CIRCLE{{0, 0}, -1}, 0, poly_), 0);
}

TEST_F(OwnedRecord, ArcChainsEndAtTheArcsEndPoint) {
    ARC quarter{{{0, 0}, 1}, 0, std::numbers::pi / 2};
    // 17 sides for the whole circle, so ceil(17 / 2) = 9 steps for a quarter.
    ASSERT_EQ(ArcPoly(quarter, 0, poly_), 10);
    EXPECT_EQ(poly_.capacity, 11);
    ExpectPoint(poly_.vertices[0], 1, 0);
    ExpectPoint(poly_.vertices[9], 0, 1, 1e-12);
    ASSERT_EQ(ArcPoly(quarter, kPolyOutside, poly_), 10);
    EXPECT_NEAR(std::hypot(poly_.vertices[1].x, poly_.vertices[1].y),
                1 / std::cos(std::numbers::pi / 36), 1e-9);
    ExpectPoint(poly_.vertices[9], 0, 1, 1e-12);
}

TEST_F(OwnedRecord, RectanglesAndAppendedVertices) {
    ASSERT_TRUE(RectanglePoly(G_POINT{0, 0}, G_POINT{2, 1}, poly_));
    ASSERT_EQ(poly_.count, 5);
    const G_POINT expected[5] = {{0, 0}, {0, 1}, {2, 1}, {2, 0}, {0, 0}};
    for (int i = 0; i < 5; ++i)
        ExpectPoint(poly_.vertices[i], expected[i].x, expected[i].y);
    ASSERT_TRUE(AppendVertex(poly_, G_POINT{7, 7}));
    EXPECT_EQ(poly_.count, 6);
    EXPECT_EQ(poly_.capacity, 10);
    ExpectPoint(poly_.vertices[5], 7, 7);
}

TEST_F(OwnedRecord, OffsetMovesEveryEdgeOutward) {
    // Room for one more vertex, which the offset may use.
    Chain square({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 0}});
    square.poly.count = 5;
    ASSERT_TRUE(ReserveVertices(poly_, 6));
    OffsetPoly(square.poly, poly_, 0.1);
    ASSERT_EQ(poly_.count, 5);
    const G_POINT expected[5] = {{-0.1, -0.1}, {-0.1, 1.1}, {1.1, 1.1}, {1.1, -0.1}, {-0.1, -0.1}};
    for (int i = 0; i < 5; ++i)
        ExpectPoint(poly_.vertices[i], expected[i].x, expected[i].y, 1e-9);
    EXPECT_EQ(GeoScratchCount(), 0);
    // An open chain is offset as if closed, and keeps its own count.
    Chain open({{0, 0}, {0, 2}, {2, 2}, {2, 0}, {9, 9}});
    open.poly.count = 4;
    OffsetPoly(open.poly, poly_, -0.5);
    ASSERT_EQ(poly_.count, 4);
    EXPECT_EQ(open.poly.count, 4);
    ExpectPoint(poly_.vertices[0], 0.5, 0.5, 1e-9);
    ExpectPoint(poly_.vertices[2], 1.5, 1.5, 1e-9);
}

TEST_F(KernelTest, RotationAndReflectionOfEveryVertex) {
    Chain chain({{1, 0}, {2, 0}});
    RotatePoly(chain.poly, G_POINT{0, 0}, std::numbers::pi / 2);
    ExpectPoint(chain.points[0], 0, 1, 1e-12);
    ExpectPoint(chain.points[1], 0, 2, 1e-12);
    MirrorPolyInLine(chain.poly, LINE{kVerticalSlope, 3});
    ExpectPoint(chain.points[0], 6, 1, 1e-12);
    MirrorPolyInLine(chain.poly, LINE{0.0, 0.0});
    ExpectPoint(chain.points[1], 6, -2, 1e-12);
}

TEST_F(KernelTest, EndMatchesAndJoinedRuns) {
    struct Case {
        G_POINT b1;
        G_POINT b2;
        char code;
        std::vector<G_POINT> joined;
    };
    const G_POINT a1{0, 0};
    const G_POINT a2{1, 0};
    for (const Case& c : {Case{{1, 0}, {1, 1}, 6, {{0, 0}, {1, 0}, {1, 1}}},
                          Case{{1, 1}, {1, 0}, 10, {{0, 0}, {1, 0}, {1, 1}}},
                          Case{{0, 0}, {0, 1}, 5, {{0, 1}, {0, 0}, {1, 0}}},
                          Case{{0, 1}, {0, 0}, 9, {{0, 1}, {0, 0}, {1, 0}}},
                          Case{{5, 5}, {6, 6}, 0, {{0, 0}, {1, 0}}}}) {
        ASSERT_EQ(EndMatch(a1, a2, c.b1, c.b2), c.code);
        G_POINT a[3] = {a1, a2, {0, 0}};
        const G_POINT b[2] = {c.b1, c.b2};
        short n = static_cast<short>(2 + JoinVertexRuns(a, 2, b, 2, c.code));
        ASSERT_EQ(n, static_cast<short>(c.joined.size()));
        for (short i = 0; i < n; ++i)
            ExpectPoint(a[i], c.joined[i].x, c.joined[i].y);
    }
}

TEST_F(KernelTest, AngleAtAVertexInsideAndOutside) {
    Chain square = UnitSquare();
    EXPECT_NEAR(PolyVertexAngle(square.poly, 0, false), std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(PolyVertexAngle(square.poly, 2, true), 3 * std::numbers::pi / 2, 1e-12);
    // The inner corners of the U turn the other way.
    Chain u = UShape();
    EXPECT_NEAR(PolyVertexAngle(u.poly, 4, false), 3 * std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(PolyVertexAngle(u.poly, 1, false), std::numbers::pi / 2, 1e-12);
    EXPECT_EQ(GeoScratchCount(), 0);
}

TEST_F(KernelTest, SettingTheAngleAtAVertex) {
    Chain apex({{0, 0}, {1, 1}, {2, 0}});
    ASSERT_TRUE(SetVertexAngle(apex.poly, 1, std::numbers::pi / 2));
    ExpectPoint(apex.points[1], 1, 1, 1e-12);
    ASSERT_TRUE(SetVertexAngle(apex.poly, 1, std::numbers::pi / 3));
    ExpectPoint(apex.points[1], 1, std::sqrt(3.0), 1e-12);
    // On a closed outline the first vertex and its repeat move together.
    Chain square = UnitSquare();
    ASSERT_TRUE(SetVertexAngle(square.poly, 0, std::numbers::pi / 3));
    ExpectPoint(square.points[4], square.points[0].x, square.points[0].y);
    EXPECT_NEAR(PolyVertexAngle(square.poly, 0, false), std::numbers::pi / 3, 1e-9);
    Chain flat({{0, 0}, {0, 0}, {2, 0}});
    EXPECT_FALSE(SetVertexAngle(flat.poly, 1, std::numbers::pi / 3));
    ExpectPoint(flat.points[1], 0, 0);
    POLY empty{0, 0, nullptr};
    EXPECT_FALSE(SetVertexAngle(empty, 0, std::numbers::pi / 3));
}

} // namespace
