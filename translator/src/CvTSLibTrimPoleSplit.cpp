// Pole splitting of CvTSLibTrimmingTools: an edge running through a pole of its face's surface
// is split there, so that each piece drops into the parameter plane on one side of the
// collapsed line.

#include "CvTSLibTrimmingTools.h"

#include "CvTSLibTrimSplitting.h"

#include "IwBSplineCurve.h"
#include "IwCurve.h"
#include "IwEdge.h"
#include "IwFace.h"
#include "IwSurface.h"

#include <algorithm>

namespace {

// Where the pole splits an edge: the foot must be this close (times the tolerance), this far
// inside the edge's interval, and each piece this long (times the tolerance).
constexpr double kPoleReach = 10.0;
constexpr double kInsideMargin = 1e-12;
constexpr double kShortestPiece = 2.0;

// The middles of the domain's sides where a pole may lie: u-minimum, u-maximum, v-minimum and
// v-maximum side, in that order.
constexpr double kCandidates[4][2] = {{0.0, 0.5}, {1.0, 0.5}, {0.5, 0.0}, {0.5, 1.0}};

// Whether pole lies farther than reach from the box of the control polygon of a polynomial
// B-spline curve over interval, by more than rounding: the piece of curve lies in the box, so its
// point nearest the pole lies farther too. False for other curves.
long BeyondReach(const IwCurve& curve, const IwExtent1d& interval, const IwVector3d& pole,
                 double reach, bool& beyond) {
    beyond = false;
    if (!curve.IsKindOf(IW_BSPLINE_CURVE_TYPE) || curve.IsRational() ||
        !(interval.GetMin() < interval.GetMax()))
        return 1000;
    IwTA<IwVector3d> polygon;
    if (const long status = static_cast<const IwBSplineCurve&>(curve).GetPolygon(interval, polygon);
        status != 1000)
        return status;
    IwExtent3d box;
    for (unsigned long i = 0; i < polygon.GetSize(); ++i)
        box.AddPoint3d(polygon[i]);
    const IwVector3d& low = box.GetMin();
    const IwVector3d& high = box.GetMax();
    const IwVector3d outside(std::max({0.0, low.x - pole.x, pole.x - high.x}),
                             std::max({0.0, low.y - pole.y, pole.y - high.y}),
                             std::max({0.0, low.z - pole.z, pole.z - high.z}));
    const double rounding = 1e-9 * (1.0 + pole.Length() + low.Length() + high.Length());
    beyond = !box.IsEmpty() && outside.Length() > reach + rounding;
    return 1000;
}

// Splits edge at the point nearest pole when the split is worth making.
long SplitEdgeAtPole(IwBrep& brep, IwEdge& edge, const IwVector3d& pole, double tolerance) {
    const IwCurve& curve = *edge.GetCurve();
    const IwExtent1d interval = edge.GetInterval();
    bool beyond = false;
    if (const long status = BeyondReach(curve, interval, pole, kPoleReach * tolerance, beyond);
        status != 1000 || beyond)
        return status;
    bool found = false;
    double t = 0.0;
    double distance = 0.0;
    if (const long status = curve.DropPoint(interval, pole, tolerance, found, t, distance);
        status != 1000)
        return status;
    if (!found || distance > kPoleReach * tolerance || t < interval.GetMin() + kInsideMargin ||
        t + kInsideMargin > interval.GetMax())
        return 1000;
    double before = 0.0;
    double after = 0.0;
    if (const long status = curve.ApproximateLength(IwExtent1d(interval.GetMin(), t), 2, before);
        status != 1000)
        return status;
    if (const long status = curve.ApproximateLength(IwExtent1d(t, interval.GetMax()), 2, after);
        status != 1000)
        return status;
    if (before < kShortestPiece * tolerance || after < kShortestPiece * tolerance)
        return 1000;
    const CvTSLibForcedBrepOptions local(&brep, false);
    IwVertex* vertex = nullptr;
    IwEdge* second = nullptr;
    return brep.MakeVertexSplitEdge(&edge, t, vertex, second);
}

} // namespace

long CvTSLibTrimmingTools::SplitAtPoles(const IwContext& context, double tolerance, IwBrep* brep) {
    IwTA<IwFace*> faces;
    if (const long status = CvTSLibSplittableFaces(brep, faces); status != 1000)
        return status;
    for (unsigned long i = 0; i < faces.GetSize(); ++i)
        if (const long status = SplitAtPoles(context, tolerance, faces[i]); status != 1000)
            return status;
    return 1000;
}

long CvTSLibTrimmingTools::SplitAtPoles(const IwContext&, double tolerance, IwFace* face) {
    if (!face || !face->GetSurface() || !face->GetBrep())
        return 1001;
    const IwSurface& surface = *face->GetSurface();
    const IwExtent2d domain = surface.GetNaturalUVDomain();
    IwTA<IwEdge*> edges;
    bool edgesTaken = false;
    for (const auto& fractions : kCandidates) {
        const IwVector2d uv = domain.ClampPoint2d(domain.Evaluate(fractions[0], fractions[1]));
        IwSurfParamType collapsed = IW_SP_U;
        if (!surface.IsSingularity(uv, tolerance, collapsed))
            continue;
        IwVector3d pole;
        if (const long status = surface.EvaluatePoint(uv, pole); status != 1000)
            return status;
        // The face's edges may be split from here on: its trim curves are made again after.
        if (!edgesTaken) {
            ClearUVTrimCurves(face);
            if (const long status = face->GetEdges(edges); status != 1000)
                return status;
            edgesTaken = true;
        }
        for (unsigned long e = 0; e < edges.GetSize(); ++e)
            if (edges[e]->GetCurve())
                if (const long status =
                        SplitEdgeAtPole(*face->GetBrep(), *edges[e], pole, tolerance);
                    status != 1000)
                    return status;
    }
    return 1000;
}
