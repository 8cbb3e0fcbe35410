#pragma once

// What the parameter-space and model-space trim loops share: taking curves over, the test of a
// curve too small to keep, intersection removal and formatted messages.

#include "CvStdVector.h"
#include "CvTSLibContext.h"

#include <cstdio>

class IwBSplineCurve;

// Appends curves to loop in order; 1002 as soon as loop cannot grow.
long AppendLoopCurves(CvStdVector<IwBSplineCurve*>& loop,
                      const CvStdVector<IwBSplineCurve*>& curves);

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
