/*
 * Moves a blend surface's fields between record and stream. Read and Write share the one Exchange
 * template, so the field order cannot differ between the two directions. The version, the layout
 * and the radius kind decide which fields take part.
 */
#include "CvSatSubtypeBlendsur.h"

#include "CvSatFields.h"

namespace {

// Whether the words ahead, after the second support, begin the longer layout: a number there
// instead of the defining curve's name.
long HoldsLaterLayout(CvSatAbstractInput& input, bool& later) {
    return input.PeekNumber(0, later);
}

} // namespace

template <class Record, class Fields>
void CvSatSubtypeBlendsur::Exchange(Record& record, Fields& fields) {
    const unsigned version = fields.Version();
    fields.Word(record.firstSupportWord)
        .BlendSupport(record.firstSupport)
        .Word(record.secondSupportWord)
        .BlendSupport(record.secondSupport)
        .Layout(record.laterLayout, HoldsLaterLayout);
    // The layout is settled before the first field that depends on it. It is held apart from the
    // version, so both are tested below.
    if (record.laterLayout)
        fields.Int(record.supportInt).Real(record.supportReal);
    fields.Curve(record.blendCurve);
    if (record.laterLayout) {
        fields.Curve(record.firstContactCurve)
            .Curve(record.secondContactCurve)
            .Curve(record.extraCurve)
            .Curve(record.spineCurve);
    }
    fields.Real(record.firstReal).Real(record.secondReal).Id(record.radiusKind);
    // radiusKind chooses the next fields, so it must not be used after a failure.
    if (fields.Status() != 1000)
        return;
    // "no_radius" brings no embedded field at all, while a word not named here is accepted and
    // brings a cross section alone.
    if (record.radiusKind == "ONE_RADIUS")
        fields.Embedded(record.firstRadius).Embedded(record.crossSection);
    else if (record.radiusKind == "TWO_RADII")
        fields.Embedded(record.firstRadius).Embedded(record.secondRadius);
    else if (!(record.radiusKind == "no_radius"))
        fields.Embedded(record.crossSection);
    // From version 500 on just the second range remains of these five fields.
    if (version < 500) {
        fields.Interval(record.firstRange)
            .Interval(record.secondRange)
            .Interval(record.thirdRange)
            .Int(record.firstInt)
            .Int(record.secondInt);
    } else {
        fields.Interval(record.secondRange);
    }
    // Independent of the split at 500: version 300 has this group after the five older fields,
    // version 500 after the single range.
    if (version >= 201) {
        fields.Interval(record.fourthRange)
            .Int(record.thirdInt)
            .Real(record.thirdReal)
            .Real(record.fourthReal);
    }
    if (record.laterLayout)
        fields.Logical(record.finalLogical, "F", "T");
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
                                 blendCurve, firstContactCurve, secondContactCurve, extraCurve,
                                 spineCurve, radiusKind, crossSection, splineData);
}
