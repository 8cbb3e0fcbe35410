/*
 * Gives surfaces default behaviour built on Evaluate and the natural domain, so that a kind of
 * surface supplies those and gets points, first derivatives and normals from them. Copying,
 * trimming, swapping parameters and transforming have no general answer here and return
 * IW_ERR_GENERAL until overridden.
 */
#include "IwFaultInjection.h"
#include "IwSurface.h"
#include "sampling.h"

using nmtlib::InjectedStatus;

long IwSurface::EvaluatePoint(const IwVector2d& uv, IwVector3d& point) const {
    return Evaluate(uv, 0, 0, 0, 0, 0, &point);
}

long IwSurface::EvaluateToTotalOrder(const IwVector2d& uv, unsigned long order, int uFromBelow,
                                     int vFromBelow, IwVector3d* out) const {
    return Evaluate(uv, order, order, uFromBelow, vFromBelow, 0, out);
}

// Only the chosen direction's range and degree reach EndKnots, so breaks inside the range cannot
// be reported from here.
long IwSurface::GetKnots(IwSurfParamType direction, IwTA<double>& knots,
                         IwTA<unsigned long>* multiplicities) const {
    const IwExtent2d domain = GetNaturalUVDomain();
    const IwExtent1d range = direction == IW_SP_U ? domain.GetUInterval() : domain.GetVInterval();
    return nmtlib::EndKnots(range, GetDegree(direction), knots, multiplicities);
}

IwExtent2d IwSurface::GetDomainWithContinuity(IwContinuityType, const IwVector2d&,
                                              const IwVector2d&) const {
    return GetNaturalUVDomain();
}

long IwSurface::Copy(const IwContext&, IwSurface*&) const {
    return IW_ERR_GENERAL;
}

long IwSurface::Evaluate1stDerivatives(const IwVector2d& uv, IwVector3d& point, IwVector3d& du,
                                       IwVector3d& dv) const {
    if (const long injected = InjectedStatus("IwSurface::Evaluate1stDerivatives");
        injected != IW_SUCCESS)
        return injected;
    // With order 1 in each direction the results lie in rows by u order: out[0] is the point,
    // out[1] the v derivative, out[2] the u derivative. The outputs are written only after
    // Evaluate succeeds.
    IwVector3d out[4];
    if (const long status = Evaluate(uv, 1, 1, 0, 0, 1, out); status != IW_SUCCESS)
        return status;
    point = out[0];
    du = out[2];
    dv = out[1];
    return IW_SUCCESS;
}

long IwSurface::EvaluateNormal(const IwVector2d& uv, int uFromBelow, int vFromBelow,
                               IwVector3d& normal) const {
    if (const long injected = InjectedStatus("IwSurface::EvaluateNormal"); injected != IW_SUCCESS)
        return injected;
    const IwVector2d middle = GetNaturalUVDomain().Evaluate(0.5, 0.5);
    // Where Su x Sv vanishes (a pole), step ever further towards the middle of the domain.
    for (const double step : {0.0, 1e-10, 1e-8, 1e-6, 1e-4}) {
        IwVector3d out[4];
        // From uv (0, 0) with middle (0.5, 0.5), the first try is at uv itself, the second at
        // (5e-11, 5e-11) and the last at (5e-5, 5e-5).
        const IwVector2d at = uv + (middle - uv) * step;
        if (const long status = Evaluate(at, 1, 1, uFromBelow, vFromBelow, 1, out);
            status != IW_SUCCESS)
            return status;
        // The order Su x Sv fixes the normal's side; swapping the factors would flip it.
        IwVector3d candidate = out[2].Cross(out[1]);
        if (candidate.Unitize() == IW_SUCCESS) {
            normal = candidate;
            return IW_SUCCESS;
        }
    }
    return IW_ERR_GENERAL;
}

long IwSurface::TrimWithDomain(const IwExtent2d&) {
    return IW_ERR_GENERAL;
}

long IwSurface::SwapUV() {
    return IW_ERR_GENERAL;
}

long IwSurface::Transform(const IwAxis2Placement&, const IwVector3d*) {
    return IW_ERR_GENERAL;
}
