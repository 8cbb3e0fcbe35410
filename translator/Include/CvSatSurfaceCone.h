#pragma once

// The SAT cone definition: its base ellipse, the sine and cosine of its half angle (a sine of 0
// makes a cylinder), from version 400 the scale of u, from version 103 its sense, and the
// parameter ranges.

#include "CvSatCurveEllipse.h"
#include "CvSatRecordClass.h"
#include "CvSatSurfaceBase.h"

class CvSatSurfaceCone : public CvSatRecordClass<CvSatSurfaceCone, CvSatSurfaceBase,
                                                 CvSatSurfaceBase, CvSatTagSurfaceCone> {
public:
    static constexpr const char* kTypeName = "cone";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    CvSatCurveEllipse base;
    double sinAngle = 0.0;
    double cosAngle = 1.0;
    double uScale = 1.0;
    // The surface normal is reversed.
    bool reversed = false;
};
