#pragma once

// Objects for the tests of collections and of the importer and exporter interfaces: an unbounded
// plane, and a line that records the tolerance of its NURBS conversions.

#include "CvNlibCurveConics.h"
#include "CvNlibSurfaceAnalytic.h"

#include <gtest/gtest.h>

// The unbounded xy-plane.
inline CvNlibPlane* NewPlane() {
    auto* plane = new CvNlibPlane;
    EXPECT_EQ(plane->SetPlane(point{0, 0, 0}, point{0, 0, 1}), 1000);
    return plane;
}

// The line from the origin to end that stores the tolerance of each NURBS conversion in the
// caller's variable.
class ToleranceRecordingStraight : public CvNlibStraight {
public:
    ToleranceRecordingStraight(double& tolerance, const point& end)
        : CvNlibStraight(point{0, 0, 0}, end), m_tolerance(tolerance) {}
    using CvNlibStraight::MakeSingleNurbs;
    long MakeSingleNurbs(stacks* ws, CvNlibCurveNurbsMode mode, double tolerance,
                         curve*& out) const override {
        m_tolerance = tolerance;
        return CvNlibStraight::MakeSingleNurbs(ws, mode, tolerance, out);
    }

private:
    double& m_tolerance;
};
