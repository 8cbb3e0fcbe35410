// The plan index of the wall fitting must never hide a polygon: every polygon
// whose widened box holds a point is near it, and the meeting pairs are
// exactly those a comparison of every pair of boxes finds, in order.
#include "PlanBoxIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr double kMargin = 0.001;

SurfacePolygon Rectangle(double x0, double y0, double x1, double y1) {
    SurfacePolygon face;
    for (const Vector3D& p :
         {Vector3D(x0, y0, 0), Vector3D(x1, y0, 0), Vector3D(x1, y1, 1), Vector3D(x0, y1, 1)})
        face.AppendVertex(p);
    return face;
}

bool Holds(const SurfacePolygon& face, const PlanVector& p) {
    return p.x >= face.XMin() - kMargin && p.x <= face.XMax() + kMargin &&
           p.y >= face.YMin() - kMargin && p.y <= face.YMax() + kMargin;
}

bool Meet(const SurfacePolygon& a, const SurfacePolygon& b) {
    return std::max(a.XMin(), b.XMin()) - kMargin <= std::min(a.XMax(), b.XMax()) + kMargin &&
           std::max(a.YMin(), b.YMin()) - kMargin <= std::min(a.YMax(), b.YMax()) + kMargin;
}

// Small tiles, long strips, one face over everything, faces that only touch,
// and a degenerate set of equal boxes.
std::vector<std::vector<SurfacePolygon>> Layouts() {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(-50, 50), size(0.5, 8);
    std::vector<SurfacePolygon> mixed;
    for (int i = 0; i < 200; ++i) {
        const double x = at(random), y = at(random);
        mixed.push_back(i % 25 == 0 ? Rectangle(x, -60, x + 2, 60)
                                    : Rectangle(x, y, x + size(random), y + size(random)));
    }
    mixed.push_back(Rectangle(-100, -100, 100, 100));
    std::vector<SurfacePolygon> touching;
    for (int i = 0; i < 30; ++i)
        touching.push_back(Rectangle(i * 10.0, 0, i * 10.0 + 10, 5));
    return {mixed, touching, std::vector<SurfacePolygon>(5, Rectangle(1, 1, 2, 2)), {}};
}

TEST(PlanBoxIndexTest, FindsWhatComparingEveryBoxFinds) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> at(-120, 120);
    for (const std::vector<SurfacePolygon>& faces : Layouts()) {
        const PlanBoxIndex index(faces);
        std::vector<std::pair<int32_t, int32_t>> expected;
        for (size_t i = 0; i < faces.size(); ++i)
            for (size_t j = i + 1; j < faces.size(); ++j)
                if (Meet(faces[i], faces[j]))
                    expected.emplace_back(static_cast<int32_t>(i), static_cast<int32_t>(j));
        EXPECT_EQ(index.MeetingPairs(), expected) << faces.size() << " faces";

        std::vector<PlanVector> points;
        for (int k = 0; k < 2000; ++k)
            points.emplace_back(at(random), at(random));
        for (const SurfacePolygon& face : faces) // corners, just outside within the margin
            points.emplace_back(face.XMax() + kMargin / 2, face.YMin() - kMargin / 2);
        for (const PlanVector& p : points) {
            const std::vector<int32_t>& near = index.Near(p);
            ASSERT_TRUE(std::is_sorted(near.begin(), near.end()));
            for (size_t i = 0; i < faces.size(); ++i) {
                const bool found =
                    std::binary_search(near.begin(), near.end(), static_cast<int32_t>(i));
                ASSERT_TRUE(found || !Holds(faces[i], p))
                    << "face " << i << " at " << p.x << ", " << p.y;
            }
        }
    }
}

} // namespace
