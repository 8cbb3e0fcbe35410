#pragma once

// The SAT lump record: the next lump of its body, its first shell, its body and, from version
// 800, a box.

#include "CvSatGeomEntityBase.h"
#include "CvSatRecordClass.h"

class CvSatEntityLump
    : public CvSatEntityRecordClass<CvSatEntityLump, CvSatGeomEntityBase, CvSatTagEntityLump> {
public:
    static constexpr const char* kTypeName = "lump";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    long RenumberSatPointers(const CvSatRenumberer& renumberer) override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    int nextLump = -1;
    int shell = -1;
    int body = -1;
    // From version 800: whether a box follows, and its six reals in file order (carried only).
    bool boxPresent = false;
    double box[6] = {};
};
