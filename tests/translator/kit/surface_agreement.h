#pragma once

// How far a kit surface lies from the object-model surface it was converted from, measured both
// ways over a grid of sampled parameters.

#include "CvNlibSurface.h"

#include "IwSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace sx::test {

// The distance of a point from an object-model surface.
using Distance = std::function<double(const IwVector3d&)>;

// The largest distance found: from the object model's sampled points to the kit surface (the
// nearest foot the kit finds), and from the kit's sampled points to the object-model surface by
// distance. Without distance, the two are compared parameter by parameter (for surfaces whose
// parameters are their NURBS form's).
inline double Deviation(const IwSurface& kit, const CvNlibSurface& model,
                        const Distance& distance) {
    double umin = 0;
    double umax = 0;
    double vmin = 0;
    double vmax = 0;
    EXPECT_EQ(model.GetParameterRange(umin, umax, vmin, vmax), 1000);
    const IwExtent2d domain = kit.GetNaturalUVDomain();
    double worst = 0.0;
    constexpr int kSteps = 6;
    for (int i = 0; i <= kSteps; ++i) {
        for (int j = 0; j <= kSteps; ++j) {
            const double fu = double(i) / kSteps;
            const double fv = double(j) / kSteps;
            const double u = umin + fu * (umax - umin);
            const double v = vmin + fv * (vmax - vmin);
            point p{};
            EXPECT_EQ(model.Evaluate(u, v, p), 1000);
            const IwVector3d onModel(p.x, p.y, p.z);
            IwVector3d onKit;
            if (!distance) {
                EXPECT_EQ(kit.EvaluatePoint(IwVector2d(u, v), onKit), IW_SUCCESS);
                worst = std::max(worst, onKit.DistanceBetween(onModel));
                continue;
            }
            EXPECT_EQ(kit.EvaluatePoint(domain.Evaluate(fu, fv), onKit), IW_SUCCESS);
            worst = std::max(worst, distance(onKit));
            IwTA<IwSurfaceSolution> feet;
            EXPECT_EQ(kit.GlobalPointSolve(domain, IW_SO_PERPENDICULAR_FEET, onModel, 1e-10,
                                           nullptr, IW_SR_NEAREST, feet),
                      IW_SUCCESS);
            worst = std::max(worst, feet.GetSize() == 1 ? feet[0].distance : 1e30);
        }
    }
    return worst;
}

} // namespace sx::test
