#pragma once

// The header of a SAT file: version, counts and flags, from version 200 the product, ACIS
// version and date strings, the unit and the two tolerances, and in newer files a text line.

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
    // From version 2600 a fourth line may follow: "T" and a counted string ("@n text").
    static constexpr int kTextLineVersion = 2600;
    bool hasTextLine = false;
    CvStdString textLine;

private:
    long ReadTextLine(CvSatAbstractInput& input);
    long WriteTextLine(CvSatAbstractOutput& output) const;
};
