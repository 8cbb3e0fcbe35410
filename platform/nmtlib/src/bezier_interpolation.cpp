/*
 * Finds Bezier control points from curve points by inverting, once per degree, the matrix that
 * maps controls to points. OfDegree builds and shares the inverses, ControlPoints multiplies the
 * values by one, and BezierPoint goes the other way, from controls to a point.
 */
#include "bezier_interpolation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <utility>

namespace nmtlib {

BezierInterpolation::BezierInterpolation(unsigned degree)
    : m_degree(degree), m_inverse((degree + 1) * (degree + 1), 0.0) {
    const unsigned n = degree + 1;
    // Gauss-Jordan elimination with partial pivoting of [collocation | identity].
    std::vector<double> matrix(n * n);
    // Row i holds the Bernstein polynomials at s = i / degree: for degree 2, row 1 is 0.25, 0.5,
    // 0.25.
    for (unsigned i = 0; i < n; ++i) {
        const double s = static_cast<double>(i) / degree;
        double binomial = 1.0;
        for (unsigned k = 0; k < n; ++k) {
            matrix[i * n + k] = binomial * std::pow(s, k) * std::pow(1.0 - s, degree - k);
            binomial = binomial * (degree - k) / (k + 1);
        }
        m_inverse[i * n + i] = 1.0;
    }
    for (unsigned column = 0; column < n; ++column) {
        unsigned pivot = column;
        for (unsigned row = column + 1; row < n; ++row)
            if (std::abs(matrix[row * n + column]) > std::abs(matrix[pivot * n + column]))
                pivot = row;
        for (unsigned k = 0; k < n; ++k) {
            // Both halves get the same row operations; that is what turns the identity into the
            // inverse.
            std::swap(matrix[column * n + k], matrix[pivot * n + k]);
            std::swap(m_inverse[column * n + k], m_inverse[pivot * n + k]);
        }
        const double scale = 1.0 / matrix[column * n + column];
        for (unsigned k = 0; k < n; ++k) {
            matrix[column * n + k] *= scale;
            m_inverse[column * n + k] *= scale;
        }
        for (unsigned row = 0; row < n; ++row) {
            // Saved first, because the loop below changes this very element.
            const double factor = matrix[row * n + column];
            if (row == column || factor == 0.0)
                continue;
            for (unsigned k = 0; k < n; ++k) {
                matrix[row * n + k] -= factor * matrix[column * n + k];
                m_inverse[row * n + k] -= factor * m_inverse[column * n + k];
            }
        }
    }
}

const BezierInterpolation& BezierInterpolation::OfDegree(unsigned degree) {
    static std::array<BezierInterpolation, kMaxBezierDegree> interpolations;
    static std::array<std::once_flag, kMaxBezierDegree> made;
    // The degree must be 1 to kMaxBezierDegree, as it indexes both arrays. Each degree has its own
    // flag, so concurrent first callers build it once and wait for it.
    std::call_once(made[degree - 1],
                   [degree] { interpolations[degree - 1] = BezierInterpolation(degree); });
    return interpolations[degree - 1];
}

void BezierInterpolation::ControlPoints(const IwVector3d* values, IwVector3d* controls) const {
    const unsigned n = m_degree + 1;
    // The ends are copied, not summed, to keep rounding out of them. Controls are written while
    // values are still being read, so the two arrays must not overlap. For degree 2, the values 0,
    // 1, 0 give the controls 0, 2, 0.
    controls[0] = values[0];
    for (unsigned i = 1; i < m_degree; ++i) {
        IwVector3d sum;
        for (unsigned k = 0; k < n; ++k)
            sum = sum + values[k] * m_inverse[i * n + k];
        controls[i] = sum;
    }
    controls[m_degree] = values[m_degree];
}

IwVector3d BezierPoint(const IwVector3d* controls, unsigned degree, double s) {
    std::array<IwVector3d, kMaxBezierDegree + 1> points;
    std::copy(controls, controls + degree + 1, points.begin());
    // Each level blends neighbours in place; going upwards, points[i + 1] still belongs to the
    // previous level. Controls 0, 2, 0 at s = 0.5 become 1, 1 and then 1.
    for (unsigned level = degree; level > 0; --level)
        for (unsigned i = 0; i < level; ++i)
            points[i] = points[i] * (1.0 - s) + points[i + 1] * s;
    return points[0];
}

} // namespace nmtlib
