/*
 * Exchanges a loop record with a SAT file through one field list that Read and Write share, and
 * renumbers the three pointers that the loop adds to its base.
 */
#include "CvSatEntityLoop.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatEntityLoop::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatGeomEntityBase>(record);
    fields.Pointer(record.nextLoop).Pointer(record.coedge).Pointer(record.face);
    // The later fields are appended by version: a version 800 file ends with the optional box, and
    // a version 1000 file has the word after it.
    if (fields.Version() >= 800)
        fields.OptionalReals(record.boxPresent, record.box);
    if (fields.Version() >= 1000)
        fields.Word(record.kind);
}

long CvSatEntityLoop::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatEntityLoop::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

long CvSatEntityLoop::RenumberSatPointers(const CvSatRenumberer& renumberer) {
    const long status = CvSatGeomEntityBase::RenumberSatPointers(renumberer);
    return status == 1000 ? CvSatRenumberPointers(renumberer, {&nextLoop, &coedge, &face}) : status;
}
