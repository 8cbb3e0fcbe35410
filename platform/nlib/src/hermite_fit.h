// Approximation of a curve known only by its points and first derivatives as
// a non-rational cubic: equal Hermite pieces, doubled in number until every
// piece is within tolerance of the curve.
#pragma once

#include "nlib/records.h"

#include <functional>

namespace nlib {

// The point at t; false when the curve cannot be evaluated there.
using CurvePoint = std::function<bool(double t, point& p)>;
// The first derivative at t, where the curve's point is p; false when there is none.
using CurveSlope = std::function<bool(double t, const point& p, point& d)>;

// A curve as the fit samples it: the tests inside a piece need only its points, the piece ends
// also the derivatives.
struct CurveSampler {
    CurvePoint point;
    CurveSlope slope;
};

// Fits [a, b] of the sampled curve into out (storage from ws), labelled over [a, b]. Fails
// with a status when a sample fails or 4096 pieces do not reach the tolerance. Each point is
// evaluated once however many times the pieces are doubled.
short fitHermite(const CurveSampler& sample, double a, double b, double tolerance, curve* out,
                 stacks* ws);

// A sampler whose derivative is a central difference of the points of a routine.
CurveSampler differencedSampler(CurvePoint evaluate, double a, double b);

} // namespace nlib
