#pragma once

// IwCompositeCurve: the kit's tools for curves joined end to end. Of them, this kit offers the
// orientation of a closed chain of curves seen along a direction.

#include "IwCurve.h"
#include "IwTA.h"
#include "IwTypes.h"
#include "IwVector.h"

class IwCompositeCurve {
public:
    // How the loop formed by curves, curve i used forward when directions[i] is 1 and backward
    // when it is 2, turns when projected along direction: 1 counterclockwise round it (seen from
    // its tip), 2 clockwise, 0 when the projected loop does not close (a gap between consecutive
    // ends, or between the last end and the first start, above 1e-4 × the projection's box
    // diagonal) or encloses no area. 1001 for no curves, a direction of zero length, or a
    // directions array without one entry (1 or 2) per curve; the curves' failures are passed on.
    static long ComputeProjectedLoopOrientation(const IwTA<IwCurve*>& curves,
                                                const IwTA<IwOrTy>& directions,
                                                const IwVector3d& direction, IwOrTy& orientation);
};
