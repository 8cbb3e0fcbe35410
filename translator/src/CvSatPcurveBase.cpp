/*
 * Reads, writes and copies a parameter-plane curve: a direction flag, a subtype that holds the
 * curve itself, and two reals. The reals exist from version 105 on, by the version of the stream
 * in use, so a curve read from version 104 keeps the values they had before. Each step runs only
 * while the status is 1000, so the first failure is what the caller gets.
 */
#include "CvSatPcurveBase.h"

#include "CvSatAbstractInput.h"
#include "CvSatAbstractOutput.h"
#include "CvSatRecordSupport.h"
#include "CvStdString.h"

CvSatPcurveBase::~CvSatPcurveBase() = default;

long CvSatPcurveBase::Create(CvSatPcurveBase*& pcurve) const {
    return CvSatNewRecord<CvSatPcurveBase>(pcurve);
}

long CvSatPcurveBase::MakeCopy(CvSatPcurveBase*& copy) const {
    return CvSatCopyRecord(*this, copy);
}

long CvSatPcurveBase::Read(CvSatAbstractInput& input) {
    long status = input.ReadLogical(reversed, "forward", "reversed");
    if (status == 1000)
        status = input.ReadSubtype(subtype);
    if (status == 1000 && input.GetVersion() >= 105)
        status = input.ReadReal(firstReal);
    if (status == 1000 && input.GetVersion() >= 105)
        status = input.ReadReal(secondReal);
    return status;
}

long CvSatPcurveBase::Write(CvSatAbstractOutput& output) const {
    long status = output.WriteLogical(reversed, "forward", "reversed");
    if (status == 1000)
        status = output.WriteSubtype(subtype);
    if (status == 1000 && output.GetVersion() >= 105)
        status = output.WriteReal(firstReal);
    if (status == 1000 && output.GetVersion() >= 105)
        status = output.WriteReal(secondReal);
    return status;
}

long CvSatPcurveBase::CopyTo(CvSatPcurveBase* target) const {
    *target = *this;
    // Plain assignment reports nothing itself, so the status is fixed.
    return 1000;
}
