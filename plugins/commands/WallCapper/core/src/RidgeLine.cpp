#include "RidgeLine.h"

namespace {

constexpr double kOverlapTolerance = 0.00001;

} // namespace

std::vector<RidgeLine> BuildRidgeLines(const std::vector<SurfacePolygon>& polygons) {
    std::vector<RidgeLine> ridges;
    for (size_t i = 0; i < polygons.size(); ++i) {
        for (size_t j = i + 1; j < polygons.size(); ++j) {
            SpaceSegment line;
            if (!polygons[i].Overlaps(polygons[j], kOverlapTolerance) ||
                !polygons[i].IntersectionLine(polygons[j], line))
                continue;
            RidgeLine ridge{{}, {}, static_cast<int32_t>(i), static_cast<int32_t>(j)};
            if (ClipToPolygon(line.ToPlan(), polygons[i], ridge.onFirst) &&
                ClipToPolygon(line.ToPlan(), polygons[j], ridge.onSecond))
                ridges.push_back(ridge);
        }
    }
    return ridges;
}
