#pragma once

// Transformation matrices for the translator's tests, built in an NLib workspace from their rows,
// and point and box comparisons.

#include "CvNlibStack.h"

#include "nlib/matrix.h"
#include "nlib/points.h"

#include <gtest/gtest.h>

#include <cmath>

using MatrixRows = double[4][4];

// A 4 x 4 matrix in ws holding the given rows.
inline rmatrix* MakeMatrix(stacks* ws, const MatrixRows& rows) {
    rmatrix* m = S_getrma(3, 3, 0, 4, ws);
    if (m == nullptr)
        return nullptr;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m->row[i][j] = rows[i][j];
    return m;
}

inline rmatrix* MakeTranslation(stacks* ws, double x, double y, double z) {
    const MatrixRows rows = {{1, 0, 0, x}, {0, 1, 0, y}, {0, 0, 1, z}, {0, 0, 0, 1}};
    return MakeMatrix(ws, rows);
}

inline rmatrix* MakeScale(stacks* ws, double sx, double sy, double sz) {
    const MatrixRows rows = {{sx, 0, 0, 0}, {0, sy, 0, 0}, {0, 0, sz, 0}, {0, 0, 0, 1}};
    return MakeMatrix(ws, rows);
}

// A turn by degrees about the z axis, followed by a translation.
inline rmatrix* MakeTurnAboutZ(stacks* ws, double degrees, double x = 0, double y = 0,
                               double z = 0) {
    const double c = std::cos(degrees * M_PI / 180.0);
    const double s = std::sin(degrees * M_PI / 180.0);
    const MatrixRows rows = {{c, -s, 0, x}, {s, c, 0, y}, {0, 0, 1, z}, {0, 0, 0, 1}};
    return MakeMatrix(ws, rows);
}

inline point Image(const rmatrix* m, const point& p) {
    point out{};
    EXPECT_EQ(A_trapoi(&p, m, &out), 0);
    return out;
}

inline void ExpectPointNear(const point& actual, const point& expected, double tolerance = 1e-12) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectBox(const minmaxbox& box, const minmaxbox& expected, double tolerance = 0) {
    EXPECT_NEAR(box.xmin, expected.xmin, tolerance);
    EXPECT_NEAR(box.xmax, expected.xmax, tolerance);
    EXPECT_NEAR(box.ymin, expected.ymin, tolerance);
    EXPECT_NEAR(box.ymax, expected.ymax, tolerance);
    EXPECT_NEAR(box.zmin, expected.zmin, tolerance);
    EXPECT_NEAR(box.zmax, expected.zmax, tolerance);
}
