/*
 * Finds the plan lines where the planes of overlapping polygons cut each other, narrowing the
 * pairs by box, then by outline, then by plane.
 */
#include "RidgeLine.h"

#include "PlanBoxIndex.h"

namespace {

constexpr double kOverlapTolerance = 0.00001;

} // namespace

std::vector<RidgeLine> BuildRidgeLines(const std::vector<SurfacePolygon>& polygons) {
    std::vector<RidgeLine> ridges;
    // Polygons whose plan boxes do not meet cannot overlap.
    for (const auto& [i, j] : PlanBoxIndex(polygons).MeetingPairs()) {
        const SurfacePolygon& first = polygons[static_cast<size_t>(i)];
        const SurfacePolygon& second = polygons[static_cast<size_t>(j)];
        SpaceSegment line;
        if (!first.Overlaps(second, kOverlapTolerance) || !first.IntersectionLine(second, line))
            continue;
        RidgeLine ridge{{}, {}, i, j};
        // Both polygons must yield a piece of the line; the pieces may differ, and the ridge keeps
        // each.
        if (ClipToPolygon(line.ToPlan(), first, ridge.onFirst) &&
            ClipToPolygon(line.ToPlan(), second, ridge.onSecond))
            ridges.push_back(ridge);
    }
    return ridges;
}
