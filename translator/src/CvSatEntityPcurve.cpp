/*
 * Exchanges a pcurve record that takes one of two shapes, chosen by the integer form, and
 * renumbers its curve pointer.
 */
#include "CvSatEntityPcurve.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatEntityPcurve::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatGeomEntityBase>(record).Int(record.form);
    // Form 0 carries its whole definition in the record and has no pointer or reals. Any other
    // value refers to a curve record, followed from version 105 by two reals, which reading sets
    // to 0.0 for older files.
    if (record.form == 0) {
        fields.Embedded(record.definition);
        return;
    }
    fields.Pointer(record.referencedCurve);
    if (fields.Version() >= 105)
        fields.Real(record.firstReal).Real(record.secondReal);
    else
        fields.Default(record.firstReal, 0.0).Default(record.secondReal, 0.0);
}

long CvSatEntityPcurve::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatEntityPcurve::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

long CvSatEntityPcurve::RenumberSatPointers(const CvSatRenumberer& renumberer) {
    const long status = CvSatGeomEntityBase::RenumberSatPointers(renumberer);
    return status == 1000 ? CvSatRenumberPointers(renumberer, {&referencedCurve}) : status;
}
