/*
 * Evaluates a bicubic spline surface and turns a straight line in its parameter square into a
 * space curve. The line is cut wherever it crosses a knot line, because the surface is a single
 * polynomial only between knots. Each piece is sampled at seven points, converted to Bezier form
 * and joined to the one before, giving one spline with the line's own parameter.
 */
#include "spline_patch.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sx::bench {
namespace {

constexpr int kCubic = 3;
// Along a line both u and v are linear in t, so a product of a cubic in each has degree 6.
constexpr int kImageDegree = 2 * kCubic;
// Crossings closer than this (in the line's parameter) to each other or to an end make no piece.
constexpr double kShortestPiece = 1e-9;

// The span of clamped cubic knots holding parameter t of [0, 1]: the last span for t = 1.
int FindSpan(const std::vector<double>& knots, int points, double t) {
    // The search stops before knots[points], so t = 1 stays in the last span. With knots 0 0 0 0
    // 0.5 1 1 1 1 and 5 points, t = 0.5 gives span 4, the one to its right.
    const auto upper = std::upper_bound(knots.begin() + kCubic, knots.begin() + points, t);
    return static_cast<int>(upper - knots.begin()) - 1;
}

// The four cubic basis functions that do not vanish on span, at t.
std::array<double, kCubic + 1> CubicBasis(const std::vector<double>& knots, int span, double t) {
    std::array<double, kCubic + 1> basis{1.0};
    std::array<double, kCubic + 1> left{};
    std::array<double, kCubic + 1> right{};
    // The Cox-de Boor recurrence, raising the degree in place; saved carries the part of each
    // share that belongs to the next function. The divisors are knot differences that enclose the
    // span, so they are nonzero when the span has length.
    for (int j = 1; j <= kCubic; ++j) {
        left[j] = t - knots[span + 1 - j];
        right[j] = knots[span + j] - t;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            const double share = basis[r] / (right[r + 1] + left[j - r]);
            basis[r] = saved + right[r + 1] * share;
            saved = left[j - r] * share;
        }
        basis[j] = saved;
    }
    return basis;
}

Point Along(const Point& a, const Point& b, double t) {
    // This form gives a and b exactly at t = 0 and t = 1.
    return {(1.0 - t) * a[0] + t * b[0], (1.0 - t) * a[1] + t * b[1], 0.0};
}

// Where the line from a to b crosses the interior knot lines of knots in coordinate axis, as
// parameters of the line strictly inside (0, 1).
void AddCrossings(const std::vector<double>& knots, int points, double a, double b,
                  std::vector<double>& crossings) {
    // The line keeps this coordinate constant, so it crosses nothing and the division below would
    // be by zero.
    if (a == b)
        return;
    for (int i = kCubic + 1; i < points; ++i) {
        const double t = (knots[i] - a) / (b - a);
        if (t > 0.0 && t < 1.0)
            crossings.push_back(t);
    }
}

// The Bezier control points of degree 6 of the polynomial through values, taken at seven even
// steps of its parameter: the Bernstein collocation system solved by elimination with pivoting.
std::array<Point, kImageDegree + 1>
BezierThrough(const std::array<Point, kImageDegree + 1>& values) {
    constexpr int n = kImageDegree + 1;
    std::array<std::array<double, n>, n> matrix{};
    std::array<Point, n> right = values;
    for (int i = 0; i < n; ++i) {
        const double s = static_cast<double>(i) / kImageDegree;
        // Runs through 1, 6, 15, 20, 15, 6, 1 as k grows.
        double binomial = 1.0;
        for (int k = 0; k < n; ++k) {
            matrix[i][k] = binomial * std::pow(s, k) * std::pow(1.0 - s, kImageDegree - k);
            binomial = binomial * (kImageDegree - k) / (k + 1);
        }
    }
    for (int column = 0; column < n; ++column) {
        // Taking the largest entry as pivot keeps every factor within 1 in size; the right side
        // must be swapped along with the matrix.
        int pivot = column;
        for (int row = column + 1; row < n; ++row) {
            if (std::abs(matrix[row][column]) > std::abs(matrix[pivot][column]))
                pivot = row;
        }
        std::swap(matrix[column], matrix[pivot]);
        std::swap(right[column], right[pivot]);
        for (int row = column + 1; row < n; ++row) {
            const double factor = matrix[row][column] / matrix[column][column];
            for (int k = column; k < n; ++k)
                matrix[row][k] -= factor * matrix[column][k];
            for (int c = 0; c < 3; ++c)
                right[row][c] -= factor * right[column][c];
        }
    }
    std::array<Point, n> controls{};
    for (int row = n - 1; row >= 0; --row) {
        for (int c = 0; c < 3; ++c) {
            double sum = right[row][c];
            for (int k = row + 1; k < n; ++k)
                sum -= matrix[row][k] * controls[k][c];
            controls[row][c] = sum / matrix[row][row];
        }
    }
    // The ends are the values themselves, exactly.
    controls.front() = values.front();
    controls.back() = values.back();
    return controls;
}

} // namespace

std::vector<double> ClampedCubicKnots(int points) {
    std::vector<double> knots;
    for (int i = 0; i < points + kCubic + 1; ++i) {
        const int interior = i - kCubic;
        knots.push_back(interior <= 0 ? 0.0
                        : interior >= points - kCubic
                            ? 1.0
                            : static_cast<double>(interior) / (points - kCubic));
    }
    return knots;
}

// For 5 points the abscissae are 0, 1/6, 1/2, 5/6 and 1. Controls placed at them reproduce a
// linear function exactly.
double GrevilleAbscissa(const std::vector<double>& knots, int i) {
    return (knots[i + 1] + knots[i + 2] + knots[i + 3]) / kCubic;
}

Point SplineSurface::Evaluate(double u, double v) const {
    const int spanU = FindSpan(knots, points, u);
    const int spanV = FindSpan(knots, points, v);
    const auto basisU = CubicBasis(knots, spanU, u);
    const auto basisV = CubicBasis(knots, spanV, v);
    Point p{};
    for (int j = 0; j <= kCubic; ++j) {
        for (int i = 0; i <= kCubic; ++i) {
            // Controls are stored with u varying fastest, points to a row, and both directions
            // share one knot vector.
            const Point& control = controls[(spanV - kCubic + j) * points + spanU - kCubic + i];
            const double weight = basisU[i] * basisV[j];
            for (int c = 0; c < 3; ++c)
                p[c] += weight * control[c];
        }
    }
    return p;
}

// Both ends must lie in the unit square.
SplineCurve LineImage(const SplineSurface& surface, const Point& a, const Point& b) {
    std::vector<double> crossings;
    AddCrossings(surface.knots, surface.points, a[0], b[0], crossings);
    AddCrossings(surface.knots, surface.points, a[1], b[1], crossings);
    std::sort(crossings.begin(), crossings.end());
    std::vector<double> breaks{0.0};
    for (const double t : crossings) {
        // A line through a knot corner crosses in u and v at the same t, which must give one
        // break, not two.
        if (t - breaks.back() > kShortestPiece && 1.0 - t > kShortestPiece)
            breaks.push_back(t);
    }
    breaks.push_back(1.0);

    SplineCurve image;
    image.degree = kImageDegree;
    image.knots.assign(kImageDegree + 1, 0.0);
    for (std::size_t piece = 0; piece + 1 < breaks.size(); ++piece) {
        const double t0 = breaks[piece];
        const double t1 = breaks[piece + 1];
        std::array<Point, kImageDegree + 1> values{};
        for (int i = 0; i <= kImageDegree; ++i) {
            // Using t1 itself, free of rounding, makes this sample the same as the first one of
            // the next piece.
            const double t = i == kImageDegree ? t1 : t0 + (t1 - t0) * i / kImageDegree;
            const Point uv = Along(a, b, t);
            values[i] = surface.Evaluate(uv[0], uv[1]);
        }
        const auto controls = BezierThrough(values);
        // Later pieces leave out their first control, which equals the last one already stored.
        image.controls.insert(image.controls.end(), controls.begin() + (piece == 0 ? 0 : 1),
                              controls.end());
        // With one break at 0.5 there are 7 + 6 + 7 = 20 knots for 7 + 6 = 13 controls, as degree
        // 6 requires.
        image.knots.insert(image.knots.end(), t1 == 1.0 ? kImageDegree + 1 : kImageDegree, t1);
    }
    return image;
}

} // namespace sx::bench
