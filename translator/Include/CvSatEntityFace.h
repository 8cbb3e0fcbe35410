#pragma once

// The SAT face record: its place in its shell, its first loop, its surface and sense, from
// version 105 whether it is double-sided (and then its containment), from version 800 a box and
// from version 1000 a box in parameter space.

#include "CvSatGeomEntityBase.h"
#include "CvSatRecordClass.h"

class CvSatEntityFace
    : public CvSatEntityRecordClass<CvSatEntityFace, CvSatGeomEntityBase, CvSatTagEntityFace> {
public:
    static constexpr const char* kTypeName = "face";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    long RenumberSatPointers(const CvSatRenumberer& renumberer) override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    int nextFace = -1;
    int loop = -1;
    int shell = -1;
    int subshell = -1;
    // A surface record.
    int surface = -1;
    // The face normal runs against the surface normal.
    bool reversed = false;
    bool doubleSided = false;
    // Containment of a double-sided face.
    bool inside = false;
    // From version 800: whether a box follows, and its six reals in file order (carried only).
    bool boxPresent = false;
    double box[6] = {};
    // From version 1000: whether four reals follow, and the reals (carried only).
    bool parameterBoxPresent = false;
    double parameterBox[4] = {};
};
