#pragma once

// The SAT plane definition: a point, the normal, from version 103 the u direction and the
// sense of v, and the parameter ranges. Versions before 103 have no plane that this reader
// knows.

#include "CvSatRecordClass.h"
#include "CvSatSurfaceBase.h"

class CvSatSurfacePlane : public CvSatRecordClass<CvSatSurfacePlane, CvSatSurfaceBase,
                                                  CvSatSurfaceBase, CvSatTagSurfacePlane> {
public:
    static constexpr const char* kTypeName = "plane";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    CvSatPosition root;
    CvSatUnitVector normal;
    CvSatVector uDirection;
    bool reverseV = false;
};
