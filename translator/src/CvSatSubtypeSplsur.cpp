/*
 * Lays out the fields of the spline-surface subtype and of two subtypes that extend it. The common
 * Exchange picks full, summary or range-only data by version and level word, and the derived ones
 * run it through Base before their own fields. Read and Write use the same Exchange, so a field
 * added there appears in both directions.
 */
#include "CvSatSubtypeSplsur.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatSubtypeSplsur::Exchange(Record& record, Fields& fields) {
    const unsigned version = fields.Version();
    if (version >= 500)
        fields.Id(record.approxLevel);
    // Stops before approxLevel is compared, since after a failed read it would choose a layout by
    // chance.
    if (fields.Status() != 1000)
        return;
    // Records older than 500 have no level word and are taken as full. The tolerance joins the
    // surface at version 103, so version 102 has the surface alone and version 103 has both.
    if (version < 500 || record.approxLevel == "full") {
        fields.BSplineSurface(record.fullApprox);
        if (version >= 103)
            fields.Real(record.fullFitTolerance);
    } else {
        // Any level other than "summary" is taken to have two ranges in place of knots and
        // tolerance. The four words after them belong to both cases, but not to the full one.
        if (record.approxLevel == "summary")
            fields.Embedded(record.summaryApprox).Real(record.summaryFitTolerance);
        else
            fields.Interval(record.approxURange).Interval(record.approxVRange);
        fields.Id(record.approxWord1)
            .Id(record.approxWord2)
            .Id(record.approxWord3)
            .Id(record.approxWord4);
    }
    fields.NewLine();
    if (version >= 300)
        fields.Embedded(record.uDiscontinuities).Embedded(record.vDiscontinuities);
}

long CvSatSubtypeSplsur::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatSubtypeSplsur::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

// Covers the members of all three levels, used or not, and leaves out the tolerances and ranges.
long CvSatSubtypeSplsur::CopiedFieldsOkay() const {
    return CvSatCopiedFieldsOkay(approxLevel, fullApprox, summaryApprox, approxWord1, approxWord2,
                                 approxWord3, approxWord4, uDiscontinuities, vDiscontinuities);
}

// The two ranges start at version 201; before that the text equals that of the base, and a read
// leaves them unchanged.
template <class Record, class Fields>
void CvSatSubtypeExactsur::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatSubtypeSplsur>(record);
    if (fields.Version() >= 201)
        fields.Interval(record.exactURange).Interval(record.exactVRange);
}

long CvSatSubtypeExactsur::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatSubtypeExactsur::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

// The real and the curve follow the common part in every version.
template <class Record, class Fields>
void CvSatSubtypeTubesur::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatSubtypeSplsur>(record).Real(record.tubeReal).Curve(record.tubeCurve);
}

long CvSatSubtypeTubesur::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatSubtypeTubesur::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

long CvSatSubtypeTubesur::CopiedFieldsOkay() const {
    return CvSatCopiedFieldsOkay(static_cast<const CvSatSubtypeSplsur&>(*this), tubeCurve);
}
