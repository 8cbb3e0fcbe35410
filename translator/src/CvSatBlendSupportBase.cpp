/*
 * Carries the definitions behind a blend support (surface, curve, pcurve and a position) between
 * SAT input, SAT output and copies. Read and Write pass the four parts in the same order, so a
 * change to one needs the same change in the other. A support owns its three definitions: the
 * destructor deletes them, reading replaces them, and copying duplicates them so that two supports
 * never share one. The surface and curve supports at the end add just their own Create and
 * MakeCopy here.
 */
#include "CvSatBlendSupportBase.h"

#include "CvSatAbstractInput.h"
#include "CvSatAbstractOutput.h"
#include "CvSatBSplineCurve.h"
#include "CvSatCurveBase.h"
#include "CvSatRecordSupport.h"
#include "CvSatSurfaceBase.h"

namespace {

// Reads a definition into held, deleting the one held before. What was made is held also
// when reading it fails.
template <class Definition, class Reader> long ReplaceAndRead(Definition*& held, Reader read) {
    // The pointer is cleared before the read, because a read that fails before making anything
    // would otherwise leave it dangling for the destructor to delete again.
    delete held;
    held = nullptr;
    return read(held);
}

// A copy of a definition (null for null) in place of target's.
template <class Definition> long ReplaceWithCopy(const Definition* source, Definition*& target) {
    Definition* copy = nullptr;
    if (source) {
        const long status = source->MakeCopy(copy);
        if (status != 1000)
            return status;
    }
    // The old definition goes only once the copy has succeeded, so a failed MakeCopy leaves target
    // as it was.
    delete target;
    target = copy;
    return 1000;
}

} // namespace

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
        ReplaceAndRead(surface, [&](CvSatSurfaceBase*& s) { return input.ReadSurface(s); });
    // Each part is read only if the one before it gave 1000, and the first other status is what
    // the caller gets. Parts read before the failure stay in the support.
    if (status == 1000)
        status = ReplaceAndRead(curve, [&](CvSatCurveBase*& c) { return input.ReadCurve(c); });
    if (status == 1000)
        status = ReplaceAndRead(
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
    long status = ReplaceWithCopy(surface, target->surface);
    if (status == 1000)
        status = ReplaceWithCopy(curve, target->curve);
    if (status == 1000)
        status = ReplaceWithCopy(pcurve, target->pcurve);
    // The point is assigned whatever the status is, so only a result of 1000 means that target is
    // a full copy.
    target->point = point;
    return status;
}

long CvSatBlendSupportSurface::Create(CvSatBlendSupportBase*& support) const {
    return CvSatNewRecord<CvSatBlendSupportSurface>(support);
}

// Here *this has the derived type, so a copy asked for through a base pointer stays a surface
// support.
long CvSatBlendSupportSurface::MakeCopy(CvSatBlendSupportBase*& copy) const {
    return CvSatCopyRecord(*this, copy);
}

long CvSatBlendSupportCurve::Create(CvSatBlendSupportBase*& support) const {
    return CvSatNewRecord<CvSatBlendSupportCurve>(support);
}

long CvSatBlendSupportCurve::MakeCopy(CvSatBlendSupportBase*& copy) const {
    return CvSatCopyRecord(*this, copy);
}
