#pragma once

// The faces of a file read through the object model, each measured by SxMeasureFace: the
// developer's check that a conversion keeps every face's area.

#include "SxConversion.h"
#include "SxFaceArea.h"

#include <string>
#include <vector>

class CvProgressTrackerInterface;
class SxConvertLog;

struct SxMeasuredFace {
    // The number of the object (from 1, in file order) that the face belongs to.
    unsigned object = 0;
    SxFaceArea measure;
    // Why the face could not be measured; empty when it was.
    std::string failure;
};

struct SxAreaResult {
    // What was read, as the conversion counts it.
    SxConvertResult read;
    // Every face of the surfaces on their own (each one face over its whole parameter range),
    // trimmed surfaces, B-reps and assembly instances (placed), in file order.
    std::vector<SxMeasuredFace> faces;
    unsigned unmeasured = 0;
    // The measured faces' total area.
    double area = 0.0;
};

// Reads input as the conversion does and measures every face. 1000, also when faces could not be
// measured (counted in unmeasured), or the reader's failure.
long SxMeasureAreas(const std::string& input, SxConvertLog& log,
                    CvProgressTrackerInterface* tracker, SxAreaResult& result);
