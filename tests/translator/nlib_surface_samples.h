#pragma once

// Points of analytic surfaces and of their NURBS forms for the surface tests, the type text of a
// surface, and the check of analytic derivatives against differences of points.

#include "nlib_matrices.h"
#include "nlib_systems.h"
#include "test_point.h"

#include "CvCoordinateSystem.h"
#include "CvNlibSurface.h"
#include "CvPointFunctions.h"
#include "CvStdString.h"

#include "nlib/access.h"
#include "nlib/evaluation.h"

#include <gtest/gtest.h>

#include <string>

inline point At(const CvNlibSurface& s, double u, double v) {
    point p{};
    EXPECT_EQ(s.Evaluate(u, v, p), 1000);
    return p;
}

inline point AtNurbs(const surface* s, double u, double v) {
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    U_surpar(s, &u0, &u1, &v0, &v1);
    point p{};
    EXPECT_EQ(N_surevn(s, u, v, u < u1 ? 1 : 2, v < v1 ? 1 : 2, &p), 0);
    return p;
}

// The point of a NURBS surface at (u, v), taken from the patch that ends there.
inline point AtNurbsFromBelow(const surface* s, double u, double v) {
    point p{};
    EXPECT_EQ(N_surevn(s, u, v, 1, 1, &p), 0);
    return p;
}

inline void Rectangle(const surface* s, double& u0, double& u1, double& v0, double& v1) {
    ASSERT_EQ(U_surpar(s, &u0, &u1, &v0, &v1), 0);
}

inline std::string TypeString(const CvNlibSurface& s) {
    CvStdString text;
    EXPECT_EQ(s.GetTypeString(text), 1000);
    return text.c_str();
}

// The analytic derivatives against central differences of the points.
inline void ExpectDerivativesMatchDifferences(const CvNlibSurface& s, double u, double v) {
    point du{}, dv{}, duv{};
    ASSERT_EQ(s.EvaluateDeriv(u, v, du, dv, duv), 1000);
    const double h = 1e-5;
    const auto difference = [](const point& a, const point& b, double step) {
        return CvMakeVector((a.x - b.x) / step, (a.y - b.y) / step, (a.z - b.z) / step);
    };
    ExpectPointNear(du, difference(At(s, u + h, v), At(s, u - h, v), 2 * h), 1e-7);
    ExpectPointNear(dv, difference(At(s, u, v + h), At(s, u, v - h), 2 * h), 1e-7);
    point duPlus{}, duMinus{}, unused{};
    s.EvaluateDeriv(u, v + h, duPlus, unused, unused);
    s.EvaluateDeriv(u, v - h, duMinus, unused, unused);
    ExpectPointNear(duv, difference(duPlus, duMinus, 2 * h), 1e-7);
}
