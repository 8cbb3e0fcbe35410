#pragma once

// A sphere as a kit B-spline surface, built through NLib: the meridian half circle turned a whole
// turn about the z axis through the centre.

#include "IwBSplineSurface.h"
#include "IwContext.h"
#include "IwVector.h"

// The sphere about centre with radius, allocated in context and owned by the caller. 1001 when
// NLib refuses to build it (a radius that is not positive, for one), 1002 when memory runs out
// (a kit allocation reported to the kit's error hook); sphere is null on every failure.
long CvMakeSphere(const IwContext& context, const IwVector3d& centre, double radius,
                  IwBSplineSurface*& sphere);
