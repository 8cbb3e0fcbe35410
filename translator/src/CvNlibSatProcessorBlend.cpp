// The SAT rolling-ball blend surface as a B-spline: from the full approximation of its
// spline data when it carries one, otherwise built from the ball's centre curve, its two
// contact curves and its radius.

#include "CvAbstractMessageLogger.h"
#include "CvNlibCurve.h"
#include "CvNlibSatProcessor.h"
#include "CvNlibSatProcessorShared.h"
#include "CvNlibSurface.h"
#include "CvSatCurveIntcurve.h"
#include "CvSatRollingBallSurface.h"
#include "CvSatSubtypeBlendsur.h"
#include "CvSatSubtypeIntcur.h"
#include "CvSatSurfaceSpline.h"

#include <cmath>
#include <cstdio>

namespace {

// The tolerance to which the blend is fitted when the file gives none.
constexpr double kDefaultFitTolerance = 1e-6;

// The knot values of an intcurve's full approximation, at the file's parameters: where the
// curve may turn sharply.
long AddKnots(const CvSatCurveIntcurve* definition, CvStdVector<double>& breaks) {
    const CvSatSubtype* subtype = definition->subtype;
    if (!subtype || !subtype->CanSafelyCastToType(CvSatTagSubtypeIntcur))
        return 1000;
    const CvSatBSplineCurve* approximation =
        static_cast<const CvSatSubtypeIntcur*>(subtype)->fullApprox.get();
    if (!approximation)
        return 1000;
    // The approximation of a reversed curve runs against the file's parameters, so its knot at 2
    // is entered as -2.
    for (const CvSatKnot& knot : approximation->knots)
        breaks.push_back(definition->reversed ? -knot.first : knot.first);
    return breaks.IsOkay();
}

} // namespace

// result is set only on success. The approximation is preferred because it needs no fitting; the
// construction asks for three intcurves and two radii of equal size.
long CvNlibSatProcessor::ProcessRollingBallBlendsur(const CvSatSubtypeRollingBallBlendsur* subtype,
                                                    CvStdAutoPtr<CvNlibSurface>& result) {
    if (Version() >= 500 && subtype->splineData.approxLevel == "full")
        return ProcessSplineSubtype(&subtype->splineData, result);
    // The sign is dropped here, and the second radius is compared by size as well, so 5 and -5
    // count as one radius.
    const double radius = std::fabs(subtype->firstReal);
    const double resabs = m_file.GetHeader().resabs;
    const double tolerance = resabs > 0.0 ? resabs : kDefaultFitTolerance;
    const CvSatCurveBase* definitions[3] = {subtype->blendCurve, subtype->firstContactCurve,
                                            subtype->secondContactCurve};
    // The type check for the three definitions is what allows the static casts to
    // CvSatCurveIntcurve further down.
    bool curvesKnown = subtype->laterLayout;
    for (const CvSatCurveBase* definition : definitions)
        curvesKnown = curvesKnown && definition && definition->GetType() == CvSatTagCurveIntcurve;
    // Writing the test as not greater than zero also turns away a radius that is not a number.
    if (!curvesKnown || !(radius > 0.0) ||
        std::fabs(std::fabs(subtype->secondReal) - radius) > tolerance) {
        const long status = m_logger.Send(
            CvSeverityError, "A rolling-ball blend is made only from its full approximation or "
                             "from its centre and contact curves at one radius");
        // The refusal is 1001, unless sending the message failed, in which case that status
        // matters more.
        return status == 1000 ? 1001 : status;
    }
    CvStdAutoPtr<CvNlibCurve> curves[3];
    bool reversed[3] = {};
    long status = 1000;
    for (int i = 0; i < 3 && status == 1000; ++i) {
        const auto* intcurve = static_cast<const CvSatCurveIntcurve*>(definitions[i]);
        reversed[i] = intcurve->reversed;
        // The fit evaluates the curves at parameters of its own choosing, so a curve that cannot
        // be evaluated is refused here.
        if ((status = MakeCurve(intcurve, curves[i])) == 1000 && !curves[i]->CanEvaluate())
            status = 1001;
    }
    double uStart = 0.0, vStart = 0.0, uEnd = 0.0, vEnd = 0.0;
    if (status != 1000 || (status = GetSplineApproximationRange(&subtype->splineData, uStart,
                                                                vStart, uEnd, vEnd)) != 1000)
        return status;
    // A reversed curve of the object model runs over the negated parameters of the file's.
    const auto along = [&](int i) {
        // The index is captured by value, but curves and reversed by reference, so these functions
        // must not be used after this method returns.
        return [&, i](double v, point& p) { return curves[i]->Evaluate(reversed[i] ? -v : v, p); };
    };
    // The order is that of definitions: centre curve, first contact, second contact. The breaks
    // are filled in next, before the fit.
    CvSatRollingBall ball{along(0), along(1), along(2), radius, {}};
    for (int i = 0; i < 3 && status == 1000; ++i)
        status = AddKnots(static_cast<const CvSatCurveIntcurve*>(definitions[i]), ball.breaks);
    if (status != 1000)
        return status;
    CvSatBSplineSurface data;
    double deviation = 0.0;
    if ((status = CvSatFitRollingBall(ball, uStart, uEnd, vStart, vEnd, tolerance, data,
                                      deviation)) != 1000)
        return status;
    char text[160];
    std::snprintf(text, sizeof text,
                  "Rolling-ball blend of radius %g made as a B-spline surface within %.3g of its "
                  "sections",
                  radius, deviation);
    // A fit that misses the tolerance is reported as a warning, yet the surface is still
    // delivered.
    if ((status = m_logger.Send(deviation > tolerance ? CvSeverityWarning : CvSeverityInfo,
                                text)) != 1000)
        return status;
    surface* nurbs = nullptr;
    if ((status = MakeSurface(&data, nurbs)) != 1000)
        return status;
    auto* made = new CvNlibSURFACE(nurbs, m_workspace);
    if ((status = CvSatProcessorAllocated(made, __LINE__)) == 1000)
        result.reset(made);
    return status;
}

// Finds the contact curve that a blend edge coincides with, so that its full approximation can
// stand for the edge. Null means that one of the conditions does not hold, not an error, and range
// is then left unset. The returned curve still belongs to the contact curve's data.
const CvSatBSplineCurve* CvNlibSatProcessor::BlendEdgeContactCurve(const CvSatSubtypeIntcur* bldcur,
                                                                   CvSatInterval& range) const {
    if (Version() < 500 || bldcur->approxLevel == "full" || !bldcur->surface1 ||
        bldcur->surface1->GetType() != CvSatTagSurfaceSpline)
        return nullptr;
    const CvSatSubtype* surfaceSubtype =
        static_cast<const CvSatSurfaceSpline*>(bldcur->surface1.get())->subtype;
    if (!surfaceSubtype || surfaceSubtype->GetType() != CvSatTagSubtypeRollingBallBlendsur)
        return nullptr;
    const auto* blend = static_cast<const CvSatSubtypeBlendsur*>(surfaceSubtype);
    // The parameter-plane curve must be the straight line from (u, t0) to (u, t1) over [t0, t1].
    const CvSatBSplineCurve* line = bldcur->pcurve1;
    // Degree 1 with two knots and four values means two (u, v) pairs, one for each end of a single
    // segment.
    if (!blend->laterLayout || !line || line->rational || line->degree != 1 ||
        line->knots.size() != 2 || line->controlValues.size() != 4)
        return nullptr;
    const double t0 = line->knots[0].first, t1 = line->knots[1].first;
    const double* values = line->controlValues.begin();
    // The slack grows with the size of the parameters: for 0 and 99 it is 1e-7.
    const double slack = 1e-9 * (1.0 + std::fabs(t0) + std::fabs(t1));
    double uStart = 0.0, vStart = 0.0, uEnd = 0.0, vEnd = 0.0;
    // The u values must agree and each v must equal the knot at its end, so the edge parameter is
    // the surface's v itself and needs no conversion.
    if (!(t1 > t0) || std::fabs(values[0] - values[2]) > slack ||
        std::fabs(values[1] - t0) > slack || std::fabs(values[3] - t1) > slack ||
        GetSplineApproximationRange(&blend->splineData, uStart, vStart, uEnd, vEnd) != 1000)
        return nullptr;
    const CvSatCurveBase* contact = nullptr;
    // The two limits of u are where the blend touches its supports. A line at any other u lies
    // inside the blend and has no contact curve.
    if (std::fabs(values[0] - uStart) <= slack)
        contact = blend->firstContactCurve;
    else if (std::fabs(values[0] - uEnd) <= slack)
        contact = blend->secondContactCurve;
    if (!contact || contact->GetType() != CvSatTagCurveIntcurve)
        return nullptr;
    const auto* intcurve = static_cast<const CvSatCurveIntcurve*>(contact);
    const CvSatSubtype* subtype = intcurve->subtype;
    // A reversed contact curve runs over negated parameters, so its approximation would not match
    // the range from t0 to t1.
    if (intcurve->reversed || !subtype || !subtype->CanSafelyCastToType(CvSatTagSubtypeIntcur))
        return nullptr;
    const auto* data = static_cast<const CvSatSubtypeIntcur*>(subtype);
    if (data->approxLevel != "full" || !data->fullApprox)
        return nullptr;
    range.start = t0;
    range.end = t1;
    return data->fullApprox;
}
