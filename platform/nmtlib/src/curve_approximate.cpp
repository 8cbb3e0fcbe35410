#include "IwCurve.h"
#include "IwFaultInjection.h"
#include "hermite_approximation.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

// Tangents of sampled curves are differences over this fraction of their span.
constexpr double kDifferenceStep = 1e-6;
// Halvings a piece may take: enough to close in on a break the knots do not announce.
constexpr unsigned kMaxHalvings = 24;

// A curve seen through its points only: the first derivative is a difference of points taken
// within the span between breaks that holds t (at a break, the span fromBelow names), central
// where the span allows, else one-sided of second order. Every t thus has one tangent per side,
// so the cubics made from them meet smoothly wherever the curve is smooth.
class SampledCurve : public IwCurve {
public:
    SampledCurve(const IwCurve& curve, const std::vector<double>& breaks)
        : IwCurve(curve.GetDim()), m_curve(curve), m_breaks(breaks) {}

    long Evaluate(double t, unsigned long derivatives, int fromBelow,
                  IwVector3d* out) const override {
        if (derivatives > 1)
            return IW_ERR_GENERAL;
        if (const long status = m_curve.EvaluatePoint(t, out[0]); status != IW_SUCCESS)
            return status;
        return derivatives == 1 ? Tangent(t, fromBelow, out[1]) : IW_SUCCESS;
    }
    long EvaluatePoint(double t, IwVector3d& point) const override {
        return m_curve.EvaluatePoint(t, point);
    }
    IwExtent1d GetNaturalInterval() const override { return {m_breaks.front(), m_breaks.back()}; }
    unsigned long GetDegree() const override { return 3; }
    // Only ever a local view.
    long Copy(const IwContext&, IwCurve*&) const override { return IW_ERR_GENERAL; }

private:
    long Tangent(double t, int fromBelow, IwVector3d& tangent) const {
        auto above = std::upper_bound(m_breaks.begin(), m_breaks.end(), t);
        if (above == m_breaks.end() ||
            (fromBelow && above != m_breaks.begin() + 1 && *(above - 1) == t))
            --above;
        const double low = *(above - 1);
        const double high = *above;
        const double h = kDifferenceStep * (high - low);
        if (t - h >= low && t + h <= high)
            return Difference(t, {-h, h}, {-0.5, 0.5}, h, tangent);
        if (t + 2 * h <= high)
            return Difference(t, {0.0, h, 2 * h}, {-1.5, 2.0, -0.5}, h, tangent);
        return Difference(t, {0.0, -h, -2 * h}, {1.5, -2.0, 0.5}, h, tangent);
    }

    // The sum of weights[i] times the point at t + offsets[i], over h.
    long Difference(double t, std::initializer_list<double> offsets,
                    std::initializer_list<double> weights, double h, IwVector3d& result) const {
        result = IwVector3d();
        const double* weight = weights.begin();
        for (const double offset : offsets) {
            IwVector3d point;
            if (const long status = m_curve.EvaluatePoint(t + offset, point); status != IW_SUCCESS)
                return status;
            result = result + point * (*weight++ / h);
        }
        return IW_SUCCESS;
    }

    const IwCurve& m_curve;
    const std::vector<double>& m_breaks;
};

// The natural interval's ends with the knots between them; false when a knot lies outside the
// interval or out of order.
bool StartingBreaks(const IwExtent1d& interval, const IwTA<double>& knots,
                    std::vector<double>& breaks) {
    breaks.assign(1, interval.GetMin());
    for (unsigned long i = 0; i < knots.GetSize(); ++i) {
        const double knot = knots[i];
        if (!interval.Contains(knot) || knot < breaks.back() || (i > 0 && knot <= knots[i - 1]))
            return false;
        if (knot > breaks.back() && knot < interval.GetMax())
            breaks.push_back(knot);
    }
    if (interval.GetMax() > breaks.back() || breaks.size() == 1)
        breaks.push_back(interval.GetMax());
    return true;
}

} // namespace

long IwCurve::ApproximateCurve(const IwContext& context, int algorithm, const IwTA<double>& knots,
                               double tolerance, double& achieved, IwBSplineCurve*& result,
                               int) const {
    if (const long injected = nmtlib::InjectedStatus("IwCurve::ApproximateCurve");
        injected != IW_SUCCESS)
        return injected;
    const IwExtent1d interval = GetNaturalInterval();
    std::vector<double> breaks;
    if (algorithm != 0 || !(tolerance > 0) || !(interval.GetLength() > 0) ||
        !std::isfinite(interval.GetMin()) || !std::isfinite(interval.GetMax()) ||
        !StartingBreaks(interval, knots, breaks))
        return IW_ERR_GENERAL;
    const SampledCurve sampled(*this, breaks);
    return nmtlib::ApproximateByCubics(context, sampled, breaks, kMaxHalvings, tolerance, result,
                                       &achieved);
}
