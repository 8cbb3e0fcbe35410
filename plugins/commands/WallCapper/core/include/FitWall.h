// A selected wall as the fitting reads it: its fitted line (the centre line
// or a face), its arc for a round wall, extensions, heights as read and as
// computed, and the height samples of each pass; with the geometry along the
// fitted line.
#pragma once

#include "PlanVector.h"

#include <cstdint>
#include <vector>

// No upper height at a sample.
inline constexpr double kNoUpper = 1.1754943508222875e-38;

// One point along a wall that gets a height.
struct HeightSample {
    double offset = 0;
    PlanVector point;
    // An existing peak: its item's offset and side as read, which find it
    // again among the wall's items.
    double itemOffset = 0;
    bool itemOfTop = false;
    double heightRead = 0;
    double height = 0;
    bool uncovered = false;
    bool existing = false;
    bool skip = false;
    double upper = 0;
    bool higherBefore = false;

    bool HasUpper() const { return upper != kNoUpper; }
};

struct FitWall {
    intptr_t wall = 0;
    bool isRound = false;
    bool radialOut = false;
    PlanVector start, end;
    double arcStart = 0, arcSweep = 0;
    PlanVector centre;
    double radius = 0;
    double thickness = 0;
    double startExtension = 0, endExtension = 0;
    double startTop = 0, startBottom = 0, endTop = 0, endBottom = 0;
    double origStartTop = 0, origStartBottom = 0, origEndTop = 0, origEndBottom = 0;
    std::vector<HeightSample> topSamples, bottomSamples;

    double Length() const;
    double OffsetOf(const PlanVector& p) const;
    PlanVector PointAtOffset(double s) const;
    // The unit direction toward the end at p.
    PlanVector TangentAt(const PlanVector& p) const;
    // Where the edge crosses the fitted line, away from its ends.
    bool CrossingWith(const PlanSegment& edge, PlanVector& out) const;
    // A new sample at p: skipped until the heights are sampled.
    HeightSample SampleAt(const PlanVector& p) const;
};

// The selected walls (types 68 and 89) with the fitted line of the choice:
// 0 the centre line, 1 the face left of the start-to-end direction, 2 the
// face right of it; the wall's peaks are its first samples.
std::vector<FitWall> CollectWalls(int32_t wallLine);
