#include "IwBSplineCurve.h"
#include "IwFaultInjection.h"
#include "IwSurface.h"
#include "cubic_approximation.h"
#include "sampling.h"

#include <algorithm>
#include <cmath>

namespace {

// A parameter where the parameter-space curve crosses a knot line of the surface: coordinate 0
// (u) or 1 (v) takes the knot value there.
struct KnotCrossing {
    double t;
    int coordinate;
    double value;
};

// The image S(uv(t)) of a parameter-space curve on a surface, with its first derivative by the
// chain rule; a parameter point outside the domain is refused. At a knot crossing (increasing
// in t) the coordinate is set to the knot value itself, so that a rounded crossing never puts
// the point on the wrong side of a kink.
class CurveOnSurface : public IwCurve {
public:
    CurveOnSurface(const IwSurface& surface, const IwExtent2d& domain, const IwCurve& uvCurve,
                   const std::vector<KnotCrossing>& crossings)
        : m_surface(surface), m_domain(domain), m_uvCurve(uvCurve), m_crossings(crossings) {}

    long Evaluate(double t, unsigned long derivatives, int fromBelow,
                  IwVector3d* out) const override {
        if (derivatives > 1)
            return IW_ERR_GENERAL;
        IwVector3d uv[2];
        if (const long status = m_uvCurve.Evaluate(t, derivatives, fromBelow, uv);
            status != IW_SUCCESS)
            return status;
        const auto first = std::lower_bound(
            m_crossings.begin(), m_crossings.end(), t,
            [](const KnotCrossing& crossing, double value) { return crossing.t < value; });
        for (auto crossing = first; crossing != m_crossings.end() && crossing->t == t; ++crossing)
            (crossing->coordinate == 0 ? uv[0].x : uv[0].y) = crossing->value;
        const IwVector2d at(uv[0].x, uv[0].y);
        if (!m_domain.Contains(at, 1e-12 * (1.0 + at.Length())))
            return IW_ERR_GENERAL;
        // At a knot line the surface is taken from the side the curve comes from.
        const int uFromBelow = derivatives == 1 && (fromBelow != 0) == (uv[1].x > 0);
        const int vFromBelow = derivatives == 1 && (fromBelow != 0) == (uv[1].y > 0);
        IwVector3d surface[4];
        if (const long status = m_surface.Evaluate(m_domain.ClampPoint2d(at), derivatives,
                                                   derivatives, uFromBelow, vFromBelow, 1, surface);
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
    const std::vector<KnotCrossing>& m_crossings;
};

// The parameter in (a, b) where coordinate (0 for u, 1 for v) of the parameter-space curve takes
// value, between its values ua at a and ub at b: the linear estimate, right for a straight line,
// else Newton steps kept within a shrinking bracket of the crossing, halving it where a step
// would leave it.
long Crossing(const IwCurve& uvCurve, int coordinate, double value, double a, double ua, double b,
              double ub, double& t) {
    t = a + (value - ua) / (ub - ua) * (b - a);
    if (uvCurve.GetDegree() <= 1)
        return IW_SUCCESS;
    // Below the crossing the coordinate lies on the side of ua.
    const double side = ua < value ? 1.0 : -1.0;
    double low = a;
    double high = b;
    for (int iteration = 0; iteration < 100; ++iteration) {
        IwVector3d uv[2];
        if (const long status = uvCurve.Evaluate(t, 1, 0, uv); status != IW_SUCCESS)
            return status;
        const double offset = (coordinate == 0 ? uv[0].x : uv[0].y) - value;
        if (offset == 0)
            break;
        (side * offset < 0 ? low : high) = t;
        const double next = t - offset / (coordinate == 0 ? uv[1].x : uv[1].y);
        const double previous = t;
        t = next > low && next < high ? next : 0.5 * (low + high);
        if (std::abs(t - previous) <= 1e-15 * (b - a))
            break;
    }
    return IW_SUCCESS;
}

// The curve's own breaks within interval together with the parameters where it crosses the
// The curve's own breaks within interval together with the parameters where it crosses the
// surface's interior knot lines: the image is smooth between them, so that its cubic pieces
// need few halvings.
long LiftBreaks(const IwSurface& surface, const IwExtent2d& domain, const IwCurve& uvCurve,
                const IwExtent1d& interval, std::vector<double>& breaks,
                std::vector<KnotCrossing>& crossings) {
    std::vector<double> curveBreaks;
    if (const long status = nmtlib::CurveBreaks(uvCurve, interval, curveBreaks);
        status != IW_SUCCESS)
        return status;
    std::vector<double> knotLines[2];
    if (const long status = nmtlib::DomainBreaks(surface, domain, knotLines[0], knotLines[1]);
        status != IW_SUCCESS)
        return status;
    breaks.assign(1, curveBreaks.front());
    const double closest = 1e-9 * (interval.GetMax() - interval.GetMin());
    for (std::size_t span = 0; span + 1 < curveBreaks.size(); ++span) {
        const double a = curveBreaks[span];
        const double b = curveBreaks[span + 1];
        IwVector3d from;
        IwVector3d to;
        if (const long status = uvCurve.EvaluatePoint(a, from); status != IW_SUCCESS)
            return status;
        if (const long status = uvCurve.EvaluatePoint(b, to); status != IW_SUCCESS)
            return status;
        const std::size_t first = breaks.size();
        for (int coordinate = 0; coordinate < 2; ++coordinate) {
            const double ua = coordinate == 0 ? from.x : from.y;
            const double ub = coordinate == 0 ? to.x : to.y;
            const std::vector<double>& lines = knotLines[coordinate];
            for (std::size_t k = 1; k + 1 < lines.size(); ++k) {
                if (!(lines[k] > std::min(ua, ub) && lines[k] < std::max(ua, ub)))
                    continue;
                double t = 0.0;
                if (const long status = Crossing(uvCurve, coordinate, lines[k], a, ua, b, ub, t);
                    status != IW_SUCCESS)
                    return status;
                if (t - a > closest && b - t > closest) {
                    breaks.push_back(t);
                    crossings.push_back({t, coordinate, lines[k]});
                }
            }
        }
        breaks.push_back(b);
        std::sort(breaks.begin() + static_cast<std::ptrdiff_t>(first), breaks.end());
    }
    // Crossings at a corner of the knot grid are taken once.
    breaks.erase(std::unique(breaks.begin(), breaks.end(),
                             [closest](double x, double y) { return y - x <= closest; }),
                 breaks.end());
    std::sort(crossings.begin(), crossings.end(),
              [](const KnotCrossing& x, const KnotCrossing& y) { return x.t < y.t; });
    return IW_SUCCESS;
}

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
    std::vector<double> breaks;
    std::vector<KnotCrossing> crossings;
    if (const long status = LiftBreaks(*this, domain, uvCurve, interval, breaks, crossings);
        status != IW_SUCCESS)
        return status;
    const CurveOnSurface image(*this, domain, uvCurve, crossings);
    return nmtlib::ApproximateByCubics(context, image, breaks, 12, tolerance, result, &achieved);
}
