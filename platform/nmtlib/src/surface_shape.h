#pragma once

// Shape questions about a surface that subclasses answer from a cache.

#include "IwSurface.h"

namespace nmtlib {

// The lowest continuity across the interior knot lines of direction, as
// IwSurface::CalculateContinuities answers it, without asking fault injection.
long SurfaceContinuities(const IwSurface& surface, IwSurfParamType direction,
                         IwContinuityType& continuity);

} // namespace nmtlib
