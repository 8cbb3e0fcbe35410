/*
 * Lays out the swept-surface and the skinned-surface subtype. Each Exchange gives the field order
 * for Read and Write alike, with version tests placed where the optional fields stand in the text.
 * The sweep record is a flat run of fields, while the skin record repeats a group of fields per
 * section and keeps each of them in an array of its own. Both end with the embedded spline data.
 */
#include "CvSatSubtypeSweepsur.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatSubtypeSweepsur::Exchange(Record& record, Fields& fields) {
    const unsigned version = fields.Version();
    fields.Logical(record.firstNormal, "angled", "normal")
        .Curve(record.firstCurve)
        .Curve(record.secondCurve)
        .Logical(record.secondNormal, "angled", "normal")
        .Vector(record.sweepVector)
        .Position(record.frameOrigin)
        .Vector(record.frameVector1)
        .Vector(record.frameVector2)
        .Vector(record.frameVector3);
    // Version 500 replaces four reals by two, kept in members of their own, so values read from an
    // old record are not mistaken for the newer pair. The two sweep reals after them stand in
    // every version.
    if (version < 500) {
        fields.Real(record.legacyReal1)
            .Real(record.legacyReal2)
            .Real(record.legacyReal3)
            .Real(record.legacyReal4);
    } else {
        fields.Real(record.extraReal1).Real(record.extraReal2);
    }
    fields.Real(record.sweepReal1).Real(record.sweepReal2);
    // Laws were added at 400, before the change at 500: version 450 has the four legacy reals and
    // the three laws, version 500 the two extra reals and the three laws.
    if (version >= 400)
        fields.Embedded(record.firstLaw).Embedded(record.secondLaw).Embedded(record.thirdLaw);
    fields.Embedded(record.splineData);
}

long CvSatSubtypeSweepsur::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatSubtypeSweepsur::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

// Includes the laws even for records older than 400, where they are not in the text.
long CvSatSubtypeSweepsur::CopiedFieldsOkay() const {
    return CvSatCopiedFieldsOkay(firstCurve, secondCurve, firstLaw, secondLaw, thirdLaw,
                                 splineData);
}

template <class Record, class Fields>
void CvSatSubtypeSkinsur::Exchange(Record& record, Fields& fields) {
    const unsigned version = fields.Version();
    // Below version 202 the text starts with the section count, and a read leaves the three flags
    // as they were.
    if (version >= 202) {
        fields.Logical(record.skinFlag, "FALSE", "TRUE")
            .Logical(record.arcLength, "ISO", "ARC")
            .Logical(record.perpendicular, "SKIN", "PERPENDICULAR");
    }
    const auto real = [&](auto& value) { fields.Real(value); };
    const auto curve = [&](auto& value) { fields.Curve(value); };
    fields.Count(record.sectionCount);
    // The text is grouped by section, so one entry of each array is taken per turn: with two
    // sections, the reals, curve, vector and surface of section 0 come before the first real of
    // section 1. One Items call per array would give another order. The status test ends the loop
    // at the first failure, and a count of zero or less skips it.
    for (int i = 0; i < record.sectionCount && fields.Status() == 1000; ++i) {
        fields.Entry(record.sectionReals1, i, real)
            .Entry(record.sectionReals2, i, real)
            .Entry(record.sectionReals3, i, real)
            .Entry(record.sectionReals4, i, real)
            .Entry(record.sectionReals5, i, real)
            .Entry(record.sectionCurves, i, curve)
            .Entry(record.sectionVectors, i, [&](auto& value) { fields.Vector(value); })
            .Entry(record.sectionSurfaces, i, [&](auto& value) { fields.Surface(value); })
            .Entry(record.sectionReals6, i, real);
        // The law and the word belong to the section and so stay inside the loop. Below 400
        // sectionLaws gets no entries here, and below 600 sectionWords gets none, so their sizes
        // need not match sectionCount.
        if (version >= 400)
            fields.Entry(record.sectionLaws, i, [&](auto& value) { fields.Embedded(value); });
        if (version >= 600)
            fields.Entry(record.sectionWords, i, [&](auto& value) { fields.Word(value); });
    }
    // The extra curves have their own count, which is unrelated to the sections and must come
    // ahead of them.
    if (version >= 400)
        fields.Count(record.extraCurveCount)
            .Items(record.extraCurveCount, record.extraCurves, curve);
    fields.Embedded(record.splineData);
}

long CvSatSubtypeSkinsur::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatSubtypeSkinsur::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

// Names the section arrays one by one, since each is stored separately and its copy can fail apart
// from the others.
long CvSatSubtypeSkinsur::CopiedFieldsOkay() const {
    return CvSatCopiedFieldsOkay(sectionReals1, sectionReals2, sectionReals3, sectionReals4,
                                 sectionReals5, sectionCurves, sectionVectors, sectionSurfaces,
                                 sectionReals6, sectionLaws, sectionWords, extraCurves, splineData);
}
