#pragma once

// A curve dropped into the parameter plane of a surface, with the image made to the tolerance
// or only outlined.

#include "IwContext.h"
#include "IwExtent.h"
#include "IwTA.h"

class IwBSplineCurve;
class IwCurve;
class IwSurface;

namespace nmtlib {

// How the image of a drop is made: spans fitted until they follow the curve within the
// tolerance, or the polyline through the feet of the curve's samples alone (an outline, enough
// to tell on which side of a boundary points well away from it lie).
enum class DropImage { Fitted, Outline };

// IwSurface::DropCurve with the image made as asked. An outline's distance is not measured: 0,
// but for a straight curve on a flat patch, which drops in closed form either way.
long DropCurve(const IwSurface& surface, const IwContext& context, const IwExtent2d& domain,
               const IwCurve& curve, const IwExtent1d& interval, double tolerance, DropImage image,
               double& distance, IwTA<IwBSplineCurve*>& uvCurves);

// Appends made to curves when status is 1000. On a failure (status, or the list refusing made,
// which is then deleted) deletes the curves appended since curves held first of them and
// answers it.
long AppendPiece(long status, IwBSplineCurve* made, unsigned long first,
                 IwTA<IwBSplineCurve*>& curves);

} // namespace nmtlib
