#pragma once

// The SAT procedural curve definition: its sense and the curve subtype that gives its shape,
// then the range.

#include "CvSatCurveBase.h"
#include "CvSatRecordClass.h"
#include "CvSatSubtype.h"

class CvSatCurveIntcurve : public CvSatRecordClass<CvSatCurveIntcurve, CvSatCurveBase,
                                                   CvSatCurveBase, CvSatTagCurveIntcurve> {
public:
    static constexpr const char* kTypeName = "intcurve";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    // The curve runs against its subtype.
    bool reversed = false;
    // Owned by the file's subtype table; null until read.
    CvSatSubtype* subtype = nullptr;
};
