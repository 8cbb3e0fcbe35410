#pragma once

// Shape questions about a surface that subclasses answer from a cache.

#include "IwSurface.h"

#include <functional>

namespace nmtlib {

// The lowest continuity across the interior knot lines of direction, as
// IwSurface::CalculateContinuities answers it, without asking fault injection.
long SurfaceContinuities(const IwSurface& surface, IwSurfParamType direction,
                         IwContinuityType& continuity);

// Whether the knots of surface in the running direction keep every iso-line that runs in it C2
// (false for a surface other than a B-spline). A B-spline is p - m times continuously
// differentiable across a knot of multiplicity m, and so is each of its surface's iso-lines:
// knots of multiplicity at most p - 2 keep the line C2. The iso-lines share those knots, so the
// answer holds for all of them.
long KnotsKeepLinesC2(const IwSurface& surface, IwSurfParamType running, bool& smooth);

// The start, middle and end of the iso-line of type at value, into points[0..2].
using IsoChordPoints = std::function<long(IwSurfParamType type, double value, IwVector3d* points)>;
// Those points as the iso-line itself gives them.
long IsoLineChordPoints(const IwSurface& surface, IwSurfParamType type, double value,
                        IwVector3d* points);
// IwSurface::IsSingularity, with the points of the chords it measures first found by points.
bool Singularity(const IwSurface& surface, const IwVector2d& uv, double tolerance,
                 IwSurfParamType& direction, const IsoChordPoints& points);

} // namespace nmtlib
