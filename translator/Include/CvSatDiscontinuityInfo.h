#pragma once

// Three lists of parameter values at which a SAT procedural curve or surface is discontinuous,
// each a count followed by the values.

#include "CvCommon.h"
#include "CvStdVector.h"

class CvSatAbstractInput;
class CvSatAbstractOutput;

class CvSatDiscontinuityInfo {
public:
    long Read(CvSatAbstractInput& input);
    long Write(CvSatAbstractOutput& output) const;
    // 1000, or 1002 when a list is in its error state.
    long IsOkay() const;

    CvStdVector<double> first;
    CvStdVector<double> second;
    CvStdVector<double> third;
};
