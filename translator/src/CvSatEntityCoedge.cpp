/*
 * Exchanges coedge records, which link to their neighbours, partner, edge, owner and pcurve, and
 * the TCoedge variant that extends them with a parameter range and an optional box. The six links
 * are exchanged in file order and mapped together on renumbering.
 */
#include "CvSatEntityCoedge.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatEntityCoedge::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatGeomEntityBase>(record);
    fields.Pointer(record.nextCoedge)
        .Pointer(record.previousCoedge)
        .Pointer(record.partner)
        .Pointer(record.edge);
    // The sense is a forward/reversed word from version 202 on and a plain integer up to 201. The
    // two forms are kept in separate members, so a record read as 201 fills legacySense and leaves
    // reversed alone.
    if (fields.Version() >= 202)
        fields.Logical(record.reversed, "forward", "reversed");
    else
        fields.Int(record.legacySense);
    fields.Pointer(record.owner).Pointer(record.pcurve);
}

long CvSatEntityCoedge::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatEntityCoedge::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

// The order of this list does not matter, but it has to name all six pointers that Exchange
// handles.
long CvSatEntityCoedge::RenumberSatPointers(const CvSatRenumberer& renumberer) {
    const long status = CvSatGeomEntityBase::RenumberSatPointers(renumberer);
    return status == 1000 ? CvSatRenumberPointers(renumberer, {&nextCoedge, &previousCoedge,
                                                               &partner, &edge, &owner, &pcurve})
                          : status;
}

template <class Record, class Fields>
void CvSatEntityTCoedge::Exchange(Record& record, Fields& fields) {
    // The whole coedge part comes first, including its version-dependent sense. What follows is
    // numbers only, so this type adds no pointers to renumber.
    CvSatEntityCoedge::Exchange(record, fields);
    fields.Real(record.rangeStart).Real(record.rangeEnd);
    if (fields.Version() >= 800)
        fields.OptionalReals(record.boxPresent, record.box);
}

long CvSatEntityTCoedge::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatEntityTCoedge::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}
