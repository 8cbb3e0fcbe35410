// A grid over the plan boxes of the source polygons, so that the fitting asks
// only the polygons near a plan point, and pairs only polygons whose boxes meet,
// instead of walking every polygon for every sample and every pair of faces.
#pragma once

#include "PlanVector.h"
#include "SurfacePolygon.h"

#include <cstdint>
#include <utility>
#include <vector>

class PlanBoxIndex {
public:
    PlanBoxIndex() = default;
    // Every box is widened by 0.001 on each side, more than any tolerance of
    // the plan tests, so that the index never hides a polygon that a test
    // would find within its tolerance.
    explicit PlanBoxIndex(const std::vector<SurfacePolygon>& polygons);

    // In ascending order, the polygons whose widened boxes share a grid cell
    // with p: every polygon whose widened box holds p is among them.
    const std::vector<int32_t>& Near(const PlanVector& p) const;
    // Every pair i < j of polygons whose widened boxes meet, in ascending order.
    std::vector<std::pair<int32_t, int32_t>> MeetingPairs() const;

private:
    struct Box {
        double xMin, yMin, xMax, yMax;
    };
    int Column(double x) const;
    int Row(double y) const;

    std::vector<Box> boxes_;
    std::vector<std::vector<int32_t>> cells_;
    double x0_ = 0, y0_ = 0, cellWidth_ = 1, cellHeight_ = 1;
    int columns_ = 0, rows_ = 0;
};
