// CvTSLibTrimmingTools: tidying the B-spline edge curves the kit makes when it lifts parameter
// space loops onto a surface.

#include <cmath>

#include "CvNlibObject.h"
#include "CvNlibStack.h"
#include "CvTSLibTrimmingTools.h"
#include "IwBSplineCurve.h"
#include "IwEdge.h"
#include "IwFace.h"
#include "nlib/access.h"
#include "nlib/splitting.h"

namespace {

// Knot spans shorter than this are slivers left by the lifting.
constexpr double kShortSpan = 1e-7;

bool SameParameter(double a, double b) {
    return std::fabs(a - b) <= (std::fabs(b) + 1.0) * 1e-12;
}

// Cuts the short span [k0, k1] off the edge's curve when it starts or ends the edge interval.
long CutShortSpan(IwBSplineCurve& curve, const IwExtent1d& interval, double k0, double k1) {
    double a = interval.GetMin();
    double b = interval.GetMax();
    if (k0 < a || k1 > b)
        return 1000;
    if (SameParameter(k0, a))
        a = k1;
    else if (SameParameter(k1, b))
        b = k0;
    return CvTSLibTrimmingTools::TrimCurveToInterval(curve, IwExtent1d(a, b));
}

// A rational degree-1 curve of a single span becomes the straight line between its ends.
long StraightenLinearSpan(IwBSplineCurve& curve, unsigned long knotCount) {
    if (knotCount != 2 || !curve.IsRational() || curve.GetDegree() != 1)
        return 1000;
    IwVector3d start;
    IwVector3d end;
    double startParameter = 0.0;
    double endParameter = 0.0;
    if (const long status = curve.GetEnds(start, startParameter, end, endParameter); status != 1000)
        return status;
    return CvTSLibTrimmingTools::ReplaceCurveWithStraight(curve, start, end);
}

} // namespace

long CvTSLibTrimmingTools::CleanGeneratedEdgeCurves(IwFace* face) {
    if (face == nullptr)
        return 1001;
    IwTA<IwEdge*> edges;
    if (const long status = face->GetEdges(edges); status != 1000)
        return status;
    for (unsigned long i = 0; i < edges.GetSize(); ++i) {
        IwCurve* curve = edges[i]->GetCurve();
        if (curve == nullptr || !curve->IsKindOf(IW_BSPLINE_CURVE_TYPE))
            continue;
        auto& spline = static_cast<IwBSplineCurve&>(*curve);
        IwTA<double> knots;
        if (const long status = spline.GetKnots(knots, nullptr); status != 1000)
            return status;
        const unsigned long n = knots.GetSize();
        long status = 1000;
        if (n >= 2 && knots[1] - knots[0] < kShortSpan)
            status = CutShortSpan(spline, edges[i]->GetInterval(), knots[0], knots[1]);
        else if (n >= 2 && knots[n - 1] - knots[n - 2] < kShortSpan)
            status = CutShortSpan(spline, edges[i]->GetInterval(), knots[n - 2], knots[n - 1]);
        else
            status = StraightenLinearSpan(spline, n);
        if (status != 1000)
            return status;
    }
    return 1000;
}

long CvTSLibTrimmingTools::TrimCurveToInterval(IwBSplineCurve& spline, const IwExtent1d& interval) {
    const IwExtent1d natural = spline.GetNaturalInterval();
    CvNlibStack workspace;
    curve* piece = nullptr;
    if (const long status = MakeRawCurve(workspace(), piece); status != 1000)
        return status;
    if (U_curcop(spline.GetGwNurbPointer(), piece, workspace()) != 0 ||
        N_toocsg(piece, interval.GetMin(), interval.GetMax(), piece, workspace(), workspace()) != 0)
        return 1001;
    if (const long status = spline.SetFromGwNurb(3, piece); status != 1000)
        return status;
    return spline.EditParameterization(natural);
}
