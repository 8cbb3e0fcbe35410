// The iso-parameter curves of a surface, exact: the net combined across with the basis values
// at the fixed parameter.
#pragma once

#include "curve_data.h"
#include "nlib/records.h"

namespace nlib {

// The curve of s (which has passed checkSurface) at the fixed parameter value: direction 1 fixes
// v and runs along u, direction 2 fixes u and runs along v. The curve keeps the knots and degree
// of its running direction. side chooses the limit at a knot of the fixed direction (1 from
// below, 2 from above). A status for a direction other than 1 or 2 or a value outside the range.
short isoCurve(const surface* s, short dir, double value, short side, CurveData& out);

} // namespace nlib
