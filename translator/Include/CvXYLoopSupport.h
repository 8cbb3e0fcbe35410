#pragma once

// CvXYLoopSupport: curves drawn in the XY plane carried up onto a B-spline surface along z. A
// point is lifted by meeting the vertical line through it with the surface, a curve by
// projecting it along z and chaining the projected pieces in the order of the XY curve. A
// surface may fold over the XY plane, so that a vertical line meets it more than once: farthest
// picks the meeting with the largest |z offset| from the XY point, otherwise the nearest one.
//
// Statuses: 1000 success; 1001 no meeting, a lifted point or piece too far off, a chain that
// does not close; 1002 out of memory; 1005 a failed parameter check. Kit and NLib statuses are
// passed up unchanged.

#include "CvStdVector.h"
#include "IwVector.h"

class IwBSplineCurve;
class IwBSplineSurface;
class IwContext;

class CvXYLoopSupport {
public:
    // One lifted piece: its curve (model space) and the parameters of the XY curve above which
    // it starts and ends (start ≤ end).
    struct Curve3dAndXYParameters {
        IwBSplineCurve* curve = nullptr;
        double start = 0.0;
        double end = 0.0;
    };

    // The point of surface straight above or below point.
    static long LiftXYPointToSurface(const IwBSplineSurface* surface, const IwVector3d& point,
                                     double tolerance, bool farthest, IwVector3d& lifted);
    // The same point's parameters on surface.
    static long LiftXYPointToSurface(const IwBSplineSurface* surface, const IwVector3d& point,
                                     double tolerance, bool farthest, IwVector2d& uv);
    // Whether the surface normal at the lifted point has a positive z.
    static long GetSurfaceOrientation(const IwBSplineSurface* surface, const IwVector3d& point,
                                      double tolerance, bool farthest, bool& facesUp);
    // Appends to lifted the curves that carry xyCurve onto surface, in the XY curve's order and
    // running with it, within 10 × tolerance of the exact projection. With xyParameters, the
    // parameters of the XY curve at the pieces' joints are appended too (first its start, last
    // its end), so that piece j covers [xyParameters[j], xyParameters[j + 1]] of the XY curve.
    // The appended curves are the caller's, also after a failure; pieces on another sheet of
    // the surface, or left out of the chain, are deleted.
    static long LiftXYCurveToSurface(IwContext& context, const IwBSplineSurface* surface,
                                     const IwBSplineCurve* xyCurve, double tolerance, bool farthest,
                                     CvStdVector<IwBSplineCurve*>& lifted,
                                     CvStdVector<double>* xyParameters);

private:
    // The parameter on piece of the lifted point of xyCurve at xyParameter.
    static long XYParameterTo3dParameter(const IwBSplineSurface* surface, bool farthest,
                                         const IwBSplineCurve* xyCurve, const IwBSplineCurve* piece,
                                         double xyParameter, double tolerance,
                                         double& pieceParameter);
    // Cuts piece down to the part above [xyStart, xyEnd] of xyCurve.
    static long TrimCurve3dAndXYParameters(const IwBSplineSurface* surface, bool farthest,
                                           const IwBSplineCurve* xyCurve,
                                           Curve3dAndXYParameters& piece, double xyStart,
                                           double xyEnd, double tolerance);
    // Both ends of xyCurve lift, each within tolerance of its end in x and y.
    static long VerifyXYEndpointsLiftToSurface(const IwBSplineSurface* surface,
                                               const IwBSplineCurve* xyCurve, double tolerance,
                                               bool farthest);
    // lifted[first] … lifted[end - 1] start and end above xyCurve's ends (in x and y) and meet
    // one another, each within tolerance.
    static long VerifyLiftedCurvesAgree(const IwBSplineCurve* xyCurve, double tolerance,
                                        const CvStdVector<IwBSplineCurve*>& lifted, unsigned first,
                                        unsigned end);
};
