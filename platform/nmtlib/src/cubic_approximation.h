#pragma once

// Approximation of any curve by a cubic B-spline within a tolerance: Hermite pieces from the
// curve's points and one-sided first derivatives, halved until they follow the curve.

#include "IwBSplineCurve.h"
#include "IwCurve.h"

#include <vector>

namespace nmtlib {

// A cubic Bezier piece over [a, b].
struct CubicPiece {
    double a;
    double b;
    IwVector3d control[4];
};

// The cubic B-spline of dimension dim through pieces that join end to end (at least one): each
// interior joint a knot of multiplicity 3, so that the pieces keep their own end derivatives.
long MakeCubicCurve(const IwContext& context, unsigned dim, const std::vector<CubicPiece>& pieces,
                    IwBSplineCurve*& curve);

// The cubic over interval, jointed at the curve's knots and wherever a piece had to be halved;
// achieved, when given, receives the largest deviation found at the pieces' check points. 1001
// when a piece needs more than 12 halvings; the curve's own failures are passed on.
long ApproximateByCubics(const IwContext& context, const IwCurve& curve, const IwExtent1d& interval,
                         double tolerance, IwBSplineCurve*& result, double* achieved);

// The same between breaks (increasing, at least two), each a joint of the result; a piece may be
// halved up to maxHalvings times.
long ApproximateByCubics(const IwContext& context, const IwCurve& curve,
                         const std::vector<double>& breaks, unsigned maxHalvings, double tolerance,
                         IwBSplineCurve*& result, double* achieved);

} // namespace nmtlib
