// The lines where two overlapping source faces meet: their planes' line of
// intersection clipped to each face in plan.
#pragma once

#include "PlanVector.h"
#include "SurfacePolygon.h"

#include <cstdint>
#include <vector>

struct RidgeLine {
    PlanSegment onFirst;
    PlanSegment onSecond;
    int32_t first = 0;
    int32_t second = 0;
};

// One ridge line for every pair i < j of overlapping polygons whose planes
// meet in a line that both clip, in ascending order of the pairs.
std::vector<RidgeLine> BuildRidgeLines(const std::vector<SurfacePolygon>& polygons);
