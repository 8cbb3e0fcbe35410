#pragma once

// The parameter-space curve a face's loop tests run along for an edge use.

#include "IwCurve.h"
#include "IwEdgeuse.h"
#include "IwSurface.h"

#include <memory>

namespace nmtlib {

// The use's own trim curve, else its mate's, else (with dropMissing, held in dropped) its edge
// dropped into surface; null for a vertex use without one. Without dropMissing an edge use with
// neither curve gives 1001; a failing drop passes its status on.
long UseTrimCurve(const IwEdgeuse& use, const IwSurface& surface, bool dropMissing,
                  std::unique_ptr<IwCurve>& dropped, const IwCurve*& curve);

} // namespace nmtlib
