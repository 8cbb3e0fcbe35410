/*
 * Lays out the fields of the intersection-curve subtype and of the curve subtypes that extend it.
 * CvSatSubtypeIntcur::Exchange handles the common part, and each derived Exchange runs it first
 * through Base and then adds its own fields, so a change to the common part moves the fields of
 * them all. Read and Write go through the same Exchange, which keeps the two directions in step.
 * Where the version number does not settle the layout, the helpers at the top peek at coming words
 * without consuming them.
 */
#include "CvSatSubtypeIntcur.h"

#include "CvSatBSplineTokens.h"
#include "CvSatFields.h"

#include <cstdlib>

namespace {

// Whether the rest of a record of versions 1900 to 1999, after its discontinuities, is the text
// of later versions: the earlier layout has a real there and then a B-spline, whose first word
// is its form.
long HoldsTail(CvSatAbstractInput& input, bool& tail) {
    // Index 1 is the second word, where the earlier layout has the B-spline form after its real.
    // Status 1002 is passed on as an error, while another failure to peek, such as too few words,
    // counts as the later layout.
    CvStdString second;
    const long status = input.PeekWord(1, second);
    if (status == 1002)
        return status;
    tail = status != 1000 || !CvSatIsBSplineForm(second);
    return 1000;
}

// A non-negative whole number standing skip words ahead, or -1.
long PeekCount(CvSatAbstractInput& input, unsigned skip, long& count) {
    CvStdString word;
    count = -1;
    const long status = input.PeekWord(skip, word);
    if (status == 1002)
        return status;
    // The empty word is ruled out first, since strtol would stop at its end at once and make it
    // look like a count of 0. The whole word must be used up: "32" gives 32, while "1.5" and "-3"
    // give -1.
    if (status == 1000 && word.length() > 0) {
        char* end = nullptr;
        const long value = std::strtol(word.c_str(), &end, 10);
        if (*end == '\0' && value >= 0)
            count = value;
    }
    return 1000;
}

// Whether a summary approximation starts with its degree ("3 32 k1 ... k32 tolerance word")
// rather than with its knot count ("32 k1 ... k32 tolerance word"). The approximation word
// after the knots and the tolerance tells which count stands where.
long HoldsSummaryDegree(CvSatAbstractInput& input, bool& degree) {
    // Tries the layout without a degree first. In "32 k1 ... k32 tolerance word" the count is at
    // 0, the knots at 1 to 32 and the tolerance at 33, so the word is at 32 + 2 = 34; finding no
    // number there settles it and degree stays false.
    degree = false;
    long count = 0;
    bool number = true;
    long status = PeekCount(input, 0, count);
    if (status == 1000 && count >= 0)
        status = input.PeekNumber(static_cast<unsigned>(count) + 2, number);
    if (status != 1000 || !number)
        return status;
    // With a degree in front everything moves on by one. In "3 32 k1 ... k32 tolerance word" the
    // first try looks at 3 + 2 = 5 and finds a knot, and this one looks at 32 + 3 = 35 and finds
    // the word, so degree becomes true. If the second word is no count, degree stays false.
    if ((status = PeekCount(input, 1, count)) == 1000 && count >= 0 &&
        (status = input.PeekNumber(static_cast<unsigned>(count) + 3, number)) == 1000)
        degree = !number;
    return status;
}

} // namespace

template <class Record, class Fields>
void CvSatSubtypeIntcur::Exchange(Record& record, Fields& fields) {
    const unsigned version = fields.Version();
    if (version >= 500)
        fields.Id(record.approxLevel);
    // The next branch is chosen by approxLevel, so a failed read has to stop here rather than pick
    // a layout from a level that never arrived.
    if (fields.Status() != 1000)
        return;
    // Before version 500 there is no level word and the approximation is in full. A level other
    // than "full" or "summary" falls to the last branch, which has just a range and a word.
    if (version < 500 || record.approxLevel == "full") {
        fields.BSplineCurve(3, record.fullApprox).Real(record.fullFitTolerance);
    } else if (record.approxLevel == "summary") {
        // The layout has to be settled while the degree or knot count is still the next word, so
        // this comes before any summary field is taken.
        fields.Layout(record.summaryDegreeLayout, HoldsSummaryDegree);
        if (record.summaryDegreeLayout)
            fields.Int(record.summaryDegree);
        fields.BSplineCurveSummary(3, record.summaryApprox)
            .Real(record.summaryFitTolerance)
            .Id(record.approxWord);
    } else {
        fields.Interval(record.approxRange).Id(record.approxWord);
    }
    fields.NewLine()
        .Surface(record.surface1)
        .NewLine()
        .Surface(record.surface2)
        .NewLine()
        .BSplineCurve(2, record.pcurve1)
        .NewLine()
        .BSplineCurve(2, record.pcurve2)
        .NewLine();
    // Fields stand in text order and not in order of version: the two reals added at 1100 come
    // ahead of the range added at 107. Sorting these tests by version would break the format.
    if (version >= 1100)
        fields.Real(record.extraReal1).Real(record.extraReal2);
    if (version >= 107)
        fields.Interval(record.parameterRange).NewLine();
    if (version >= 300)
        fields.Embedded(record.discontinuities);
    // HoldsTail judges the words right after the discontinuities, so those must already have been
    // taken. Outside this span of versions no peek is made.
    if (version >= kTailVersion && version < kTailOnlyVersion)
        fields.Layout(record.tailLayout, HoldsTail);
    // The tail stands in place of the last real and B-spline curve, so a record has one or the
    // other. From 1200 on, a record without the tail has both of those fields; an older one ends
    // with its discontinuities.
    if (record.TakesRestOfSubtype(version))
        fields.Embedded(record.tail);
    else if (version >= 1200)
        fields.Real(record.extraReal3).BSplineCurve(2, record.extraPcurve);
}

long CvSatSubtypeIntcur::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatSubtypeIntcur::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

// Takes in the members of every approximation level and of both endings, whichever of them the
// record uses. Numbers, ranges and layout flags are not among them. A new member whose copy can
// fail has to be added here.
long CvSatSubtypeIntcur::CopiedFieldsOkay() const {
    return CvSatCopiedFieldsOkay(approxLevel, fullApprox, summaryApprox, approxWord, surface1,
                                 surface2, pcurve1, pcurve2, discontinuities, extraPcurve, tail);
}

// Adds one range to the common part, and that from version 201 on, so below 201 the text is that
// of the base alone.
template <class Record, class Fields>
void CvSatSubtypeExactcur::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatSubtypeIntcur>(record);
    if (fields.Version() >= 201)
        fields.Interval(record.exactRange);
}

long CvSatSubtypeExactcur::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatSubtypeExactcur::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

// The common part comes first, then the curve, two reals and the vector. The ending changes at
// version 400: two plain reals before it, two laws from then on, and never both.
template <class Record, class Fields>
void CvSatSubtypeOffsetIntcur::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatSubtypeIntcur>(record)
        .Curve(record.baseCurve)
        .Real(record.firstReal)
        .Real(record.secondReal)
        .Vector(record.offsetVector);
    if (fields.Version() < 400)
        fields.Real(record.legacyReal1).Real(record.legacyReal2);
    else
        fields.Embedded(record.firstLaw).Embedded(record.secondLaw);
}

long CvSatSubtypeOffsetIntcur::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatSubtypeOffsetIntcur::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

// The object is passed as its base type as well, so that the common fields are covered along with
// the three added here.
long CvSatSubtypeOffsetIntcur::CopiedFieldsOkay() const {
    return CvSatCopiedFieldsOkay(static_cast<const CvSatSubtypeIntcur&>(*this), baseCurve, firstLaw,
                                 secondLaw);
}

// One layout shared by three subtypes that differ in type and tag. The word "surf1" or "surf2" is
// there from version 105 on; below that a read leaves onFirstSurface untouched.
template <class Derived, CvSatTypeTag Tag>
template <class Record, class Fields>
void CvSatSubtypeOnSurface<Derived, Tag>::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatSubtypeIntcur>(record);
    if (fields.Version() >= 105)
        fields.Logical(record.onFirstSurface, "surf2", "surf1");
}

template <class Derived, CvSatTypeTag Tag>
long CvSatSubtypeOnSurface<Derived, Tag>::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

template <class Derived, CvSatTypeTag Tag>
long CvSatSubtypeOnSurface<Derived, Tag>::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

// The member templates are defined in this source file, so other sources can link just to the
// instances named here. A further subtype built on this template needs its own line.
template class CvSatSubtypeOnSurface<CvSatSubtypeParintcur, CvSatTagSubtypeParintcur>;
template class CvSatSubtypeOnSurface<CvSatSubtypeBlendintcur, CvSatTagSubtypeBlendintcur>;
template class CvSatSubtypeOnSurface<CvSatSubtypeSurfintcur, CvSatTagSubtypeSurfintcur>;

template <class Record, class Fields>
void CvSatSubtypeOffintcur::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatSubtypeIntcur>(record).Real(record.firstReal).Real(record.secondReal);
}

long CvSatSubtypeOffintcur::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatSubtypeOffintcur::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

// Here the surface word is exchanged in every version, unlike in CvSatSubtypeOnSurface, where it
// starts at version 105.
template <class Record, class Fields>
void CvSatSubtypeProjcur::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatSubtypeIntcur>(record)
        .Curve(record.sourceCurve)
        .Interval(record.sourceRange)
        .Logical(record.onFirstSurface, "surf2", "surf1");
}

long CvSatSubtypeProjcur::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatSubtypeProjcur::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

long CvSatSubtypeProjcur::CopiedFieldsOkay() const {
    return CvSatCopiedFieldsOkay(static_cast<const CvSatSubtypeIntcur&>(*this), sourceCurve);
}

template <class Record, class Fields>
void CvSatSubtypeLawintcur::Exchange(Record& record, Fields& fields) {
    fields.template Base<CvSatSubtypeIntcur>(record);
    // These two reals are in the text below version 500 only; the laws follow in either case.
    if (fields.Version() < 500)
        fields.Real(record.firstReal).Real(record.secondReal);
    // The count goes ahead of the laws because Items takes its length from it. When writing,
    // lawCount therefore has to agree with the number of entries in laws.
    fields.Embedded(record.law)
        .Count(record.lawCount)
        .Items(record.lawCount, record.laws, [&](auto& item) { fields.Embedded(item); });
}

long CvSatSubtypeLawintcur::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatSubtypeLawintcur::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}

long CvSatSubtypeLawintcur::CopiedFieldsOkay() const {
    return CvSatCopiedFieldsOkay(static_cast<const CvSatSubtypeIntcur&>(*this), law, laws);
}
