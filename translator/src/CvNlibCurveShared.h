#pragma once

// What the curve kinds share: the ordering of arc angles, the mirrored systems of reversed
// arcs, and the finishing of NURBS forms of curves that keep a reversal flag and a matrix.

#include "CvCoordinateSystem.h"
#include "CvStdString.h"
#include "CvStdVector.h"

#include "nlib/records.h"

// The name under which the curve sources report to the error hook.
inline constexpr const char* kCurveSourceFile = ".\\src\\CvNlibCurve";

// Makes start not negative and end greater than start by whole turns; angles are not reduced
// from above. 1001 for values that cannot be ordered: not numbers, or so large that a turn does
// not change them.
long NormalizeArcAngles(double& start, double& end);

// The system with the same origin and X axis and the opposite Y axis, in which the point at -t
// of an arc is the point at t of the arc in system.
long MirroredArcSystem(const CvCoordinateSystem& system, CvCoordinateSystem& mirrored);

// The mirrored system of a reversed circular or elliptic arc and its range [-end, -start],
// moved by whole turns so that it starts at or above 0 and ends above its start.
long ReverseArc(const CvCoordinateSystem& system, double start, double end,
                CvCoordinateSystem& mirrored, double& reversedStart, double& reversedEnd);

// Moves the system of an arc with two radii along its X and Y axes, which scale with the axes.
long TransformArcSystem(CvCoordinateSystem& system, const rmatrix* m, double& xRadius,
                        double& yRadius);

// Reverses out in place when reversed and applies m unless it is empty: 1000, or 1001 when NLib
// cannot reverse the curve.
long ApplyOrientationAndTransformation(curve* out, bool reversed, const rmatrix& m, stacks* ws);

// The pieces (in ws) joined, in order, into one new curve in ws: a copy of a single piece, else
// the pieces chained within tolerance. 1001 when there are none or NLib cannot join them.
long JoinNurbsPieces(stacks* ws, double tolerance, const CvStdVector<curve*>& pieces, curve*& out);

class CvNlibCurve;

// The name of a curve kind that wraps base: prefix before the base's name. 1001 without a base.
long BaseTypeString(const char* prefix, const CvNlibCurve* base, CvStdString& text);
