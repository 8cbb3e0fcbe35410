#include "exchange_files.h"
#include "iges_builder.h"
#include "spline_patch.h"

namespace sx::bench {
namespace {

// A point of the box [low, high) in each coordinate; z is zero for a point of a parameter plane.
Point RandomPoint(Random& random, double low, double high, bool planar) {
    const double x = random.Real(low, high);
    const double y = random.Real(low, high);
    return {x, y, planar ? 0.0 : random.Real(low, high)};
}

// A polynomial B-spline curve (126) in space or, with z zero, in a parameter plane, with the given
// status number.
unsigned AddCurve(IgesBuilder& builder, const SplineCurve& curve, bool planar, int status) {
    std::vector<IgesValue> p = {
        static_cast<int>(curve.controls.size()) - 1, curve.degree, planar ? 1 : 0, 0, 1, 0};
    p.insert(p.end(), curve.knots.begin(), curve.knots.end());
    p.insert(p.end(), curve.controls.size(), IgesValue(1.0));
    for (const Point& point : curve.controls)
        p.insert(p.end(), point.begin(), point.end());
    p.insert(p.end(),
             {IgesValue(0.0), IgesValue(1.0), IgesValue(0.0), IgesValue(0.0), IgesValue(1.0)});
    return builder.Add(126, 0, p, status);
}

// A free cubic curve from start to end whose other control points lie anywhere in the box
// [low, high).
SplineCurve RandomCurve(Random& random, int points, const Point& start, const Point& end,
                        double low, double high) {
    SplineCurve curve{3, ClampedCubicKnots(points), {start}};
    for (int i = 1; i + 1 < points; ++i)
        curve.controls.push_back(RandomPoint(random, low, high, false));
    curve.controls.push_back(end);
    return curve;
}

// The straight cubic curve from a to b of the parameter plane, running at even speed.
SplineCurve StraightCurve(int points, const Point& a, const Point& b) {
    SplineCurve curve{3, ClampedCubicKnots(points), {}};
    for (int i = 0; i < points; ++i) {
        const double t = i == 0 ? 0.0 : i == points - 1 ? 1.0 : GrevilleAbscissa(curve.knots, i);
        curve.controls.push_back({(1.0 - t) * a[0] + t * b[0], (1.0 - t) * a[1] + t * b[1], 0.0});
    }
    return curve;
}

// A bicubic B-spline surface of n by n control points anywhere in the box [-500, 500).
SplineSurface RandomSurface(Random& random, int points) {
    SplineSurface surface{points, ClampedCubicKnots(points), {}};
    for (int i = 0; i < points * points; ++i)
        surface.controls.push_back(RandomPoint(random, -500.0, 500.0, false));
    return surface;
}

// Adds faces until the file holds targetBytes bytes.
void AddFaces(IgesBuilder& builder, std::size_t targetBytes) {
    for (unsigned face = 0; builder.Size() < targetBytes; ++face) {
        const SplineSurface shape = RandomSurface(builder.random(), 6 + static_cast<int>(face % 4));
        const unsigned surface = AddSplineSurface(builder, shape);
        // The boundary runs straight through four corners of the parameter plane, one piece per
        // side, closed; corner k lies in its own quarter of the surface's range [0,1]x[0,1],
        // going round, so that no two sides cross.
        std::array<Point, 4> corners;
        for (int corner = 0; corner < 4; ++corner) {
            Point& at = corners[corner];
            at = RandomPoint(builder.random(), 0.0, 0.5, true);
            at[0] += corner == 1 || corner == 2 ? 0.5 : 0.0;
            at[1] += corner >= 2 ? 0.5 : 0.0;
        }
        // Everything but the trimmed surface is one of its parts, so physically dependent.
        const int dependent = IgesBuilder::kDependent;
        std::vector<IgesValue> parameterCurves = {4};
        std::vector<IgesValue> modelCurves = {4};
        for (int side = 0; side < 4; ++side) {
            const Point& a = corners[side];
            const Point& b = corners[(side + 1) % 4];
            parameterCurves.push_back(static_cast<int>(
                AddCurve(builder, StraightCurve(4 + side, a, b), true, dependent)));
            modelCurves.push_back(
                static_cast<int>(AddCurve(builder, LineImage(shape, a, b), false, dependent)));
        }
        const unsigned parameterLoop = builder.Add(102, 0, parameterCurves, dependent);
        const unsigned modelLoop = builder.Add(102, 0, modelCurves, dependent);
        // The model-space loop is the image of the parameter-space one, which is the one made
        // first, so the curve on surface prefers it.
        const unsigned boundary =
            builder.Add(142, 0,
                        {1, static_cast<int>(surface), static_cast<int>(parameterLoop),
                         static_cast<int>(modelLoop), 1},
                        dependent);
        builder.Add(144, 0, {static_cast<int>(surface), 1, 0, static_cast<int>(boundary)});
        if (face % 5 == 0) {
            // Drawn one after the other, so that every compiler gives the same file.
            Random& random = builder.random();
            const Point start = RandomPoint(random, -500.0, 500.0, false);
            const Point end = RandomPoint(random, -500.0, 500.0, false);
            AddCurve(builder, RandomCurve(random, 8, start, end, -500.0, 500.0), false, 0);
        }
    }
}

} // namespace

std::string GenerateIgesExchangeFile(std::size_t targetBytes, unsigned seed,
                                     std::vector<IgesEntity>* entities) {
    IgesBuilder builder(seed, entities);
    AddFaces(builder, targetBytes);
    return builder.File();
}

std::size_t WriteIgesExchangeFile(const std::string& path, std::size_t targetBytes, unsigned seed) {
    IgesBuilder builder(seed, path);
    AddFaces(builder, targetBytes);
    return builder.Finish();
}

} // namespace sx::bench
