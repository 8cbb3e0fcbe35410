/*
 * Presents a surface's line of constant u or v as a curve by forwarding each query to the surface
 * in the direction that still runs. IwMappedCurve handles trimming, reversal and rescaling, and
 * calls EvaluateOwn with the surface's own parameter. Only the surface's address is kept, so the
 * surface must outlive the use of the curve.
 */
#include "IwFaultInjection.h"
#include "IwIsoCurve.h"
#include "copy_curve.h"
#include "surface_shape.h"

namespace {

// The type names the fixed parameter, so the curve's interval comes from the other one: IW_SP_U
// holds u and runs over the v interval.
IwExtent1d RunningInterval(const IwSurface& surface, IwSurfParamType type) {
    const IwExtent2d domain = surface.GetNaturalUVDomain();
    return type == IW_SP_U ? domain.GetVInterval() : domain.GetUInterval();
}

IwSurfParamType RunningDirection(IwSurfParamType type) {
    return type == IW_SP_U ? IW_SP_V : IW_SP_U;
}

} // namespace

IwIsoCurve::IwIsoCurve(const IwSurface& surface, IwSurfParamType type, double value)
    : IwMappedCurve(RunningInterval(surface, type), 3), m_pSurface(&surface), m_type(type),
      m_value(value) {}

unsigned long IwIsoCurve::GetDegree() const {
    return m_pSurface->GetDegree(RunningDirection(m_type));
}

long IwIsoCurve::Copy(const IwContext& context, IwCurve*& copy) const {
    return nmtlib::CopyCurve(*this, context, copy);
}

long IwIsoCurve::EvaluateOwn(double s, unsigned long derivatives, int fromBelow,
                             IwVector3d* out) const {
    // Derivatives in one direction only land at consecutive indices of the surface's layout.
    if (m_type == IW_SP_U)
        return m_pSurface->Evaluate(IwVector2d(m_value, s), 0, derivatives, 0, fromBelow, 0, out);
    // With the value 0.3 and v fixed, this evaluates at (s, 0.3); the derivative count and the
    // side flag both move to the u slots.
    return m_pSurface->Evaluate(IwVector2d(s, m_value), derivatives, 0, fromBelow, 0, 0, out);
}

long IwIsoCurve::GetOwnKnots(IwTA<double>& knots, IwTA<unsigned long>* multiplicities) const {
    return m_pSurface->GetKnots(RunningDirection(m_type), knots, multiplicities);
}

long IwIsoCurve::CalculateContinuities(IwContinuityType& continuity) const {
    bool smooth = false;
    if (const long status = nmtlib::KnotsKeepLinesC2(*m_pSurface, RunningDirection(m_type), smooth);
        status != IW_SUCCESS)
        return status;
    if (!smooth)
        return IwCurve::CalculateContinuities(continuity);
    // This shortcut bypasses the base method, so it has to consult the injected status under the
    // base method's name itself.
    if (const long injected = nmtlib::InjectedStatus("IwCurve::CalculateContinuities");
        injected != IW_SUCCESS)
        return injected;
    continuity = IW_CONT_C2;
    return IW_SUCCESS;
}
