#pragma once

// Checks that two curves or two surfaces are the same geometry: the points of the first at
// sampled parameters lie on the second.

#include "CvNlibCurve.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibSurface.h"

#include <gtest/gtest.h>

inline void ExpectNear(const point& a, const point& b, double tolerance = 1e-12) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Same parameter range and the same points at sampled parameters; composite curves member by
// member.
inline void ExpectSameCurve(const CvNlibCurve& expected, const CvNlibCurve& actual,
                            double tolerance = 1e-9) {
    ASSERT_EQ(actual.GetMinorType(), expected.GetMinorType());
    if (expected.GetMinorType() == CvNlibCurveMinorComposite) {
        const auto& a = static_cast<const CvNlibCompositeCurve&>(expected);
        const auto& b = static_cast<const CvNlibCompositeCurve&>(actual);
        ASSERT_EQ(b.End() - b.Begin(), a.End() - a.Begin());
        for (long i = 0; i < a.End() - a.Begin(); ++i)
            ExpectSameCurve(*a.Begin()[i], *b.Begin()[i], tolerance);
        return;
    }
    ASSERT_TRUE(expected.CanEvaluate());
    double t0 = 0, t1 = 0, a0 = 0, a1 = 0;
    ASSERT_EQ(expected.GetParameterRange(t0, t1), 1000);
    ASSERT_EQ(actual.GetParameterRange(a0, a1), 1000);
    EXPECT_NEAR(t0, a0, tolerance);
    EXPECT_NEAR(t1, a1, tolerance);
    for (double f : {0.0, 0.3, 0.5, 0.8, 1.0}) {
        const double t = t0 + f * (t1 - t0);
        point p{}, q{};
        ASSERT_EQ(expected.Evaluate(t, p), 1000);
        ASSERT_EQ(actual.Evaluate(t, q), 1000);
        ExpectNear(p, q, tolerance);
    }
}

// Points of expected over its parameter rectangle lie on actual: at the same parameters, or,
// where actual can find the parameters of a point, at the parameters it finds.
inline void ExpectSameSurface(const CvNlibSurface& expected, const CvNlibSurface& actual,
                              double tolerance = 1e-9) {
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    ASSERT_EQ(expected.GetParameterRange(u0, u1, v0, v1), 1000);
    for (double a : {0.1, 0.5, 0.9})
        for (double b : {0.2, 0.7}) {
            const double u = u0 + a * (u1 - u0);
            const double v = v0 + b * (v1 - v0);
            point p{};
            ASSERT_EQ(expected.Evaluate(u, v, p), 1000);
            double au = u;
            double av = v;
            if (actual.CanDropPoint()) {
                ASSERT_EQ(actual.DropPoint(p, au, av), 1000);
            }
            point q{};
            ASSERT_EQ(actual.Evaluate(au, av, q), 1000);
            ExpectNear(p, q, tolerance);
        }
}
