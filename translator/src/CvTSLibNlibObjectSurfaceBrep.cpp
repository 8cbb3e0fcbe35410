/*
 * Turns an untrimmed surface into a B-rep, sending blends and N-sided surfaces to conversions of
 * their own. Other surfaces are first treated as trimmed surfaces bounded by their natural edges.
 * When that fails, the surface is converted directly and a face is built straight on it.
 * Attributes are added at the end, so both routes carry them.
 */
#include "CvNlibObjectToTSLib.h"

#include "CvCommon.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibStack.h"
#include "CvNlibSurface.h"
#include "CvNlibSurfaceDerived.h"
#include "CvNlibSurfaceWrappers.h"
#include "CvTSLibShared.h"

#include "IwBrep.h"
#include "IwSurface.h"
#include "iwos_ErrorMessage.h"

#include <memory>

namespace {

// The kit's face building refuses a surface it cannot bound.
constexpr long kCouldNotMakeFaces = 2202;

} // namespace

long CvNlibObjectToTSLib::ConvertSurface(const CvNlibSurface* source, IwBrep*& out) {
    if (!source)
        return 1001;
    // Set3DTolerance never stores zero, so a zero found here did not come from it.
    if (const long status =
            cv_assert2(m_3dTolerance != 0.0, kTSLibNlibObjectSourceFile, __LINE__, 1005);
        status != 1000)
        return status;
    if (source->GetMinorType() == CvNlibSurfaceMinorBlend)
        return ConvertSurface(static_cast<const CvNlibBlendSurface*>(source), out);
    if (GetBaseType(source) == CvNlibSurfaceMinorNSided)
        return ConvertNSidedBrep(source, out);
    IwBrep* brep = nullptr;
    // A failed trim is not yet an error: its status is dropped, and brep is still null because
    // ConvertTrimmedSurface writes its result only on success.
    if (ConvertSurfaceAsTrimmed(source, brep) != 1000) {
        IwSurface* kitSurface = nullptr;
        if (const long status = ConvertSurface(source, true, kitSurface); status != 1000)
            return status;
        if (const long status = MakeSingleFaceBrep(kitSurface, brep); status != 1000)
            return status;
    }
    return CvTSLibDeliver(
        brep, out, [&](IwBrep& made) { return ConvertAttributes(source, &made); },
        kTSLibNlibObjectSourceFile);
}

long CvNlibObjectToTSLib::ConvertSurfaceAsTrimmed(const CvNlibSurface* source, IwBrep*& out) {
    if (source->GetMinorType() == CvNlibSurfaceMinorOffset) {
        // The trimmed surface only refers to the offset and never changes it.
        CvNlibTrimmedSurface whole(const_cast<CvNlibSurface*>(source), false);
        if (const long status = whole.NaturalOuterTrimLoop(); status != 1000)
            return status;
        return ConvertTrimmedSurface(&whole, out);
    }
    // Declared before nurbs and whole so that it is destroyed after them: the NURBS record is made
    // in this workspace and is read until the conversion returns.
    CvNlibStack workspace;
    surface* record = nullptr;
    if (const long status = source->MakeNurbs(workspace(), m_3dTolerance, record); status != 1000)
        return status;
    CvNlibSURFACE nurbs(record, workspace());
    CvNlibTrimmedSurface whole(&nurbs, false);
    if (const long status = whole.NaturalOuterTrimLoop(); status != 1000)
        return status;
    return ConvertTrimmedSurface(&whole, out);
}

// Takes over kitSurface at once, on failure too, so a caller must not delete it afterwards. It
// must not be null.
long CvNlibObjectToTSLib::MakeSingleFaceBrep(IwSurface* kitSurface, IwBrep*& out) {
    std::unique_ptr<IwSurface> surface(kitSurface);
    // A face cannot span pieces that do not meet.
    IwContinuityType continuity = IW_CONT_C2;
    if (const long status = CvTSLibLowestContinuity(*surface, continuity); status != IW_SUCCESS)
        return status;
    if (continuity == IW_CONT_BROKEN)
        return 1001;
    std::unique_ptr<IwBrep> brep(new (m_context) IwBrep(m_3dTolerance));
    if (!brep)
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    IwFace* face = nullptr;
    if (const long status = CvTSLibCreateFace(*brep, surface.get(), face); status != 1000)
        return status;
    // The face in brep holds the surface from here on; without the release it would be deleted
    // twice.
    surface.release();
    // A surface that is only C0 has creases, and its face is cut along them; a smoother one stays
    // a single face. If the cut fails, brep deletes what was built and out stays untouched.
    if (continuity == IW_CONT_C0) {
        IwTA<IwFace*> pieces;
        if (const long status = brep->SubdivideFaceAtDiscontinuities(face, pieces, IW_CONT_C0);
            status != IW_SUCCESS)
            return status;
    }
    out = brep.release();
    return 1000;
}

// On failure the surface is still the caller's to delete. The kit's general error is turned into
// 2202 with a text of its own; other codes are reported and returned unchanged.
long CvTSLibCreateFace(IwBrep& brep, IwSurface* surface, IwFace*& face) {
    long status = brep.CreateFaceFromSurface(surface, surface->GetNaturalUVDomain(), face);
    if (status == IW_SUCCESS)
        return 1000;
    if (status == IW_ERR_GENERAL)
        status = kCouldNotMakeFaces;
    iwos_ErrorMessage(status, kTSLibNlibObjectSourceFile, __LINE__,
                      status == kCouldNotMakeFaces ? "Could not make IwFace(s)" : nullptr);
    return status;
}
