/*
 * Exchanges a point record, the base geometry fields followed by one position, through a field
 * list that serves both Read and Write.
 */
#include "CvSatEntityPoint.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatEntityPoint::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatGeomEntityBase>(record).Position(record.position);
}

long CvSatEntityPoint::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatEntityPoint::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}
