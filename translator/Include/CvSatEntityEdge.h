#pragma once

// The SAT edge records: plain and tolerant.

#include "CvSatGeomEntityBase.h"
#include "CvSatRecordClass.h"
#include "CvStdString.h"

// An edge: its vertices with their curve parameters (up to version 100 and from 401), one of its
// coedges, its curve record and sense, from version 401 a string spelt as two words, and from
// version 800 a box.
class CvSatEntityEdge
    : public CvSatEntityRecordClass<CvSatEntityEdge, CvSatGeomEntityBase, CvSatTagEntityEdge> {
public:
    static constexpr const char* kTypeName = "edge";

    long CopiedFieldsOkay() const {
        const long status = textLength.IsOkay();
        return status == 1000 ? text.IsOkay() : status;
    }
    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    long RenumberSatPointers(const CvSatRenumberer& renumberer) override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    int startVertex = -1;
    double startParameter = 0.0;
    int endVertex = -1;
    double endParameter = 0.0;
    int coedge = -1;
    // A curve record.
    int curve = -1;
    // The edge runs against its curve.
    bool reversed = false;
    // The length (with its mark, if the file has one) and the text of one string, kept as the two
    // words they were read as; the writer of new files gives "7" and "unknown".
    CvStdString textLength;
    CvStdString text;
    // From version 800: whether a box follows, and its six reals in file order (carried only).
    bool boxPresent = false;
    double box[6] = {};
};

// A tolerant edge: an edge with its tolerance.
class CvSatEntityTEdge
    : public CvSatEntityRecordClass<CvSatEntityTEdge, CvSatEntityEdge, CvSatTagEntityTEdge> {
public:
    static constexpr const char* kTypeName = "tedge-edge";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    double tolerance = 0.0;
};
