/*
 * Exchanges a wire record with a SAT file through one field list that Read and Write share, and
 * renumbers the four pointers that the wire adds to its base.
 */
#include "CvSatEntityWire.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatEntityWire::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatGeomEntityBase>(record);
    fields.Pointer(record.nextWire).Pointer(record.coedge).Pointer(record.owner);
    // Below version 107 the record ends with the owner; from 107 the subshell pointer and the side
    // follow it.
    if (fields.Version() >= 107)
        fields.Pointer(record.subshell).Id(record.side);
}

long CvSatEntityWire::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatEntityWire::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

long CvSatEntityWire::RenumberSatPointers(const CvSatRenumberer& renumberer) {
    const long status = CvSatGeomEntityBase::RenumberSatPointers(renumberer);
    return status == 1000
               ? CvSatRenumberPointers(renumberer, {&nextWire, &coedge, &owner, &subshell})
               : status;
}
