#pragma once

// The SAT vertex record: one edge that ends at it and the point record that places it.

#include "CvSatGeomEntityBase.h"
#include "CvSatRecordClass.h"

class CvSatEntityVertex
    : public CvSatEntityRecordClass<CvSatEntityVertex, CvSatGeomEntityBase, CvSatTagEntityVertex> {
public:
    static constexpr const char* kTypeName = "vertex";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    long RenumberSatPointers(const CvSatRenumberer& renumberer) override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    int edge = -1;
    // A point record.
    int point = -1;
};
