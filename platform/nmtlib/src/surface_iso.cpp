/*
 * Approximates the line of a surface at a fixed u or v by a B-spline curve of cubic pieces, fitted
 * within tolerance over the line's whole natural interval.
 */
#include "IwBSplineCurve.h"
#include "IwFaultInjection.h"
#include "IwIsoCurve.h"
#include "IwSurface.h"
#include "hermite_approximation.h"

long IwSurface::CreateIsoParametricCurve(const IwContext& context, IwSurfParamType type,
                                         double value, double tolerance,
                                         IwBSplineCurve*& curve) const {
    if (const long injected = nmtlib::InjectedStatus("IwSurface::CreateIsoParametricCurve");
        injected != IW_SUCCESS)
        return injected;
    const IwExtent2d domain = GetNaturalUVDomain();
    // The value is checked against the direction held fixed: with u in [0, 2], a u line at 3 is
    // refused whatever v spans.
    const IwExtent1d fixed = type == IW_SP_U ? domain.GetUInterval() : domain.GetVInterval();
    if (domain.IsEmpty() || !fixed.Contains(value) || !(tolerance > 0))
        return IW_ERR_GENERAL;
    const IwIsoCurve line(*this, type, value);
    return nmtlib::ApproximateByCubics(context, line, line.GetNaturalInterval(), tolerance, curve,
                                       nullptr);
}
