#pragma once

// The SAT sphere definition: centre and radius, from version 103 the directions of the
// parameter origin and of the pole and the sense of v, and the parameter ranges.

#include "CvSatRecordClass.h"
#include "CvSatSurfaceBase.h"

class CvSatSurfaceSphere : public CvSatRecordClass<CvSatSurfaceSphere, CvSatSurfaceBase,
                                                   CvSatSurfaceBase, CvSatTagSurfaceSphere> {
public:
    static constexpr const char* kTypeName = "sphere";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    CvSatPosition centre;
    double radius = 0.0;
    CvSatUnitVector uvOrigin;
    CvSatUnitVector pole;
    bool reverseV = false;
};
