#pragma once

// The points of a face's loops in a surface's parameters, one loop after the other, as the
// finders of the face's side of each loop follow them.

#include "CvStdVector.h"

#include "nlib/records.h"

#include <cmath>
#include <utility>

struct LoopPaths {
    CvStdVector<point> points;
    // Where each loop's points end in points.
    CvStdVector<unsigned> ends;

    unsigned Begin(unsigned loop) const { return loop == 0 ? 0 : ends[loop - 1]; }
    // Whether the loop's ends lie a period apart in the first parameter (in the second, inV).
    bool RunsRound(unsigned loop, double period, bool inV = false) const {
        const point& first = points[Begin(loop)];
        const point& last = points[ends[loop] - 1];
        return period > 0.0 && std::fabs(inV ? last.y - first.y : last.x - first.x) > 0.5 * period;
    }
    void Exchange() {
        for (point& p : points)
            std::swap(p.x, p.y);
    }
};
