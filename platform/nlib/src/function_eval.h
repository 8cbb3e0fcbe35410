// Evaluation of scalar B-spline functions (cfunction records).
#pragma once

#include "nlib/approximation.h"

namespace nlib {

// The most spans a fitted function may have.
constexpr long maxFunctionSpans = 1L << 20;

// The value and the first derivative of f at s, with the side flag and the
// range margin of curve evaluation.
short evaluateFunction(const cfunction* f, double s, short side, double& value, double& slope);

} // namespace nlib
