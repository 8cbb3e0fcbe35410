/*
 * Checks the frame each kind of shape reports, returned as a segment between two corners. Each
 * table row holds a function that builds its shape and asks for the frame through the base class;
 * the test then compares the ends, the flags and the error state.
 */
#include "shape_expect.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace {

const double kRoot = std::sqrt(0.5);

// The two ends are compared in order, so lo is the frame's first end and need not be the lower
// one: the segment row has (5, 5) before (0, 1).
struct FrameCase {
    const char* name;
    std::function<segment()> frame;
    G_POINT lo;
    G_POINT hi;
};

// Builds the shape and takes its frame through the virtual table.
template <typename Shape> std::function<segment()> FrameOf(std::function<Shape()> make) {
    return [make] {
        Shape shape = make();
        geobject& base = shape;
        return base.frame();
    };
}

class Frame : public GeoShapeTest, public ::testing::WithParamInterface<FrameCase> {};

// A frame is built without the error of a segment whose ends coincide.
TEST_P(Frame, IsTheBoundingBoxAsASegment) {
    const FrameCase& c = GetParam();
    segment f = c.frame();
    ExpectEnds(f, c.lo.x, c.lo.y, c.hi.x, c.hi.y, 1e-12);
    // Each flag is expected when the ends agree within 0.01 in x or in y; a frame shrunk to one
    // point has both.
    ExpectFlags(f, std::fabs(c.lo.x - c.hi.x) < 0.01, std::fabs(c.lo.y - c.hi.y) < 0.01);
    EXPECT_EQ(GeoError(), 0);
}

// Shapes without bounds have no real box: a line gives zeros and a ray only its start. The upper
// half arc has both ends at y = 0, yet its box reaches the top at y = 1.
INSTANTIATE_TEST_SUITE_P(
    Geo, Frame,
    ::testing::Values(
        FrameCase{"point", FrameOf<g_point>([] { return g_point(2, 3); }), {2, 3}, {2, 3}},
        FrameCase{"line", FrameOf<line>([] { return line(1, 5); }), {0, 0}, {0, 0}},
        FrameCase{
            "circle", FrameOf<circle>([] { return circle(2, g_point(1, 1)); }), {-1, -1}, {3, 3}},
        // A segment's frame is the segment itself, not its box.
        FrameCase{"segment",
                  FrameOf<segment>([] { return segment(g_point(5, 5), g_point(0, 1)); }),
                  {5, 5},
                  {0, 1}},
        FrameCase{"ray",
                  FrameOf<ray>([] {
                      g_point p(2, -1);
                      return ray(p, 1.0);
                  }),
                  {2, -1},
                  {2, -1}},
        FrameCase{"upperHalfArc",
                  FrameOf<arc>([] { return ArcOf(0, 0, 1, 0, std::numbers::pi); }),
                  {-1, 0},
                  {1, 1}},
        FrameCase{"quarterArc",
                  FrameOf<arc>([] { return ArcOf(1, 1, 2, 0, std::numbers::pi / 2); }),
                  {1, 1},
                  {3, 3}},
        FrameCase{"arcThroughPi",
                  FrameOf<arc>([] {
                      // The arc runs through pi, so its box reaches x = -1 although both ends lie
                      // at x = -kRoot.
                      return ArcOf(0, 0, 1, 3 * std::numbers::pi / 4, -3 * std::numbers::pi / 4);
                  }),
                  {-1, -kRoot},
                  {-kRoot, kRoot}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
