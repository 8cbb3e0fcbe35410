/*
 * Exchanges a shell record with a SAT file through one field list that Read and Write share, and
 * renumbers the five pointers that the shell adds to its base.
 */
#include "CvSatEntityShell.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatEntityShell::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatGeomEntityBase>(record);
    fields.Pointer(record.nextShell).Pointer(record.subshell).Pointer(record.face);
    // The wire pointer stands between the face and the lump only from version 107. For an older
    // file reading sets it to -1, and the lump comes straight after the face.
    if (fields.Version() >= 107)
        fields.Pointer(record.wire);
    else
        fields.Default(record.wire, -1);
    fields.Pointer(record.lump);
    if (fields.Version() >= 800)
        fields.OptionalReals(record.boxPresent, record.box);
}

long CvSatEntityShell::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatEntityShell::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

long CvSatEntityShell::RenumberSatPointers(const CvSatRenumberer& renumberer) {
    const long status = CvSatGeomEntityBase::RenumberSatPointers(renumberer);
    return status == 1000
               ? CvSatRenumberPointers(renumberer, {&nextShell, &subshell, &face, &wire, &lump})
               : status;
}
