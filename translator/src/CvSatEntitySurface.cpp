/*
 * Exchanges five kinds of surface record with a SAT file. Each is the base geometry fields
 * followed by one embedded definition, and each class lists this once for both Read and Write. The
 * lists add no pointers beyond those of the base.
 */
#include "CvSatEntitySurface.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatEntityPlane::Exchange(Record& record, Fields& fields) {
    // Embedded calls the plane's own Read or Write on the same stream, so the layout of the
    // definition is kept there and not here. If the base fails, the definition is left untouched
    // and the base's status is returned.
    fields.template Base<CvSatGeomEntityBase>(record).Embedded(record.plane);
}

long CvSatEntityPlane::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatEntityPlane::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

template <class Record, class Fields>
void CvSatEntitySphere::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatGeomEntityBase>(record).Embedded(record.sphere);
}

long CvSatEntitySphere::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatEntitySphere::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

template <class Record, class Fields>
void CvSatEntityCone::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatGeomEntityBase>(record).Embedded(record.cone);
}

long CvSatEntityCone::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatEntityCone::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

template <class Record, class Fields>
void CvSatEntityTorus::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatGeomEntityBase>(record).Embedded(record.torus);
}

long CvSatEntityTorus::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatEntityTorus::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

template <class Record, class Fields>
void CvSatEntitySpline::Exchange(Record& record, Fields& fields) {
    // The definition comes last in the list, so whatever the spline's own Read leaves unread stays
    // in the input for the caller of this record's Read.
    fields.template Base<CvSatGeomEntityBase>(record).Embedded(record.spline);
}

long CvSatEntitySpline::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatEntitySpline::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}
