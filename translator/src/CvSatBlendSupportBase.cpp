#include "CvSatBlendSupportBase.h"

#include "CvSatAbstractInput.h"
#include "CvSatAbstractOutput.h"
#include "CvSatBSplineCurve.h"
#include "CvSatCurveBase.h"
#include "CvSatRecordSupport.h"
#include "CvSatSurfaceBase.h"

CvSatBlendSupportBase::~CvSatBlendSupportBase() {
    delete surface;
    delete curve;
    delete pcurve;
}

long CvSatBlendSupportBase::Create(CvSatBlendSupportBase*& support) const {
    return CvSatNewRecord<CvSatBlendSupportBase>(support);
}

long CvSatBlendSupportBase::MakeCopy(CvSatBlendSupportBase*& copy) const {
    return CvSatCopyRecord(*this, copy);
}

long CvSatBlendSupportBase::Read(CvSatAbstractInput& input) {
    long status =
        CvSatReplaceAndRead(surface, [&](CvSatSurfaceBase*& s) { return input.ReadSurface(s); });
    if (status == 1000)
        status = CvSatReplaceAndRead(curve, [&](CvSatCurveBase*& c) { return input.ReadCurve(c); });
    if (status == 1000)
        status = CvSatReplaceAndRead(
            pcurve, [&](CvSatBSplineCurve*& p) { return input.ReadBSplineCurve(2, p); });
    return status == 1000 ? input.ReadPosition(point) : status;
}

long CvSatBlendSupportBase::Write(CvSatAbstractOutput& output) const {
    long status = output.WriteSurface(surface);
    if (status == 1000)
        status = output.WriteCurve(curve);
    if (status == 1000)
        status = output.WriteBSplineCurve(2, pcurve);
    return status == 1000 ? output.WritePosition(point) : status;
}

long CvSatBlendSupportBase::CopyTo(CvSatBlendSupportBase* target) const {
    long status = CvSatReplaceWithCopy(surface, target->surface);
    if (status == 1000)
        status = CvSatReplaceWithCopy(curve, target->curve);
    if (status == 1000)
        status = CvSatReplaceWithCopy(pcurve, target->pcurve);
    target->point = point;
    return status;
}

long CvSatBlendSupportSurface::Create(CvSatBlendSupportBase*& support) const {
    return CvSatNewRecord<CvSatBlendSupportSurface>(support);
}

long CvSatBlendSupportSurface::MakeCopy(CvSatBlendSupportBase*& copy) const {
    return CvSatCopyRecord(*this, copy);
}

long CvSatBlendSupportCurve::Create(CvSatBlendSupportBase*& support) const {
    return CvSatNewRecord<CvSatBlendSupportCurve>(support);
}

long CvSatBlendSupportCurve::MakeCopy(CvSatBlendSupportBase*& copy) const {
    return CvSatCopyRecord(*this, copy);
}
