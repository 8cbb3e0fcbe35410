#pragma once

// The SAT coedge records: plain and tolerant.

#include "CvSatGeomEntityBase.h"
#include "CvSatRecordClass.h"

// The use of an edge by a loop or a wire: its neighbours, its partner on the same edge, its sense
// (a word from version 202, an integer before), its owner and its pcurve record.
class CvSatEntityCoedge
    : public CvSatEntityRecordClass<CvSatEntityCoedge, CvSatGeomEntityBase, CvSatTagEntityCoedge> {
public:
    static constexpr const char* kTypeName = "coedge";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    long RenumberSatPointers(const CvSatRenumberer& renumberer) override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    int nextCoedge = -1;
    int previousCoedge = -1;
    int partner = -1;
    int edge = -1;
    // The sense from version 202; a coedge to be written at an older version sets legacySense.
    bool reversed = false;
    // The sense up to version 201: 0 forward, anything else reversed.
    int legacySense = 0;
    // A loop or a wire.
    int owner = -1;
    // A pcurve record.
    int pcurve = -1;
};

// A tolerant coedge: a coedge with its own parameter range and, from version 800, a box.
class CvSatEntityTCoedge
    : public CvSatEntityRecordClass<CvSatEntityTCoedge, CvSatEntityCoedge, CvSatTagEntityTCoedge> {
public:
    static constexpr const char* kTypeName = "tcoedge-coedge";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    double rangeStart = 0.0;
    double rangeEnd = 0.0;
    // From version 800: whether a box follows, and its six reals in file order (carried only).
    bool boxPresent = false;
    double box[6] = {};
};
