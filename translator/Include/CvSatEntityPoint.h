/*
 * Adds a single position to the fields every geometry record carries.
 */
#pragma once

// The SAT point record: a position, which vertices point to.

#include "CvSatGeomEntityBase.h"
#include "CvSatRecordClass.h"
#include "CvSatValues.h"

class CvSatEntityPoint
    : public CvSatEntityRecordClass<CvSatEntityPoint, CvSatGeomEntityBase, CvSatTagEntityPoint> {
public:
    static constexpr const char* kTypeName = "point";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    // Not a record index, so the inherited RenumberSatPointers suffices; an index field added here
    // would need its own override.
    CvSatPosition position;
};
