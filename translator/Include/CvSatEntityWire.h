#pragma once

// The SAT wire record: the next wire of its owner, its first coedge, its owner (a body, or from
// version 107 a shell) and, from version 107, a subshell pointer and a side word.

#include "CvSatGeomEntityBase.h"
#include "CvSatRecordClass.h"
#include "CvStdString.h"

class CvSatEntityWire
    : public CvSatEntityRecordClass<CvSatEntityWire, CvSatGeomEntityBase, CvSatTagEntityWire> {
public:
    static constexpr const char* kTypeName = "wire";

    long CopiedFieldsOkay() const { return side.IsOkay(); }
    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    long RenumberSatPointers(const CvSatRenumberer& renumberer) override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    int nextWire = -1;
    int coedge = -1;
    int owner = -1;
    // Not followed.
    int subshell = -1;
    // One word; the writer of new files gives "out".
    CvStdString side;
};
