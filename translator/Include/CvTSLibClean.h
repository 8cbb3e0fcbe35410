#pragma once

// Cleaning through the kit: geometry passed once into the kit and back, so that it comes out
// rebuilt by the kit road's healing (B-reps) or as one NURBS curve (curves). For the host
// application; the translator itself does not call them.

#include "CvStdAutoPtr.h"

#include "nlib/records.h"

class CvNlibAbstractSolid;
class CvNlibCurve;
class IwBrep;
class IwContext;

// A fresh kit B-rep in context, owned by the caller, made from brep's object-model form.
// 1001 when that form is neither a B-rep nor a non-manifold B-rep; otherwise the status of the
// first step that fails, out then null.
long CvTSLibBrepClean(const IwContext& context, const IwBrep* brep, double tolerance, IwBrep*& out);

// curve, of any kind, as one NURBS curve whose data lives in stack; out is left alone on
// failure.
long CvNlibCurveCleanViaTSLib(const CvNlibCurve* curve, double tolerance, stacks* stack,
                              CvStdAutoPtr<CvNlibCurve>& out);

// Cleans every edge curve of the solid's store in place, in edge order; the first failure ends
// the work and is returned, the edges cleaned before it keep their new curves. Every solid and
// shell sharing the store sees the cleaned edges.
long CvNlibBrepEdgesCleanViaTSLib(CvNlibAbstractSolid* solid, double tolerance, stacks* stack);
