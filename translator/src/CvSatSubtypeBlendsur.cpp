#include "CvSatSubtypeBlendsur.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatSubtypeBlendsur::Exchange(Record& record, Fields& fields) {
    const unsigned version = fields.Version();
    fields.Word(record.firstSupportWord)
        .BlendSupport(record.firstSupport)
        .Word(record.secondSupportWord)
        .BlendSupport(record.secondSupport)
        .Curve(record.blendCurve)
        .Real(record.firstReal)
        .Real(record.secondReal)
        .Id(record.radiusKind);
    if (fields.Status() != 1000)
        return;
    if (record.radiusKind == "ONE_RADIUS")
        fields.Embedded(record.firstRadius).Embedded(record.crossSection);
    else if (record.radiusKind == "TWO_RADII")
        fields.Embedded(record.firstRadius).Embedded(record.secondRadius);
    else if (!(record.radiusKind == "no_radius"))
        fields.Embedded(record.crossSection);
    if (version < 500) {
        fields.Interval(record.firstRange)
            .Interval(record.secondRange)
            .Interval(record.thirdRange)
            .Int(record.firstInt)
            .Int(record.secondInt);
    } else {
        fields.Interval(record.secondRange);
    }
    if (version >= 201) {
        fields.Interval(record.fourthRange)
            .Int(record.thirdInt)
            .Real(record.thirdReal)
            .Real(record.fourthReal);
    }
    fields.Int(record.finalInt);
    if (version >= 500)
        fields.Embedded(record.splineData);
}

long CvSatSubtypeBlendsur::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatSubtypeBlendsur::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

long CvSatSubtypeBlendsur::CopiedFieldsOkay() const {
    return CvSatCopiedFieldsOkay(firstSupportWord, firstSupport, secondSupportWord, secondSupport,
                                 blendCurve, radiusKind, crossSection, splineData);
}
