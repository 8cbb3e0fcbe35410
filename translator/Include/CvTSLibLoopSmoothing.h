#pragma once

// Smoothing of piecewise-linear chains. Exchange files often describe a smooth boundary as a
// long chain of short straight pieces; such a chain is replaced by a few smooth curves fitted
// through its corners, broken at sharp corners and around long straight segments so that real
// corners and long edges survive.

#include "CvAbstractMessageLogger.h"
#include "CvStdVector.h"

#include "IwContext.h"

class IwBSplineCurve;

// When every curve of curves (the caller's, changed in place) is straight within tolerance and
// the chain has at least ten corners apart by more than tolerance, replaces the curves by the
// fitted curves of dimension (2 or 3) in context, each carrying the first curve's attributes,
// deletes the old ones and logs "Loop replaced with smooth approximation" at severity 1. A chain
// that is not piecewise linear, is too short or cannot be fitted stays as it was. 1000 whether
// or not the chain was replaced; 1001 for a null curve in the chain or a failing distance
// computation, 1002 when memory runs out, a kit status from reading a control polygon, or the
// logger's status (the replacement is made by then).
long DetectAndSmoothPiecewiseLinearLoop(const IwContext& context, unsigned dimension,
                                        CvAbstractMessageLogger& logger,
                                        CvStdVector<IwBSplineCurve*>& curves, double tolerance);
