// N-sided surfaces rebuilt as the kit's corner blends of their boundary curves, sewn into one
// B-rep, and the test whether points lie on an N-sided surface's boundary.
#include "CvCommon.h"
#include "CvMessageLogger.h"
#include "CvNlibObjectToTSLib.h"
#include "CvNlibSurfaceDerived.h"
#include "CvNlibSurfaceWrappers.h"
#include "CvTSLibShared.h"

#include "IwBSplineCurve.h"
#include "IwBSplineSurface.h"
#include "IwBrep.h"
#include "IwFace.h"
#include "IwSew.h"

#include <memory>

namespace {

// The corner blend's angle tolerance, 2 degrees.
constexpr double kCornerBlendAngle = 0.03490658503988659;
// Every side is taken as its curve runs.
constexpr int kAsGiven = 1;
// The patches are sewn at this multiple of the 3D tolerance.
constexpr double kSewingShare = 5.0;
// The private converter of the boundary test works to this parameter-space tolerance.
constexpr double kBoundaryUVTolerance = 1e-8;

// Appends made (null allowed) to list, which deletes it on every exit from then on.
template <class T, class Made> long Keep(CvTSLibKitList<T>& list, Made* made) {
    // When the append fails, made belongs to no list, so it is deleted here and the caller must
    // not touch it again.
    if (const long status = list.items.Add(made); status != IW_SUCCESS) {
        delete made;
        return status;
    }
    return 1000;
}

// Whether one of curves passes within tol of point.
long IsPointOnCurves(const IwVector3d& point, const IwTA<IwBSplineCurve*>& curves, double tol,
                     bool& on) {
    on = false;
    for (unsigned long i = 0; !on && i < curves.GetSize(); ++i) {
        bool found = false;
        double t = 0.0;
        double distance = 0.0;
        if (const long status = curves[i]->DropPoint(curves[i]->GetNaturalInterval(), point, tol,
                                                     found, t, distance);
            status != IW_SUCCESS)
            return status;
        // The comparison is strict: with tol 0.01, a drop at distance 0.01 does not count as on
        // the curve.
        on = found && distance < tol;
    }
    return 1000;
}

// Converts the 3D curve of every side with a converter of its own, set to tol, then drops each
// point on the resulting pieces. Different points may lie on different sides.
long CheckPointsOnBoundaryCurves(const CvNlibNSidedSurface& nsided,
                                 const CvStdVector<IwVector3d>& points, double tol,
                                 bool& onBoundary) {
    onBoundary = false;
    if (const long status = points.IsOkay(); status != 1000)
        return status;
    const IwContext context(1000, 200, 200, 200);
    CvNullLogger logger;
    CvNlibObjectToTSLib converter(context, logger);
    if (const long status = converter.Set3DTolerance(tol); status != 1000)
        return status;
    if (const long status = converter.SetUVTolerance(kBoundaryUVTolerance); status != 1000)
        return status;
    CvTSLibKitList<IwBSplineCurve> curves;
    for (unsigned i = 0; i < nsided.GetNumberSides(); ++i) {
        CvStdVector<IwBSplineCurve*> pieces;
        const long status = converter.ConvertCurve(3, nsided.GetCurve(i), pieces);
        // The pieces are handed to curves before the conversion's status is looked at, so those
        // made before a failure are still deleted when curves goes out of scope.
        for (unsigned p = 0; pieces.IsOkay() == 1000 && p < pieces.size(); ++p)
            if (const long kept = Keep(curves, pieces[p]); kept != 1000) {
                // Keep has already deleted the piece it could not append, so the clean-up starts
                // one further on: if pieces[1] of four fails, pieces[2] and pieces[3] are deleted
                // here, and pieces[0] stays with curves.
                for (++p; p < pieces.size(); ++p)
                    delete pieces[p];
                return kept;
            }
        if (status != 1000)
            return status;
    }
    for (const IwVector3d& point : points) {
        bool on = false;
        if (const long status = IsPointOnCurves(point, curves.items, tol, on); status != 1000)
            return status;
        // One point off the curves settles the answer. The 1000 says only that the test ran; the
        // answer is the false set at the top.
        if (!on)
            return 1000;
    }
    // An empty list of points also gets here and counts as on the boundary, once the sides have
    // converted.
    onBoundary = true;
    return 1000;
}

} // namespace

// Builds four lists in step, entry i of each describing side i, for the corner blend; the patches
// it makes become faces of one new B-rep, which is then sewn. Out is written only on success.
long CvNlibObjectToTSLib::ConvertSurface(const CvNlibNSidedSurface* nsided, IwBrep*& out) {
    if (!nsided)
        return 1001;
    CvTSLibKitList<IwCurve> curves;
    CvTSLibKitList<IwCurve> uvCurves;
    CvTSLibKitList<IwSurface> surfaces;
    IwTA<int> orientations;
    for (unsigned i = 0; i < nsided->GetNumberSides(); ++i) {
        IwBSplineCurve* curve = nullptr;
        IwBSplineCurve* uvCurve = nullptr;
        IwSurface* surface = nullptr;
        long status = ConvertCurve(3, nsided->GetCurve(i), curve);
        if (status == 1000)
            status = Keep(curves, curve);
        if (status == 1000 && orientations.Add(kAsGiven) != IW_SUCCESS)
            status = ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
        // A side without a parameter-space curve or an adjacent surface leaves the corner blend
        // nothing to match there.
        if (status == 1000 && nsided->GetUVCurve(i))
            status = ConvertCurve(2, nsided->GetUVCurve(i), uvCurve);
        // A null is appended too, which keeps the lists in step: if only side 1 of three lacks a
        // parameter-space curve, the list reads curve, null, curve.
        if (status == 1000)
            status = Keep(uvCurves, uvCurve);
        if (status == 1000 && nsided->GetSurface(i))
            status = ConvertSurface(nsided->GetSurface(i), true, surface);
        if (status == 1000)
            status = Keep(surfaces, surface);
        if (status != 1000)
            return status;
    }
    CvTSLibKitList<IwBSplineSurface> patches;
    if (const long status = IwBSplineSurface::CreateCornerBlend(
            m_context, curves.items, orientations, uvCurves.items, surfaces.items, m_3dTolerance,
            kCornerBlendAngle, patches.items);
        status != IW_SUCCESS)
        return status;
    std::unique_ptr<IwBrep> brep(new (m_context) IwBrep(m_3dTolerance));
    if (!brep)
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    for (unsigned long i = 0; i < patches.items.GetSize(); ++i) {
        IwFace* face = nullptr;
        if (const long status = CvTSLibCreateFace(*brep, patches.items[i], face); status != 1000)
            return status;
        // The face now holds the patch, so the entry is cleared to stop patches deleting it as
        // well. When no face could be made, the entry stays and the list deletes the patch.
        patches.items[i] = nullptr;
    }
    const IwSewCallBack callback;
    unsigned long joinedVertices = 0;
    unsigned long joinedEdges = 0;
    // Each patch became a face on its own, so neighbours are joined only here. With a 3D tolerance
    // of 0.001 the sewing works at 0.005.
    if (const long status =
            IwSew(callback, kSewingShare * m_3dTolerance)
                .DoSewing(brep.get(), nullptr, nullptr, joinedVertices, joinedEdges);
        status != IW_SUCCESS)
        return status;
    out = brep.release();
    return 1000;
}

long CvNlibObjectToTSLib::ConvertNSidedBrep(const CvNlibSurface* source, IwBrep*& out) {
    const CvNlibSurface* nsided = nullptr;
    bool inverted = false;
    if (const long status =
            CvTSLibUnwrapInversion(source, CvNlibSurfaceMinorNSided, nsided, inverted);
        status != 1000)
        return status;
    IwBrep* made = nullptr;
    if (const long status = ConvertSurface(static_cast<const CvNlibNSidedSurface*>(nsided), made);
        status != 1000)
        return status;
    std::unique_ptr<IwBrep> brep(made);
    // Exchanging u and v turns the surface normal, the cross product of the u and v derivatives,
    // to the other side, which carries the inversion over to each face.
    if (inverted) {
        IwTA<IwFace*> faces;
        if (const long status = brep->GetFaces(faces); status != IW_SUCCESS)
            return status;
        for (unsigned long i = 0; i < faces.GetSize(); ++i)
            if (const long status = faces[i]->SwapUV(); status != IW_SUCCESS)
                return status;
    }
    out = brep.release();
    return 1000;
}

long CvNlibObjectToTSLib::ArePointsOnNSidedBoundary(const CvNlibSurface* surface,
                                                    const CvStdVector<IwVector3d>& points,
                                                    double tol, bool& onBoundary) {
    onBoundary = false;
    if (!surface)
        return 1001;
    switch (surface->GetMinorType()) {
    case CvNlibSurfaceMinorNSided:
        return CheckPointsOnBoundaryCurves(*static_cast<const CvNlibNSidedSurface*>(surface),
                                           points, tol, onBoundary);
    // Inversion leaves the boundary where it is, so the base surface answers; wrappers within
    // wrappers are peeled one per call.
    case CvNlibSurfaceMinorInverted:
        return ArePointsOnNSidedBoundary(
            static_cast<const CvNlibInvertedSurface*>(surface)->GetBaseSurface(), points, tol,
            onBoundary);
    // Other kinds of surface are no error: the answer is simply false.
    default:
        return 1000;
    }
}
