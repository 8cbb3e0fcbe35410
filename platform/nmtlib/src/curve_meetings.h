#pragma once

// Where two curves meet: crossings, touchings and the points of stretches where they run
// together, each located to within the tolerance.

#include "IwExtent.h"
#include "IwTA.h"
#include "IwVector.h"

class IwCurve;

namespace nmtlib {

struct CurveMeeting {
    double first = 0.0;
    double second = 0.0;
    IwVector3d point;
};

// Appends the meetings of first over firstInterval with second over secondInterval: the pairs
// of parameters at which the curves come within tolerance of each other at a local closest
// approach, found from every pair of chords of the two curves' tessellations that come close.
long FindCurveMeetings(const IwCurve& first, const IwExtent1d& firstInterval, const IwCurve& second,
                       const IwExtent1d& secondInterval, double tolerance,
                       IwTA<CurveMeeting>& meetings);

} // namespace nmtlib
