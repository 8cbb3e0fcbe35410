/*
 * Lays out a sphere surface for reading and writing, with the common ranges at the end.
 */
#include "CvSatSurfaceSphere.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatSurfaceSphere::Exchange(Record& record, Fields& fields) {
    fields.Position(record.centre).Real(record.radius);
    // Below 103 the two unit vectors are missing from the text and get no default here; only
    // reverseV is given one, false.
    if (fields.Version() >= 103)
        fields.UnitVector(record.uvOrigin)
            .UnitVector(record.pole)
            .Logical(record.reverseV, "forward_v", "reverse_v");
    else
        fields.Default(record.reverseV, false);
    fields.template Base<CvSatSurfaceBase>(record);
}

long CvSatSurfaceSphere::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatSurfaceSphere::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}
