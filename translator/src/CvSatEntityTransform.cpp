/*
 * Exchanges a transform record, whose embedded transformation follows the fields of
 * CvSatEntityBase directly, without those of CvSatGeomEntityBase that the geometry records have.
 */
#include "CvSatEntityTransform.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatEntityTransform::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatEntityBase>(record).Embedded(record.transf);
}

long CvSatEntityTransform::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatEntityTransform::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}
