#pragma once

// What the B-spline tests share: ownership of kit objects made in a context, and point checks
// that say which points differ.

#include "IwBSplineCurve.h"
#include "IwBSplineSurface.h"

#include <gtest/gtest.h>

#include <memory>

namespace bsplinetest {

struct Deleter {
    void operator()(IwObject* object) const { delete object; }
};
using CurvePtr = std::unique_ptr<IwBSplineCurve, Deleter>;
using SurfacePtr = std::unique_ptr<IwBSplineSurface, Deleter>;

inline void ExpectNear(const IwVector3d& a, const IwVector3d& b, double tolerance = 1e-12) {
    EXPECT_LE(a.DistanceBetween(b), tolerance)
        << "(" << a.x << ", " << a.y << ", " << a.z << ") against (" << b.x << ", " << b.y << ", "
        << b.z << ")";
}

} // namespace bsplinetest
