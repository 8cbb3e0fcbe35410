// Tolerance measures and adjustments of CvTSLibTrimmingTools: geometry read from exchange files
// rarely agrees with the tolerance it states, so edge and B-rep tolerances are measured from the
// geometry itself.

#include "CvTSLibTrimmingTools.h"

#include "CvCommon.h"
#include "CvTSLibShared.h"

#include "IwBSplineCurve.h"
#include "IwBrep.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwSurface.h"

namespace {

// Edge tolerances more than this many times the B-rep tolerance mean a broken B-rep.
constexpr double kRefusedEdgeToleranceRatio = 100000.0;
// The steps by which an edge's tolerance is tried upwards from the B-rep tolerance when it is
// lowered from an unneeded claim.
constexpr double kLoweringStep = 4.0;
// Edge tolerances more than this many times the B-rep tolerance raise it.
constexpr double kRaisingEdgeToleranceRatio = 1000.0;
// The raised B-rep tolerance as a share of the largest edge tolerance: one nine-hundredth.
constexpr double kRaisedToleranceShare = 0.0011111111111111111;
// The samples of the quick and of the closer degenerate-curve measure, and the share of the
// tolerance the quick one must exceed to settle the question.
constexpr unsigned kQuickSamples = 3;
constexpr unsigned kCloseSamples = 7;
constexpr double kClearlyLongRatio = 10.0;

// Calls visit with the point of curve at each of samples parameters spread evenly over its
// natural interval, ends included; 1001 for fewer than two samples, else the first failing
// status of an evaluation or of visit.
template <class Visit> long ForEachSample(const IwCurve& curve, unsigned samples, Visit&& visit) {
    if (samples < 2)
        return 1001;
    const IwExtent1d interval = curve.GetNaturalInterval();
    const double step = 1.0 / (samples - 1);
    for (unsigned i = 0; i < samples; ++i) {
        const double fraction = i * step;
        IwVector3d point;
        long status =
            curve.EvaluatePoint(interval.Evaluate(fraction < 1.0 ? fraction : 1.0), point);
        if (status == 1000)
            status = visit(point);
        if (status != 1000)
            return status;
    }
    return 1000;
}

// The largest drop deviation of edge from the faces along which its uses run forward, doubled,
// and at least floor. Uses that cannot be dropped are passed over.
long LargestDoubledDeviation(const IwEdge& edge, double floor, double& tolerance) {
    tolerance = floor;
    IwTA<IwEdgeuse*> uses;
    if (const long status = edge.GetEdgeuses(uses); status != 1000)
        return status;
    for (unsigned long i = 0; i < uses.GetSize(); ++i) {
        if (uses[i]->GetOrientation() != IW_OT_SAME)
            continue;
        double deviation = 0.0;
        IwCurve* uvCurve = nullptr;
        if (uses[i]->CreateUVTrimCurve(nullptr, deviation, uvCurve) != 1000)
            continue;
        delete uvCurve;
        if (2.0 * deviation > tolerance)
            tolerance = 2.0 * deviation;
    }
    return 1000;
}

// Whether the UV trim curve of every use of edge runs along it within tolerance on the surface
// of the use's face; false when a use has no curve of its own or no face.
long UsesRunAlong(const IwEdge& edge, const IwTA<IwEdgeuse*>& uses, double tolerance, bool& along) {
    along = false;
    for (unsigned long i = 0; i < uses.GetSize(); ++i) {
        const IwCurve* uvCurve = uses[i]->GetUVTrimCurvePointer();
        const IwFace* face = uses[i]->GetFace();
        if (!uvCurve || !face || !face->GetSurface())
            return 1000;
        if (const long status = CvTSLibTrimmingTools::IsUVCurveAlongCurve(
                *uvCurve, *face->GetSurface(), *edge.GetCurve(), edge.GetInterval(), tolerance,
                along);
            status != 1000 || !along)
            return status;
    }
    return 1000;
}

// The least of floor times 1, 4, 16 and so on, below edge's tolerance, within which every use of
// edge runs along it; 0 where there is none.
long LeastNeededTolerance(const IwEdge& edge, double floor, double& needed) {
    needed = 0.0;
    IwTA<IwEdgeuse*> uses;
    if (const long status = edge.GetEdgeuses(uses); status != 1000)
        return status;
    if (uses.IsEmpty() || !edge.GetCurve() || !(floor > 0.0))
        return 1000;
    for (double trial = floor; trial < edge.GetTolerance(); trial *= kLoweringStep) {
        bool along = false;
        if (const long status = UsesRunAlong(edge, uses, trial, along); status != 1000)
            return status;
        if (along) {
            needed = trial;
            return 1000;
        }
    }
    return 1000;
}

} // namespace

long CvTSLibTrimmingTools::LowerUnneededEdgeTolerances(IwBrep* brep) {
    if (!brep)
        return 1001;
    IwTA<IwEdge*> edges;
    if (const long status = brep->GetEdges(edges); status != 1000)
        return status;
    const double tolerance = brep->GetTolerance();
    for (unsigned long i = 0; i < edges.GetSize(); ++i) {
        if (!(edges[i]->GetTolerance() > kRefusedEdgeToleranceRatio * tolerance))
            continue;
        double needed = 0.0;
        if (const long status = LeastNeededTolerance(*edges[i], tolerance, needed); status != 1000)
            return status;
        if (needed > 0.0)
            if (const long status = edges[i]->SetTolerance(needed, 1); status != 1000)
                return status;
    }
    return 1000;
}

long CvTSLibTrimmingTools::AdjustBrepTolerance(IwBrep* brep) {
    if (!brep)
        return 1001;
    IwTA<IwEdge*> edges;
    if (const long status = brep->GetEdges(edges); status != 1000)
        return status;
    double largest = 0.0;
    for (unsigned long i = 0; i < edges.GetSize(); ++i) {
        if (edges[i]->GetTolerance() > largest)
            largest = edges[i]->GetTolerance();
    }
    const double tolerance = brep->GetTolerance();
    if (largest > kRefusedEdgeToleranceRatio * tolerance)
        return 1001;
    if (largest > kRaisingEdgeToleranceRatio * tolerance)
        return brep->SetTolerance(largest * kRaisedToleranceShare);
    return 1000;
}

long CvTSLibTrimmingTools::EstimateTolerances(IwBrep* brep) {
    if (!brep)
        return 1001;
    IwTA<IwFace*> faces;
    long status = brep->GetFaces(faces);
    for (unsigned long i = 0; status == 1000 && i < faces.GetSize(); ++i) {
        const IwSurface* surface = faces[i]->GetSurface();
        status = cv_assert2(surface && surface->GetOwner(), kTSLibTrimSourceFile, __LINE__, 1005);
    }
    if (status != 1000)
        return status;
    IwTA<IwEdge*> edges;
    status = brep->GetEdges(edges);
    for (unsigned long i = 0; status == 1000 && i < edges.GetSize(); ++i) {
        double tolerance = 0.0;
        status = LargestDoubledDeviation(*edges[i], brep->GetTolerance(), tolerance);
        if (status == 1000)
            status = edges[i]->SetTolerance(tolerance, 1);
    }
    return status;
}

long CvTSLibTrimmingTools::FindPointDistanceToSurface(const IwVector3d& point,
                                                      const IwSurface& surface, double tolerance,
                                                      double& distance) {
    IwTA<IwSurfaceSolution> solutions;
    const long status =
        surface.GlobalPointSolve(surface.GetNaturalUVDomain(), IW_SO_PERPENDICULAR_FEET, point,
                                 tolerance, nullptr, IW_SR_ALL, solutions);
    if (status != 1000)
        return status;
    if (solutions.IsEmpty()) {
        distance = 0.0;
        return 1000;
    }
    double nearest = 1e60;
    for (unsigned long i = 0; i < solutions.GetSize(); ++i) {
        IwVector3d foot;
        if (const long evaluated = surface.EvaluatePoint(solutions[i].uv, foot); evaluated != 1000)
            return evaluated;
        if (foot.DistanceBetween(point) < nearest)
            nearest = foot.DistanceBetween(point);
    }
    distance = nearest;
    return 1000;
}

long CvTSLibTrimmingTools::SampledDistanceToSurface(const IwCurve& curve, const IwSurface& surface,
                                                    double tolerance, unsigned samples,
                                                    double& distance) {
    double largest = 0.0;
    const long status = ForEachSample(curve, samples, [&](const IwVector3d& point) {
        double found = 0.0;
        const long solved = FindPointDistanceToSurface(point, surface, tolerance, found);
        if (found > largest)
            largest = found;
        return solved;
    });
    if (status == 1000)
        distance = largest;
    return status;
}

long CvTSLibTrimmingTools::ApproximateLengthThroughSurface(const IwBSplineCurve& uvCurve,
                                                           const IwSurface& surface,
                                                           unsigned samples, double& length) {
    const IwExtent2d domain = surface.GetNaturalUVDomain();
    double sum = 0.0;
    bool first = true;
    IwVector3d previous;
    const long status = ForEachSample(uvCurve, samples, [&](const IwVector3d& uv) {
        IwVector3d point;
        const long evaluated =
            surface.EvaluatePoint(domain.ClampPoint2d(IwVector2d(uv.x, uv.y)), point);
        if (evaluated != 1000)
            return evaluated;
        if (!first)
            sum += point.DistanceBetween(previous);
        first = false;
        previous = point;
        return 1000L;
    });
    if (status == 1000)
        length = sum;
    return status;
}

long CvTSLibTrimmingTools::IsCurveOnSurfaceDegenerate(const IwBSplineCurve& uvCurve,
                                                      const IwSurface& surface, double tolerance,
                                                      int& degenerate) {
    double length = 0.0;
    long status = ApproximateLengthThroughSurface(uvCurve, surface, kQuickSamples, length);
    if (status != 1000)
        return status;
    if (length > kClearlyLongRatio * tolerance) {
        degenerate = 0;
        return 1000;
    }
    status = ApproximateLengthThroughSurface(uvCurve, surface, kCloseSamples, length);
    if (status == 1000)
        degenerate = length <= tolerance ? 1 : 0;
    return status;
}
