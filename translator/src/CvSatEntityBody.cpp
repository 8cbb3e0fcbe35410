/*
 * Exchanges a body record: the common geometry part, then pointers to its lump, wire and
 * transform, with extra fields that depend on the version.
 */
#include "CvSatEntityBody.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatEntityBody::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatGeomEntityBase>(record);
    // Versions up to 100 are refused in both directions, before any of the body's own fields is
    // handled.
    if (fields.Version() <= 100) {
        fields.Refuse();
        return;
    }
    // This integer stands ahead of the pointers. Version 700 has just the three pointers here, 800
    // adds the optional box after them, and 3000 has all of these.
    if (fields.Version() >= 3000)
        fields.Int(record.extraInt);
    fields.Pointer(record.lump).Pointer(record.wire).Pointer(record.transform);
    if (fields.Version() >= 800)
        fields.OptionalReals(record.boxPresent, record.box);
}

long CvSatEntityBody::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatEntityBody::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

long CvSatEntityBody::RenumberSatPointers(const CvSatRenumberer& renumberer) {
    const long status = CvSatGeomEntityBase::RenumberSatPointers(renumberer);
    // Each pointer in Exchange must be listed here as well, or it would keep its old index after
    // renumbering.
    return status == 1000 ? CvSatRenumberPointers(renumberer, {&lump, &wire, &transform}) : status;
}
