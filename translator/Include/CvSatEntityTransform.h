#pragma once

// The SAT transform record, which places a body: the entity fields and a transformation. It has
// no second integer and no extra pointer at any version.

#include "CvSatEntityBase.h"
#include "CvSatRecordClass.h"
#include "CvSatTransf.h"

class CvSatEntityTransform : public CvSatEntityRecordClass<CvSatEntityTransform, CvSatEntityBase,
                                                           CvSatTagEntityTransform> {
public:
    static constexpr const char* kTypeName = "transform";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    CvSatTransf transf;
};
