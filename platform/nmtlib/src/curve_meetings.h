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

// Finds where first over firstInterval meets other curves: the pairs of parameters at which
// the curves come within tolerance of each other at a local closest approach, found from every
// pair of chords of the two curves' tessellations that come close. First is tessellated once,
// for all the curves it is met with.
class CurveMeetingFinder {
public:
    CurveMeetingFinder(const IwCurve& first, const IwExtent1d& firstInterval, double tolerance)
        : m_first(first), m_firstInterval(firstInterval), m_tolerance(tolerance) {}

    // Appends the meetings with second over secondInterval.
    long Find(const IwCurve& second, const IwExtent1d& secondInterval,
              IwTA<CurveMeeting>& meetings);

private:
    struct Polyline {
        IwTA<double> parameters;
        IwTA<IwVector3d> points;
    };

    static long Tessellated(const IwCurve& curve, const IwExtent1d& interval, Polyline& polyline);

    const IwCurve& m_first;
    IwExtent1d m_firstInterval;
    double m_tolerance;
    bool m_tessellated = false;
    Polyline m_polyline;
};

} // namespace nmtlib
