#pragma once

// The plain values of SAT text: positions, vectors and unit vectors of three doubles, and
// parameter intervals whose bounds may be infinite. Nothing here normalises or checks a value.

#include "CvOptional.h"

#include <cmath>

struct CvSatPosition {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct CvSatVector {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    double GetLength() const { return std::sqrt(x * x + y * y + z * z); }
};

// Read and written as it stands: a unit vector of a file need not have length one.
struct CvSatUnitVector {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// An absent bound is infinite; the default interval is unbounded at both ends.
struct CvSatInterval {
    CvOptional<double> start;
    CvOptional<double> end;
};
