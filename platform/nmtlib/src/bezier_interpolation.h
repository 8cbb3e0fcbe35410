#pragma once

// The Bezier form of a polynomial curve known by its points at even steps of its parameter.

#include "IwVector.h"

#include <vector>

namespace nmtlib {

// The highest degree served.
constexpr unsigned kMaxBezierDegree = 15;

class BezierInterpolation {
public:
    // For polynomials of degree 1 to kMaxBezierDegree, known at the degree + 1 parameters i /
    // degree of [0, 1].
    explicit BezierInterpolation(unsigned degree);

    unsigned Degree() const { return m_degree; }

    // The degree + 1 control points of the polynomial through values; the end points are the
    // end values themselves, so that pieces made from shared end values join exactly.
    void ControlPoints(const IwVector3d* values, IwVector3d* controls) const;

private:
    unsigned m_degree;
    // The inverse of the Bernstein collocation matrix, row by row.
    std::vector<double> m_inverse;
};

// The point at s of [0, 1] of the Bezier curve of degree + 1 controls (de Casteljau's scheme), the
// degree at most kMaxBezierDegree.
IwVector3d BezierPoint(const IwVector3d* controls, unsigned degree, double s);

} // namespace nmtlib
