/*
 * Wraps the three curve definitions (straight, ellipse and intcurve) as entity records. Each
 * record is the common geometry part followed by one embedded definition, which brings its own
 * fields, so a change to a curve's layout belongs in the definition and not here.
 */
#include "CvSatEntityCurve.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatEntityStraight::Exchange(Record& record, Fields& fields) {
    // The definition is a member of the record and not a pointer to another one, so it needs no
    // mapping when records are renumbered.
    fields.template Base<CvSatGeomEntityBase>(record).Embedded(record.straight);
}

long CvSatEntityStraight::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatEntityStraight::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

template <class Record, class Fields>
void CvSatEntityEllipse::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatGeomEntityBase>(record).Embedded(record.ellipse);
}

long CvSatEntityEllipse::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatEntityEllipse::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

template <class Record, class Fields>
void CvSatEntityIntcurve::Exchange(Record& record, Fields& fields) {
    // The embedded intcurve ends with its own curve base part, so this record has two base parts:
    // the entity's at the start and the curve's at the end.
    fields.template Base<CvSatGeomEntityBase>(record).Embedded(record.intcurve);
}

long CvSatEntityIntcurve::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatEntityIntcurve::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}
