#pragma once

// What the B-spline tests share: ownership of kit objects made in a context, and point checks
// that say which points differ.

#include "clamped_uniform_curve.h"

#include "IwBSplineCurve.h"
#include "IwBSplineSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace bsplinetest {

struct Deleter {
    void operator()(IwObject* object) const { delete object; }
};
using CurvePtr = std::unique_ptr<IwBSplineCurve, Deleter>;
using SurfacePtr = std::unique_ptr<IwBSplineSurface, Deleter>;

// The clamped B-spline of degree with points as control points and uniform knots over [0, 1];
// of degree 1 it runs through them, point i at i / (n - 1). Null when the kit refuses it.
inline CurvePtr ClampedUniform(const IwContext& context, unsigned dim, unsigned long degree,
                               const std::vector<IwVector3d>& points) {
    IwTA<IwVector3d> control;
    for (const IwVector3d& p : points)
        control.Add(p);
    IwBSplineCurve* made = nullptr;
    EXPECT_EQ(sx::test::MakeClampedUniform(context, dim, degree, control, made), IW_SUCCESS);
    return CurvePtr(made);
}

inline void ExpectNear(const IwVector3d& a, const IwVector3d& b, double tolerance = 1e-12) {
    EXPECT_LE(a.DistanceBetween(b), tolerance)
        << "(" << a.x << ", " << a.y << ", " << a.z << ") against (" << b.x << ", " << b.y << ", "
        << b.z << ")";
}

// The largest distance of a curve lifted onto surface from the image of the parameter-space
// curve uvCurve, at samples + 1 evenly spaced parameters of interval.
inline double LargestLiftMiss(const IwSurface& surface, const IwCurve& uvCurve,
                              const IwCurve& lifted, const IwExtent1d& interval, int samples) {
    double largest = 0.0;
    for (int k = 0; k <= samples; ++k) {
        const double t = interval.Evaluate(static_cast<double>(k) / samples);
        IwVector3d uv;
        IwVector3d onSurface;
        IwVector3d onCurve;
        EXPECT_EQ(uvCurve.EvaluatePoint(t, uv), IW_SUCCESS);
        EXPECT_EQ(surface.EvaluatePoint(IwVector2d(uv.x, uv.y), onSurface), IW_SUCCESS);
        EXPECT_EQ(lifted.EvaluatePoint(t, onCurve), IW_SUCCESS);
        largest = std::max(largest, onSurface.DistanceBetween(onCurve));
    }
    return largest;
}

} // namespace bsplinetest
