#pragma once

// IwSurface: the kit's surface. The kit reaches a surface's geometry only through the virtual
// evaluation below (Evaluate, GetNaturalUVDomain, GetDegree, GetKnots), so that callers may
// derive surfaces of their own; every generic operation (normals, closedness, singularities,
// continuity, validity, box, iso-curves, point solves) is built on it and may be overridden
// where a kind of surface knows better. Operations that change the surface need a surface that
// owns its parameterisation and answer 1001 in this base.

#include "IwAObject.h"
#include "IwExtent.h"
#include "IwSolution.h"
#include "IwTA.h"
#include "IwVector.h"

class IwAxis2Placement;
class IwBSplineCurve;
class IwCurve;
class IwFace;

class IwSurface : public IwAObject {
public:
    IwSurface() = default;
    // A copy has no owner.
    IwSurface(const IwSurface& other) : IwAObject(other) {}
    IwSurface& operator=(const IwSurface&) { return *this; }

    IwType GetType() const override { return IW_SURFACE_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_SURFACE_TYPE || IwAObject::IsKindOf(type);
    }

    // --- Evaluation: what a surface must answer.

    // The point and the partial derivatives up to uDerivatives in u and vDerivatives in v at uv:
    // the derivative of order i in u and j in v goes to out[i * (vDerivatives + 1) + j]. Mixed
    // derivatives (i and j both above 0) are left out when noMixed is non-zero. At a knot,
    // uFromBelow / vFromBelow non-zero take the span below.
    virtual long Evaluate(const IwVector2d& uv, unsigned long uDerivatives,
                          unsigned long vDerivatives, int uFromBelow, int vFromBelow, int noMixed,
                          IwVector3d* out) const = 0;
    // The point at uv; Evaluate with no derivatives unless overridden.
    virtual long EvaluatePoint(const IwVector2d& uv, IwVector3d& point) const;
    // Evaluate with order derivatives in u and in v, of which the caller reads only those of
    // total order i + j at most order: the others may be left out. Evaluate unless overridden.
    virtual long EvaluateToTotalOrder(const IwVector2d& uv, unsigned long order, int uFromBelow,
                                      int vFromBelow, IwVector3d* out) const;
    virtual IwExtent2d GetNaturalUVDomain() const = 0;
    virtual unsigned long GetDegree(IwSurfParamType direction) const = 0;
    // The distinct knot values of a direction and, when asked, their multiplicities. The default
    // gives the ends of the domain, each of multiplicity degree + 1.
    virtual long GetKnots(IwSurfParamType direction, IwTA<double>& knots,
                          IwTA<unsigned long>* multiplicities) const;
    // The part of the domain around the rectangle spanned by first and second over which the
    // surface keeps at least continuity; the default is the natural domain.
    virtual IwExtent2d GetDomainWithContinuity(IwContinuityType continuity, const IwVector2d& first,
                                               const IwVector2d& second) const;
    virtual bool IsRational() const { return false; }
    // A copy allocated in context (attributes are not copied); 1001 in this base, 1002 when it
    // cannot be allocated.
    virtual long Copy(const IwContext& context, IwSurface*& copy) const;

    // --- Generic operations built on evaluation.

    // The unit normal Su x Sv at uv; where it vanishes (a pole), the normal just inside the
    // domain towards its middle. 1001 when none can be found.
    virtual long EvaluateNormal(const IwVector2d& uv, int uFromBelow, int vFromBelow,
                                IwVector3d& normal) const;
    virtual long Evaluate1stDerivatives(const IwVector2d& uv, IwVector3d& point, IwVector3d& du,
                                        IwVector3d& dv) const;
    // Closedness in direction over domain: 0 open; 1 the two boundary lines across it coincide
    // and the surface is tangent-continuous across them; 2 they coincide with a tangent break.
    // period, when given, receives the domain's length in that direction for a closed surface.
    virtual int IsClosed(const IwExtent2d& domain, IwSurfParamType direction, double* period) const;
    // Whether the iso-line through uv collapses to a point (its length within tolerance), as at
    // a pole; direction receives the parameter type of the collapsed iso-line.
    virtual bool IsSingularity(const IwVector2d& uv, double tolerance,
                               IwSurfParamType& direction) const;
    // The lowest continuity across the interior knot lines of direction (IwTypes.h); IW_CONT_C2
    // for a direction without any.
    virtual long CalculateContinuities(IwSurfParamType direction,
                                       IwContinuityType& continuity) const;
    // Check type 1: the domain is finite and not empty, and points and first derivatives over
    // it are finite. Other check types are not known and fail.
    virtual bool PassesValidityCheck(int checkType) const;
    // The box of the surface over domain.
    virtual long CalculateBoundingBox(const IwExtent2d& domain, IwExtent3d& box) const;
    // The iso-parameter line (IW_SP_U: at u = value) over the whole domain as a B-spline curve
    // allocated in context: here a cubic within tolerance of the line, with a knot wherever the
    // surface has one in the running direction. 1001 for a value outside the domain or a
    // tolerance that is not positive.
    virtual long CreateIsoParametricCurve(const IwContext& context, IwSurfParamType type,
                                          double value, double tolerance,
                                          IwBSplineCurve*& curve) const;
    // Solutions of operation for point over domain (see IwSolution.h); feet farther from the
    // point than *maxDistance, when given, are left out; solutions is replaced.
    virtual long GlobalPointSolve(const IwExtent2d& domain, IwSolverOperationType operation,
                                  const IwVector3d& point, double tolerance,
                                  const double* maxDistance, IwSolutionRequest request,
                                  IwTA<IwSurfaceSolution>& solutions) const;

    // Every point where the line origin + t × direction meets the surface over domain, within
    // tolerance, in increasing t, each once (meetings closer than tolerance are one); with
    // lineInterval only those whose t lies in it. Tangent touchings are found where the surface
    // comes within tolerance of the line. option is accepted for the callers and changes
    // nothing. solutions is replaced. 1001 for a null direction, an empty domain or a tolerance
    // that is not positive.
    long GlobalLineIntersect(const IwExtent2d& domain, const IwVector3d& origin,
                             const IwVector3d& direction, const IwExtent1d* lineInterval,
                             int option, double tolerance,
                             IwTA<IwLineSurfaceSolution>& solutions) const;
    // Projects curve (model space, over its natural interval) along direction onto the surface
    // over domain: B-spline pieces of degree 1 allocated in context and appended to curves, each
    // running with the curve over a stretch of its parameters along which the lines through the
    // curve's points meet one sheet of the surface (a surface folding over the curve gives a
    // piece per sheet), following the exact projection within *tolerance. A piece ends where the
    // lines leave its sheet (at the domain's boundary or a fold). angleTolerance and maxLength are
    // accepted for the callers and change nothing; parameter-space pieces (uvCurves) are not
    // offered. Virtual so that a surface knowing its projections better may answer. 1001 for a
    // null direction, an empty domain or curve interval, no positive tolerance or a uvCurves
    // list; on failure curves is as it was.
    virtual long CreateParallelProjectionCurves(const IwContext& context, const IwExtent2d& domain,
                                                const IwCurve& curve, const IwVector3d& direction,
                                                const double* angleTolerance,
                                                const double* tolerance, const double* maxLength,
                                                IwTA<IwCurve*>& curves,
                                                IwTA<IwCurve*>* uvCurves) const;
    // Drops curve over interval (model space) into the parameter space over domain: pieces of
    // degree-1 UV curves of dimension 2, running over the curve's own parameters, appended to
    // uvCurves. A piece ends where the curve crosses a seam of a closed direction (at the bound
    // it reaches, the next piece starting at the other) and at a pole (where the curve passes a
    // collapsed side, the free parameter following the curve on either side); points are added
    // until the image of each piece follows the curve's nearest surface points within
    // tolerance. distance receives the largest distance found between the curve and the
    // images. 1001 for bad arguments or a curve point with no foot on the surface over domain;
    // on failure uvCurves is as it was.
    // The lines where this surface over domain meets other over otherDomain, each traced
    // within tolerance as a polyline of degree 1 whose parameter is the model-space length
    // along it. Index i of every list given describes the same line: its model-space curve
    // (dimension 3), its parameter curves on this surface (when onThis) and on other (when
    // onOther), both of dimension 2. Lists left null, or whose flag is 0, are not filled.
    // Surfaces that do not meet give no lines; lines where they touch tangentially end there.
    // The curves are allocated in context and belong to the caller. 1001 for a non-positive
    // tolerance or an empty domain.
    long GlobalSurfaceIntersect(const IwContext& context, const IwExtent2d& domain,
                                const IwSurface& other, const IwExtent2d& otherDomain, int onThis,
                                int onOther, double tolerance, IwTA<IwCurve*>* modelCurves,
                                IwTA<IwCurve*>* uvCurvesThis, IwTA<IwCurve*>* uvCurvesOther) const;

    long DropCurve(const IwContext& context, const IwExtent2d& domain, const IwCurve& curve,
                   const IwExtent1d& interval, double tolerance, double& distance,
                   IwTA<IwBSplineCurve*>& uvCurves) const;
    // Lifts uvCurve over interval (parameter space, within domain) onto the surface: a cubic
    // model-space B-spline over the same interval within tolerance of the image, allocated in
    // context; achieved receives the largest deviation found. keepParameters is accepted for
    // the callers: the result runs over interval either way. 1001 for bad arguments, a UV
    // point outside domain or an image that cannot be followed.
    long LiftCurve(const IwContext& context, const IwExtent2d& domain, const IwCurve& uvCurve,
                   const IwExtent1d& interval, double tolerance, double& achieved,
                   IwBSplineCurve*& result, int keepParameters) const;

    // --- Changes; 1001 in this base.

    // Keeps the part over domain, which must lie within the natural domain.
    virtual long TrimWithDomain(const IwExtent2d& domain);
    // Exchanges the u and v parameters.
    virtual long SwapUV();
    // Carries the surface by placement after scaling coordinates by scale (when given).
    virtual long Transform(const IwAxis2Placement& placement, const IwVector3d* scale);

    // The face the surface belongs to, if any (the kit's topology sets it).
    IwFace* GetOwner() const { return m_pOwner; }
    void SetOwner(IwFace* owner) { m_pOwner = owner; }

private:
    IwFace* m_pOwner = nullptr;
};
