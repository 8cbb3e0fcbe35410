#pragma once

// The SAT pcurve record, which coedges point to: a curve in the parameter plane of a surface,
// given by its definition or by a reference to another record.

#include "CvSatGeomEntityBase.h"
#include "CvSatPcurveBase.h"
#include "CvSatRecordClass.h"

class CvSatEntityPcurve
    : public CvSatEntityRecordClass<CvSatEntityPcurve, CvSatGeomEntityBase, CvSatTagEntityPcurve> {
public:
    static constexpr const char* kTypeName = "pcurve";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    long RenumberSatPointers(const CvSatRenumberer& renumberer) override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    // 0: the definition follows; any other value: the record refers to another record.
    int form = 0;
    // Read and written only in the form 0; otherwise it stays as constructed, without a subtype.
    CvSatPcurveBase definition;
    // Read and written only in the other forms, the two reals from version 105.
    int referencedCurve = -1;
    double firstReal = 0.0;
    double secondReal = 0.0;
};
