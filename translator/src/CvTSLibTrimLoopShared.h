#pragma once

// What the parameter-space and model-space trim loops share: taking curves over, the test of a
// curve too small to keep, intersection removal and formatted messages.

#include "CvStdVector.h"
#include "CvTSLibContext.h"

#include "IwVector.h"

#include <cstdio>

class IwBSplineCurve;

// Appends curves to loop in order, taking them over: when loop cannot grow (1002) the curves
// are deleted.
long AppendLoopCurves(CvStdVector<IwBSplineCurve*>& loop,
                      const CvStdVector<IwBSplineCurve*>& curves);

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
// 2321, or is left alone in model space (modelSpace).
long RemoveLoopIntersections(CvTSLibContext& context, CvStdVector<IwBSplineCurve*>& curves,
                             double tolerance, bool modelSpace);

// Sends format filled with the arguments at severity; the logger's status.
template <class... Args>
long SendTrimMessage(CvTSLibContext& context, CvMessageSeverityClass severity, const char* format,
                     Args... args) {
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return context.Send(severity, text);
}
