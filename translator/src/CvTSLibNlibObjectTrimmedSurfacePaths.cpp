// The two ways of trimming a surface into a face: with the loops' parameter-space curves and with
// their model-space curves, each in a trimming context of its own; with the shortcuts of a
// rectangle of iso-lines (the surface cut down) and of a planar surface (a plane bounded by the
// loops).
#include "CvBoxFunctions.h"
#include "CvCommon.h"
#include "CvNlibCollectionParameterCorrection.h"
#include "CvNlibCollectionTrimmedSurface.h"
#include "CvNlibCurveComposite.h"
#include "CvNlibObjectToTSLib.h"
#include "CvNlibStack.h"
#include "CvNlibSurfaceAnalytic.h"
#include "CvNlibSurfaceWrappers.h"
#include "CvPointerVectorGuard.h"
#include "CvTSLibContext.h"
#include "CvTSLibConvertPoint.h"
#include "CvTSLibIwFaceAssembler.h"
#include "CvTSLibShared.h"
#include "CvTSLibSurface.h"
#include "CvTSLibTrimLoop2d.h"
#include "CvTSLibTrimLoop3d.h"

#include "IwBSplineCurve.h"
#include "IwBrep.h"
#include "IwSurface.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

// The model-space path takes an N-sided surface whole when its loop lies within this many 3D
// tolerances of the surface's boundary.
constexpr double kNSidedBoundaryShare = 20.0;
// A piece of that loop is sampled at this many even steps of its parameter range.
constexpr double kSamplesPerPiece = 11.0;

// The trim loops of trimmed, ready to read.
const CvStdVector<CvNlibTrimLoop*>& TrimLoops(const CvNlibTrimmedSurface* trimmed) {
    const CvStdVector<CvNlibTrimLoop*>& loops = trimmed->GetTrimLoops();
    loops.IsOkay();
    return loops;
}

// A new trimming surface in context; 1002 (reported) when it cannot be allocated.
long NewTrimmingSurface(CvTSLibContext& context, std::unique_ptr<CvTSLibSurface>& out) {
    out.reset(new CvTSLibSurface(context));
    return out ? 1000 : ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
}

// Sets wrapper up with kitSurface, which is released when the wrapper refuses to take it.
long SetUpWith(CvTSLibSurface& wrapper, IwSurface* kitSurface) {
    const long status = wrapper.SetupSurface(kitSurface);
    if (wrapper.GetSurface() != kitSurface)
        delete kitSurface;
    return status;
}

// A new trim loop on surface; 1002 (reported) when it cannot be allocated.
template <class Loop>
long NewLoop(CvTSLibContext& context, CvTSLibSurface* surface, std::unique_ptr<Loop>& out) {
    out.reset(new Loop(context, surface));
    return out ? 1000 : ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
}

// Trim loops a path owns, with room made at once for every loop it can have, so that appending
// never fails; the loops are deleted with the list.
template <class Loop> class LoopList {
public:
    LoopList() = default;
    LoopList(const LoopList&) = delete;
    LoopList& operator=(const LoopList&) = delete;

    long Reserve(unsigned count) {
        m_loops.reserve(count);
        return m_loops.IsOkay();
    }
    void Append(std::unique_ptr<Loop> loop) {
        m_loops.push_back(loop.release());
        m_loops.IsOkay();
    }
    CvStdVector<Loop*>& Loops() { return m_loops; }

private:
    CvStdVector<Loop*> m_loops;
    CvPointerVectorGuard<Loop> m_guard{m_loops};
};

// The loop round the surface's natural boundary, cleaned up and appended.
template <class Loop>
long AppendNaturalOuterLoop(CvTSLibContext& context, CvTSLibSurface* surface,
                            LoopList<Loop>& loops) {
    std::unique_ptr<Loop> loop;
    if (const long status = NewLoop(context, surface, loop); status != 1000)
        return status;
    if (const long status = loop->SetupNaturalOuterTrimLoop(); status != 1000)
        return status;
    if (const long status = loop->CleanUp(); status != 1000)
        return status;
    loops.Append(std::move(loop));
    return 1000;
}

// Hands curves to loop, deleting them when there is no loop to take them.
template <class Loop>
long SetUpLoop(Loop& loop, long converted, CvStdVector<IwBSplineCurve*>& curves) {
    CvPointerVectorGuard<IwBSplineCurve> guard(curves);
    if (converted != 1000)
        return converted;
    guard.Disarm();
    return loop.SetupTrimLoop(curves);
}

// Says on the log which step of trimming gave status and gives status back (the logger's own
// failure first): a face that is not made tells where it failed.
long StepFailed(CvTSLibContext& context, const char* step, long status) {
    const long logged = context.GetLogger().SendWithReason(CvSeverityInfo, step, status);
    return logged != 1000 ? logged : status;
}

// The face of loops on surface by the face assembler; adjust trims the surface to the loops
// first where its poles were found late. On success out holds the assembler's B-rep, and the
// gaps its loops bridged are told in one warning.
template <class Loop>
long AssembleFace(CvTSLibContext& context, std::unique_ptr<CvTSLibSurface> surface,
                  CvStdVector<Loop*>& loops, const CvNlibTrimmedSurface* trimmed, bool adjust,
                  IwBrep*& out) {
    CvTSLibIwFaceAssembler assembler(context);
    assembler.SetSurface(surface.release());
    if (const long status = assembler.SetLoops(loops, trimmed->AreTrimLoopsCorrectlyOrdered(),
                                               trimmed->AreTrimLoopsCorrectlyOriented());
        status != 1000)
        return StepFailed(context, "Setting up the loops failed", status);
    if (adjust) {
        if (const long status = assembler.AdjustSurface(); status != 1000)
            return StepFailed(context, "Adjusting the surface to the loops failed", status);
    }
    if (const long status = assembler.MakeFace(); status != 1000)
        return StepFailed(context, "Making the face failed", status);
    if (const long status = assembler.CheckFace(); status != 1000)
        return StepFailed(context, "Checking the face failed", status);
    out = assembler.ReleaseBrep();
    if (context.Bridges().count == 0)
        return 1000;
    char text[256];
    context.Bridges().WarningText(context.GetTolerance3d(), text,
                                  "A trimmed surface is made into a face",
                                  "the curves of its trim loops");
    return context.Send(CvSeverityWarning, text);
}

// At least one trim loop or a natural outer loop (continuing assertion, 1005).
long RequireLoops(const CvNlibTrimmedSurface* trimmed) {
    return cv_assert2(TrimLoops(trimmed).size() > 0 || trimmed->IsOuterTrimLoopNatural(),
                      kTSLibNlibObjectSourceFile, __LINE__, 1005);
}

// Whether the single trim loop of trimmed, made up as loop, is a rectangle of iso-lines in the
// parameters of the surface's NURBS form that lies in the surface's domain (within tol): a
// rectangle running past a seam is no sub-surface.
bool IsIsoRectangleLoop(const CvNlibTrimmedSurface* trimmed, const CvTSLibTrimLoop2d& loop,
                        const CvTSLibSurface& surface, double tol) {
    if (TrimLoops(trimmed).size() != 1 || trimmed->IsOuterTrimLoopNatural() ||
        !trimmed->AreTrimLoopsCorrectlyOrdered() || !loop.TestForIsoRectangle() ||
        !trimmed->GetSurface()->NurbsParameterizationCorrect())
        return false;
    IwExtent2d bounds;
    if (loop.IsoRectangleBounds(bounds) != 1000)
        return false;
    const IwExtent2d domain = surface.GetNaturalUVDomain();
    return domain.ClampPoint2d(bounds.GetMin()).DistanceBetween(bounds.GetMin()) <= tol &&
           domain.ClampPoint2d(bounds.GetMax()).DistanceBetween(bounds.GetMax()) <= tol;
}

// Whether the box of outer holds the box of inner (within tol).
bool BoxHolds(const IwExtent2d& outer, const IwExtent2d& inner, double tol) {
    return outer.Contains(inner.GetMin(), tol) && outer.Contains(inner.GetMax(), tol);
}

// Whether the first loop's box holds the boxes of the other loops' control polygons, short of
// tol by a margin for rounding: those boxes hold the loops' own, which the first loop's box then
// holds within tol, so they need not be found by sampling.
bool FirstLoopHoldsPolygons(const CvStdVector<CvTSLibTrimLoop2d*>& loops, double tol) {
    IwExtent2d first;
    if (loops[0]->Bounds(first) != 1000)
        return false;
    const double size = std::max({std::fabs(first.GetMin().x), std::fabs(first.GetMin().y),
                                  std::fabs(first.GetMax().x), std::fabs(first.GetMax().y)});
    const double within = tol - 1e-12 * (1.0 + size);
    if (!(within > 0.0))
        return false;
    for (unsigned i = 1; i < loops.size(); ++i) {
        IwExtent2d polygon;
        if (loops[i]->PolygonBounds(polygon) != 1000 || !BoxHolds(first, polygon, within))
            return false;
    }
    return true;
}

// On a surface closed round a seam any loop of a face can be named its outer loop (on a sphere
// each loop parts the surface in two), but in the parameter plane the face lies inside one loop
// that holds all the others. When the first loop's box does not hold every other loop's and one
// other loop's box does, that loop goes first. A single loop is first already.
long PutEnclosingLoopFirst(CvStdVector<CvTSLibTrimLoop2d*>& loops, double tol) {
    if (loops.size() < 2 || FirstLoopHoldsPolygons(loops, tol))
        return 1000;
    CvStdVector<IwExtent2d> boxes;
    for (const CvTSLibTrimLoop2d* loop : loops) {
        boxes.push_back(IwExtent2d());
        if (const long status = boxes.IsOkay(); status != 1000)
            return status;
        if (const long status = loop->Bounds(boxes.back()); status != 1000)
            return status;
    }
    const auto holdsAll = [&](unsigned outer) {
        for (unsigned i = 0; i < boxes.size(); ++i)
            if (i != outer && !BoxHolds(boxes[outer], boxes[i], tol))
                return false;
        return true;
    };
    if (holdsAll(0))
        return 1000;
    for (unsigned i = 1; i < loops.size(); ++i) {
        if (!holdsAll(i))
            continue;
        std::swap(loops[0], loops[i]);
        return 1000;
    }
    return 1000;
}

// The 2D kit curves of the parameter-space curve uv of a loop on surface; when the surface's
// parameters are not its NURBS form's (own false), uv is carried onto the NURBS form first, its
// image on the surface kept within ten of the model's resolutions: a fit to the resolution itself
// would follow the sender's approximate curve far more closely than it follows its edge.
long ConvertParameterCurve(CvNlibObjectToTSLib& converter, const CvNlibSurface* surface, bool own,
                           const CvNlibCurve* uv, CvStdVector<IwBSplineCurve*>& curves) {
    if (own)
        return converter.ConvertCurve(2, uv, curves);
    CvNlibStack nlibStack;
    CvNlibCurve* made = nullptr;
    const long status = CorrectForNurbsParameterizationWithinModelTolerance(
        surface, uv, 10.0 * converter.Get3dTolerance(), nlibStack(), made);
    const CvStdAutoPtr<CvNlibCurve> corrected(made);
    if (status != 1000)
        return status;
    return converter.ConvertCurve(2, corrected.get(), curves);
}

// The plane of a planar surface, bounded by the box of the trimmed surface's loops, as a new
// trimming surface in context.
long MakeBoundedPlane(CvNlibObjectToTSLib& converter, CvTSLibContext& context,
                      const CvNlibTrimmedSurface* trimmed, const CvPlane& found,
                      std::unique_ptr<CvTSLibSurface>& out) {
    const CvStdAutoPtr<CvNlibPlane> plane(new CvNlibPlane);
    if (!plane.get())
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    if (const long status =
            plane->SetPlane(CvConvertPoint(found.origin), CvConvertVector(found.normal));
        status != 1000)
        return status;
    const CvStdVector<CvNlibTrimLoop*>& loops = TrimLoops(trimmed);
    if (const long status =
            cv_assert2(loops.size() > 0, kTSLibNlibObjectSourceFile, __LINE__, 1005);
        status != 1000)
        return status;
    minmaxbox box{};
    if (const long status = loops[0]->GetMinMaxBox(box); status != 1000)
        return status;
    for (unsigned i = 1; i < loops.size(); ++i) {
        minmaxbox more{};
        if (const long status = loops[i]->GetMinMaxBox(more); status != 1000)
            return status;
        AccumlateBoxes(box, more);
    }
    if (const long status = plane->BoundInfinite(&box); status != 1000)
        return status;
    std::unique_ptr<CvTSLibSurface> replacement;
    if (const long status = NewTrimmingSurface(context, replacement); status != 1000)
        return status;
    IwSurface* kitPlane = nullptr;
    if (const long status = converter.ConvertSurfaceModelOnly(plane.get(), kitPlane);
        status != 1000)
        return status;
    if (const long status = SetUpWith(*replacement, kitPlane); status != 1000)
        return status;
    out = std::move(replacement);
    return 1000;
}

// Appends points along curve: about ten inside each piece (not of a curve that cannot be
// evaluated), then the piece's two ends.
long SampleCurvePoints(const CvNlibCurve* curve, CvStdVector<IwVector3d>& points) {
    if (curve->GetMinorType() == CvNlibCurveMinorComposite) {
        const auto* composite = static_cast<const CvNlibCompositeCurve*>(curve);
        for (const CvNlibCurve* const* member = composite->Begin(); member != composite->End();
             ++member) {
            if (const long status = SampleCurvePoints(*member, points); status != 1000)
                return status;
        }
        return 1000;
    }
    if (curve->CanEvaluate()) {
        double t0 = 0.0;
        double t1 = 0.0;
        if (const long status = curve->GetParameterRange(t0, t1); status != 1000)
            return status;
        if (const long status = cv_assert2(t1 > t0, kTSLibNlibObjectSourceFile, __LINE__, 1005);
            status != 1000)
            return status;
        const double step = (t1 - t0) / kSamplesPerPiece;
        for (double t = t0 + step; t < t1; t += step) {
            point p{};
            if (const long status = curve->Evaluate(t, p); status != 1000)
                return status;
            points.push_back(CvConvertPoint(p));
        }
    }
    point ends[2]{};
    if (const long status = curve->GetEndPoints(ends[0], ends[1]); status != 1000)
        return status;
    points.push_back(CvConvertPoint(ends[0]));
    points.push_back(CvConvertPoint(ends[1]));
    return points.IsOkay();
}

// Whether trimmed is an N-sided surface trimmed by nothing but its own boundary: its natural
// outer loop alone, or a single model-space loop whose samples lie on the boundary within tol.
long IsUntrimmedNSidedSurface(const CvNlibTrimmedSurface* trimmed, double tol, bool& untrimmed) {
    untrimmed = false;
    if (GetBaseType(trimmed->GetSurface()) != CvNlibSurfaceMinorNSided)
        return 1000;
    const CvStdVector<CvNlibTrimLoop*>& loops = TrimLoops(trimmed);
    if (trimmed->IsOuterTrimLoopNatural()) {
        untrimmed = loops.size() == 0;
        return 1000;
    }
    if (loops.size() != 1 || !loops[0]->GetModelSpaceLoop())
        return 1000;
    CvStdVector<IwVector3d> points;
    if (const long status = SampleCurvePoints(loops[0]->GetModelSpaceLoop(), points);
        status != 1000)
        return status;
    return CvNlibObjectToTSLib::ArePointsOnNSidedBoundary(trimmed->GetSurface(), points, tol,
                                                          untrimmed);
}

} // namespace

long CvNlibObjectToTSLib::ConvertTrimmedSurfaceParameterLoops(const CvNlibTrimmedSurface* trimmed,
                                                              IwBrep*& out) {
    CvTSLibContext context(m_context, m_logger, m_3dTolerance, m_uvTolerance);
    std::unique_ptr<CvTSLibSurface> surface;
    if (const long status = NewTrimmingSurface(context, surface); status != 1000)
        return status;
    const CvNlibSurface* base = trimmed->GetSurface();
    bool own = false;
    IwSurface* kitSurface = nullptr;
    if (const long status = ConvertSurface(base, kitSurface, own); status != 1000)
        return status;
    if (const long status = SetUpWith(*surface, kitSurface); status != 1000)
        return status;
    if (const long status = RequireLoops(trimmed); status != 1000)
        return status;
    if (!trimmed->HasParameterSpaceLoops())
        return 2310;
    if (!own && !base->CanCorrectForNurbsParameterization())
        return 2312;

    const CvStdVector<CvNlibTrimLoop*>& sources = TrimLoops(trimmed);
    LoopList<CvTSLibTrimLoop2d> loops;
    if (const long status = loops.Reserve(sources.size() + 1); status != 1000)
        return status;
    if (trimmed->IsOuterTrimLoopNatural()) {
        if (const long status = AppendNaturalOuterLoop(context, surface.get(), loops);
            status != 1000)
            return status;
    }
    for (unsigned i = 0; i < sources.size(); ++i) {
        std::unique_ptr<CvTSLibTrimLoop2d> loop;
        if (const long status = NewLoop(context, surface.get(), loop); status != 1000)
            return status;
        CvStdVector<IwBSplineCurve*> curves;
        const long converted =
            ConvertParameterCurve(*this, base, own, sources[i]->GetParameterSpaceLoop(), curves);
        if (const long status = SetUpLoop(*loop, converted, curves); status != 1000)
            return status;
        if (i == 0 && IsIsoRectangleLoop(trimmed, *loop, *surface, m_uvTolerance)) {
            if (const long status =
                    m_logger.Send(CvSeverityDetail,
                                  "Outer loop was rectangle on iso curves, trimming back surface");
                status != 1000)
                return status;
            IwExtent2d bounds;
            if (const long status = loop->IsoRectangleBounds(bounds); status != 1000)
                return status;
            const CvStdAutoPtr<CvNlibRectangularTrimmedSurface> rectangle(
                new CvNlibRectangularTrimmedSurface);
            if (!rectangle.get())
                return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
            if (const long status = rectangle->Set(base, bounds.GetMin().x, bounds.GetMax().x,
                                                   bounds.GetMin().y, bounds.GetMax().y);
                status != 1000)
                return status;
            return ConvertSurface(rectangle.get(), out);
        }
        loops.Append(std::move(loop));
    }
    if (loops.Loops().size() == 0)
        return 1001;
    for (CvTSLibTrimLoop2d* loop : loops.Loops()) {
        if (const long status = loop->CleanUp(); status != 1000)
            return status;
    }
    if (trimmed->AreTrimLoopsCorrectlyOrdered() && !trimmed->IsOuterTrimLoopNatural()) {
        if (const long status = PutEnclosingLoopFirst(loops.Loops(), m_uvTolerance); status != 1000)
            return status;
    }
    return AssembleFace(context, std::move(surface), loops.Loops(), trimmed, true, out);
}

long CvNlibObjectToTSLib::ConvertTrimmedSurfaceModelLoops(const CvNlibTrimmedSurface* trimmed,
                                                          IwBrep*& out) {
    bool untrimmed = false;
    if (const long status =
            IsUntrimmedNSidedSurface(trimmed, kNSidedBoundaryShare * m_3dTolerance, untrimmed);
        status != 1000)
        return status;
    if (untrimmed)
        return ConvertSurface(trimmed->GetSurface(), out);
    double rough = 0.0;
    const long status = MakeFaceOfModelLoops(trimmed, nullptr, rough, out);
    if (status == 1000 || !(rough > 0.0))
        return status;
    // The loops' ends and middles can lie on the surface while their curves run off it between
    // them, farther than the tolerance those points gave: the kit then refuses to drop them. Once
    // the face has failed so, the loops are measured along their whole curves, and the face made
    // again only when that asks for a wider tolerance.
    if (const long logged =
            m_logger.SendWithReason(CvSeverityInfo, "Model space trim failed", status);
        logged != 1000)
        return logged;
    if (const long logged = m_logger.Send(CvSeverityInfo, "Measuring the loops along their curves");
        logged != 1000)
        return logged;
    double along = 0.0;
    IwBrep* made = nullptr;
    const long again = MakeFaceOfModelLoops(trimmed, &rough, along, made);
    if (again != 1000 || !made)
        return again == 1000 ? status : again;
    out = made;
    return 1000;
}

long CvNlibObjectToTSLib::MakeFaceOfModelLoops(const CvNlibTrimmedSurface* trimmed,
                                               const double* rough, double& tolerance,
                                               IwBrep*& out) {
    CvTSLibContext context(m_context, m_logger, m_3dTolerance, m_uvTolerance);
    std::unique_ptr<CvTSLibSurface> surface;
    if (const long status = NewTrimmingSurface(context, surface); status != 1000)
        return status;
    IwSurface* kitSurface = nullptr;
    if (const long status = ConvertSurface(trimmed->GetSurface(), false, kitSurface);
        status != 1000)
        return status;
    if (const long status = SetUpWith(*surface, kitSurface); status != 1000)
        return StepFailed(context, "Setting up the surface failed", status);
    bool isPlanar = false;
    CvPlane plane;
    if (const long status = surface->FindPlane(isPlanar, plane); status != 1000)
        return status;
    if (isPlanar && !trimmed->IsOuterTrimLoopNatural()) {
        if (const long status = MakeBoundedPlane(*this, context, trimmed, plane, surface);
            status != 1000)
            return status;
    }
    if (const long status = RequireLoops(trimmed); status != 1000)
        return status;
    if (!trimmed->HasModelSpaceLoops())
        return 2311;

    const CvStdVector<CvNlibTrimLoop*>& sources = TrimLoops(trimmed);
    LoopList<CvTSLibTrimLoop3d> loops;
    if (const long status = loops.Reserve(sources.size() + 1); status != 1000)
        return status;
    if (trimmed->IsOuterTrimLoopNatural()) {
        if (const long status = AppendNaturalOuterLoop(context, surface.get(), loops);
            status != 1000)
            return status;
    }
    for (const CvNlibTrimLoop* source : sources) {
        std::unique_ptr<CvTSLibTrimLoop3d> loop;
        if (const long status = NewLoop(context, surface.get(), loop); status != 1000)
            return status;
        if (rough)
            loop->MeasureDistanceAlongCurves();
        CvStdVector<IwBSplineCurve*> curves;
        const long converted = ConvertCurve(3, source->GetModelSpaceLoop(), curves);
        if (const long status = SetUpLoop(*loop, converted, curves); status != 1000)
            return status;
        if (const long status = loop->CleanUp(); status != 1000)
            return StepFailed(context, "Cleaning up a loop failed", status);
        loops.Append(std::move(loop));
    }
    if (loops.Loops().size() == 0)
        return 1001;
    tolerance = context.GetTolerance3d();
    if (rough && !(tolerance > *rough))
        return 1000;
    return AssembleFace(context, std::move(surface), loops.Loops(), trimmed, false, out);
}
