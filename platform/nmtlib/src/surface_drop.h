#pragma once

// The pieces of a curve dropped into the parameter plane of a surface (IwSurface::DropCurve), as
// the drop and its memo append them.

#include "IwTA.h"

class IwBSplineCurve;

namespace nmtlib {

// Appends made to curves when status is 1000. On a failure (status, or the list refusing made,
// which is then deleted) deletes the curves appended since curves held first of them and
// answers it.
long AppendPiece(long status, IwBSplineCurve* made, unsigned long first,
                 IwTA<IwBSplineCurve*>& curves);

} // namespace nmtlib
