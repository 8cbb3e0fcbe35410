/*
 * Lays out the fields of four surface subtypes that are built from other curves or surfaces. Each
 * Exchange names the fields once, in text order, and Read and Write pass the record through the
 * shared field helpers, so both directions keep the same order and version limits. Two of the
 * records end in the same block, which ExchangeRangesOrSplineData handles for them.
 * CopiedFieldsOkay hands the members that a copy could fail on to a common check.
 */
#include "CvSatSubtypeDerivedSurfaces.h"

#include "CvSatFields.h"

namespace {

// From version 500 the spline-surface data; before, two ranges and, from version 300, the
// discontinuities in u and v.
template <class Record, class Fields>
void ExchangeRangesOrSplineData(Record& record, Fields& fields) {
    // At version 250 the text holds just the two ranges, at 300 the ranges and both
    // discontinuities, and at 500 the spline data alone. The early return keeps the older fields
    // from following the spline data.
    const unsigned version = fields.Version();
    if (version >= 500) {
        fields.Embedded(record.splineData);
        return;
    }
    fields.Interval(record.uRange).Interval(record.vRange);
    if (version >= 300)
        fields.Embedded(record.uDiscontinuities).Embedded(record.vDiscontinuities);
}

} // namespace

template <class Record, class Fields>
void CvSatSubtypeRotsur::Exchange(Record& record, Fields& fields) {
    fields.Curve(record.profile).Position(record.axisPoint).Vector(record.axisDirection);
    ExchangeRangesOrSplineData(record, fields);
}

long CvSatSubtypeRotsur::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatSubtypeRotsur::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

// Names the fields of both layouts, because the check does not know which version filled the
// record. The point, direction and ranges are left out.
long CvSatSubtypeRotsur::CopiedFieldsOkay() const {
    return CvSatCopiedFieldsOkay(profile, uDiscontinuities, vDiscontinuities, splineData);
}

// The version limits overlap, so they are tested one by one. Version 400 has the surface, the
// distance, four legacy reals and both direction words; version 1300 drops the four reals and adds
// the spline data and a trailing word after the direction words.
template <class Record, class Fields>
void CvSatSubtypeOffsur::Exchange(Record& record, Fields& fields) {
    const unsigned version = fields.Version();
    fields.Surface(record.baseSurface).Real(record.distance);
    if (version < 500) {
        fields.Real(record.legacyReal1)
            .Real(record.legacyReal2)
            .Real(record.legacyReal3)
            .Real(record.legacyReal4);
    }
    fields.Logical(record.baseReversed, "forward", "reversed");
    // Below 202 this field is passed over, so a read leaves secondReversed as it was.
    if (version >= 202)
        fields.Logical(record.secondReversed, "forward", "reversed");
    if (version >= 500)
        fields.Embedded(record.splineData);
    if (version >= 1300)
        fields.Word(record.trailingWord);
}

long CvSatSubtypeOffsur::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatSubtypeOffsur::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

long CvSatSubtypeOffsur::CopiedFieldsOkay() const {
    return CvSatCopiedFieldsOkay(baseSurface, splineData, trailingWord);
}

// The two curves and the point stand in every version; what follows them depends on the version in
// the same way as for CvSatSubtypeRotsur.
template <class Record, class Fields>
void CvSatSubtypeSumsur::Exchange(Record& record, Fields& fields) {
    fields.Curve(record.firstCurve).Curve(record.secondCurve).Position(record.sumPoint);
    ExchangeRangesOrSplineData(record, fields);
}

long CvSatSubtypeSumsur::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatSubtypeSumsur::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

long CvSatSubtypeSumsur::CopiedFieldsOkay() const {
    return CvSatCopiedFieldsOkay(firstCurve, secondCurve, uDiscontinuities, vDiscontinuities,
                                 splineData);
}

// Unlike the other records here, this one keeps its range and discontinuities from version 500 on
// and has no spline data, so it cannot share ExchangeRangesOrSplineData.
template <class Record, class Fields>
void CvSatSubtypePipesur::Exchange(Record& record, Fields& fields) {
    fields.Real(record.radius).Curve(record.spine).Curve(record.secondCurve).Interval(record.range);
    if (fields.Version() >= 300)
        fields.Embedded(record.uDiscontinuities).Embedded(record.vDiscontinuities);
}

long CvSatSubtypePipesur::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatSubtypePipesur::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

long CvSatSubtypePipesur::CopiedFieldsOkay() const {
    return CvSatCopiedFieldsOkay(spine, secondCurve, uDiscontinuities, vDiscontinuities);
}
