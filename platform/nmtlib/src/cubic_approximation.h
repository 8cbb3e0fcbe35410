#pragma once

// Approximation of any curve by a cubic B-spline within a tolerance: Hermite pieces from the
// curve's points and one-sided first derivatives, sized so that they follow the curve.

#include "IwBSplineCurve.h"
#include "IwCurve.h"

#include <vector>

namespace nmtlib {

// A cubic Bezier piece over [a, b]; smoothStart when it starts with the derivative the piece
// before it ends with.
struct CubicPiece {
    double a;
    double b;
    IwVector3d control[4];
    bool smoothStart = false;
};

// The cubic B-spline of dimension dim through pieces that join end to end (at least one): each
// interior joint a knot of multiplicity 3, so that the pieces keep their own end derivatives, or
// of multiplicity 2 where the later piece starts smoothly.
long MakeCubicCurve(const IwContext& context, unsigned dim, const std::vector<CubicPiece>& pieces,
                    IwBSplineCurve*& curve);

// The cubic over interval, jointed at the curve's knots and between pieces sized to the tolerance;
// achieved, when given, receives the largest deviation found at the pieces' check points. 1001
// when a piece would have to be shorter than 2^-12 of its span; the curve's own failures are
// passed on.
long ApproximateByCubics(const IwContext& context, const IwCurve& curve, const IwExtent1d& interval,
                         double tolerance, IwBSplineCurve*& result, double* achieved);

// The same between breaks (increasing, at least two), each a joint of the result; a piece may be
// as short as 2^-maxHalvings of the span between its breaks.
long ApproximateByCubics(const IwContext& context, const IwCurve& curve,
                         const std::vector<double>& breaks, unsigned maxHalvings, double tolerance,
                         IwBSplineCurve*& result, double* achieved);

} // namespace nmtlib
