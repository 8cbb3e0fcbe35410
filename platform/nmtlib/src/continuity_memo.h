#pragma once

// The continuities of B-spline surfaces found lately, by the numbers of their records: each
// conversion of a face makes its surface anew from the same data, and finding a surface's
// continuity evaluates it on both sides of every knot line along many iso-lines.

#include "IwSurface.h"

namespace nmtlib {

class ContinuityMemo {
public:
    // SurfaceContinuities of surface in direction, recalled when the same numbers were asked
    // lately, else found and kept (a failure is not kept).
    static long Continuities(const IwSurface& surface, IwSurfParamType direction,
                             IwContinuityType& continuity);
    // Forgets every continuity kept.
    static void Forget();
};

} // namespace nmtlib
