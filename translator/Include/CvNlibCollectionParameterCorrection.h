#pragma once

// Carrying a parameter-space trim curve from a surface's own parameters into those of its NURBS
// form, for surfaces whose NURBS parameterization differs from their own. Not re-entrant: the
// approximation reaches its point function through process-wide state.

#include "CvNlibCurve.h"
#include "CvNlibSurface.h"

#include "nlib/records.h"

// One NLib curve of the parameter plane (z = 0) carried over, in ws: the straight line between
// the mapped ends of an iso-parameter line, otherwise an approximation within tolerance of the
// mapped curve. 1005 for a surface that cannot correct its parameters.
long CorrectForNurbsParameterization(const CvNlibSurface* surface, const curve* uv,
                                     double tolerance, stacks* ws, curve*& out);

// A new composite curve (owned by the caller) with one corrected piece, in ws, per NURBS piece
// of uv split at its tangent breaks, in order; a piece is corrected stretch by stretch between its
// knots repeated degree times and the stretches joined again.
long CorrectForNurbsParameterization(const CvNlibSurface* surface, const CvNlibCurve* uv,
                                     double tolerance, stacks* ws, CvNlibCurve*& out);

// As the composite form above, with tolerance a distance in model space: the image of the carried
// curve on the surface stays within it of the image of uv, the fit's tolerance in the parameters
// following from how fast the surface runs in its NURBS parameters at points along uv.
long CorrectForNurbsParameterizationWithinModelTolerance(const CvNlibSurface* surface,
                                                         const CvNlibCurve* uv, double tolerance,
                                                         stacks* ws, CvNlibCurve*& out);
