// CvTSLibTrimmingTools: kit faces made from a surface and its boundary loops, then healed until
// they pass the face check.

#include "CvTSLibTrimmingTools.h"

#include "IwBSplineCurve.h"
#include "IwBrep.h"
#include "IwContext.h"
#include "IwCurve.h"
#include "IwFace.h"
#include "IwRegion.h"
#include "IwSurface.h"

namespace {

// Deletes the curves and the surface trimming took over, for a failure before a face holds them.
template <class Curve> void DestroyInput(IwTA<Curve*>& curves, IwSurface* surface) {
    for (unsigned long i = 0; i < curves.GetSize(); ++i) {
        delete curves[i];
        curves[i] = nullptr;
    }
    delete surface;
}

// The B-rep a trimming call works in, or null for a missing region or one without a B-rep.
IwBrep* RegionBrep(const IwRegion* region) {
    return region == nullptr ? nullptr : region->GetBrep();
}

// Makes the faces of the loops: one on a smooth surface, one per smooth piece on a surface with
// tangent breaks (refused with 1001 when splitting is not allowed); smooth tells which. Exactly one
// of modelCurves and uvCurves is given; on failure they and the surface are deleted.
long MakeTrimmedFaces(IwBrep& brep, IwRegion* region, const IwTA<unsigned long>& counts,
                      IwTA<IwCurve*>* modelCurves, IwTA<IwCurve*>* uvCurves,
                      const IwTA<IwOrTy>& orientations, const IwTA<IwVector3d>& points,
                      IwSurface* surface, const IwExtent2d& domain, IwOrTy orientation,
                      bool allowSplit, IwTA<IwFace*>& faces, int& smooth) {
    IwTA<IwCurve*>& curves = modelCurves != nullptr ? *modelCurves : *uvCurves;
    smooth = 0;
    long status =
        surface == nullptr ? 1001 : CvTSLibTrimmingTools::SurfaceContinuityCheck(*surface, smooth);
    if (status == 1000 && smooth == 0 && !allowSplit)
        status = 1001;
    if (status == 1000 && smooth != 0) {
        IwFace* face = nullptr;
        status = brep.MakeFaceWithCurves(region, counts, modelCurves, uvCurves, orientations,
                                         points, surface, domain, orientation, face);
        if (status == 1000)
            return faces.Add(face);
    } else if (status == 1000) {
        status = brep.MakeFacesWithCurves(region, counts, modelCurves, uvCurves, orientations,
                                          points, surface, domain, orientation, faces);
    }
    // Once a face holds the surface the geometry is the B-rep's, whatever went wrong after.
    if (status != 1000 && (surface == nullptr || surface->GetOwner() == nullptr))
        DestroyInput(curves, surface);
    return status;
}

// Whether face lies on a surface closed in neither u nor v: it has no seam to be split along.
bool OnSurfaceWithoutSeams(const IwFace& face) {
    const IwSurface* surface = face.GetSurface();
    if (surface == nullptr)
        return false;
    const IwExtent2d domain = surface->GetNaturalUVDomain();
    return surface->IsClosed(domain, IW_SP_U, nullptr) == 0 &&
           surface->IsClosed(domain, IW_SP_V, nullptr) == 0;
}

// Splits face at the seams of its surface when one of its loops runs across a seam (it does not
// close in UV), so that every face lies within one period; the new faces are appended to faces,
// and every face of the list gets back the UV trim curves it lacks.
long SplitFaceRunningAcrossSeam(const IwContext& context, double tolerance, IwFace* face,
                                IwTA<IwFace*>& faces) {
    if (face->GetSurface() == nullptr)
        return 1001;
    if (OnSurfaceWithoutSeams(*face))
        return 1000;
    if (CvTSLibTrimmingTools::AreUVCurvesPresent(face) == 0)
        if (const long status = CvTSLibTrimmingTools::CreateUVTrimCurves(face); status != 1000)
            return status;
    IwTA<IwOrTy> orientations;
    if (const long status = CvTSLibTrimmingTools::ComputeLoopOrientations(*face, orientations);
        status != 1000)
        return status;
    unsigned long open = 0;
    while (open < orientations.GetSize() && orientations[open] != IW_OT_UNSET)
        ++open;
    if (open == orientations.GetSize())
        return 1000;
    if (const long status =
            CvTSLibTrimmingTools::SplitAtSeamsInternal(context, tolerance, face, faces, 0);
        status != 1000)
        return status;
    for (unsigned long i = 0; i < faces.GetSize(); ++i)
        if (CvTSLibTrimmingTools::AreUVCurvesPresent(faces[i]) == 0)
            if (const long status = CvTSLibTrimmingTools::CreateUVTrimCurves(faces[i]);
                status != 1000)
                return status;
    return 1000;
}

// A new B-rep of tolerance in brep, or 1002 (null, curves and surface deleted).
template <class Curve>
long MakeBrep(const IwContext& context, double tolerance, IwTA<Curve*>& curves, IwSurface* surface,
              IwBrep*& brep) {
    brep = new (context) IwBrep(tolerance);
    if (brep == nullptr) {
        DestroyInput(curves, surface);
        return 1002;
    }
    return brep->SetTolerance(tolerance);
}

} // namespace

long CvTSLibTrimmingTools::TrimSurfaceWithModelSpaceCurves(
    const IwContext& context, double tolerance, const IwTA<unsigned long>& counts,
    IwTA<IwCurve*>& curves, const IwTA<IwOrTy>& orientations, const IwTA<IwVector3d>& points,
    IwSurface* surface, const IwExtent2d& domain, IwOrTy orientation, int unused, int repair,
    int splitSeams, IwBrep*& brep) {
    if (const long status = MakeBrep(context, tolerance, curves, surface, brep); status != 1000)
        return status;
    return TrimSurfaceWithModelSpaceCurves(context, brep->GetInfiniteRegion(), tolerance, counts,
                                           curves, orientations, points, surface, domain,
                                           orientation, unused, repair, splitSeams);
}

long CvTSLibTrimmingTools::TrimSurfaceWithModelSpaceCurves(
    const IwContext& context, IwRegion* region, double tolerance, const IwTA<unsigned long>& counts,
    IwTA<IwCurve*>& curves, const IwTA<IwOrTy>& orientations, const IwTA<IwVector3d>& points,
    IwSurface* surface, const IwExtent2d& domain, IwOrTy orientation, int unused, int repair,
    int splitSeams) {
    IwBrep* brep = RegionBrep(region);
    long status = brep == nullptr ? 1006 : brep->SetTolerance(tolerance);
    if (status != 1000) {
        DestroyInput(curves, surface);
        return status;
    }
    IwTA<IwFace*> faces;
    int smooth = 0;
    status = MakeTrimmedFaces(*brep, region, counts, &curves, nullptr, orientations, points,
                              surface, domain, orientation, repair != 0, faces, smooth);
    if (status != 1000)
        return status;
    if (smooth == 0)
        for (unsigned long i = 0; i < faces.GetSize(); ++i)
            ClearUVTrimCurves(faces[i]);
    // Each pass heals at a wider clean-up tolerance, but the faces must always pass the check
    // at the tolerance asked for.
    for (double cleanUp = tolerance; cleanUp < 500.0 * tolerance; cleanUp *= 10.0) {
        status = CleanUpModelTrim(context, brep, cleanUp, unused, repair, splitSeams, faces);
        if (status != 1000)
            return status;
        status = CheckFaces(faces, tolerance);
        if (status == 1000)
            break;
    }
    return status == 1000 ? AdjustBrepTolerance(brep) : status;
}

long CvTSLibTrimmingTools::CleanUpModelTrim(const IwContext& context, IwBrep* brep,
                                            double tolerance, int, int repair, int splitSeams,
                                            IwTA<IwFace*>& faces) {
    if (brep == nullptr)
        return 1001;
    // Without the seam split asked for, a face is still split where a loop runs across a seam:
    // such a face cannot pass the check. A face on a surface without seams is not handed to the
    // split, which would clear its trim curves: it keeps them, and its edges are not dropped again.
    const unsigned long given = faces.GetSize();
    for (unsigned long i = 0; i < given; ++i) {
        long status = 1000;
        if (splitSeams == 0)
            status = SplitFaceRunningAcrossSeam(context, tolerance, faces[i], faces);
        else if (!OnSurfaceWithoutSeams(*faces[i]))
            status = SplitAtSeamsInternal(context, tolerance, faces[i], faces, 0);
        if (status != 1000)
            return status;
    }
    if (const long status = SplitAtPoles(context, tolerance, brep); status != 1000)
        return status;
    for (unsigned long i = 0; i < faces.GetSize(); ++i) {
        IwFace* face = faces[i];
        long status = CreateMissingUVTrimCurves(face);
        int changed = 0;
        if (repair != 0) {
            if (status == 1000)
                status = FixMisplacedEdgeOnSeam(face, changed);
            if (status == 1000)
                status = FixTrimLoopTinyParameterSpaceGaps(face, 1e-6, changed);
            if (status == 1000)
                status = FixTrimLoopOrder(*face, changed);
        } else {
            unsigned long corrected = 0;
            if (status == 1000)
                status = FixBackwardsOuterLoopOnSeam(face, changed);
            if (status == 1000)
                status = FixTrimLoopTinyParameterSpaceGaps(face, 1e-6, changed);
            if (status == 1000)
                status = CheckOuterLoopContainsOthers(*face, changed);
            if (status == 1000)
                status = FixTrimLoopOrientation(*face, corrected);
        }
        if (status != 1000)
            return status;
    }
    return 1000;
}

long CvTSLibTrimmingTools::TrimSurfaceWithParameterSpaceCurves(
    const IwContext& context, double tolerance, const IwTA<unsigned long>& counts,
    IwTA<IwBSplineCurve*>& uvCurves, const IwTA<IwOrTy>& orientations,
    const IwTA<IwVector3d>& points, IwSurface* surface, const IwExtent2d& domain,
    IwOrTy orientation, int unused, int keepOrder, IwBrep*& brep) {
    if (const long status = MakeBrep(context, tolerance, uvCurves, surface, brep); status != 1000)
        return status;
    return TrimSurfaceWithParameterSpaceCurves(context, brep->GetInfiniteRegion(), tolerance,
                                               counts, uvCurves, orientations, points, surface,
                                               domain, orientation, unused, keepOrder);
}

long CvTSLibTrimmingTools::TrimSurfaceWithParameterSpaceCurves(
    const IwContext& context, IwRegion* region, double tolerance, const IwTA<unsigned long>& counts,
    IwTA<IwBSplineCurve*>& uvCurves, const IwTA<IwOrTy>& orientations,
    const IwTA<IwVector3d>& points, IwSurface* surface, const IwExtent2d& domain,
    IwOrTy orientation, int, int keepOrder) {
    IwBrep* brep = RegionBrep(region);
    IwTA<unsigned long> keptCounts;
    IwTA<IwCurve*> kept;
    IwTA<IwOrTy> keptOrientations;
    long status = brep == nullptr ? 1006 : 1000;
    if (status == 1000)
        status = surface == nullptr
                     ? 1001
                     : CopyNonDegenerate(counts, uvCurves, orientations, *surface, tolerance,
                                         keptCounts, kept, keptOrientations);
    if (status == 1000 && keepOrder == 0)
        status = OrientUVLoops(keptCounts, kept, keptOrientations);
    if (status != 1000) {
        // The kept curves are the given ones; every entry is deleted once.
        DestroyInput(uvCurves, surface);
        return status;
    }
    for (unsigned long i = 0; i < uvCurves.GetSize(); ++i)
        uvCurves[i] = nullptr;
    IwTA<IwFace*> faces;
    int smooth = 0;
    status = MakeTrimmedFaces(*brep, region, keptCounts, nullptr, &kept, keptOrientations, points,
                              surface, domain, orientation, true, faces, smooth);
    if (status != 1000)
        return status;
    if (smooth == 0)
        for (unsigned long i = 0; i < faces.GetSize() && status == 1000; ++i) {
            int changed = 0;
            status = RedropUVTrimCurves(faces[i]);
            if (status == 1000)
                status = FixTrimLoopTinyParameterSpaceGaps(faces[i], 1e-6, changed);
        }
    for (unsigned long i = 0, given = faces.GetSize(); i < given && status == 1000; ++i)
        status = SplitFaceRunningAcrossSeam(context, tolerance, faces[i], faces);
    for (unsigned long i = 0; i < faces.GetSize() && status == 1000; ++i) {
        status = CleanGeneratedEdgeCurves(faces[i]);
        int changed = 0;
        unsigned long corrected = 0;
        if (status == 1000)
            status = keepOrder != 0 ? FixTrimLoopOrder(*faces[i], changed)
                                    : FixTrimLoopOrientation(*faces[i], corrected);
    }
    return status == 1000 ? CheckFaces(faces, tolerance) : status;
}

long CvTSLibTrimmingTools::CopyNonDegenerate(
    const IwTA<unsigned long>& counts, IwTA<IwBSplineCurve*>& uvCurves,
    const IwTA<IwOrTy>& orientations, const IwSurface& surface, double tolerance,
    IwTA<unsigned long>& keptCounts, IwTA<IwCurve*>& keptCurves, IwTA<IwOrTy>& keptOrientations) {
    unsigned long total = 0;
    for (unsigned long i = 0; i < counts.GetSize(); ++i)
        total += counts[i];
    if (total != uvCurves.GetSize() || orientations.GetSize() != total)
        return 1001;
    for (unsigned long i = 0; i < total; ++i)
        if (uvCurves[i] == nullptr)
            return 1001;
    IwTA<int> degenerate;
    for (unsigned long i = 0; i < total; ++i) {
        int isDegenerate = 0;
        if (const long status =
                IsCurveOnSurfaceDegenerate(*uvCurves[i], surface, tolerance, isDegenerate);
            status != 1000)
            return status;
        if (const long status = degenerate.Add(isDegenerate); status != 1000)
            return status;
    }
    unsigned long next = 0;
    for (unsigned long loop = 0; loop < counts.GetSize(); ++loop) {
        unsigned long keptInLoop = 0;
        for (unsigned long end = next + counts[loop]; next < end; ++next) {
            if (degenerate[next] != 0)
                continue;
            long status = keptCurves.Add(uvCurves[next]);
            if (status == 1000)
                status = keptOrientations.Add(orientations[next]);
            if (status != 1000)
                return status;
            ++keptInLoop;
        }
        if (keptInLoop == 0)
            return 1001;
        if (const long status = keptCounts.Add(keptInLoop); status != 1000)
            return status;
    }
    // A dropped curve belongs to no face: nothing else would ever delete it.
    for (unsigned long i = 0; i < total; ++i)
        if (degenerate[i] != 0) {
            delete uvCurves[i];
            uvCurves[i] = nullptr;
        }
    return 1000;
}

long CvTSLibTrimmingTools::SurfaceContinuityCheck(const IwSurface& surface, int& smooth) {
    IwContinuityType u = IW_CONT_C2;
    IwContinuityType v = IW_CONT_C2;
    if (const long status = surface.CalculateContinuities(IW_SP_U, u); status != 1000)
        return status;
    if (const long status = surface.CalculateContinuities(IW_SP_V, v); status != 1000)
        return status;
    if (u == IW_CONT_BROKEN || v == IW_CONT_BROKEN)
        return 1001;
    smooth = u != IW_CONT_C0 && v != IW_CONT_C0 ? 1 : 0;
    return 1000;
}
