#include "IwBSplineCurve.h"
#include "IwFaultInjection.h"
#include "IwSurface.h"
#include "cubic_approximation.h"

namespace {

// The image S(uv(t)) of a parameter-space curve on a surface, with its first derivative by the
// chain rule; a parameter point outside the domain is refused.
class CurveOnSurface : public IwCurve {
public:
    CurveOnSurface(const IwSurface& surface, const IwExtent2d& domain, const IwCurve& uvCurve)
        : m_surface(surface), m_domain(domain), m_uvCurve(uvCurve) {}

    long Evaluate(double t, unsigned long derivatives, int fromBelow,
                  IwVector3d* out) const override {
        if (derivatives > 1)
            return IW_ERR_GENERAL;
        IwVector3d uv[2];
        if (const long status = m_uvCurve.Evaluate(t, derivatives, fromBelow, uv);
            status != IW_SUCCESS)
            return status;
        const IwVector2d at(uv[0].x, uv[0].y);
        if (!m_domain.Contains(at, 1e-12 * (1.0 + at.Length())))
            return IW_ERR_GENERAL;
        IwVector3d surface[4];
        if (const long status = m_surface.Evaluate(m_domain.ClampPoint2d(at), derivatives,
                                                   derivatives, 0, 0, 1, surface);
            status != IW_SUCCESS)
            return status;
        out[0] = surface[0];
        if (derivatives == 1)
            out[1] = surface[2] * uv[1].x + surface[1] * uv[1].y;
        return IW_SUCCESS;
    }
    IwExtent1d GetNaturalInterval() const override { return m_uvCurve.GetNaturalInterval(); }
    unsigned long GetDegree() const override { return m_uvCurve.GetDegree(); }
    long GetKnots(IwTA<double>& knots, IwTA<unsigned long>* multiplicities) const override {
        return m_uvCurve.GetKnots(knots, multiplicities);
    }
    // Only ever a local view.
    long Copy(const IwContext&, IwCurve*&) const override { return IW_ERR_GENERAL; }

private:
    const IwSurface& m_surface;
    IwExtent2d m_domain;
    const IwCurve& m_uvCurve;
};

} // namespace

long IwSurface::LiftCurve(const IwContext& context, const IwExtent2d& domain,
                          const IwCurve& uvCurve, const IwExtent1d& interval, double tolerance,
                          double& achieved, IwBSplineCurve*& result, int) const {
    if (const long injected = nmtlib::InjectedStatus("IwSurface::LiftCurve");
        injected != IW_SUCCESS)
        return injected;
    const IwExtent2d natural = GetNaturalUVDomain();
    const IwExtent1d own = uvCurve.GetNaturalInterval();
    if (!(tolerance > 0) || domain.IsEmpty() || !domain.IsContainedBy(natural) ||
        interval.IsEmpty() || interval.GetMin() < own.GetMin() || interval.GetMax() > own.GetMax())
        return IW_ERR_GENERAL;
    const CurveOnSurface image(*this, domain, uvCurve);
    return nmtlib::ApproximateByCubics(context, image, interval, tolerance, result, &achieved);
}
