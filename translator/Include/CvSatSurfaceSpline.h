#pragma once

// The SAT spline surface definition: its sense, the surface subtype that gives its shape, and
// the parameter ranges.

#include "CvSatRecordClass.h"
#include "CvSatSubtype.h"
#include "CvSatSurfaceBase.h"

class CvSatSurfaceSpline : public CvSatRecordClass<CvSatSurfaceSpline, CvSatSurfaceBase,
                                                   CvSatSurfaceBase, CvSatTagSurfaceSpline> {
public:
    static constexpr const char* kTypeName = "spline";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    // The surface normal is reversed.
    bool reversed = false;
    // Owned by the file's subtype table; null until read.
    CvSatSubtype* subtype = nullptr;
};
