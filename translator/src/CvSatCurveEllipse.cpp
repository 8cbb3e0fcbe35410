/*
 * Lists the fields of an ellipse curve once, in file order, so that reading and writing cannot
 * drift apart.
 */
#include "CvSatCurveEllipse.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatCurveEllipse::Exchange(Record& record, Fields& fields) {
    fields.Position(record.centre)
        .UnitVector(record.normal)
        .Vector(record.majorAxis)
        .Real(record.ratio);
    // The base part comes last in curve definitions, after their own fields.
    fields.template Base<CvSatCurveBase>(record);
}

long CvSatCurveEllipse::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatCurveEllipse::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}
