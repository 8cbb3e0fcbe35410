// The model-space loop against its surface: the 3D tolerance fitted to the loop's curve lengths
// and to its distance from the surface, and projection onto a planar surface.

#include "CvTSLibTrimLoop3d.h"

#include "CvCommon.h"
#include "CvTSLibShared.h"
#include "CvTSLibSurface.h"
#include "CvTSLibTrimLoopShared.h"

#include "IwBSplineCurve.h"
#include "IwSurface.h"

#include <cmath>

namespace {

// A curve measured along its length is measured at this many even steps of its interval.
constexpr unsigned kDistanceSteps = 32;

} // namespace

// Shrinks the 3D tolerance to 2 percent of the average curve length when it is larger than that,
// so that short edges are not taken for degenerate ones later. Four curves of total length 2
// average 0.5, so a tolerance of 0.02 becomes 0.01. This check never raises the tolerance.
long CvTSLibTrimLoop3d::CheckLoopLengthVersusTolerance() {
    long status = m_curves.IsOkay();
    // An empty loop leaves here with success, before its size is used as a divisor.
    if (status != 1000 || m_curves.size() == 0)
        return status;
    const double average = GetApproximateLength() / m_curves.size();
    const double candidate = 0.02 * average;
    const double tolerance = m_context.GetTolerance3d();
    if (!(candidate < tolerance))
        return 1000;
    status = SendTrimMessage(m_context, CvSeverityInfo,
                             "Loop average edge length of %g is short relative to tolerance of %g",
                             average, tolerance);
    if (status == 1000)
        status = SendTrimMessage(m_context, CvSeverityDetail,
                                 "Shrinking 3D tolerance from %g to %g for this trimmed surface",
                                 tolerance, candidate);
    if (status == 1000)
        m_context.OverrideTolerance3d(candidate);
    return status;
}

// Measures how far the loop lies from the surface and reacts in one of four ways: accept it within
// tolerance, project it onto a planar surface, refuse it with 1001, or raise the tolerance to
// cover the distance.
long CvTSLibTrimLoop3d::CheckDistanceFromSurface() {
    long status = RequireSetUp();
    if (status != 1000)
        return status;
    // A loop farther from the surface than a tenth of its length is refused, however much closer
    // a finer measure would find it: the few points of a curve measured first can settle that
    // before the curve is dropped onto the surface.
    const double length = GetApproximateLength();
    const double refused = GetRefusedDistance(length);
    double distance = 0.0;
    // Both measures stop early once the loop is clearly too far away, so the distance can be that
    // of the curves seen so far and not the largest of the loop.
    status = m_alongCurves ? FindSampledDistanceFromSurface(refused, distance)
                           : FindDistanceFromSurface(refused, distance);
    const double tolerance = m_context.GetTolerance3d();
    if (status != 1000 || distance <= tolerance)
        return status;
    bool planar = false;
    CvPlane plane;
    status = m_surface->FindPlane(planar, plane);
    if (status != 1000)
        return status;
    // The plane comes before the refusal, so a measured loop over a planar surface is projected
    // even when its distance is beyond the refusal limit.
    if (planar)
        return ProjectToPlane(plane);
    if (refused < distance) {
        status = SendTrimMessage(m_context, CvSeverityDetail,
                                 "Loop max distance is %g, but loop length is only %g", distance,
                                 length);
        return status == 1000 ? 1001 : status;
    }
    status = SendTrimMessage(m_context, CvSeverityDetail,
                             "Bumping 3D tolerance from %g to %g for this trimmed surface",
                             tolerance, 1.2 * distance);
    // The factor 1.2 puts the new tolerance a fifth above the measured distance: a loop 0.05 away
    // under a tolerance of 0.01 continues with 0.06.
    if (status == 1000)
        m_context.OverrideTolerance3d(1.2 * distance);
    return status;
}

// Returns the largest curve distance, each curve being measured roughly first and dropped onto the
// surface only if that leaves the matter open.
long CvTSLibTrimLoop3d::FindDistanceFromSurface(double refused, double& distance) {
    distance = 0.0;
    long status = m_context.Send(CvSeverityInfo, "Distance of curves to surface:");
    if (status == 1000)
        status = m_curves.IsOkay();
    // Past both the refusal distance and the tolerance, the remaining curves change nothing.
    const double settled = std::fmax(refused, m_context.GetTolerance3d());
    for (unsigned i = 0; status == 1000 && i < m_curves.size() && distance <= settled; ++i) {
        double curveDistance = 0.0;
        status = FindModelCurveDistanceToSurface(m_curves[i], refused, curveDistance);
        distance = std::fmax(distance, curveDistance);
    }
    return status;
}

// Measures each curve at 33 points, both ends included, and never drops it onto the surface. The
// result is the largest distance at those points, so a bulge between two of them goes unseen.
long CvTSLibTrimLoop3d::FindSampledDistanceFromSurface(double refused, double& distance) {
    distance = 0.0;
    long status = m_context.Send(CvSeverityInfo, "Distance of curves to surface along them:");
    if (status == 1000)
        status = m_curves.IsOkay();
    for (unsigned i = 0; status == 1000 && i < m_curves.size() && distance <= refused; ++i) {
        const IwExtent1d interval = m_curves[i]->GetNaturalInterval();
        IwVector3d points[kDistanceSteps + 1];
        // Dividing by the step count makes k = 0 the start, k = 16 the middle and k = 32 the end
        // of the interval, which is why the array has one element more than there are steps.
        for (unsigned k = 0; status == 1000 && k <= kDistanceSteps; ++k)
            status = m_curves[i]->EvaluatePoint(
                interval.Evaluate(static_cast<double>(k) / kDistanceSteps), points[k]);
        double curveDistance = 0.0;
        if (status == 1000)
            status =
                FindPointsDistanceToSurface(points, kDistanceSteps + 1, refused, curveDistance);
        if (status == 1000)
            status = SendTrimMessage(m_context, CvSeverityInfo,
                                     "    Sampled distance of curve to surface: %g", curveDistance);
        distance = std::fmax(distance, curveDistance);
    }
    return status;
}

// Tries the two ends and the middle of the parameter interval first, and pays for a full drop only
// when their distance is above twice the tolerance and not above the refusal limit. With a
// tolerance of 0.01 and a limit of 1, a rough 0.015 or 1.5 is returned as it is, while 0.3 leads
// to a drop.
long CvTSLibTrimLoop3d::FindModelCurveDistanceToSurface(const IwBSplineCurve* curve, double refused,
                                                        double& distance) {
    IwVector3d start, end, middle;
    double t0 = 0.0;
    double t1 = 0.0;
    long status = curve->GetEnds(start, t0, end, t1);
    if (status == 1000)
        status = curve->EvaluatePoint(0.5 * (t0 + t1), middle);
    double rough = 0.0;
    const IwVector3d points[3] = {start, middle, end};
    if (status == 1000)
        status = FindPointsDistanceToSurface(points, 3, refused, rough);
    if (status == 1000)
        status = SendTrimMessage(m_context, CvSeverityInfo,
                                 "    Rough distance of curve to surface: %g", rough);
    distance = rough;
    if (status != 1000 || rough <= 2.0 * m_context.GetTolerance3d() || rough > refused)
        return status;
    status = m_context.Send(CvSeverityInfo,
                            "    Rough distance greater than double tolerance.  Getting dropped "
                            "distance.");
    if (status != 1000)
        return status;
    IwTA<IwBSplineCurve*> dropped;
    double droppedDistance = 0.0;
    // The search reaches twice the rough distance, since the curve may stray farther between the
    // three points. A failed drop is no error: the rough distance then stands.
    if (m_surface->GetSurface()->DropCurve(m_context.GetContext(), m_surface->GetNaturalUVDomain(),
                                           *curve, curve->GetNaturalInterval(), 2.0 * rough,
                                           droppedDistance, dropped) == 1000) {
        distance = droppedDistance;
        // Only the distance was wanted, so the UV curves made by the drop are freed at once.
        for (unsigned long k = 0; k < dropped.GetSize(); ++k)
            delete dropped[k];
    }
    return SendTrimMessage(m_context, CvSeverityInfo,
                           "    Dropped distance of curve to surface: %g", distance);
}

// Gives the largest distance of the points. A single point without a foot on the surface fails the
// whole call, as its distance cannot be told.
long CvTSLibTrimLoop3d::FindPointsDistanceToSurface(const IwVector3d* points, unsigned count,
                                                    double reach, double& distance) const {
    distance = 0.0;
    for (unsigned k = 0; k < count; ++k) {
        double pointDistance = 0.0;
        if (const long status = FindPointDistanceToSurface(points[k], reach, pointDistance);
            status != 1000)
            return status;
        distance = std::fmax(distance, pointDistance);
    }
    return 1000;
}

// Looks for perpendicular feet within the 3D tolerance first and repeats with the wider reach only
// if there are none. Success does not promise a foot, so callers check for an empty solution list
// before they use its first entry.
long CvTSLibTrimLoop3d::SolvePointOntoSurface(const IwVector3d& point, double reach,
                                              IwTA<IwSurfaceSolution>& solutions) const {
    const IwSurface* surface = m_surface->GetSurface();
    const double tolerance = m_context.GetTolerance3d();
    long status =
        surface->GlobalPointSolve(m_surface->GetNaturalUVDomain(), IW_SO_PERPENDICULAR_FEET, point,
                                  tolerance, nullptr, IW_SR_ALL, solutions);
    // When reach is no larger than the tolerance, a second solve could find nothing the first one
    // missed.
    if (status != 1000 || solutions.GetSize() > 0 || !(reach > tolerance))
        return status;
    // A point beyond a side of the surface has no perpendicular foot within the tolerance; within
    // reach of the side it is held there, so that a loop running a little past the surface's
    // edge is measured and dropped as it lies instead of being refused outright.
    status = surface->GlobalPointSolve(m_surface->GetNaturalUVDomain(), IW_SO_PERPENDICULAR_FEET,
                                       point, reach, nullptr, IW_SR_ALL, solutions);
    return status;
}

// Evaluates the surface at the first foot and takes the straight distance to it. Without a foot
// the result is 1001, and distance is written only on success.
long CvTSLibTrimLoop3d::FindPointDistanceToSurface(const IwVector3d& point, double reach,
                                                   double& distance) const {
    IwTA<IwSurfaceSolution> solutions;
    long status = SolvePointOntoSurface(point, reach, solutions);
    if (status != 1000)
        return status;
    if (solutions.GetSize() == 0)
        return 1001;
    IwVector3d foot;
    status = m_surface->GetSurface()->EvaluatePoint(solutions[0].uv, foot);
    if (status == 1000)
        distance = point.DistanceBetween(foot);
    return status;
}

// Replaces each curve by its projection along the plane's normal, which is perpendicular because
// direction and normal are the same vector. A failure part way leaves the earlier curves projected
// and the rest as they were.
long CvTSLibTrimLoop3d::ProjectToPlane(const CvPlane& plane) {
    long status = m_context.Send(CvSeverityDetail, "Projecting trimming loop to planar surface");
    if (status == 1000)
        status = m_curves.IsOkay();
    for (unsigned i = 0; status == 1000 && i < m_curves.size(); ++i) {
        IwCurve* projection = nullptr;
        status = m_curves[i]->CreatePlaneProjection(m_context.GetContext(), 0, plane.origin,
                                                    plane.normal, plane.normal, projection);
        if (status != 1000)
            break;
        // The loop stores B-spline curves, so the type is checked before the cast below, and a
        // projection of another kind is freed and ends the pass.
        status = cv_assert2(projection->IsKindOf(IW_BSPLINE_CURVE_TYPE), kTSLibTrimSourceFile,
                            __LINE__, 1005);
        if (status != 1000) {
            delete projection;
            break;
        }
        // The old curve goes only after its replacement has passed the check, so the slot never
        // holds a deleted curve when an error returns.
        delete m_curves[i];
        m_curves[i] = static_cast<IwBSplineCurve*>(projection);
    }
    return status;
}

// Unlike CheckDistanceFromSurface, this projects without measuring first, so even a loop within
// tolerance is laid exactly into the plane. On a surface that is not planar it succeeds and
// changes nothing.
long CvTSLibTrimLoop3d::CheckAndImproveIfPlanar() {
    bool planar = false;
    CvPlane plane;
    const long status = m_surface->FindPlane(planar, plane);
    if (status != 1000 || !planar)
        return status;
    return ProjectToPlane(plane);
}
