/*
 * Lays out a torus surface for reading and writing: centre, normal, the two radii, and the common
 * ranges at the end.
 */
#include "CvSatSurfaceTorus.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatSurfaceTorus::Exchange(Record& record, Fields& fields) {
    fields.Position(record.centre)
        .UnitVector(record.normal)
        .Real(record.majorRadius)
        .Real(record.minorRadius);
    // Both fields start at version 103; before it reverseV gets false, while uvOrigin is left as
    // it was.
    if (fields.Version() >= 103)
        fields.UnitVector(record.uvOrigin).Logical(record.reverseV, "forward_v", "reverse_v");
    else
        fields.Default(record.reverseV, false);
    fields.template Base<CvSatSurfaceBase>(record);
}

long CvSatSurfaceTorus::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatSurfaceTorus::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}
