/*
 * Makes B-splines from curves given in a surface's parameter space, by one of two paths. If the
 * surface gives derivatives, the curve is sampled through an evaluator; otherwise the surface and
 * the uv curve are both converted and the kit lifts one onto the other. Both paths append to the
 * caller's list and put the source curve's attributes on what they add.
 */
#include "CvTSLibNlibObjectCurves.h"

#include "CvCommon.h"
#include "CvNlibCurveWrappers.h"
#include "CvPointerVectorGuard.h"
#include "CvTSLibCurveInternalNlib.h"

#include "IwBSplineCurve.h"
#include "IwSurface.h"

#include <algorithm>
#include <memory>

namespace {

// Whether the image of the parameter-space piece on surface stays within tol of its start: its
// middle and its end both do (a piece collapsing onto a pole).
long IsPieceDegenerateOnSurface(const IwCurve& piece, const IwSurface& surface, double tol,
                                bool& degenerate) {
    const IwExtent1d interval = piece.GetNaturalInterval();
    IwVector3d images[3];
    int at = 0;
    for (const double f : {0.0, 0.5, 1.0}) {
        // The sum of the minimum and the length can round to just past the maximum, so the
        // parameter is held inside the interval.
        const double t = std::clamp(interval.GetMin() + f * interval.GetLength(), interval.GetMin(),
                                    interval.GetMax());
        IwVector3d uv;
        if (const long status = piece.EvaluatePoint(t, uv); status != 1000)
            return status;
        if (const long status = surface.EvaluatePoint(IwVector2d(uv.x, uv.y), images[at++]);
            status != 1000)
            return status;
    }
    // The middle is needed because a closed piece also ends where it starts. On a full circle of
    // radius 5 the ends are 0 apart but the middle is 10 away, so the piece is kept.
    degenerate =
        images[0].DistanceBetween(images[2]) < tol && images[0].DistanceBetween(images[1]) < tol;
    return 1000;
}

// The curve sampled through an evaluator into a B-spline within tolerance, carrying the curve's
// attributes, appended to out.
long ApproximateThroughEvaluator(CvNlibObjectToTSLib& converter, unsigned dim,
                                 const CvNlibCurveOnSurface* curve, double tolerance,
                                 CvStdVector<IwBSplineCurve*>& out) {
    const std::unique_ptr<CvTSLibCurveInternalNlib> evaluator(
        new (converter.GetContext()) CvTSLibCurveInternalNlib(dim, curve));
    if (!evaluator)
        return ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
    const IwExtent1d interval = evaluator->GetNaturalInterval();
    IwTA<double> knots;
    // Only the two ends of the range are given as knots to start the approximation from.
    for (const double knot : {interval.GetMin(), interval.GetMax()})
        if (const long status = knots.Add(knot); status != 1000)
            return status;
    double achieved = 0.0;
    IwBSplineCurve* result = nullptr;
    if (const long status = evaluator->ApproximateCurve(converter.GetContext(), 0, knots, tolerance,
                                                        achieved, result, 1);
        status != 1000)
        return status;
    return CvTSLibHandOverCurve(converter, result, curve, out);
}

} // namespace

// Derivatives are tried first, so a surface that offers both them and a correct NURBS
// parameterisation is sampled. The uv curve can be lifted onto the converted surface only if that
// surface keeps the same parameters; otherwise the points would land elsewhere, hence the refusal
// further down.
long CvNlibObjectToTSLib::ConvertCurveOnSurface(unsigned dim, const CvNlibCurveOnSurface* curve,
                                                CvStdVector<IwBSplineCurve*>& out) {
    if (!curve || !curve->GetSurface())
        return 1001;
    double tolerance = 0.0;
    if (const long status = SelectTolerance(dim, tolerance); status != 1000)
        return status;
    const CvNlibSurface* surface = curve->GetSurface();
    if (surface->CanEvaluateDeriv())
        return ApproximateThroughEvaluator(*this, dim, curve, tolerance, out);
    if (!surface->NurbsParameterizationCorrect())
        return 1001;
    if (const long checked =
            cv_assert2(!surface->IsInfinite(), kTSLibNlibObjectSourceFile, __LINE__, 1005);
        checked != 1000)
        return checked;
    IwSurface* made = nullptr;
    if (const long status = ConvertSurface(surface, true, made); status != 1000)
        return status;
    // The kit surface serves only the lifting and is freed on each return from here on.
    const std::unique_ptr<IwSurface> kitSurface(made);
    if (const long status = out.IsOkay(); status != 1000)
        return status;
    // The list may already hold curves from earlier calls, which must not receive this curve's
    // attributes. With 2 curves before and 3 lifted, the loop below covers indices 2 to 4.
    const unsigned first = out.size();
    if (const long status =
            LiftCurvesOnsurface(curve->GetCurve(), kitSurface.get(), tolerance, out);
        status != 1000)
        return status;
    // The lifted pieces stand for the curve on surface and carry its attributes.
    for (unsigned i = first; i < out.size(); ++i)
        if (const long status = ConvertAttributes(curve, out[i]); status != 1000)
            return status;
    return 1000;
}

// Converts uvCurve in two dimensions and lifts its pieces one at a time. tol only decides which
// pieces count as collapsed; the lifting itself works to m_3dTolerance. Curves lifted before a
// failure stay in out.
long CvNlibObjectToTSLib::LiftCurvesOnsurface(const CvNlibCurve* uvCurve, const IwSurface* surface,
                                              double tol, CvStdVector<IwBSplineCurve*>& out) {
    if (!uvCurve || !surface)
        return 1001;
    CvStdVector<IwBSplineCurve*> pieces;
    // The uv pieces are needed only while lifting, so the guard is left armed and frees them on
    // success too.
    CvPointerVectorGuard<IwBSplineCurve> guard(pieces);
    if (const long status = ConvertCurve(2, uvCurve, pieces); status != 1000)
        return status;
    if (const long status = pieces.IsOkay(); status != 1000)
        return status;
    const IwExtent2d domain = surface->GetNaturalUVDomain();
    for (const IwBSplineCurve* piece : pieces) {
        bool degenerate = false;
        if (const long status = IsPieceDegenerateOnSurface(*piece, *surface, tol, degenerate);
            status != 1000)
            return status;
        // A piece that shrinks to a point has no useful 3D curve and is left out. If this happens
        // to all pieces, nothing is appended and the call still succeeds.
        if (degenerate)
            continue;
        double achieved = 0.0;
        IwBSplineCurve* lifted = nullptr;
        if (const long status =
                surface->LiftCurve(m_context, domain, *piece, piece->GetNaturalInterval(),
                                   m_3dTolerance, achieved, lifted, 1);
            status != 1000)
            return status;
        if (const long status = CvTSLibAppendCurve(lifted, out); status != 1000)
            return status;
    }
    return 1000;
}
