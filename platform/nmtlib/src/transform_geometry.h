#pragma once

// Carrying points and directions by a placement after a scaling of their coordinates.

#include "IwAxis2Placement.h"

namespace nmtlib {

IwVector3d TransformedPoint(const IwAxis2Placement& placement, const IwVector3d* scale,
                            const IwVector3d& point);
IwVector3d TransformedVector(const IwAxis2Placement& placement, const IwVector3d* scale,
                             const IwVector3d& vector);

} // namespace nmtlib
