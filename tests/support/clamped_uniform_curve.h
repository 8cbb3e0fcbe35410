#pragma once

// The clamped B-spline of a degree over given control points with uniform knots over [0, 1]:
// the curve the kit tests build their shapes from. Of degree 1 it runs through its points,
// point i at i / (n - 1).

#include "IwBSplineCurve.h"

#include <vector>

namespace sx::test {

// The kit's status; made is null when the kit refuses the curve.
inline long MakeClampedUniform(const IwContext& context, unsigned dim, unsigned long degree,
                               const IwTA<IwVector3d>& control, IwBSplineCurve*& made) {
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
    const unsigned long spans = control.GetSize() - degree;
    for (unsigned long i = 0; i <= spans; ++i) {
        knots.Add(static_cast<double>(i) / static_cast<double>(spans));
        multiplicities.Add(i == 0 || i == spans ? degree + 1 : 1);
    }
    made = nullptr;
    return IwBSplineCurve::CreateCanonical(context, dim, degree, control, knots, multiplicities,
                                           nullptr, made);
}

} // namespace sx::test
