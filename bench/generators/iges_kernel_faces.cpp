#include "exchange_files.h"
#include "iges_builder.h"
#include "spline_patch.h"

#include <cmath>
#include <tuple>

namespace sx::bench {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kDependent = IgesBuilder::kDependent;
// The poles of each surface in either direction, and the side of the square they span.
constexpr int kPoles = 6;
constexpr double kPatchSide = 100.0;
// The points of the image of a parameter-space circle that its model-space curve runs through.
constexpr int kCircleSamples = 48;

using sx::bench::AddSpline;

unsigned AddSpline(IgesBuilder& builder, const SplineCurve& curve, bool planar) {
    return AddSpline(builder, curve.degree, curve.knots, curve.controls, {}, planar);
}

// A gently curved bicubic patch of kPoles by kPoles poles over the square of side kPatchSide
// whose corner is at origin, its poles lifted by up to a tenth of their spacing.
SplineSurface GentlePatch(Random& random, const Point& origin) {
    SplineSurface surface{kPoles, ClampedCubicKnots(kPoles), {}};
    const double spacing = kPatchSide / (kPoles - 1);
    for (int j = 0; j < kPoles; ++j)
        for (int i = 0; i < kPoles; ++i)
            surface.controls.push_back({origin[0] + i * spacing, origin[1] + j * spacing,
                                        origin[2] + random.Real(-0.1, 0.1) * spacing});
    return surface;
}

// The circle of the parameter plane about centre as a rational quadratic curve of four quarters.
unsigned AddParameterCircle(IgesBuilder& builder, const Point& centre, double radius) {
    const double w = std::sqrt(0.5);
    const double corner[9][2] = {{1, 0},   {1, 1},  {0, 1},  {-1, 1}, {-1, 0},
                                 {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
    std::vector<Point> controls;
    std::vector<double> weights;
    for (int i = 0; i < 9; ++i) {
        controls.push_back(
            {centre[0] + radius * corner[i][0], centre[1] + radius * corner[i][1], 0.0});
        weights.push_back(i % 2 == 0 ? 1.0 : w);
    }
    return AddSpline(builder, 2, {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1}, controls,
                     weights, true);
}

// The image on surface of that circle as another kernel approximates it: one closed cubic curve
// through points of the image, its poles pulled outward so that it runs through them closely.
unsigned AddModelCircle(IgesBuilder& builder, const SplineSurface& surface, const Point& centre,
                        double radius) {
    std::vector<Point> samples;
    for (int k = 0; k < kCircleSamples; ++k) {
        const double angle = 2.0 * kPi * k / kCircleSamples;
        samples.push_back(surface.Evaluate(centre[0] + radius * std::cos(angle),
                                           centre[1] + radius * std::sin(angle)));
    }
    std::vector<Point> controls = {samples[0]};
    for (int k = 1; k < kCircleSamples; ++k) {
        const Point& before = samples[k - 1];
        const Point& after = samples[(k + 1) % kCircleSamples];
        Point pole;
        for (int c = 0; c < 3; ++c)
            pole[c] = samples[k][c] - (before[c] - 2.0 * samples[k][c] + after[c]) / 6.0;
        controls.push_back(pole);
    }
    controls.push_back(samples[0]);
    return AddSpline(builder, 3, ClampedCubicKnots(kCircleSamples + 1), controls, {}, false);
}

// A pentagon about centre with corners moved at random: in the parameter plane one closed
// polyline, in space the exact images of its sides joined in a composite curve.
std::pair<unsigned, unsigned> AddPentagon(IgesBuilder& builder, const SplineSurface& surface,
                                          const Point& centre, double radius) {
    std::vector<Point> corners;
    for (int k = 0; k < 5; ++k) {
        const double angle = 2.0 * kPi * (k + builder.random().Real(-0.15, 0.15)) / 5.0;
        const double r = radius * builder.random().Real(0.8, 1.0);
        corners.push_back({centre[0] + r * std::cos(angle), centre[1] + r * std::sin(angle), 0.0});
    }
    std::vector<IgesValue> sides = {5};
    for (int k = 0; k < 5; ++k)
        sides.emplace_back(static_cast<int>(
            AddSpline(builder, LineImage(surface, corners[k], corners[(k + 1) % 5]), false)));
    const unsigned model = builder.Add(102, 0, sides, kDependent);
    corners.push_back(corners.front());
    const unsigned parameter =
        AddSpline(builder, 1, {0, 0, 0.2, 0.4, 0.6, 0.8, 1, 1}, corners, {}, true);
    return {parameter, model};
}

void AddTrimmedFaces(IgesBuilder& builder, unsigned faceCount) {
    for (unsigned face = 0; face < faceCount; ++face) {
        Random& random = builder.random();
        const Point origin = {(face % 32) * 1.5 * kPatchSide, (face / 32) * 1.5 * kPatchSide, 0};
        const SplineSurface shape = GentlePatch(random, origin);
        const unsigned surface = AddSplineSurface(builder, shape);
        const Point centre = {random.Real(0.45, 0.55), random.Real(0.45, 0.55), 0.0};
        const double radius = random.Real(0.3, 0.4);
        unsigned parameter = 0;
        unsigned model = 0;
        if (face % 2 == 0) {
            parameter = AddParameterCircle(builder, centre, radius);
            model = AddModelCircle(builder, shape, centre, radius);
        } else {
            std::tie(parameter, model) = AddPentagon(builder, shape, centre, radius);
        }
        // Made by projection, the model-space curve preferred.
        const unsigned boundary = builder.Add(
            142, 0,
            {2, static_cast<int>(surface), static_cast<int>(parameter), static_cast<int>(model), 2},
            kDependent);
        builder.Add(144, 0, {static_cast<int>(surface), 1, 0, static_cast<int>(boundary)});
    }
}

} // namespace

std::string GenerateIgesKernelFaces(unsigned faceCount, unsigned seed) {
    IgesBuilder builder(seed, nullptr);
    AddTrimmedFaces(builder, faceCount);
    return builder.File();
}

} // namespace sx::bench
