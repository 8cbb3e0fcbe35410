// The model-space trim loop: setting up, the repair sequence, degenerate curves, orientation
// through a rough image in parameter space, and hand-over to the kit.

#include "CvTSLibTrimLoop3d.h"

#include "CvCommon.h"
#include "CvNlibObject.h"
#include "CvNlibStack.h"
#include "CvTSLibLoopSmoothing.h"
#include "CvTSLibShared.h"
#include "CvTSLibSurface.h"
#include "CvTSLibTrimLoopShared.h"

#include "IwBSplineCurve.h"
#include "IwIsoCurve.h"
#include "IwSurface.h"
#include "nlib/access.h"
#include "nlib/splitting.h"

#include <cmath>

// Holds a trim loop as 3D B-spline curves on one surface and prepares it for the kit. A setup
// method fills m_curves, from given curves, from another loop or from the surface's own sides, and
// raises m_setUp, which the later steps check. CleanUp then repairs the loop in a fixed order,
// fitting the context's 3D tolerance before the steps that compare lengths against it. Orientation
// is judged on a rough UV image and kept only as the m_reversed flag, so the curves themselves are
// not turned. TransferLoop comes last, because it gives up ownership of the curves.
CvTSLibTrimLoop3d::CvTSLibTrimLoop3d(CvTSLibContext& context, CvTSLibSurface* surface)
    : m_context(context), m_surface(surface) {
    cv_assert(surface != nullptr, kTSLibTrimSourceFile, __LINE__);
}

// After a successful TransferLoop the flag is down and the curves belong to the receiver, so
// deleting them here would free them twice.
CvTSLibTrimLoop3d::~CvTSLibTrimLoop3d() {
    if (m_ownsCurves)
        DeleteCurves(m_curves);
}

// Status 1000 means success throughout this class. Callers pass any other value straight back, so
// a loop used before setup stops at its first guarded step.
long CvTSLibTrimLoop3d::RequireSetUp() const {
    return cv_assert2(m_setUp, kTSLibTrimSourceFile, __LINE__, 1005);
}

long CvTSLibTrimLoop3d::SetupTrimLoop(const CvStdVector<IwBSplineCurve*>& curves) {
    const long status = AppendLoopCurves(m_curves, curves);
    // The flag goes up only on success, so a failed append leaves a fresh loop refused by
    // RequireSetUp.
    if (status == 1000)
        m_setUp = true;
    return status;
}

long CvTSLibTrimLoop3d::SetupTrimLoop(const CvTSLibTrimLoop3d& other) {
    long status = other.m_curves.IsOkay();
    for (unsigned i = 0; status == 1000 && i < other.m_curves.size(); ++i) {
        auto* copy = new (m_context.GetContext()) IwBSplineCurve(*other.m_curves[i]);
        if (copy == nullptr)
            return ReportTSLibOutOfMemory(kTSLibTrimSourceFile, __LINE__);
        m_curves.push_back(copy);
        // push_back returns no status, so the container is asked afterwards. If it failed, the
        // loop does not hold the copy and it must be freed here.
        status = m_curves.IsOkay();
        if (status != 1000)
            delete copy;
    }
    if (status != 1000)
        return status;
    // The copies are this loop's whoever holds the other loop's curves.
    m_setUp = other.m_setUp;
    m_reversed = other.m_reversed;
    return 1000;
}

// Builds the loop from the four sides of the natural UV domain. For u in 0..1 and v in 0..2 it
// runs along v=0 to (1,0), along u=1 to (1,2), back along v=2 to (0,2) and back along u=0 to the
// start.
long CvTSLibTrimLoop3d::SetupNaturalOuterTrimLoop() {
    const IwSurface* surface = m_surface->GetSurface();
    long status = cv_assert2(surface != nullptr, kTSLibTrimSourceFile, __LINE__, 1005);
    if (status != 1000)
        return status;
    const IwExtent2d domain = m_surface->GetNaturalUVDomain();
    struct Side {
        IwSurfParamType type;
        double value;
        bool backward;
    };
    // Counterclockwise in UV: the last two sides run against their iso-curves.
    const Side sides[4] = {{IW_SP_V, domain.GetMin().y, false},
                           {IW_SP_U, domain.GetMax().x, false},
                           {IW_SP_V, domain.GetMax().y, true},
                           {IW_SP_U, domain.GetMin().x, true}};
    for (const Side& side : sides) {
        // A side that collapses to a point, such as the pole of a sphere, would give a curve of no
        // length, so it is left out and its neighbours meet at that point.
        if (IwIsoCurve(*surface, side.type, side.value).IsDegenerate(1e-12))
            continue;
        IwBSplineCurve* iso = nullptr;
        status = surface->CreateIsoParametricCurve(m_context.GetContext(), side.type, side.value,
                                                   m_context.GetTolerance3d(), iso);
        if (status != 1000)
            return status;
        // Reversal has to come before the split, so that the pieces of a backward side are
        // appended in the order the loop runs through them.
        if (side.backward) {
            IwExtent1d reversed;
            status = iso->ReverseParameterization(iso->GetNaturalInterval(), reversed);
        }
        status = status == 1000 ? SplitAtTangentBreaks(iso) : status;
        if (status != 1000)
            return status;
    }
    m_setUp = true;
    // CleanUp reads this flag to skip the smoothing of piecewise linear loops, since these curves
    // come from the surface itself.
    m_natural = true;
    return 1000;
}

// Takes over the curve whatever the outcome: it goes into the loop whole, or is replaced by its
// pieces, or is deleted on failure. Callers must not touch the pointer afterwards.
long CvTSLibTrimLoop3d::SplitAtTangentBreaks(IwBSplineCurve* curve) {
    IwContinuityType continuity = IW_CONT_C2;
    long status = curve->CalculateContinuities(continuity);
    CvNlibStack workspace;
    double* breaks = nullptr;
    long last = 0;
    // Only a broken or merely C0 curve can have a corner worth searching for. For anything
    // smoother the search is skipped, last stays 0 and the curve goes in uncut.
    if (status == 1000 && (continuity == IW_CONT_BROKEN || continuity == IW_CONT_C0) &&
        N_curg1s(curve->GetGwNurbPointer(), 1, &breaks, &last, workspace()) != 0)
        status = 1001;
    // The curves to append, held here until the loop takes them.
    CvStdVector<IwBSplineCurve*> pieces;
    if (status == 1000 && last == 0) {
        pieces.push_back(curve);
        status = pieces.IsOkay();
        // Clearing the pointer marks the curve as handed to pieces, which turns the delete further
        // down into a no-op. If push_back failed, the pointer is still set and that delete frees
        // the curve.
        if (status == 1000)
            curve = nullptr;
    }
    for (long i = 0; status == 1000 && last > 0 && i <= last; ++i) {
        CvNlibStack scratch;
        ::curve* record = nullptr;
        status = MakeRawCurve(workspace(), record);
        if (status == 1000 && N_toocsg(curve->GetGwNurbPointer(), breaks[i], breaks[i + 1], record,
                                       scratch(), workspace()) != 0)
            status = 1001;
        if (status != 1000)
            break;
        auto* piece = new (m_context.GetContext()) IwBSplineCurve(3, record);
        if (piece == nullptr) {
            status = ReportTSLibOutOfMemory(kTSLibTrimSourceFile, __LINE__);
            break;
        }
        pieces.push_back(piece);
        status = pieces.IsOkay();
        if (status != 1000)
            delete piece;
    }
    // The uncut curve, unless it went into the loop itself.
    delete curve;
    if (status == 1000)
        return AppendLoopCurves(m_curves, pieces);
    DeleteCurves(pieces);
    return status;
}

// The two checks that may change the 3D tolerance come before the removal of degenerate curves and
// crossings, because those steps measure against it. Each step runs only if the one before
// returned 1000.
long CvTSLibTrimLoop3d::CleanUp() {
    long status = CheckLoopLengthVersusTolerance();
    if (status == 1000 && !m_natural)
        status = DetectAndSmoothPiecewiseLinearLoop();
    if (status == 1000)
        status = CheckDistanceFromSurface();
    if (status == 1000)
        status = RemoveDegenerateCurves();
    // Removing degenerate curves again finds nothing new unless a crossing was snipped off.
    bool snipped = false;
    // On a closed surface this step is skipped; snipped then stays false and the second removal is
    // skipped too.
    if (status == 1000 && !m_surface->IsClosed())
        status = RemoveIntersectionsFromCurves(&snipped);
    if (status == 1000 && snipped)
        status = RemoveDegenerateCurves();
    if (status == 1000)
        status = FillInGaps();
    return status;
}

long CvTSLibTrimLoop3d::DetectAndSmoothPiecewiseLinearLoop() {
    return ::DetectAndSmoothPiecewiseLinearLoop(m_context.GetContext(), 3, m_context.GetLogger(),
                                                m_curves, m_context.GetTolerance3d());
}

// A curve that cannot be measured counts as zero instead of failing the call, so the sum can be
// too short but the caller gets no error.
double CvTSLibTrimLoop3d::GetApproximateLength() const {
    double total = 0.0;
    if (m_curves.IsOkay() != 1000)
        return total;
    for (const IwBSplineCurve* curve : m_curves) {
        double length = 0.0;
        if (curve->ApproximateLength(curve->GetNaturalInterval(), 7, length) == 1000)
            total += length;
    }
    return total;
}

long CvTSLibTrimLoop3d::RemoveDegenerateCurves() {
    long status = RequireSetUp();
    if (status != 1000)
        return status;
    const double before = GetApproximateLength();
    status = m_curves.IsOkay();
    unsigned i = 0;
    while (status == 1000 && i < m_curves.size()) {
        const IwBSplineCurve* curve = m_curves[i];
        bool degenerate = false;
        status = IsCurveDegenerate(curve, 2.0 * m_context.GetTolerance3d(), degenerate);
        if (status != 1000 || !degenerate) {
            // The index moves on only when a curve is kept. After a deletion the next curve sits
            // in the same slot and must still be tested.
            ++i;
            continue;
        }
        double length = 0.0;
        status = curve->ApproximateLength(curve->GetNaturalInterval(), 17, length);
        if (status == 1000)
            status =
                SendTrimMessage(m_context, CvSeverityDetail,
                                "3D Curve was degenerate (approx length %g) -- deleting", length);
        if (status == 1000)
            status = DeleteLoopCurve(m_curves, i);
    }
    if (status != 1000)
        return status;
    if (m_curves.size() == 0)
        return 2309;
    return 2.0 * GetApproximateLength() < before ? 1001 : 1000;
}

long CvTSLibTrimLoop3d::RemoveIntersectionsFromCurves(bool* snipped) {
    const long status = RequireSetUp();
    if (status != 1000)
        return status;
    return RemoveLoopIntersections(m_context, m_curves, m_context.GetTolerance3d(), true, snipped);
}

// Makes a rough UV polyline of a model curve by solving its tessellation points onto the surface.
// Success with a null uvCurve is possible, when fewer than two points remain, so callers must test
// the pointer.
long CvTSLibTrimLoop3d::CrudeDropCurve(const IwBSplineCurve* curve, double reach,
                                       IwBSplineCurve*& uvCurve) const {
    uvCurve = nullptr;
    IwTA<IwVector3d> points;
    long status = curve->Tessellate(curve->GetNaturalInterval(), 0.0, 10.0, 0, nullptr, points);
    if (status != 1000)
        return status;
    const IwSurface* surface = m_surface->GetSurface();
    const IwExtent2d domain = m_surface->GetNaturalUVDomain();
    const double du = 0.001 * domain.GetUInterval().GetLength();
    const double dv = 0.001 * domain.GetVInterval().GetLength();
    const bool closedU = surface->IsClosed(domain, IW_SP_U, nullptr) == 1;
    const bool closedV = surface->IsClosed(domain, IW_SP_V, nullptr) == 1;
    // On a closed direction, a point at the seam may land on either end of the range and would
    // make the polyline jump across the domain. Points within a thousandth of the range from an
    // end are dropped: for u in 0..5, those within 0.005 of 0 or 5.
    const auto nearSeam = [](bool closed, double value, const IwExtent1d& range, double margin) {
        return closed && (std::abs(value - range.GetMin()) <= margin ||
                          std::abs(value - range.GetMax()) <= margin);
    };
    IwTA<IwVector3d> kept;
    for (unsigned long k = 0; k < points.GetSize(); ++k) {
        IwTA<IwSurfaceSolution> solutions;
        status = SolvePointOntoSurface(points[k], reach, solutions);
        if (status != 1000)
            return status;
        if (solutions.GetSize() == 0)
            return 1001;
        const IwVector2d uv = solutions[0].uv;
        if (nearSeam(closedU, uv.x, domain.GetUInterval(), du) ||
            nearSeam(closedV, uv.y, domain.GetVInterval(), dv))
            continue;
        status = kept.Add(IwVector3d(uv.x, uv.y, 0.0));
        if (status != 1000)
            return status;
    }
    if (kept.GetSize() < 2)
        return 1000;
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
    for (unsigned long k = 0; status == 1000 && k < kept.GetSize(); ++k) {
        status = knots.Add(static_cast<double>(k));
        // A degree 1 curve needs two more knots than control points. Doubling the end knots gives
        // that: four points get knots 0, 1, 2, 3 with multiplicities 2, 1, 1, 2, which makes six.
        if (status == 1000)
            status = multiplicities.Add(k == 0 || k + 1 == kept.GetSize() ? 2 : 1);
    }
    if (status == 1000)
        status = IwBSplineCurve::CreateCanonical(m_context.GetContext(), 2, 1, kept, knots,
                                                 multiplicities, nullptr, uvCurve);
    if (status == 1000 && U_cur3t2(uvCurve->GetGwNurbPointer()) != 0) {
        delete uvCurve;
        uvCurve = nullptr;
        status = 1001;
    }
    return status;
}

// Drops each curve roughly into UV, lets a temporary 2D loop clean up the image and judge it, then
// corrects the answer for m_reversed. The model curves are not changed.
long CvTSLibTrimLoop3d::FindOrientation(CvTTLLoopStatus& loopStatus) {
    long status = RequireSetUp();
    if (status == 1000)
        status = m_curves.IsOkay();
    const double reach = GetRefusedDistance(GetApproximateLength());
    CvStdVector<IwBSplineCurve*> images;
    for (unsigned i = 0; status == 1000 && i < m_curves.size(); ++i) {
        IwBSplineCurve* image = nullptr;
        status = CrudeDropCurve(m_curves[i], reach, image);
        // A curve whose points nearly all lie on a seam has no image. It is passed over and the
        // remaining images decide the orientation.
        if (status != 1000 || image == nullptr)
            continue;
        images.push_back(image);
        status = images.IsOkay();
        if (status != 1000)
            delete image;
    }
    if (status != 1000) {
        DeleteCurves(images);
        return status;
    }
    CvTSLibTrimLoop2d image(m_context, m_surface);
    status = image.SetupTrimLoop(images);
    if (status == 1000)
        status = image.CleanUp();
    if (status == 1000)
        status = image.FindOrientation(loopStatus);
    // The image follows the curves as stored, so a loop already marked as reversed has the
    // opposite status.
    if (status == 1000 && m_reversed)
        loopStatus = loopStatus == CvTTLOuterLoop ? CvTTLInnerLoop : CvTTLOuterLoop;
    return status;
}

// Turning the loop only flips m_reversed, which TransferLoop passes on and FindOrientation takes
// into account, so asking again after a flip gives the requested status.
long CvTSLibTrimLoop3d::SelectOrientation(CvTTLLoopStatus loopStatus) {
    CvTTLLoopStatus found = CvTTLOuterLoop;
    const long status = FindOrientation(found);
    if (status == 1000 && found != loopStatus)
        m_reversed = !m_reversed;
    return status;
}

long CvTSLibTrimLoop3d::TransferLoop(IwTA<unsigned long>& loopSizes, IwTA<IwCurve*>& curves,
                                     IwTA<IwOrTy>& orientations) {
    // Ownership is part of the precondition, so a second transfer of the same curves is refused.
    long status = cv_assert2(m_setUp && m_ownsCurves, kTSLibTrimSourceFile, __LINE__, 1005);
    // The callback accepts every curve, as a model-space loop adds no check of its own here.
    if (status == 1000)
        status = TransferLoopCurves(m_context, m_curves, m_reversed, loopSizes, curves,
                                    orientations, [](const IwBSplineCurve*) { return 1000L; });
    // Ownership is dropped only after success. If the transfer fails, the destructor still counts
    // the curves as this loop's.
    if (status == 1000)
        m_ownsCurves = false;
    return status;
}
