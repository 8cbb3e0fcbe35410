/*
 * Exchanges an intcurve's direction flag and its subtype, with one field list for both reading and
 * writing.
 */
#include "CvSatCurveIntcurve.h"

#include "CvSatFields.h"

template <class Record, class Fields>
void CvSatCurveIntcurve::Exchange(Record& record, Fields& fields) {
    fields.Logical(record.reversed, "forward", "reversed").Subtype(record.subtype);
    // The base's range follows the subtype, so it must stay the last step.
    fields.template Base<CvSatCurveBase>(record);
}

long CvSatCurveIntcurve::Read(CvSatAbstractInput& input) {
    return CvSatReadFields(*this, input);
}

long CvSatCurveIntcurve::Write(CvSatAbstractOutput& output) const {
    return CvSatWriteFields(*this, output);
}
