#pragma once

// The SAT torus definition: centre, axis, the radii of the centre circle and of the tube,
// from version 103 the direction of the parameter origin and the sense of v, and the parameter
// ranges.

#include "CvSatRecordClass.h"
#include "CvSatSurfaceBase.h"

class CvSatSurfaceTorus : public CvSatRecordClass<CvSatSurfaceTorus, CvSatSurfaceBase,
                                                  CvSatSurfaceBase, CvSatTagSurfaceTorus> {
public:
    static constexpr const char* kTypeName = "torus";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    CvSatPosition centre;
    CvSatUnitVector normal;
    double majorRadius = 0.0;
    double minorRadius = 0.0;
    CvSatUnitVector uvOrigin;
    bool reverseV = false;
};
