/*
 * Exchanges a lump record with a SAT file through one field list that Read and Write share, and
 * renumbers its links to the next lump, the shell and the body.
 */
#include "CvSatEntityLump.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatEntityLump::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatGeomEntityBase>(record);
    fields.Pointer(record.nextLump).Pointer(record.shell).Pointer(record.body);
    // From version 800 a logical "F" or "T" closes the record, and the box values follow only
    // after "T".
    if (fields.Version() >= 800)
        fields.OptionalReals(record.boxPresent, record.box);
}

long CvSatEntityLump::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatEntityLump::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

long CvSatEntityLump::RenumberSatPointers(const CvSatRenumberer& renumberer) {
    const long status = CvSatGeomEntityBase::RenumberSatPointers(renumberer);
    return status == 1000 ? CvSatRenumberPointers(renumberer, {&nextLump, &shell, &body}) : status;
}
