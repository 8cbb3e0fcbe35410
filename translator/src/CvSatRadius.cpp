/*
 * Describes the radius and cross section of a blend as field lists shared by reading and writing.
 * A radius embeds a variable radius, and a cross section may embed a radius for its chamfer.
 * Refuse turns down what has no known layout.
 */
#include "CvSatRadius.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatVarRadius::Exchange(Record& record, Fields& fields) {
    fields.Logical(record.calibrated, "uncalibrated", "calibrated")
        .Real(record.firstValue)
        .Real(record.secondValue);
}

long CvSatVarRadius::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatVarRadius::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

template <class Record, class Fields> void CvSatRadius::Exchange(Record& record, Fields& fields) {
    // Below version 200 this form of radius is not supported, so the exchange is refused before
    // any field is touched.
    if (fields.Version() < 200)
        fields.Refuse();
    else
        fields.Embedded(record.varRadius);
}

long CvSatRadius::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatRadius::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

template <class Record, class Fields>
void CvSatVarCrossSection::Exchange(Record& record, Fields& fields) {
    fields.Id(record.crossSectionKind);
    // A circular section is complete with its kind alone.
    if (fields.Status() != 1000 || record.crossSectionKind == "CIRCULAR")
        return;
    if (record.crossSectionKind == "THUMBWEIGHTS") {
        fields.Real(record.firstWeight).Real(record.secondWeight);
    } else if (record.crossSectionKind == "RND_CHAMFER") {
        fields.Logical(record.hasChamferRadius, "no_radius", "radius");
        // The flag is exchanged just before this test, so on reading the test sees the value from
        // the file.
        if (record.hasChamferRadius)
            fields.Embedded(record.chamferRadius);
    } else {
        // The fields after an unknown kind cannot be told, so going on would misread the rest.
        fields.Refuse();
    }
}

long CvSatVarCrossSection::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatVarCrossSection::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}
