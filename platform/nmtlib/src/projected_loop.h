#pragma once

// ProjectedLoop: points along a chain of curves projected onto a plane, for the sense in which
// the loop they form turns. Each curve adds points from its start to its end (or back); its last
// point is left to the next curve, and the distances between consecutive curves' ends, the last
// one's back to the first one's start included, make the loop's gap.

#include "IwCurve.h"
#include "IwExtent.h"
#include "IwTypes.h"

#include <vector>

namespace nmtlib {

class ProjectedLoop {
public:
    // Projection along direction (not null) onto the plane through the origin square to it, with
    // axes x and y such that x, y, direction are right-handed; direction (0, 0, 1) keeps x and y.
    ProjectedLoop(const IwVector3d& direction, unsigned samplesPerCurve);

    // Adds samples along curve over its natural interval; the curve's failures are passed on.
    long AddCurve(const IwCurve& curve, bool forward);

    // 1 counterclockwise round the direction, 2 clockwise, 0 when the loop's gap is above
    // 1e-4 × size or its area is at most 1e-12 × size².
    IwOrTy Orientation(double size) const;
    // The projected points' box.
    IwExtent2d Box() const;

private:
    IwVector2d Project(const IwVector3d& point) const;
    // Adds a curve's first point, the gap from the previous curve's end taken.
    void AddStart(const IwVector2d& point);

    IwVector3d m_x;
    IwVector3d m_y;
    unsigned m_samples;
    std::vector<IwVector2d> m_points;
    IwVector2d m_end;
    double m_gap = 0.0;
};

} // namespace nmtlib
