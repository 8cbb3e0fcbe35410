/*
 * Lets the kit read an Nlib surface through its own surface interface, without converting it to a
 * kit spline. Questions about domain and knots are answered from the parameter range alone, and
 * points and first derivatives come from the Nlib evaluators. Parameters are clamped to that range
 * before evaluation, so a point slightly outside gives the value at the edge.
 */
#include "CvTSLibSurfaceInternalNlib.h"

#include "CvNlibSurface.h"

namespace {

constexpr unsigned long kEndMultiplicity = 4;

IwVector3d ToKit(const point& p) {
    return IwVector3d(p.x, p.y, p.z);
}

} // namespace

// Leaves domain as it was on failure; the status is the Nlib one, with 1000 for success.
long CvTSLibSurfaceInternalNlib::GetRange(IwExtent2d& domain) const {
    double umin = 0.0;
    double umax = 0.0;
    double vmin = 0.0;
    double vmax = 0.0;
    const long status = m_surface->GetParameterRange(umin, umax, vmin, vmax);
    if (status == 1000)
        domain = IwExtent2d(IwVector2d(umin, vmin), IwVector2d(umax, vmax));
    return status;
}

// There is no way to report a failure here: if the range cannot be read, the caller gets a
// default-constructed extent.
IwExtent2d CvTSLibSurfaceInternalNlib::GetNaturalUVDomain() const {
    IwExtent2d domain;
    GetRange(domain);
    return domain;
}

// The whole domain is the answer whatever continuity or point is asked for.
IwExtent2d CvTSLibSurfaceInternalNlib::GetDomainWithContinuity(IwContinuityType, const IwVector2d&,
                                                               const IwVector2d&) const {
    return GetNaturalUVDomain();
}

// Presents the surface as one span with no inner knots. A u range of 0 to 2 gives knots 0 and 2,
// with multiplicities 4 and 4. Both lists are emptied first, so old entries never mix with new
// ones; multiplicities may be null.
long CvTSLibSurfaceInternalNlib::GetKnots(IwSurfParamType direction, IwTA<double>& knots,
                                          IwTA<unsigned long>* multiplicities) const {
    knots.RemoveAll();
    if (multiplicities)
        multiplicities->RemoveAll();
    IwExtent2d domain;
    if (const long status = GetRange(domain); status != 1000)
        return status;
    const IwExtent1d range = direction == IW_SP_U ? domain.GetUInterval() : domain.GetVInterval();
    for (const double knot : {range.GetMin(), range.GetMax()}) {
        if (const long status = knots.Add(knot); status != IW_SUCCESS)
            return status;
        if (multiplicities) {
            if (const long status = multiplicities->Add(kEndMultiplicity); status != IW_SUCCESS)
                return status;
        }
    }
    return IW_SUCCESS;
}

long CvTSLibSurfaceInternalNlib::EvaluatePoint(const IwVector2d& uv, IwVector3d& out) const {
    if (!m_surface->CanEvaluate())
        return IW_ERR_GENERAL;
    IwExtent2d domain;
    if (const long status = GetRange(domain); status != 1000)
        return status;
    const IwVector2d at = domain.ClampPoint2d(uv);
    point p{};
    if (const long status = m_surface->Evaluate(at.x, at.y, p); status != 1000)
        return status;
    out = ToKit(p);
    return IW_SUCCESS;
}

// Results are laid out row by row in u, at index u order * (vDerivatives + 1) + v order. With both
// orders 1 that is point, sv, su, suv; with only u asked for, su sits at 1. The caller must
// provide (uDerivatives + 1) * (vDerivatives + 1) entries.
long CvTSLibSurfaceInternalNlib::Evaluate(const IwVector2d& uv, unsigned long uDerivatives,
                                          unsigned long vDerivatives, int, int, int noMixed,
                                          IwVector3d* out) const {
    if (uDerivatives > 1 || vDerivatives > 1 || out == nullptr)
        return IW_ERR_GENERAL;
    IwExtent2d domain;
    if (const long status = GetRange(domain); status != 1000)
        return status;
    // Clamped here as well as in EvaluatePoint, so that the derivatives are taken at the same
    // place as the point.
    const IwVector2d at = domain.ClampPoint2d(uv);
    if (const long status = EvaluatePoint(at, out[0]); status != IW_SUCCESS)
        return status;
    if (uDerivatives == 0 && vDerivatives == 0)
        return IW_SUCCESS;
    if (!m_surface->CanEvaluateDeriv())
        return IW_ERR_GENERAL;
    point su{};
    point sv{};
    point suv{};
    if (const long status = m_surface->EvaluateDeriv(at.x, at.y, su, sv, suv); status != 1000)
        return status;
    if (uDerivatives == 1)
        out[vDerivatives + 1] = ToKit(su);
    if (vDerivatives == 1)
        out[1] = ToKit(sv);
    // A nonzero noMixed leaves entry 3 as the caller had it.
    if (uDerivatives == 1 && vDerivatives == 1 && noMixed == 0)
        out[3] = ToKit(suv);
    return IW_SUCCESS;
}
