/*
 * Lays out a taper-surface subtype and two that build on it in a chain: the swept one runs the
 * edge one through Base, which in turn runs the common part. Fields therefore come out from the
 * innermost base outwards, and a change to the common part reaches all three. Read and Write share
 * the Exchange of their type.
 */
#include "CvSatSubtypeTapersur.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatSubtypeTapersur::Exchange(Record& record, Fields& fields) {
    const unsigned version = fields.Version();
    fields.Surface(record.baseSurface).Curve(record.taperCurve);
    // From 500 on, a B-spline curve, a real and the spline data take the place of the ranges, the
    // integer and the discontinuities. The return ends only this common part; the fields of a
    // derived type still follow.
    if (version >= 500) {
        fields.BSplineCurve(2, record.taperPcurve)
            .Real(record.taperReal)
            .Embedded(record.splineData);
        return;
    }
    fields.Interval(record.firstRange).Interval(record.secondRange).Int(record.legacyInt);
    // Version 200 ends after the integer, and versions 300 to 499 add both discontinuities.
    if (version >= 300)
        fields.Embedded(record.uDiscontinuities).Embedded(record.vDiscontinuities);
}

long CvSatSubtypeTapersur::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatSubtypeTapersur::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

long CvSatSubtypeTapersur::CopiedFieldsOkay() const {
    return CvSatCopiedFieldsOkay(baseSurface, taperCurve, taperPcurve, splineData, uDiscontinuities,
                                 vDiscontinuities);
}

// The direction follows the common part in every version, whichever of its two layouts was used.
template <class Record, class Fields>
void CvSatSubtypeEdgeTapersur::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatSubtypeTapersur>(record).UnitVector(record.taperDirection);
}

long CvSatSubtypeEdgeTapersur::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatSubtypeEdgeTapersur::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

// Goes through the edge type and not straight to the common one, so the direction comes before
// these two reals.
template <class Record, class Fields>
void CvSatSubtypeSweptTapersur::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatSubtypeEdgeTapersur>(record)
        .Real(record.firstReal)
        .Real(record.secondReal);
}

long CvSatSubtypeSweptTapersur::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatSubtypeSweptTapersur::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}
