/*
 * Holds the u and v ranges that surfaces have in common, and reads, writes and copies them.
 */
#include "CvSatSurfaceBase.h"

#include "CvSatAbstractInput.h"
#include "CvSatAbstractOutput.h"
#include "CvSatRecordSupport.h"

CvSatSurfaceBase::~CvSatSurfaceBase() = default;

long CvSatSurfaceBase::Create(CvSatSurfaceBase*& surface) const {
    return CvSatNewRecord<CvSatSurfaceBase>(surface);
}

long CvSatSurfaceBase::MakeCopy(CvSatSurfaceBase*& copy) const {
    return CvSatCopyRecord(*this, copy);
}

// Below version 106 the text has no ranges, so nothing is consumed, the members keep their values
// and the call still succeeds. Write uses the same limit, which keeps both directions matched.
long CvSatSurfaceBase::Read(CvSatAbstractInput& input) {
    if (input.GetVersion() < 106)
        return 1000;
    const long status = input.ReadInterval(uRange);
    return status == 1000 ? input.ReadInterval(vRange) : status;
}

long CvSatSurfaceBase::Write(CvSatAbstractOutput& output) const {
    if (output.GetVersion() < 106)
        return 1000;
    const long status = output.WriteInterval(uRange);
    return status == 1000 ? output.WriteInterval(vRange) : status;
}

long CvSatSurfaceBase::CopyTo(CvSatSurfaceBase* target) const {
    target->uRange = uRange;
    target->vRange = vRange;
    return 1000;
}
