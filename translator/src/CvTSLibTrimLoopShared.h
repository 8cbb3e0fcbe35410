#pragma once

// What the parameter-space and model-space trim loops share: taking curves over, the test of a
// curve too small to keep, intersection removal, the bound of the gaps they bridge and formatted
// messages.

#include "CvBoxFunctions.h"
#include "CvCommon.h"
#include "CvStdVector.h"
#include "CvTSLibContext.h"
#include "CvTSLibShared.h"

#include "IwBSplineCurve.h"
#include "IwTA.h"
#include "IwTypes.h"
#include "IwVector.h"

#include <cstdio>
#include <utility>

class IwBSplineCurve;

// Appends curves to loop in order, taking them over: when loop cannot grow (1002) the curves
// are deleted.
long AppendLoopCurves(CvStdVector<IwBSplineCurve*>& loop,
                      const CvStdVector<IwBSplineCurve*>& curves);

// Deletes every curve of curves (none when the vector is in its error state).
void DeleteCurves(const CvStdVector<IwBSplineCurve*>& curves);

// Deletes curve index of loop and removes it; 1002 when loop enters its error state.
long DeleteLoopCurve(CvStdVector<IwBSplineCurve*>& loop, unsigned index);

// The parameter point a UV curve's point stands for.
inline IwVector2d UvOf(const IwVector3d& p) {
    return {p.x, p.y};
}

// Whether curve is degenerate at tolerance: every point within 1e-12 of its start, or its length
// not above tolerance measured with both 5 and 13 samples.
long IsCurveDegenerate(const IwBSplineCurve* curve, double tolerance, bool& degenerate);

// Removes the crossings of the loop of curves (changed in place, owned by the loop) at tolerance,
// snipping off the small piece each one closes off. A crossing into two substantial pieces gives
// 2321, or is left alone in model space (modelSpace). snipped, when given, tells whether any
// curve was changed.
long RemoveLoopIntersections(CvTSLibContext& context, CvStdVector<IwBSplineCurve*>& curves,
                             double tolerance, bool modelSpace, bool* snipped = nullptr);

// Sends format filled with the arguments at severity; the logger's status.
template <class... Args>
long SendTrimMessage(CvTSLibContext& context, CvMessageSeverityClass severity, const char* format,
                     Args... args) {
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return context.Send(severity, text);
}

// The widest gap of the loop of curves that a curve of its own may bridge (CvBridgeableGap, in
// model space): by the box of the curves' ends and middles, each taken into model space by
// onSurface(point, modelPoint), which gives a status.
template <class OnSurface>
long LoopGapBound(const CvStdVector<IwBSplineCurve*>& curves, double tolerance,
                  OnSurface&& onSurface, double& bound) {
    minmaxbox box{};
    for (unsigned i = 0; i < curves.size(); ++i) {
        const IwExtent1d interval = curves[i]->GetNaturalInterval();
        for (const double t : {interval.GetMin(), interval.Evaluate(0.5), interval.GetMax()}) {
            IwVector3d at, model;
            long status = curves[i]->EvaluatePoint(t, at);
            if (status == 1000)
                status = onSurface(at, model);
            if (status != 1000)
                return status;
            const point p{model.x, model.y, model.z};
            if (i == 0 && t == interval.GetMin())
                SetBoxToPoint(p, box);
            else
                AddPointToBox(p, box);
        }
    }
    bound = CvBridgeableGap(box, tolerance);
    return 1000;
}

// Takes a curve of the loop's own across a gap of width (in model space) into the bridges of
// context; where it is wider than bound, says why the gap stays open and gives 2307.
inline long BridgeLoopGap(CvTSLibContext& context, double width, double bound) {
    if (context.Bridges().Add(width, context.GetTolerance3d(), bound))
        return 1000;
    char reason[256];
    context.Bridges().RefusalText(reason);
    const long status =
        SendTrimMessage(context, CvSeverityWarning, "A trim loop is left open: %s", reason);
    return status != 1000 ? status : 2307;
}

// Hands the curves of loop to the kit arrays: their count to sizes, each curve to curves with
// orientation 2 when the loop is reversed (then in reverse order, after "Using loop in opposite
// direction"), else 1. accept(curve) must give 1000 for every curve (it gives a status
// otherwise). Room is made first, so that the curves change owner all together or not at all.
template <class Curve, class Accept>
long TransferLoopCurves(CvTSLibContext& context, CvStdVector<IwBSplineCurve*>& loop, bool reversed,
                        IwTA<unsigned long>& sizes, IwTA<Curve*>& curves,
                        IwTA<IwOrTy>& orientations, Accept&& accept) {
    long status = loop.IsOkay();
    if (status != 1000)
        return status;
    const unsigned count = loop.size();
    if (reversed) {
        status = context.Send(CvSeverityDetail, "Using loop in opposite direction");
        if (status != 1000)
            return status;
        for (unsigned i = 0; i < count / 2; ++i)
            std::swap(loop[i], loop[count - 1 - i]);
    }
    for (unsigned i = 0; status == 1000 && i < count; ++i)
        status = accept(loop[i]);
    if (status == 1000)
        status = sizes.SetCapacity(sizes.GetSize() + 1);
    if (status == 1000)
        status = curves.SetCapacity(curves.GetSize() + count);
    if (status == 1000)
        status = orientations.SetCapacity(orientations.GetSize() + count);
    if (status != 1000)
        return status;
    sizes.Add(count);
    for (unsigned i = 0; i < count; ++i) {
        curves.Add(loop[i]);
        orientations.Add(reversed ? IW_OT_OPPOSITE : IW_OT_SAME);
    }
    return 1000;
}
