#include "CvTSLibPassTopology.h"

#include "CvTSLibLoopSmoothing.h"
#include "CvTSLibReceptacle.h"

#include "IwAxis2Placement.h"
#include "IwBSplineCurve.h"

#include <cmath>
#include <cstdio>

namespace {

// A circular arc: its centre, unit axes (x towards the start), radius and sweep.
struct Arc {
    IwVector3d centre;
    IwVector3d xAxis;
    IwVector3d yAxis;
    double radius = 0.0;
    double sweep = 0.0;
};

constexpr unsigned kSamples = 17;
// How far a sample may stray from the arc, and how short a vector may be before it counts as
// none.
constexpr double kOnArc = 1e-6;
constexpr double kTwoPi = 6.283185307179586;

// The placement's frame coordinates of the world point p.
IwVector3d InFrame(const IwAxis2Placement& inverse, const IwVector3d& p) {
    IwVector3d local;
    inverse.TransformPoint(p, local);
    return local;
}

// Samples the curve at 17 parameters spread from the start of its interval towards (not
// reaching) its end.
long Sample(const IwCurve& curve, const IwExtent1d& interval, IwVector3d (&samples)[kSamples]) {
    for (unsigned i = 0; i < kSamples; ++i) {
        double t = interval.Evaluate(static_cast<double>(i) / kSamples);
        t = std::fmin(std::fmax(t, interval.GetMin()), interval.GetMax());
        const long status = curve.EvaluatePoint(t, samples[i]);
        if (status != 1000)
            return status;
    }
    return 1000;
}

// The circle through the samples 0, 6 and 12: its centre, x axis (towards sample 0), y axis
// (square to x in the samples' plane) and radius; isArc is false when they do not span a plane.
long CircleThroughSamples(const IwVector3d (&p)[kSamples], bool& isArc, Arc& arc) {
    IwVector3d u = p[6] - p[0];
    const IwVector3d v = p[12] - p[0];
    IwVector3d n = u.Cross(v);
    if (n.Length() < kOnArc)
        return 1000;
    long status = u.Unitize();
    if (status == 1000)
        status = n.Unitize();
    IwAxis2Placement placement;
    if (status == 1000)
        status = placement.SetSTEPCanonical(p[0], u, n);
    if (status != 1000)
        return status;
    IwAxis2Placement inverse;
    placement.Invert(inverse);
    const double d = InFrame(inverse, p[6]).z;
    const IwVector3d at12 = InFrame(inverse, p[12]);
    const double l = at12.y;
    const double m = at12.z;
    if (std::fabs(l) < kOnArc)
        return 1000;
    placement.TransformPoint(IwVector3d(0.0, (l + m * (m - d) / l) / 2.0, d / 2.0), arc.centre);
    arc.xAxis = p[0] - arc.centre;
    arc.radius = arc.xAxis.Length();
    arc.yAxis = n.Cross(arc.xAxis);
    isArc = true;
    return 1000;
}

// Whether curve is a circular arc: 17 samples and its end lie on the circle through three of
// them, the samples in increasing angle. The arc's description when it is.
long FindCircularArc(const IwBSplineCurve* curve, bool& isArc, Arc& arc) {
    isArc = false;
    const IwExtent1d interval = curve->GetNaturalInterval();
    IwVector3d p[kSamples];
    long status = Sample(*curve, interval, p);
    if (status == 1000)
        status = CircleThroughSamples(p, isArc, arc);
    if (status != 1000 || !isArc)
        return status;
    isArc = false;
    IwVector3d end;
    status = curve->EvaluatePoint(interval.GetMax(), end);
    if (status == 1000)
        status = arc.xAxis.Unitize();
    if (status == 1000)
        status = arc.yAxis.Unitize();
    IwAxis2Placement frame;
    if (status == 1000)
        status = frame.SetCanonical(arc.centre, arc.xAxis, arc.yAxis);
    if (status != 1000)
        return status;
    IwAxis2Placement inverse;
    frame.Invert(inverse);
    const IwVector3d e = InFrame(inverse, end);
    if (std::fabs(e.z) > kOnArc)
        return 1000;
    arc.sweep = std::atan2(e.y, e.x);
    if (arc.sweep < 1e-10)
        arc.sweep += kTwoPi;
    double previous = -1.0;
    for (const IwVector3d& sample : p) {
        const IwVector3d s = InFrame(inverse, sample);
        if (std::fabs(s.z) > kOnArc || std::fabs(s.Length() - arc.radius) > kOnArc)
            return 1000;
        double angle = std::atan2(s.y, s.x);
        if (angle < -1e-10)
            angle += kTwoPi;
        if (!(angle > previous))
            return 1000;
        previous = angle;
    }
    isArc = true;
    return 1000;
}

// A straight curve goes to PassLine with the points at the ends of its interval; handed tells
// whether it reached the receptacle.
long PassAsLine(CvTSLibReceptacleInterface& receptacle, CvAbstractMessageLogger& logger,
                const CvAbstractIdentifier& id, IwBSplineCurve* curve, bool& handed) {
    long status = logger.Send(CvSeverityInfo, "Curve passed as line");
    const IwExtent1d interval = curve->GetNaturalInterval();
    IwVector3d start;
    IwVector3d end;
    if (status == 1000)
        status = curve->EvaluatePoint(interval.Evaluate(0.0), start);
    if (status == 1000)
        status = curve->EvaluatePoint(interval.Evaluate(1.0), end);
    if (status != 1000)
        return status;
    handed = true;
    return receptacle.PassLine(id, curve, start, end);
}

// Deletes the curves still held in curves.
void DeleteHeld(CvStdVector<IwBSplineCurve*>& curves) {
    if (curves.IsOkay() != 1000)
        return;
    for (IwBSplineCurve*& curve : curves) {
        delete curve;
        curve = nullptr;
    }
}

// The passing of PassCurve; handed tells whether the curves reached the receptacle.
long PassCurves(const IwContext& context, CvTSLibReceptacleInterface& receptacle,
                CvAbstractMessageLogger& logger, double tolerance, const CvAbstractIdentifier& id,
                CvStdVector<IwBSplineCurve*>& curves, bool& handed) {
    if (curves.IsOkay() != 1000)
        return 1002;
    if (curves.size() == 1 && curves[0] && receptacle.ShouldPassExtendedCurves()) {
        IwBSplineCurve* curve = curves[0];
        if (curve->IsLine(kSamples, 1e-8)) {
            const long status = PassAsLine(receptacle, logger, id, curve, handed);
            if (handed)
                curves[0] = nullptr;
            return status;
        }
        bool isArc = false;
        Arc arc;
        long status = FindCircularArc(curve, isArc, arc);
        if (status == 1000 && isArc) {
            status = logger.Send(CvSeverityInfo, "Curve passed as circular arc");
            if (status != 1000)
                return status;
            handed = true;
            curves[0] = nullptr;
            return receptacle.PassCircle(id, curve, arc.centre, arc.xAxis, arc.yAxis, arc.radius,
                                         arc.sweep);
        }
        if (status != 1000)
            return status;
    }
    long status = DetectAndSmoothPiecewiseLinearLoop(context, 3, logger, curves, tolerance);
    if (status != 1000)
        return status;
    if (curves.size() > 1) {
        char text[100];
        std::snprintf(text, sizeof text, "Curve passed as %d segments",
                      static_cast<int>(curves.size()));
        status = logger.Send(CvSeverityInfo, text);
        if (status != 1000)
            return status;
    }
    handed = true;
    return receptacle.PassCurve(id, curves);
}

} // namespace

long PassCurve(const IwContext& context, CvTSLibReceptacleInterface& receptacle,
               CvAbstractMessageLogger& logger, double tolerance, const CvAbstractIdentifier& id,
               CvStdVector<IwBSplineCurve*>& curves) {
    bool handed = false;
    const long status = PassCurves(context, receptacle, logger, tolerance, id, curves, handed);
    // Curves that a failure kept from the receptacle are released here.
    if (!handed)
        DeleteHeld(curves);
    return status;
}
