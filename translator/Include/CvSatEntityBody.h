#pragma once

// The SAT body record: its first lump and wire, the transform that places it and, from version
// 800, a box; from version 3000 an integer stands before the lump. Versions up to 100 have no
// body record that this reader knows.

#include "CvSatGeomEntityBase.h"
#include "CvSatRecordClass.h"

class CvSatEntityBody
    : public CvSatEntityRecordClass<CvSatEntityBody, CvSatGeomEntityBase, CvSatTagEntityBody> {
public:
    static constexpr const char* kTypeName = "body";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    long RenumberSatPointers(const CvSatRenumberer& renumberer) override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    // From version 3000 (carried only).
    int extraInt = 0;
    int lump = -1;
    int wire = -1;
    // A CvSatEntityTransform record.
    int transform = -1;
    // From version 800: whether a box follows, and its six reals in file order (carried only).
    bool boxPresent = false;
    double box[6] = {};
};
