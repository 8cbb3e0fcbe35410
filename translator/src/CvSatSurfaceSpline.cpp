/*
 * Lays out a spline surface for reading and writing: a direction word, the subtype that holds the
 * geometry, and then the common ranges.
 */
#include "CvSatSurfaceSpline.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatSurfaceSpline::Exchange(Record& record, Fields& fields) {
    fields.Logical(record.reversed, "forward", "reversed").Subtype(record.subtype);
    fields.template Base<CvSatSurfaceBase>(record);
}

long CvSatSurfaceSpline::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatSurfaceSpline::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}
