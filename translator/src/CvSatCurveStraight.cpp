/*
 * Exchanges a straight curve as a root position and a direction, through one list for reading and
 * writing.
 */
#include "CvSatCurveStraight.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatCurveStraight::Exchange(Record& record, Fields& fields) {
    fields.Position(record.root).Vector(record.direction);
    // The common curve part follows the curve's own two fields.
    fields.template Base<CvSatCurveBase>(record);
}

long CvSatCurveStraight::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatCurveStraight::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}
