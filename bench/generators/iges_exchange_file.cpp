#include "exchange_files.h"
#include "iges_builder.h"

#include <array>

namespace sx::bench {
namespace {

using Point = std::array<double, 3>;

// A point of the box [low, high) in each coordinate; z is zero for a point of a parameter plane.
Point RandomPoint(Random& random, double low, double high, bool planar) {
    const double x = random.Real(low, high);
    const double y = random.Real(low, high);
    return {x, y, planar ? 0.0 : random.Real(low, high)};
}

// A cubic B-spline curve (126) of n control points from start to end (its first and last control
// points, so that curves sharing a point join exactly) in space or, with z zero, in a parameter
// plane; the control points between lie anywhere in the box [low, high).
unsigned AddCurve(IgesBuilder& builder, int points, const Point& start, const Point& end,
                  double low, double high, bool planar) {
    Random& random = builder.random();
    const int degree = 3;
    const int upper = points - 1;
    std::vector<IgesValue> p = {upper, degree, planar ? 1 : 0, 0, 1, 0};
    const int knots = points + degree + 1;
    for (int i = 0; i < knots; ++i) {
        const int interior = i - degree;
        const double knot = interior <= 0 ? 0.0
                            : interior >= points - degree
                                ? 1.0
                                : static_cast<double>(interior) / (points - degree);
        p.push_back(knot);
    }
    for (int i = 0; i < points; ++i)
        p.push_back(1.0);
    for (int i = 0; i < points; ++i) {
        const Point point = i == 0       ? start
                            : i == upper ? end
                                         : RandomPoint(random, low, high, planar);
        p.insert(p.end(), point.begin(), point.end());
    }
    p.insert(p.end(),
             {IgesValue(0.0), IgesValue(1.0), IgesValue(0.0), IgesValue(0.0), IgesValue(1.0)});
    return builder.Add(126, 0, p);
}

// A bicubic B-spline surface (128) of n by n control points.
unsigned AddSurface(IgesBuilder& builder, int points) {
    Random& random = builder.random();
    const int degree = 3;
    std::vector<IgesValue> p = {points - 1, points - 1, degree, degree, 0, 0, 1, 0, 0};
    for (int direction = 0; direction < 2; ++direction) {
        for (int i = 0; i < points + degree + 1; ++i) {
            const int interior = i - degree;
            p.push_back(interior <= 0 ? 0.0
                        : interior >= points - degree
                            ? 1.0
                            : static_cast<double>(interior) / (points - degree));
        }
    }
    for (int i = 0; i < points * points; ++i)
        p.push_back(1.0);
    for (int i = 0; i < points * points; ++i) {
        p.push_back(random.Real(-500.0, 500.0));
        p.push_back(random.Real(-500.0, 500.0));
        p.push_back(random.Real(-500.0, 500.0));
    }
    p.insert(p.end(), {IgesValue(0.0), IgesValue(1.0), IgesValue(0.0), IgesValue(1.0)});
    return builder.Add(128, 0, p);
}

} // namespace

std::string GenerateIgesExchangeFile(std::size_t targetBytes, unsigned seed,
                                     std::vector<IgesEntity>* entities) {
    IgesBuilder builder(seed, entities);
    for (unsigned face = 0; builder.Size() < targetBytes; ++face) {
        const unsigned surface = AddSurface(builder, 6 + static_cast<int>(face % 4));
        // The boundary runs through four corners, one piece per side, closed. In the parameter
        // plane corner k lies in its own quarter of the surface's range [0,1]x[0,1], going round.
        std::array<Point, 4> parameterCorners;
        std::array<Point, 4> modelCorners;
        for (int corner = 0; corner < 4; ++corner) {
            Point& parameterCorner = parameterCorners[corner];
            parameterCorner = RandomPoint(builder.random(), 0.0, 0.5, true);
            parameterCorner[0] += corner == 1 || corner == 2 ? 0.5 : 0.0;
            parameterCorner[1] += corner >= 2 ? 0.5 : 0.0;
            modelCorners[corner] = RandomPoint(builder.random(), -500.0, 500.0, false);
        }
        std::vector<IgesValue> parameterCurves = {4};
        std::vector<IgesValue> modelCurves = {4};
        for (int side = 0; side < 4; ++side) {
            const int next = (side + 1) % 4;
            parameterCurves.push_back(
                static_cast<int>(AddCurve(builder, 4 + side, parameterCorners[side],
                                          parameterCorners[next], 0.0, 1.0, true)));
            modelCurves.push_back(static_cast<int>(AddCurve(
                builder, 4 + side, modelCorners[side], modelCorners[next], -500.0, 500.0, false)));
        }
        const unsigned parameterLoop = builder.Add(102, 0, parameterCurves);
        const unsigned modelLoop = builder.Add(102, 0, modelCurves);
        // The model-space loop runs through corners of its own, not along the surface, so the
        // curve on surface says that it is the one to use.
        const unsigned boundary =
            builder.Add(142, 0,
                        {1, static_cast<int>(surface), static_cast<int>(parameterLoop),
                         static_cast<int>(modelLoop), 2});
        builder.Add(144, 0, {static_cast<int>(surface), 1, 0, static_cast<int>(boundary)});
        if (face % 5 == 0) {
            // Drawn one after the other, so that every compiler gives the same file.
            Random& random = builder.random();
            const Point start = RandomPoint(random, -500.0, 500.0, false);
            AddCurve(builder, 8, start, RandomPoint(random, -500.0, 500.0, false), -500.0, 500.0,
                     false);
        }
    }
    return builder.File();
}

} // namespace sx::bench
