/*
 * Fills a closed loop of B-spline curves with one patch per curve, each ruled from its curve to a
 * common middle point. ReadSide turns each curve into homogeneous points and a full knot vector
 * that run the way the loop does. CreateCornerBlend averages the sides' start points into the
 * middle, checks that the sides join, and builds the patches into a local list. The caller's list
 * is not touched until every patch exists.
 */
#include "IwBSplineCurve.h"
#include "IwBSplineSurface.h"
#include "IwFaultInjection.h"
#include "hand_over.h"
#include "surface_build.h"

#include <algorithm>

#include <vector>

namespace {

// A side as it runs along the boundary: its homogeneous control points and full knot vector.
struct Side {
    unsigned long degree = 0;
    std::vector<hpoint> points;
    std::vector<double> knots;
    IwVector3d start;
    IwVector3d end;
};

long ReadSide(const IwCurve* curve, int orientation, Side& side) {
    if (curve == nullptr || !curve->IsKindOf(IW_BSPLINE_CURVE_TYPE) ||
        (orientation != 1 && orientation != -1))
        return IW_ERR_GENERAL;
    unsigned dim = 0;
    IwTA<IwVector3d> plain;
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
    IwTA<double> weights;
    if (const long status = static_cast<const IwBSplineCurve*>(curve)->GetCanonical(
            dim, side.degree, plain, knots, multiplicities, &weights);
        status != IW_SUCCESS)
        return status;
    for (unsigned long i = 0; i < plain.GetSize(); ++i) {
        const double w = weights.GetSize() > i ? weights[i] : 1.0;
        // Points are stored multiplied by their weight: (2, 0, 0) with weight 0.5 becomes (1, 0,
        // 0, 0.5).
        side.points.push_back({plain[i].x * w, plain[i].y * w, plain[i].z * w, w});
    }
    for (unsigned long i = 0; i < knots.GetSize(); ++i)
        side.knots.insert(side.knots.end(), multiplicities[i], knots[i]);
    if (orientation == -1) {
        std::reverse(side.points.begin(), side.points.end());
        // Mirroring the knots keeps their range and swaps the spans: 0, 0, 1, 3, 3 becomes 3, 3,
        // 2, 0, 0, which the reversal puts in order as 0, 0, 2, 3, 3.
        const double sum = side.knots.front() + side.knots.back();
        for (double& k : side.knots)
            k = sum - k;
        std::reverse(side.knots.begin(), side.knots.end());
    }
    IwExtent1d interval = curve->GetNaturalInterval();
    // The curve itself is not reversed, so for orientation -1 its lower end is the side's end.
    if (const long status =
            curve->EvaluatePoint(interval.GetMin(), orientation == 1 ? side.start : side.end);
        status != IW_SUCCESS)
        return status;
    return curve->EvaluatePoint(interval.GetMax(), orientation == 1 ? side.end : side.start);
}

} // namespace

long IwBSplineSurface::CreateCornerBlend(const IwContext& context, const IwTA<IwCurve*>& curves,
                                         const IwTA<int>& orientations,
                                         const IwTA<IwCurve*>& uvCurves,
                                         const IwTA<IwSurface*>& surfaces, double tolerance,
                                         double angleTolerance, IwTA<IwBSplineSurface*>& patches) {
    if (const long injected = nmtlib::InjectedStatus("IwBSplineSurface::CreateCornerBlend");
        injected != IW_SUCCESS)
        return injected;
    const unsigned long count = curves.GetSize();
    if (count < 2 || orientations.GetSize() != count || uvCurves.GetSize() != count ||
        surfaces.GetSize() != count || !(tolerance > 0) || !(angleTolerance > 0))
        return IW_ERR_GENERAL;
    std::vector<Side> sides(count);
    IwVector3d middle;
    for (unsigned long i = 0; i < count; ++i) {
        if (const long status = ReadSide(curves[i], orientations[i], sides[i]);
            status != IW_SUCCESS)
            return status;
        middle += sides[i].start * (1.0 / count);
    }
    // The last side is checked against the first: with three sides, side 2 must end where side 0
    // starts.
    for (unsigned long i = 0; i < count; ++i)
        if (sides[i].end.DistanceBetween(sides[(i + 1) % count].start) > tolerance)
            return IW_ERR_GENERAL;
    IwTA<IwBSplineSurface*> made;
    long status = IW_SUCCESS;
    for (unsigned long i = 0; i < count && status == IW_SUCCESS; ++i) {
        nmtlib::HomogeneousNet net;
        for (const hpoint& p : sides[i].points)
            net.push_back({p, {middle.x * p.w, middle.y * p.w, middle.z * p.w, p.w}});
        IwBSplineSurface* patch = nullptr;
        status = nmtlib::MakeBSplineSurface(context, static_cast<short>(sides[i].degree), 1, net,
                                            sides[i].knots, {0, 0, 1, 1}, patch);
        // A patch that the list could not take is owned by nobody else, so it is deleted here; the
        // earlier ones go in the clean-up below.
        if (status == IW_SUCCESS && (status = made.Add(patch)) != IW_SUCCESS)
            delete patch;
    }
    if (status == IW_SUCCESS)
        status = nmtlib::MakeRoom(patches, made);
    if (status == IW_SUCCESS)
        nmtlib::Append(made, patches);
    else
        nmtlib::DeleteAll(made);
    return status;
}
