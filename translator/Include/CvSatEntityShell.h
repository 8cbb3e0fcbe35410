#pragma once

// The SAT shell record: the next shell of its lump, its first subshell and face, from version
// 107 its first wire, its lump and, from version 800, a box.

#include "CvSatGeomEntityBase.h"
#include "CvSatRecordClass.h"

class CvSatEntityShell
    : public CvSatEntityRecordClass<CvSatEntityShell, CvSatGeomEntityBase, CvSatTagEntityShell> {
public:
    static constexpr const char* kTypeName = "shell";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    long RenumberSatPointers(const CvSatRenumberer& renumberer) override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    int nextShell = -1;
    int subshell = -1;
    int face = -1;
    int wire = -1;
    int lump = -1;
    // From version 800: whether a box follows, and its six reals in file order (carried only).
    bool boxPresent = false;
    double box[6] = {};
};
