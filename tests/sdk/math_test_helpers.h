// Comparisons of SDK math values for the tests of vectors, rectangles, boxes and transforms.
#pragma once

#include "Transform3D.h"
#include "Vector2D.h"
#include "Vector3D.h"

#include <gtest/gtest.h>

// An absolute bound, meant for values of modest size: near 1e6 neighbouring doubles are about
// 1e-10 apart, so there it amounts to equality.
inline constexpr double kTestTolerance = 1e-12;

// Each component has its own expectation, so a failure names the one that is off. A tolerance of 0
// demands equal values.
inline void ExpectNear(const Vector3D& actual, const Vector3D& expected,
                       double tol = kTestTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

inline void ExpectNear(const Vector2D& actual, const Vector2D& expected,
                       double tol = kTestTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}

// Rows and offset go through the Vector3D overload with the same tolerance; nothing is scaled by
// the size of the transform.
inline void ExpectNear(const Transform3D& actual, const Transform3D& expected,
                       double tol = kTestTolerance) {
    ExpectNear(actual.row1, expected.row1, tol);
    ExpectNear(actual.row2, expected.row2, tol);
    ExpectNear(actual.row3, expected.row3, tol);
    ExpectNear(actual.offset, expected.offset, tol);
}

// A transform from its twelve values in the host's order.
inline Transform3D MakeTransform(const Vector3D& row1, const Vector3D& row2, const Vector3D& row3,
                                 const Vector3D& offset) {
    Transform3D t;
    t.row1 = row1;
    t.row2 = row2;
    t.row3 = row3;
    t.offset = offset;
    return t;
}
