/*
 * Lays out a cone surface for both reading and writing: the embedded base, the sine and cosine,
 * and the common ranges last.
 */
#include "CvSatSurfaceCone.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatSurfaceCone::Exchange(Record& record, Fields& fields) {
    fields.Embedded(record.base).Real(record.sinAngle).Real(record.cosAngle);
    // Below 400 the scale is not in the text and 1.0 is given to Default in its place; the
    // direction word, added at 103, falls back to false likewise.
    if (fields.Version() >= 400)
        fields.Real(record.uScale);
    else
        fields.Default(record.uScale, 1.0);
    if (fields.Version() >= 103)
        fields.Logical(record.reversed, "forward", "reversed");
    else
        fields.Default(record.reversed, false);
    fields.template Base<CvSatSurfaceBase>(record);
}

long CvSatSurfaceCone::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatSurfaceCone::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}
