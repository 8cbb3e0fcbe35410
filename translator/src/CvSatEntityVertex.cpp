/*
 * Exchanges a vertex record, its base fields and then the edge and point pointers, through one
 * field list that Read and Write share. Renumbering maps the base's pointers first and stops if
 * that fails.
 */
#include "CvSatEntityVertex.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatEntityVertex::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatGeomEntityBase>(record);
    fields.Pointer(record.edge).Pointer(record.point);
}

long CvSatEntityVertex::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatEntityVertex::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

long CvSatEntityVertex::RenumberSatPointers(const CvSatRenumberer& renumberer) {
    const long status = CvSatGeomEntityBase::RenumberSatPointers(renumberer);
    return status == 1000 ? CvSatRenumberPointers(renumberer, {&edge, &point}) : status;
}
