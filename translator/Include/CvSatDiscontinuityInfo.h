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

    CvStdVector<double> first;
    CvStdVector<double> second;
    CvStdVector<double> third;
};
