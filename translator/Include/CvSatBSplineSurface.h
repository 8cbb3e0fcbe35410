#pragma once

// A B-spline surface block of SAT text: the form, u and v degrees, closures and singularity
// words, the u and v knots with multiplicities and the control net, x, y, z and (when rational)
// the weight of each point.

#include "CvSatBSplineCurve.h"
#include "CvStdString.h"

class CvSatBSplineSurface : public CvNewDelete {
public:
    // A block, or null for "nullbs". The block belongs to the caller from the moment it is made.
    static long Read(CvSatAbstractInput& input, CvSatBSplineSurface*& surface);
    // "nullbs" for a null surface. 1001 when the surface holds fewer control values than its
    // knots and degrees call for.
    static long Write(CvSatAbstractOutput& output, const CvSatBSplineSurface* surface);

    long MakeCopy(CvSatBSplineSurface*& copy) const;
    long IsOkay() const;

    bool rational = false;
    int uDegree = 0;
    int vDegree = 0;
    bool uClosed = false;
    bool uPeriodic = false;
    bool vClosed = false;
    bool vPeriodic = false;
    // Kept as read: "none", "low", "high" or "both".
    CvStdString uSingularity;
    CvStdString vSingularity;
    CvStdVector<CvSatKnot> uKnots;
    CvStdVector<CvSatKnot> vKnots;
    CvStdVector<double> controlValues;
};
