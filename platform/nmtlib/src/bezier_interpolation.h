#pragma once

// The Bezier form of a polynomial curve known by its points at even steps of its parameter.

#include "IwVector.h"

#include <vector>

namespace nmtlib {

// The highest degree served.
constexpr unsigned kMaxBezierDegree = 15;

class BezierInterpolation {
public:
    // The interpolation for polynomials of degree 1 to kMaxBezierDegree, known at the degree + 1
    // parameters i / degree of [0, 1]; worked out on first use.
    static const BezierInterpolation& OfDegree(unsigned degree);

    // Empty until assigned one of those.
    BezierInterpolation() = default;

    // The degree + 1 control points of the polynomial through values; the end points are the
    // end values themselves, so that pieces made from shared end values join exactly.
    void ControlPoints(const IwVector3d* values, IwVector3d* controls) const;

private:
    explicit BezierInterpolation(unsigned degree);

    unsigned m_degree = 0;
    // The inverse of the Bernstein collocation matrix, row by row.
    std::vector<double> m_inverse;
};

// The point at s of [0, 1] of the Bezier curve of degree + 1 controls (de Casteljau's scheme), the
// degree at most kMaxBezierDegree.
IwVector3d BezierPoint(const IwVector3d* controls, unsigned degree, double s);

} // namespace nmtlib
