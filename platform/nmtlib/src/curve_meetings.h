#pragma once

// Where two curves meet: crossings, touchings and the points of stretches where they run
// together, each located to within the tolerance.

#include "IwExtent.h"
#include "IwTA.h"
#include "IwVector.h"
#include "nlib/records.h"

#include <vector>

class IwCurve;

namespace nmtlib {

// A box holding curve over interval, from the control polygon of that piece: known is false
// (and box untouched) for curves other than B-splines.
long HullBox(const IwCurve& curve, const IwExtent1d& interval, bool& known, IwExtent3d& box);

struct CurveMeeting {
    double first = 0.0;
    double second = 0.0;
    IwVector3d point;
};

// Finds where first over firstInterval meets other curves: the pairs of parameters at which
// the curves come within tolerance of each other at a local closest approach. Two B-spline
// curves are cut into pieces whose control polygons' boxes come within tolerance until both
// pieces are nearly straight, each such pair giving a start for the search; other curves are
// tessellated, every pair of chords that come close giving one. First is cut into its knot
// spans (or tessellated) once, for all the curves it is met with.
class CurveMeetingFinder {
public:
    CurveMeetingFinder(const IwCurve& first, const IwExtent1d& firstInterval, double tolerance)
        : m_first(first), m_firstInterval(firstInterval), m_tolerance(tolerance) {}

    // Appends the meetings with second over secondInterval.
    long Find(const IwCurve& second, const IwExtent1d& secondInterval,
              IwTA<CurveMeeting>& meetings);

    // A piece of a B-spline curve within one knot span with the box of its control polygon,
    // which holds it. The polygon is kept in homogeneous form (x w, y w, z w, w), so that the
    // halves of a piece come from it by subdivision.
    struct Piece {
        IwExtent1d interval;
        std::vector<hpoint> polygon;
        IwExtent3d box;
        IwVector3d start;
        IwVector3d end;
        // The polygon strays from its chord by at most a twentieth of the chord's length.
        bool flat = false;
        int depth = 0;
    };

private:
    struct Polyline {
        IwTA<double> parameters;
        IwTA<IwVector3d> points;
    };

    static long Tessellated(const IwCurve& curve, const IwExtent1d& interval, Polyline& polyline);
    long FindByTessellation(const IwCurve& second, const IwExtent1d& secondInterval,
                            IwTA<CurveMeeting>& meetings);
    long FindBySpans(const IwCurve& second, const IwExtent1d& secondInterval,
                     IwTA<CurveMeeting>& meetings);
    long SearchFlatPair(const IwCurve& second, const IwExtent1d& secondInterval, const Piece& a,
                        const Piece& b, IwTA<CurveMeeting>& meetings) const;
    // Appends the meeting searched from (s, t) when it lies within tolerance.
    long AddMeeting(const IwCurve& second, const IwExtent1d& secondInterval, double s, double t,
                    double distance, IwTA<CurveMeeting>& meetings) const;

    const IwCurve& m_first;
    IwExtent1d m_firstInterval;
    double m_tolerance;
    bool m_tessellated = false;
    Polyline m_polyline;
    bool m_cut = false;
    std::vector<Piece> m_spans;
    // The box of all of first's spans.
    IwExtent3d m_box;
};

} // namespace nmtlib
