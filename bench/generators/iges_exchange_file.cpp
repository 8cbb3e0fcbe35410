#include "exchange_files.h"
#include "iges_builder.h"

namespace sx::bench {
namespace {

// A cubic B-spline curve of n control points (126) in space or, with z zero, in a parameter
// plane.
unsigned AddCurve(IgesBuilder& builder, int points, bool planar) {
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
        p.push_back(random.Real(-500.0, 500.0));
        p.push_back(random.Real(-500.0, 500.0));
        p.push_back(planar ? 0.0 : random.Real(-500.0, 500.0));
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
        std::vector<IgesValue> parameterCurves = {4};
        std::vector<IgesValue> modelCurves = {4};
        for (int side = 0; side < 4; ++side) {
            parameterCurves.push_back(static_cast<int>(AddCurve(builder, 4 + side, true)));
            modelCurves.push_back(static_cast<int>(AddCurve(builder, 4 + side, false)));
        }
        const unsigned parameterLoop = builder.Add(102, 0, parameterCurves);
        const unsigned modelLoop = builder.Add(102, 0, modelCurves);
        const unsigned boundary =
            builder.Add(142, 0,
                        {1, static_cast<int>(surface), static_cast<int>(parameterLoop),
                         static_cast<int>(modelLoop), 1});
        builder.Add(144, 0, {static_cast<int>(surface), 1, 0, static_cast<int>(boundary)});
        if (face % 5 == 0)
            AddCurve(builder, 8, false);
    }
    return builder.File();
}

} // namespace sx::bench
