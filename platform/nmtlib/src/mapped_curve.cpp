/*
 * Keeps a curve's public parameter t apart from the own parameter s that its deriver works in,
 * linked by a linear map made of m_interval, m_ownStart and m_scale. Trimming, reversing and
 * reparameterizing change just this map, never the underlying geometry. Evaluate and GetKnots
 * translate between the two parameters around the derivers' EvaluateOwn and GetOwnKnots.
 */
#include "IwFaultInjection.h"
#include "IwMappedCurve.h"
#include "sampling.h"

#include <cmath>

namespace {

// Whether inner lies within outer, allowing a rounding margin.
bool WithinInterval(const IwExtent1d& inner, const IwExtent1d& outer) {
    // The margin grows with the size of the bounds: for an outer interval of [0, 1] it is 2e-12.
    const double margin = 1e-12 * (1.0 + std::abs(outer.GetMin()) + std::abs(outer.GetMax()));
    return !inner.IsEmpty() && inner.GetMin() >= outer.GetMin() - margin &&
           inner.GetMax() <= outer.GetMax() + margin;
}

} // namespace

IwMappedCurve::IwMappedCurve(const IwExtent1d& interval, unsigned dim)
    : IwCurve(dim), m_interval(interval), m_ownStart(interval.GetMin()) {}

IwExtent1d IwMappedCurve::OwnInterval() const {
    const double a = OwnParameter(m_interval.GetMin());
    const double b = OwnParameter(m_interval.GetMax());
    // A reversed curve has a negative scale, so its ends map in descending order and have to be
    // swapped.
    return a <= b ? IwExtent1d(a, b) : IwExtent1d(b, a);
}

long IwMappedCurve::Evaluate(double t, unsigned long derivatives, int fromBelow,
                             IwVector3d* out) const {
    if (const long injected = nmtlib::InjectedStatus("IwCurve::Evaluate"); injected != IW_SUCCESS)
        return injected;
    if (!out || m_interval.IsEmpty() || !std::isfinite(t))
        return IW_ERR_GENERAL;
    // On a reversed curve, approaching t from below means approaching s from above, so the side
    // flips.
    const int ownFromBelow = IsReversed() ? !fromBelow : fromBelow != 0;
    if (const long status = EvaluateOwn(OwnParameter(t), derivatives, ownFromBelow, out);
        status != IW_SUCCESS)
        return status;
    // By the chain rule the k-th derivative by t is the own one times m_scale to the k-th power: a
    // scale of -2 gives the factors 1, -2 and 4.
    double factor = 1.0;
    for (unsigned long k = 0; k <= derivatives; ++k) {
        out[k] *= factor;
        if (GetDim() == 2)
            out[k].z = 0.0;
        factor *= m_scale;
    }
    return IW_SUCCESS;
}

long IwMappedCurve::GetKnots(IwTA<double>& knots, IwTA<unsigned long>* multiplicities) const {
    IwTA<double> ownKnots;
    IwTA<unsigned long> ownMultiplicities;
    if (const long status = GetOwnKnots(ownKnots, &ownMultiplicities); status != IW_SUCCESS)
        return status;
    const IwExtent1d covered = OwnInterval();
    // The results are gathered in local lists, so a failed add leaves the caller's lists
    // untouched.
    IwTA<double> newKnots;
    IwTA<unsigned long> newMultiplicities;
    auto add = [&](double t, unsigned long multiplicity) {
        const long status = newKnots.Add(t);
        return status == IW_SUCCESS ? newMultiplicities.Add(multiplicity) : status;
    };
    // The ends get multiplicity degree + 1 whatever the own knots say, since a trim may end the
    // curve between knots; own knots at or outside the ends are skipped below.
    if (const long status = add(m_interval.GetMin(), GetDegree() + 1); status != IW_SUCCESS)
        return status;
    for (unsigned long j = 0; j < ownKnots.GetSize(); ++j) {
        // Walk the own knots in the order of increasing t.
        const unsigned long i = IsReversed() ? ownKnots.GetSize() - 1 - j : j;
        const double s = ownKnots[i];
        if (s <= covered.GetMin() || s >= covered.GetMax())
            continue;
        // This inverts the parameter map: with the interval starting at 0, m_ownStart 5 and scale
        // -2, the own knot 3 lands at t = 1.
        const double t = m_interval.GetMin() + (s - m_ownStart) / m_scale;
        // A deriver that gives no multiplicity for a knot makes it a simple one.
        const unsigned long multiplicity =
            i < ownMultiplicities.GetSize() ? ownMultiplicities[i] : 1;
        if (const long status = add(t, multiplicity); status != IW_SUCCESS)
            return status;
    }
    if (const long status = add(m_interval.GetMax(), GetDegree() + 1); status != IW_SUCCESS)
        return status;
    knots = std::move(newKnots);
    if (multiplicities)
        *multiplicities = std::move(newMultiplicities);
    return IW_SUCCESS;
}

long IwMappedCurve::GetOwnKnots(IwTA<double>& knots, IwTA<unsigned long>* multiplicities) const {
    return nmtlib::EndKnots(OwnInterval(), GetDegree(), knots, multiplicities);
}

long IwMappedCurve::Trim(const IwExtent1d& interval) {
    if (const long injected = nmtlib::InjectedStatus("IwCurve::Trim"); injected != IW_SUCCESS)
        return injected;
    if (!WithinInterval(interval, m_interval))
        return IW_ERR_GENERAL;
    // OwnParameter reads the current interval, so the new start must be mapped before m_interval
    // is replaced.
    m_ownStart = OwnParameter(interval.GetMin());
    m_interval = interval;
    return IW_SUCCESS;
}

long IwMappedCurve::ReverseParameterization(const IwExtent1d& interval, IwExtent1d& output) {
    if (const long injected = nmtlib::InjectedStatus("IwCurve::ReverseParameterization");
        injected != IW_SUCCESS)
        return injected;
    if (interval.IsEmpty() || m_interval.IsEmpty())
        return IW_ERR_GENERAL;
    // Each t becomes mirror - t: reversing within [0, 10] moves a curve over [2, 5] to [5, 8]. The
    // old end becomes the new start, so it is mapped while the old interval and scale still hold.
    const double mirror = interval.GetMin() + interval.GetMax();
    m_ownStart = OwnParameter(m_interval.GetMax());
    m_scale = -m_scale;
    m_interval = IwExtent1d(mirror - m_interval.GetMax(), mirror - m_interval.GetMin());
    output = m_interval;
    return IW_SUCCESS;
}

long IwMappedCurve::EditParameterization(const IwExtent1d& interval) {
    if (const long injected = nmtlib::InjectedStatus("IwCurve::EditParameterization");
        injected != IW_SUCCESS)
        return injected;
    // Written as negated comparisons so that a NaN length is refused as well as a zero one.
    if (!(interval.GetLength() > 0) || !(m_interval.GetLength() > 0))
        return IW_ERR_GENERAL;
    // Squeezing [0, 2] into [0, 1] doubles the scale. The start still maps to the same own
    // parameter, so m_ownStart stays as it is.
    m_scale *= m_interval.GetLength() / interval.GetLength();
    m_interval = interval;
    return IW_SUCCESS;
}

long IwMappedCurve::ConvertTo2D() {
    // The own geometry is unchanged; Evaluate zeroes z in points and derivatives once the
    // dimension is 2.
    SetDim(2);
    return IW_SUCCESS;
}
