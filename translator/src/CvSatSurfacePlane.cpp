/*
 * Lays out a plane surface for reading and writing, with the common ranges at the end.
 */
#include "CvSatSurfacePlane.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatSurfacePlane::Exchange(Record& record, Fields& fields) {
    fields.Position(record.root).UnitVector(record.normal);
    // Versions below 103 are refused, not given defaults as in the other surfaces, and this
    // happens after the root and normal have been passed through.
    if (fields.Version() < 103) {
        fields.Refuse();
        return;
    }
    fields.Vector(record.uDirection).Logical(record.reverseV, "forward_v", "reverse_v");
    fields.template Base<CvSatSurfaceBase>(record);
}

long CvSatSurfacePlane::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatSurfacePlane::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}
