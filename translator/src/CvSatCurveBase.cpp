/*
 * Holds what the curve definitions have in common, a parameter range, and reads, writes and copies
 * it.
 */
#include "CvSatCurveBase.h"

#include "CvSatAbstractInput.h"
#include "CvSatAbstractOutput.h"
#include "CvSatRecordSupport.h"

CvSatCurveBase::~CvSatCurveBase() = default;

long CvSatCurveBase::Create(CvSatCurveBase*& curve) const {
    return CvSatNewRecord<CvSatCurveBase>(curve);
}

long CvSatCurveBase::MakeCopy(CvSatCurveBase*& copy) const {
    return CvSatCopyRecord(*this, copy);
}

// Before version 106 the range is not in the data: 105 reads nothing, leaves range as it is and
// still succeeds, while 106 reads an interval. Write uses the same limit.
long CvSatCurveBase::Read(CvSatAbstractInput& input) {
    return input.GetVersion() >= 106 ? input.ReadInterval(range) : 1000;
}

long CvSatCurveBase::Write(CvSatAbstractOutput& output) const {
    return output.GetVersion() >= 106 ? output.WriteInterval(range) : 1000;
}

long CvSatCurveBase::CopyTo(CvSatCurveBase* target) const {
    target->range = range;
    return 1000;
}
