#pragma once

// Approximation of any curve by a cubic or quintic B-spline within a tolerance: Hermite pieces
// from the curve's points and one-sided derivatives, sized so that they follow the curve.

#include "IwBSplineCurve.h"
#include "IwCurve.h"

#include <vector>

namespace nmtlib {

// A Bezier piece of degree 2m + 1 over [a, b] that Hermite interpolation of the curve's points
// and first m derivatives at its ends makes; smoothStart when it starts with the derivatives the
// piece before it ends with.
template <int m> struct HermitePiece {
    static constexpr int degree = 2 * m + 1;
    double a;
    double b;
    IwVector3d control[degree + 1];
    bool smoothStart = false;
};

using CubicPiece = HermitePiece<1>;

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

// The same by quintic pieces from the curve's points and first and second derivatives, which the
// curve must give: far fewer pieces than cubics where the tolerance is tight. Pieces join C2
// within a span between breaks, and at the breaks whose smoothBreaks entry (one per break) is
// true, where the curve's second derivative is continuous.
long ApproximateByQuintics(const IwContext& context, const IwCurve& curve,
                           const std::vector<double>& breaks, const std::vector<bool>& smoothBreaks,
                           unsigned maxHalvings, double tolerance, IwBSplineCurve*& result,
                           double* achieved);

} // namespace nmtlib
