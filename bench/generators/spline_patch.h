#pragma once

// The cubic B-spline surfaces of the generated exchange files, and the exact image on such a
// surface of a straight line of its parameter plane: the model-space curve that goes with a
// straight parameter-space trimming curve.

#include <array>
#include <vector>

namespace sx::bench {

using Point = std::array<double, 3>;

// The knots of a clamped cubic B-spline of the given number of control points over [0, 1], its
// interior knots evenly spaced.
std::vector<double> ClampedCubicKnots(int points);

// Where along a clamped cubic B-spline of these knots control point i must lie for the curve to
// run at even speed: a straight curve whose control points sit there is its parameter times its
// chord.
double GrevilleAbscissa(const std::vector<double>& knots, int i);

struct SplineCurve {
    int degree = 0;
    std::vector<double> knots;
    std::vector<Point> controls;
};

// A bicubic B-spline surface over [0, 1] x [0, 1] with the same clamped knots in u and v.
struct SplineSurface {
    // Control points in each direction.
    int points = 0;
    std::vector<double> knots;
    // Row by row, u running fastest, as the file lists them.
    std::vector<Point> controls;

    Point Evaluate(double u, double v) const;
};

// The image on surface of the straight line from a to b of its parameter plane (their z
// ignored), run from a at 0 to b at 1 at the line's own even speed: one Bezier piece of degree 6
// between each two knot lines the line crosses, which is exact, since along a straight line a
// bicubic polynomial piece is a polynomial of degree 6. Its end points are the images of a and b,
// so that the images of lines joined end to start join exactly too.
SplineCurve LineImage(const SplineSurface& surface, const Point& a, const Point& b);

} // namespace sx::bench
