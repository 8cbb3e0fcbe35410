#pragma once

// Points of curves for the curve tests, through their wrappers and through their NURBS
// records, and the type text of a curve.

#include "CvNlibCurve.h"
#include "CvPointFunctions.h"
#include "CvStdString.h"

#include "nlib/access.h"
#include "nlib/evaluation.h"

#include <gtest/gtest.h>

#include <string>

inline point At(const CvNlibCurve& c, double t) {
    point p{};
    EXPECT_EQ(c.Evaluate(t, p), 1000);
    return p;
}

// The point of a NURBS curve at t, taken from the span that ends at t (at the end of the range,
// from the last span).
inline point AtNurbs(const curve* c, double t) {
    double start = 0, end = 0;
    U_curpar(c, &start, &end);
    point p{};
    EXPECT_EQ(N_curevn(c, t, t < end ? 1 : 2, &p), 0);
    return p;
}

// The point of a NURBS curve at t, taken from the span that ends at t.
inline point AtNurbsFromBelow(const curve* c, double t) {
    point p{};
    EXPECT_EQ(N_curevn(c, t, 1, &p), 0);
    return p;
}

inline std::string TypeString(const CvNlibCurve& c) {
    CvStdString text;
    EXPECT_EQ(c.GetTypeString(text), 1000);
    return text.c_str();
}
