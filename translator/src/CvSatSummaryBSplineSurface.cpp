/*
 * Lays out the knots of a surface summary, for Read and Write alike: the u count and its knots,
 * then the same for v. Each count comes first because Items takes its length from it.
 */
#include "CvSatSummaryBSplineSurface.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatSummaryBSplineSurface::Exchange(Record& record, Fields& fields) {
    const auto real = [&](auto& value) { fields.Real(value); };
    fields.Count(record.uKnotCount).Items(record.uKnotCount, record.uKnots, real);
    fields.Count(record.vKnotCount).Items(record.vKnotCount, record.vKnots, real);
}

long CvSatSummaryBSplineSurface::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatSummaryBSplineSurface::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}
