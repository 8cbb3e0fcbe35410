#pragma once

// The summary of a SAT B-spline surface: its u and v knot values without the control net,
// each list written as its count and the values.

#include "CvSatRecordClass.h"
#include "CvStdVector.h"

class CvSatSummaryBSplineSurface
    : public CvSatRecordClass<CvSatSummaryBSplineSurface,
                              CvSatRecordRoot<CvSatSummaryBSplineSurface>,
                              CvSatSummaryBSplineSurface, CvSatTagSummaryBSplineSurface> {
public:
    static constexpr const char* kTypeName = "summary_bspline_surface";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);
    long CopiedFieldsOkay() const { return CvSatCopiedFieldsOkay(uKnots, vKnots); }

    int uKnotCount = 0;
    CvStdVector<double> uKnots;
    int vKnotCount = 0;
    CvStdVector<double> vKnots;
};
