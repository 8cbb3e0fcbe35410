#pragma once

// The SAT loop record: the next loop of its face, its first coedge, its face, from version 800
// a box and from version 1000 a word carried along.

#include "CvSatGeomEntityBase.h"
#include "CvSatRecordClass.h"
#include "CvStdString.h"

class CvSatEntityLoop
    : public CvSatEntityRecordClass<CvSatEntityLoop, CvSatGeomEntityBase, CvSatTagEntityLoop> {
public:
    static constexpr const char* kTypeName = "loop";

    long CopiedFieldsOkay() const { return kind.IsOkay(); }
    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    long RenumberSatPointers(const CvSatRenumberer& renumberer) override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    int nextLoop = -1;
    int coedge = -1;
    int face = -1;
    // From version 800: whether a box follows, and its six reals in file order (carried only).
    bool boxPresent = false;
    double box[6] = {};
    CvStdString kind;
};
