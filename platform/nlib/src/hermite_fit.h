// Approximation of a curve known only by its points and first derivatives as
// a non-rational cubic: equal Hermite pieces, doubled in number until every
// piece is within tolerance of the curve.
#pragma once

#include "nlib/records.h"

#include <functional>

namespace nlib {

// The point and the first derivative at t; false when the curve cannot be evaluated there.
using CurveSampler = std::function<bool(double t, point& p, point& d)>;

// Fits [a, b] of the sampled curve into out (storage from ws), labelled over [a, b]. Fails
// with a status when a sample fails or 4096 pieces do not reach the tolerance.
short fitHermite(const CurveSampler& sample, double a, double b, double tolerance, curve* out,
                 stacks* ws);

// A sampler whose derivative is a central difference of the points of a routine.
CurveSampler differencedSampler(std::function<bool(double t, point& p)> evaluate, double a,
                                double b);

} // namespace nlib
