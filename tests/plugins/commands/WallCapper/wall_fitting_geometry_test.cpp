// The wall fitting's geometry: inside and boundary tests of source faces,
// overlap, plane heights, the line where two faces meet clipped to both, and
// the clean-up of vertices read from the host. Line crossings go through the
// host, so a simulated host is bound.
#include "HostBoundFixture.h"

#include "RidgeLine.h"
#include "SurfacePolygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kTol = 0.00001;

SurfacePolygon Face(const std::vector<Vector3D>& points) {
    SurfacePolygon face;
    for (const Vector3D& p : points)
        face.AppendVertex(p);
    return face;
}

// The two faces of a gable roof over 0..10 x 0..10, ridge at y = 5, z = 5.
SurfacePolygon SouthFace() {
    return Face({{0, 0, 0}, {10, 0, 0}, {10, 5, 5}, {0, 5, 5}});
}
SurfacePolygon NorthFace() {
    return Face({{0, 5, 5}, {10, 5, 5}, {10, 10, 0}, {0, 10, 0}});
}

class WallFittingGeometryTest : public HostBoundFixture<> {};

TEST_F(WallFittingGeometryTest, InsideAndBoundaryTests) {
    // An L: the square 0..10 without its upper right quarter.
    const SurfacePolygon l =
        Face({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {5, 5, 0}, {5, 10, 0}, {0, 10, 0}});
    const struct {
        const char* name;
        PlanVector p;
        bool inside;
        bool boundary;
    } cases[] = {
        {"inside", {2, 2}, true, false},
        {"in the notch", {7, 7}, false, false},
        {"far outside", {-3, 4}, false, false},
        {"on an edge", {10, 2}, false, true},
        {"on a reflex corner", {5, 5}, false, true},
        {"level with a vertex, inside", {2, 5}, true, false},
        {"level with a vertex, outside", {12, 5}, false, false},
        {"within the tolerance of an edge", {0.000001, 3}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(l.StrictlyInside(c.p, kTol), c.inside);
        EXPECT_EQ(l.OnBoundary(c.p, kTol), c.boundary);
    }
    EXPECT_FALSE(Face({{0, 0, 0}, {1, 0, 0}}).StrictlyInside({0.5, 0}, kTol));
}

TEST_F(WallFittingGeometryTest, PlaneHeightsAndVerticalFaces) {
    EXPECT_NEAR(SouthFace().HeightAt({3, 2}), 2, 1e-12);
    EXPECT_NEAR(NorthFace().HeightAt({3, 9}), 1, 1e-12);
    EXPECT_EQ(Face({{0, 0, 0}, {1, 0, 0}}).HeightAt({0, 0}), 0) << "no plane";
    EXPECT_EQ(SouthFace().ZMid(), 2.5);
    // The first three vertices collinear in plan: vertical, whatever follows.
    EXPECT_TRUE(Face({{0, 0, 0}, {5, 0, 3}, {10, 0, 0}, {10, 10, 0}}).IsVerticalInPlan(kTol));
    EXPECT_FALSE(SouthFace().IsVerticalInPlan(kTol));
    EXPECT_TRUE(SouthFace().HasThreeDistinct(kTol));
    EXPECT_FALSE(Face({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}}).HasThreeDistinct(kTol));
}

TEST_F(WallFittingGeometryTest, OverlapOfFaces) {
    const SurfacePolygon square = Face({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    const struct {
        const char* name;
        SurfacePolygon other;
        bool overlaps;
    } cases[] = {
        {"crossing outlines", Face({{5, 5, 0}, {15, 5, 0}, {15, 15, 0}, {5, 15, 0}}), true},
        {"inside without crossing", Face({{2, 2, 0}, {4, 2, 0}, {4, 4, 0}}), true},
        {"apart", Face({{20, 0, 0}, {30, 0, 0}, {30, 10, 0}}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(square.Overlaps(c.other, kTol), c.overlaps);
        EXPECT_EQ(c.other.Overlaps(square, kTol), c.overlaps);
    }
}

TEST_F(WallFittingGeometryTest, RidgeLinesAreClippedToBothFaces) {
    const std::vector<RidgeLine> gable = BuildRidgeLines({SouthFace(), NorthFace()});
    ASSERT_EQ(gable.size(), 1u);
    EXPECT_EQ(gable[0].first, 0);
    EXPECT_EQ(gable[0].second, 1);
    for (const PlanSegment& clipped : {gable[0].onFirst, gable[0].onSecond}) {
        EXPECT_NEAR(clipped.start.y, 5, 1e-9);
        EXPECT_NEAR(clipped.end.y, 5, 1e-9);
        EXPECT_NEAR(clipped.Length(), 10, 1e-9);
    }
    // A hip: the south face of a hipped roof and its east face meet along
    // the diagonal from the corner (10, 0) to the ridge end (5, 5).
    const SurfacePolygon south = Face({{0, 0, 0}, {10, 0, 0}, {5, 5, 5}});
    const SurfacePolygon east = Face({{10, 0, 0}, {10, 10, 0}, {5, 5, 5}});
    const std::vector<RidgeLine> hip = BuildRidgeLines({south, east});
    ASSERT_EQ(hip.size(), 1u);
    EXPECT_NEAR(hip[0].onFirst.Length(), std::hypot(5, 5), 1e-9);
    // Coplanar faces have no line; faces apart give none either.
    const SurfacePolygon flatA = Face({{0, 0, 3}, {10, 0, 3}, {10, 10, 3}});
    const SurfacePolygon flatB = Face({{0, 0, 3}, {10, 10, 3}, {0, 10, 3}});
    SpaceSegment line;
    EXPECT_FALSE(flatA.IntersectionLine(flatB, line));
    EXPECT_TRUE(BuildRidgeLines({flatA, flatB}).empty());
    EXPECT_TRUE(BuildRidgeLines({SouthFace(), Face({{20, 0, 0}, {30, 0, 0}, {30, 5, 5}})}).empty());
}

TEST_F(WallFittingGeometryTest, CleanupDropsRepeatsOfTheFirstVertexAndCollinearStarts) {
    const struct {
        const char* name;
        std::vector<Vector3D> points;
        size_t left;
    } cases[] = {
        {"closing vertex", {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {0, 0, 0}}, 3},
        {"equal vertices in the middle stay",
         {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {5, 5, 0}, {0, 5, 0}},
         5},
        {"collinear start", {{0, 0, 0}, {2, 0, 0}, {5, 0, 0}, {5, 5, 0}}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SurfacePolygon face = Face(c.points);
        face.Cleanup(kTol);
        EXPECT_EQ(face.Count(), c.left);
    }
    SurfacePolygon moved = SouthFace();
    moved.Translate(0, 0, 2);
    EXPECT_EQ(moved.ZMin(), 2);
    EXPECT_EQ(moved.ZMax(), 7);
}

} // namespace
