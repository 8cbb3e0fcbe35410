#pragma once

// The SAT ellipse definition: centre, normal, the major axis (its direction and the major
// radius as its length), the ratio of the minor radius to the major one and the range.

#include "CvSatCurveBase.h"
#include "CvSatRecordClass.h"

class CvSatCurveEllipse : public CvSatRecordClass<CvSatCurveEllipse, CvSatCurveBase, CvSatCurveBase,
                                                  CvSatTagCurveEllipse> {
public:
    static constexpr const char* kTypeName = "ellipse";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    CvSatPosition centre;
    CvSatUnitVector normal;
    CvSatVector majorAxis;
    double ratio = 1.0;
};
