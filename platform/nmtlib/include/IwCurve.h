#pragma once

// IwCurve: the kit's curve. The kit reaches a curve's geometry only through the virtual
// evaluation below (Evaluate, GetNaturalInterval, GetDegree, GetKnots), so that callers may
// derive curves of their own; every generic operation (length, box, shape tests, tessellation,
// point solves) is built on it and may be overridden where a kind of curve knows better.
// Operations that change the curve (trim, reparameterisation, transformation) need a curve that
// owns its parameterisation and answer 1001 in this base.

#include "IwAObject.h"
#include "IwExtent.h"
#include "IwSolution.h"
#include "IwTA.h"
#include "IwVector.h"

class IwAxis2Placement;
class IwBSplineCurve;

class IwCurve : public IwAObject {
public:
    // dim is 3 for a model-space curve, 2 for a parameter-space curve (z then is 0).
    explicit IwCurve(unsigned dim = 3) : m_dim(dim) {}

    IwType GetType() const override { return IW_CURVE_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_CURVE_TYPE || IwAObject::IsKindOf(type);
    }

    unsigned GetDim() const { return m_dim; }

    // --- Evaluation: what a curve must answer.

    // The point (out[0]) and the derivatives up to order derivatives (out[1], ...) at t. At a
    // knot, fromBelow non-zero takes the span below t, zero the span above (where there is one).
    virtual long Evaluate(double t, unsigned long derivatives, int fromBelow,
                          IwVector3d* out) const = 0;
    // The point at t; Evaluate with no derivatives unless overridden.
    virtual long EvaluatePoint(double t, IwVector3d& point) const;
    virtual IwExtent1d GetNaturalInterval() const = 0;
    virtual unsigned long GetDegree() const = 0;
    // The distinct knot values in increasing order and, when asked, each one's multiplicity. The
    // default gives the ends of the natural interval, each of multiplicity degree + 1.
    virtual long GetKnots(IwTA<double>& knots, IwTA<unsigned long>* multiplicities) const;
    virtual bool IsRational() const { return false; }
    // A copy allocated in context (attributes are not copied); 1002 when it cannot be allocated.
    virtual long Copy(const IwContext& context, IwCurve*& copy) const = 0;

    // --- Generic operations built on evaluation.

    // Arc length over interval: Gauss-Legendre quadrature with samples points on each knot span.
    virtual long ApproximateLength(const IwExtent1d& interval, unsigned long samples,
                                   double& length) const;
    // The box of the curve over interval (extremes located on the curve, not on a hull).
    virtual long CalculateBoundingBox(const IwExtent1d& interval, IwExtent3d& box) const;
    // Points along the curve over interval, both ends and every knot included, refined until each
    // chord lies within chordHeight of the curve and the tangent turns by at most angleDegrees
    // along it (a bound of 0 is not applied); at least minimumSegments segments.
    virtual long Tessellate(const IwExtent1d& interval, double chordHeight, double angleDegrees,
                            unsigned long minimumSegments, IwTA<double>* parameters,
                            IwTA<IwVector3d>& points) const;
    // The point of the curve over interval nearest to point, ends included, located to within
    // tolerance: found, its parameter t and its distance.
    virtual long DropPoint(const IwExtent1d& interval, const IwVector3d& point, double tolerance,
                           bool& found, double& t, double& distance) const;
    // Solutions of operation for point over interval (see IwSolution.h); solutions is replaced.
    virtual long GlobalPointSolve(const IwExtent1d& interval, IwSolverOperationType operation,
                                  const IwVector3d& point, double tolerance,
                                  IwSolutionRequest request,
                                  IwTA<IwCurveSolution>& solutions) const;

    // Where this curve over interval meets other over otherInterval within tolerance, ordered
    // along this curve (index 0 of each solution; other is index 1): a point of closest approach
    // within tolerance, or a stretch of type IW_ST_RANGE_OF_VALUES where the curves run side by
    // side within tolerance for longer than twice the tolerance. solutions is replaced.
    long GlobalCurveIntersect(const IwExtent1d& interval, const IwCurve& other,
                              const IwExtent1d& otherInterval, double tolerance,
                              IwTA<IwCurveCurveSolution>& solutions) const;
    // Where the curve over interval comes back within tolerance of itself after leaving the
    // tolerance round that point (for a closed curve, both ways round), as GlobalCurveIntersect
    // gives them with the earlier parameter as index 0. The meeting ends of a closed curve are
    // no intersection.
    long GlobalCurveSelfIntersect(const IwExtent1d& interval, double tolerance,
                                  IwTA<IwCurveCurveSolution>& solutions) const;

    // Shape tests. A curve is a line when samples points spread over its natural interval lie
    // within tolerance of the chord between its ends (ends apart by more than tolerance).
    virtual bool IsLine(unsigned long samples, double tolerance) const;
    // Degenerate: every point lies within tolerance of the start point.
    virtual bool IsDegenerate(double tolerance) const;
    // 0 open; 1 the ends over interval meet (within tolerance, at least a rounding margin) with
    // the tangent continuous across them; 2 they meet with a tangent break.
    virtual int IsClosed(const IwExtent1d& interval, double tolerance) const;
    // The lowest continuity across the interior knots; IW_CONT_C2 for a curve without any.
    virtual long CalculateContinuities(IwContinuityType& continuity) const;

    // A cubic B-spline allocated in context that follows the curve over its natural interval
    // within tolerance. Only points are sampled (tangents come from differences), so any curve
    // that can give its points is served. Each of knots (increasing, within the natural
    // interval) becomes a joint of the result and keeps whatever break the curve has there;
    // the pieces between them are halved until they follow the curve. achieved receives the
    // largest deviation found. Algorithm 0 is the one offered; flag changes nothing. 1001 for
    // another algorithm, a tolerance that is not positive, an empty natural interval, knots out
    // of order or outside it, or a piece that cannot be made to follow the curve.
    long ApproximateCurve(const IwContext& context, int algorithm, const IwTA<double>& knots,
                          double tolerance, double& achieved, IwBSplineCurve*& result,
                          int flag) const;

    // --- Changes; 1001 in this base.

    // Keeps the part over interval, which must lie within the natural interval.
    virtual long Trim(const IwExtent1d& interval);
    // Runs the curve the other way over interval (t becomes min + max - t); output receives the
    // new natural interval.
    virtual long ReverseParameterization(const IwExtent1d& interval, IwExtent1d& output);
    // Maps the natural interval linearly onto interval without changing the shape.
    virtual long EditParameterization(const IwExtent1d& interval);
    // Carries the curve by placement after scaling coordinates by scale (when given).
    virtual long Transform(const IwAxis2Placement& placement, const IwVector3d* scale);
    // Makes the curve two-dimensional, dropping z.
    virtual long ConvertTo2D();

protected:
    void SetDim(unsigned dim) { m_dim = dim; }

private:
    unsigned m_dim;
};
