#pragma once

// The SAT straight line definition: a point, a direction and the range of the curve.

#include "CvSatCurveBase.h"
#include "CvSatRecordClass.h"

class CvSatCurveStraight : public CvSatRecordClass<CvSatCurveStraight, CvSatCurveBase,
                                                   CvSatCurveBase, CvSatTagCurveStraight> {
public:
    static constexpr const char* kTypeName = "straight";

    long Read(CvSatAbstractInput& input) override;
    long Write(CvSatAbstractOutput& output) const override;
    template <class Record, class Fields> static void Exchange(Record& record, Fields& fields);

    CvSatPosition root;
    CvSatVector direction;
};
