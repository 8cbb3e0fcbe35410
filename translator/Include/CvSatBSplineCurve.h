#pragma once

// A B-spline curve block of SAT text, in space (dimension 3) or in a surface's parameter plane
// (dimension 2): the form, degree, closure, distinct knots with multiplicities and the control
// values, each point followed by its weight when the curve is rational.

#include "CvCommon.h"
#include "CvStdPair.h"
#include "CvStdVector.h"

class CvSatAbstractInput;
class CvSatAbstractOutput;

// A distinct knot value and its multiplicity.
using CvSatKnot = CvStdPair<double, unsigned>;

class CvSatBSplineCurve : public CvNewDelete {
public:
    // A full block, or null for "nullbs". The block belongs to the caller from the moment it is
    // made, also when reading the rest of it fails.
    static long Read(CvSatAbstractInput& input, unsigned dimension, CvSatBSplineCurve*& curve);
    // The knot values only, each of multiplicity 1.
    static long ReadSummary(CvSatAbstractInput& input, unsigned dimension,
                            CvSatBSplineCurve*& curve);
    // A full block at the curve's own dimension; "nullbs" for a null curve. 1001 when the
    // curve holds fewer control values than its knots and degree call for.
    static long Write(CvSatAbstractOutput& output, unsigned dimension,
                      const CvSatBSplineCurve* curve);
    static long WriteSummary(CvSatAbstractOutput& output, unsigned dimension,
                             const CvSatBSplineCurve* curve);

    // A new deep copy; on failure nothing is made.
    long MakeCopy(CvSatBSplineCurve*& copy) const;
    // 1000, or 1002 when a list is in its error state.
    long IsOkay() const;

    unsigned dimension = 3;
    bool rational = false;
    int degree = 0;
    bool closed = false;
    bool periodic = false;
    CvStdVector<CvSatKnot> knots;
    CvStdVector<double> controlValues;
};
