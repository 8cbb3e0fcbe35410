/*
 * Exchanges the links that attributes share: the next and previous attribute and the owner. They
 * are record indices, so they must also be mapped whenever records are renumbered.
 */
#include "CvSatEntityAttribBase.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatEntityAttribBase::Exchange(Record& record, Fields& fields) {
    // The base entity's fields come first in the record, ahead of the three links.
    fields.template Base<CvSatEntityBase>(record)
        .Pointer(record.nextAttribute)
        .Pointer(record.previousAttribute)
        .Pointer(record.owner);
}

long CvSatEntityAttribBase::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatEntityAttribBase::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

// The base maps its own attribute pointer first, and a failure there leaves these three links
// untouched.
long CvSatEntityAttribBase::RenumberSatPointers(const CvSatRenumberer& renumberer) {
    const long status = CvSatEntityBase::RenumberSatPointers(renumberer);
    return status == 1000
               ? CvSatRenumberPointers(renumberer, {&nextAttribute, &previousAttribute, &owner})
               : status;
}
