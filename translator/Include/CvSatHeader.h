#pragma once

// The header of a SAT file: version, counts and flags, and from version 200 the product,
// ACIS version and date strings, the unit and the two tolerances.

#include "CvCommon.h"
#include "CvStdString.h"

class CvSatAbstractInput;
class CvSatAbstractOutput;

class CvSatHeader {
public:
    // Sets the input's version from the header; 1001 for a negative version.
    long Read(CvSatAbstractInput& input);
    // Sets the output's version from the header; 1001 for a negative version (after writing).
    long Write(CvSatAbstractOutput& output) const;

    int version = 0;
    int recordCount = 0;
    int bodyCount = 0;
    int flags = 0;
    CvStdString productId;
    CvStdString acisVersion;
    CvStdString date;
    // -1 when the file states no unit.
    double millimetresPerUnit = -1.0;
    double resabs = 1e-6;
    double resnor = 1e-10;
};
