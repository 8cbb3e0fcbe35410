#include "IwBSplineCurve.h"
#include "IwFaultInjection.h"
#include "IwSurface.h"
#include "bezier_interpolation.h"
#include "hermite_approximation.h"
#include "sampling.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace {

// Whether a parameter point of the curve lies in domain, within rounding. A point inside the
// domain itself needs no margin, nor the length the margin is sized from.
bool InDomain(const IwExtent2d& domain, const IwVector2d& at) {
    return domain.Contains(at) || domain.Contains(at, 1e-12 * (1.0 + at.Length()));
}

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
// the point on the wrong side of a kink. The points found are kept: the cubic fit that may follow
// the quintic one checks its pieces at many of the parameters where the quintic one checked its
// own, and each point costs an evaluation of the parameter-space curve and of the surface.
class CurveOnSurface : public IwCurve {
public:
    CurveOnSurface(const IwSurface& surface, const IwExtent2d& domain, const IwCurve& uvCurve,
                   const std::vector<KnotCrossing>& crossings)
        : m_surface(surface), m_domain(domain), m_uvCurve(uvCurve), m_crossings(crossings) {}

    long Evaluate(double t, unsigned long derivatives, int fromBelow,
                  IwVector3d* out) const override {
        if (derivatives > 0)
            return Find(t, derivatives, fromBelow, out);
        // The parameter's bits (a zero's sign among them) and the side make the key.
        Kept& kept = m_points[std::bit_cast<std::uint64_t>(t)];
        const int side = fromBelow != 0 ? 1 : 0;
        if (kept.known[side]) {
            out[0] = kept.points[side];
            return IW_SUCCESS;
        }
        const long status = Find(t, 0, fromBelow, out);
        if (status == IW_SUCCESS) {
            kept.points[side] = out[0];
            kept.known[side] = true;
        }
        return status;
    }
    IwExtent1d GetNaturalInterval() const override { return m_uvCurve.GetNaturalInterval(); }
    unsigned long GetDegree() const override { return m_uvCurve.GetDegree(); }
    long GetKnots(IwTA<double>& knots, IwTA<unsigned long>* multiplicities) const override {
        return m_uvCurve.GetKnots(knots, multiplicities);
    }
    // Only ever a local view.
    long Copy(const IwContext&, IwCurve*&) const override { return IW_ERR_GENERAL; }

private:
    // Evaluate, worked out.
    long Find(double t, unsigned long derivatives, int fromBelow, IwVector3d* out) const {
        if (derivatives > 2)
            return IW_ERR_GENERAL;
        IwVector3d uv[3];
        if (const long status = m_uvCurve.Evaluate(t, derivatives, fromBelow, uv);
            status != IW_SUCCESS)
            return status;
        for (auto crossing = FirstCrossingFrom(t);
             crossing != m_crossings.end() && crossing->t == t; ++crossing)
            (crossing->coordinate == 0 ? uv[0].x : uv[0].y) = crossing->value;
        const IwVector2d at(uv[0].x, uv[0].y);
        if (!InDomain(m_domain, at))
            return IW_ERR_GENERAL;
        // At a knot line the surface is taken from the side the curve comes from.
        const int uFromBelow = derivatives > 0 && (fromBelow != 0) == (uv[1].x > 0);
        const int vFromBelow = derivatives > 0 && (fromBelow != 0) == (uv[1].y > 0);
        // Cell i * (derivatives + 1) + j holds the derivative of order i in u and j in v; the
        // second derivatives need the mixed one.
        IwVector3d surface[9];
        const IwVector2d clamped = m_domain.ClampPoint2d(at);
        if (const long status =
                derivatives < 2
                    ? m_surface.Evaluate(clamped, derivatives, derivatives, uFromBelow, vFromBelow,
                                         1, surface)
                    : m_surface.EvaluateToTotalOrder(clamped, 2, uFromBelow, vFromBelow, surface);
            status != IW_SUCCESS)
            return status;
        out[0] = surface[0];
        if (derivatives == 0)
            return IW_SUCCESS;
        const IwVector3d& su = surface[derivatives + 1];
        const IwVector3d& sv = surface[1];
        out[1] = su * uv[1].x + sv * uv[1].y;
        if (derivatives == 2)
            out[2] = surface[6] * (uv[1].x * uv[1].x) + surface[4] * (2 * uv[1].x * uv[1].y) +
                     surface[2] * (uv[1].y * uv[1].y) + su * uv[2].x + sv * uv[2].y;
        return IW_SUCCESS;
    }

    // The first crossing at or after t. The approximation asks for parameters that mostly increase,
    // so the place found for the last one is tried before the crossings are searched.
    std::vector<KnotCrossing>::const_iterator FirstCrossingFrom(double t) const {
        const auto begin = m_crossings.begin();
        const auto end = m_crossings.end();
        const auto hint = begin + static_cast<std::ptrdiff_t>(m_nextCrossing);
        if ((hint == begin || (hint - 1)->t < t) && (hint == end || t <= hint->t))
            return hint;
        const auto first =
            std::lower_bound(begin, end, t, [](const KnotCrossing& crossing, double value) {
                return crossing.t < value;
            });
        m_nextCrossing = static_cast<std::size_t>(first - begin);
        return first;
    }

    const IwSurface& m_surface;
    IwExtent2d m_domain;
    const IwCurve& m_uvCurve;
    const std::vector<KnotCrossing>& m_crossings;
    mutable std::size_t m_nextCrossing = 0;
    // The points found at a parameter, from above (0) and below (1).
    struct Kept {
        IwVector3d points[2];
        bool known[2] = {false, false};
    };
    mutable std::unordered_map<std::uint64_t, Kept> m_points;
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

// The multiplicity of the knot at value among distinct knots, 0 when none lies within closeness.
unsigned long MultiplicityAt(const IwTA<double>& knots, const IwTA<unsigned long>& multiplicities,
                             double value, double closeness) {
    for (unsigned long i = 0; i < knots.GetSize(); ++i)
        if (std::abs(knots[i] - value) <= closeness)
            return multiplicities[i];
    return 0;
}

// Whether a B-spline of degree with a knot of multiplicity there keeps its second derivative.
bool KeepsSecondDerivative(unsigned long degree, unsigned long multiplicity) {
    return multiplicity == 0 || degree >= multiplicity + 2;
}

// Whether a B-spline surface keeps its second derivative at the parameter point uv: along each
// direction, at no knot line through it that it does not keep it across.
bool SurfaceKeepsSecondDerivative(const IwSurface& surface, const IwTA<double> (&knots)[2],
                                  const IwTA<unsigned long> (&multiplicities)[2],
                                  const IwVector2d& uv) {
    for (int c = 0; c < 2; ++c) {
        const double at = c == 0 ? uv.x : uv.y;
        const double closeness = 1e-12 * (1.0 + std::abs(at));
        if (!KeepsSecondDerivative(surface.GetDegree(c == 0 ? IW_SP_U : IW_SP_V),
                                   MultiplicityAt(knots[c], multiplicities[c], at, closeness)))
            return false;
    }
    return true;
}

// For each break, whether the image keeps its second derivative there: the parameter-space
// curve at its own knot and the surface at the break's parameter point (points, as BreakPoints
// gives them), each known only of B-splines. The ends of the interval are not joints and count
// as kinks.
long SmoothBreaks(const IwSurface& surface, const IwCurve& uvCurve,
                  const std::vector<double>& breaks, const std::vector<IwVector2d>& points,
                  std::vector<bool>& smooth) {
    smooth.assign(breaks.size(), false);
    if (!surface.IsKindOf(IW_BSPLINE_SURFACE_TYPE) || !uvCurve.IsKindOf(IW_BSPLINE_CURVE_TYPE))
        return IW_SUCCESS;
    IwTA<double> curveKnots;
    IwTA<unsigned long> curveMultiplicities;
    IwTA<double> surfaceKnots[2];
    IwTA<unsigned long> surfaceMultiplicities[2];
    if (const long status = uvCurve.GetKnots(curveKnots, &curveMultiplicities);
        status != IW_SUCCESS)
        return status;
    for (int c = 0; c < 2; ++c)
        if (const long status = surface.GetKnots(c == 0 ? IW_SP_U : IW_SP_V, surfaceKnots[c],
                                                 &surfaceMultiplicities[c]);
            status != IW_SUCCESS)
            return status;
    const double closest = 1e-9 * (breaks.back() - breaks.front());
    for (std::size_t i = 1; i + 1 < breaks.size(); ++i)
        smooth[i] =
            KeepsSecondDerivative(
                uvCurve.GetDegree(),
                MultiplicityAt(curveKnots, curveMultiplicities, breaks[i], closest)) &&
            SurfaceKeepsSecondDerivative(surface, surfaceKnots, surfaceMultiplicities, points[i]);
    return IW_SUCCESS;
}

// The parameter point of uvCurve at each break, a knot crossing at the break (or merged into it)
// put on its knot line; 1001 for one outside domain, else clamped into it.
long BreakPoints(const IwCurve& uvCurve, const IwExtent2d& domain,
                 const std::vector<double>& breaks, const std::vector<KnotCrossing>& crossings,
                 std::vector<IwVector2d>& points) {
    const double closest = 1e-9 * (breaks.back() - breaks.front());
    auto crossing = crossings.begin();
    for (const double t : breaks) {
        IwVector3d uv;
        if (const long status = uvCurve.EvaluatePoint(t, uv); status != IW_SUCCESS)
            return status;
        for (; crossing != crossings.end() && crossing->t <= t + closest; ++crossing)
            if (crossing->t >= t - closest)
                (crossing->coordinate == 0 ? uv.x : uv.y) = crossing->value;
        const IwVector2d at(uv.x, uv.y);
        if (!InDomain(domain, at))
            return IW_ERR_GENERAL;
        points.push_back(domain.ClampPoint2d(at));
    }
    return IW_SUCCESS;
}

// Whether a polynomial B-spline curve runs straight at even speed between its knots: it is of
// degree 1, or its control points lie where a straight line of its parameter puts the knots'
// running averages (which is where a B-spline must place them to reproduce that line), within
// rounding of its length.
bool RunsStraightBetweenKnots(const IwBSplineCurve& curve) {
    unsigned dim = 0;
    unsigned long degree = 0;
    IwTA<IwVector3d> points;
    IwTA<double> distinct;
    IwTA<unsigned long> multiplicities;
    if (curve.IsRational() ||
        curve.GetCanonical(dim, degree, points, distinct, multiplicities, nullptr) != IW_SUCCESS)
        return false;
    if (degree == 1)
        return true;
    std::vector<double> knots;
    for (unsigned long i = 0; i < distinct.GetSize(); ++i)
        knots.insert(knots.end(), multiplicities[i], distinct[i]);
    const unsigned long last = points.GetSize() - 1;
    if (knots.size() != points.GetSize() + degree + 1)
        return false;
    const auto average = [&](unsigned long i) {
        double sum = 0.0;
        for (unsigned long k = 1; k <= degree; ++k)
            sum += knots[i + k];
        return sum / static_cast<double>(degree);
    };
    const double first = average(0);
    const double span = average(last) - first;
    const IwVector3d chord = points[last] - points[0];
    if (!(span > 0))
        return false;
    const double rounding = 1e-10 * chord.Length() + 1e-14;
    for (unsigned long i = 1; i < last; ++i)
        if (points[i].DistanceBetween(points[0] + chord * ((average(i) - first) / span)) > rounding)
            return false;
    return true;
}

// Whether the image of uvCurve on surface is a polynomial between its breaks (the curve's own
// breaks and the surface's knot lines): the curve straight at even speed, the surface a
// polynomial B-spline.
bool IsImagePolynomial(const IwSurface& surface, const IwCurve& uvCurve) {
    if (!surface.IsKindOf(IW_BSPLINE_SURFACE_TYPE) || surface.IsRational())
        return false;
    if (uvCurve.IsKindOf(IW_LINE_TYPE))
        return true;
    return uvCurve.IsKindOf(IW_BSPLINE_CURVE_TYPE) &&
           RunsStraightBetweenKnots(static_cast<const IwBSplineCurve&>(uvCurve));
}

// The degree of the image of the straight pieces between points: along a piece the surface is a
// polynomial of its degree in each direction the piece moves in, their sum where it moves in both.
unsigned long ImageDegree(const IwSurface& surface, const std::vector<IwVector2d>& points) {
    unsigned long degree = 1;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        degree =
            std::max(degree, (points[i].x != points[i + 1].x ? surface.GetDegree(IW_SP_U) : 0) +
                                 (points[i].y != points[i + 1].y ? surface.GetDegree(IW_SP_V) : 0));
    return degree;
}

// The image on surface of the point of uvCurve at t; 1001 for one outside domain.
long ImagePoint(const IwSurface& surface, const IwExtent2d& domain, const IwCurve& uvCurve,
                double t, IwVector3d& image) {
    IwVector3d uv;
    if (const long status = uvCurve.EvaluatePoint(t, uv); status != IW_SUCCESS)
        return status;
    const IwVector2d at(uv.x, uv.y);
    if (!InDomain(domain, at))
        return IW_ERR_GENERAL;
    return surface.EvaluatePoint(domain.ClampPoint2d(at), image);
}

// The exact image of a straight parameter-space curve whose image is polynomial between breaks:
// one Bezier piece per span, interpolated through degree + 1 evenly spaced points of the image,
// each checked at one more point of the curve's own image; uv holds the breaks' parameter points
// (BreakPoints). exact is false (and nothing made) when the image is of too high a degree or a
// check point misses it by more than tolerance.
long LiftExactly(const IwContext& context, const IwSurface& surface, const IwExtent2d& domain,
                 const IwCurve& uvCurve, const std::vector<double>& breaks,
                 const std::vector<IwVector2d>& uv, double tolerance, double& achieved,
                 IwBSplineCurve*& result, bool& exact) {
    exact = false;
    const unsigned long degree = ImageDegree(surface, uv);
    if (degree > nmtlib::kMaxBezierDegree)
        return IW_SUCCESS;
    const unsigned d = static_cast<unsigned>(degree);
    const nmtlib::BezierInterpolation& interpolation = nmtlib::BezierInterpolation::OfDegree(d);
    const double check = (d / 2 + 0.5) / d;
    IwTA<IwVector3d> points;
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
    IwVector3d values[nmtlib::kMaxBezierDegree + 1];
    IwVector3d controls[nmtlib::kMaxBezierDegree + 1];
    if (const long status = surface.EvaluatePoint(uv[0], values[d]); status != IW_SUCCESS)
        return status;
    double deviation = 0.0;
    long status = IW_SUCCESS;
    for (std::size_t span = 0; status == IW_SUCCESS && span + 1 < uv.size(); ++span) {
        values[0] = values[d];
        const IwVector2d step = (uv[span + 1] - uv[span]) * (1.0 / d);
        for (unsigned i = 1; i < d && status == IW_SUCCESS; ++i)
            status = surface.EvaluatePoint(uv[span] + step * i, values[i]);
        if (status == IW_SUCCESS)
            status = surface.EvaluatePoint(uv[span + 1], values[d]);
        IwVector3d checked;
        if (status == IW_SUCCESS)
            status = ImagePoint(surface, domain, uvCurve,
                                breaks[span] + (breaks[span + 1] - breaks[span]) * check, checked);
        if (status != IW_SUCCESS)
            break;
        interpolation.ControlPoints(values, controls);
        deviation =
            std::max(deviation, checked.DistanceBetween(nmtlib::BezierPoint(controls, d, check)));
        if (deviation > tolerance)
            return IW_SUCCESS;
        for (unsigned i = span == 0 ? 0 : 1; i <= d && status == IW_SUCCESS; ++i)
            status = points.Add(controls[i]);
        if (status == IW_SUCCESS)
            status = knots.Add(breaks[span]);
        if (status == IW_SUCCESS)
            status = multiplicities.Add(span == 0 ? d + 1 : d);
    }
    if (status == IW_SUCCESS)
        status = knots.Add(breaks.back());
    if (status == IW_SUCCESS)
        status = multiplicities.Add(d + 1);
    if (status == IW_SUCCESS)
        status = IwBSplineCurve::CreateCanonical(context, 3, d, points, knots, multiplicities,
                                                 nullptr, result);
    if (status != IW_SUCCESS)
        return status;
    achieved = deviation;
    exact = true;
    return IW_SUCCESS;
}

// The fit of a curve's image between breaks (smooth as SmoothBreaks gives it): quintic pieces,
// or cubic ones where the quintic fit fails (the image gives no usable second derivatives, or
// too many pieces would be needed) or where most spans took a single quintic piece and the cubic
// fit, which needs fewer control points per span, makes the smaller curve.
long FitImage(const IwContext& context, const IwCurve& image, const std::vector<double>& breaks,
              const std::vector<bool>& smooth, double tolerance, double& achieved,
              IwBSplineCurve*& result) {
    constexpr unsigned kMaxHalvings = 12;
    const auto cubicFit = [&](IwBSplineCurve*& curve, double& reached) {
        return nmtlib::ApproximateByCubics(context, image, breaks, kMaxHalvings, tolerance, curve,
                                           &reached);
    };
    IwBSplineCurve* quintic = nullptr;
    if (nmtlib::ApproximateByQuintics(context, image, breaks, smooth, kMaxHalvings, tolerance,
                                      quintic, &achieved) != IW_SUCCESS)
        return cubicFit(result, achieved);
    std::unique_ptr<IwBSplineCurve> kept(quintic);
    IwTA<double> knots;
    if (const long status = kept->GetKnots(knots, nullptr); status != IW_SUCCESS)
        return status;
    if (knots.GetSize() - 1 < 2 * (breaks.size() - 1)) {
        IwBSplineCurve* cubic = nullptr;
        double cubicAchieved = 0.0;
        // A cubic fit that fails (it would need too short a piece) leaves the quintic one.
        const long status = cubicFit(cubic, cubicAchieved);
        std::unique_ptr<IwBSplineCurve> alternative(status == IW_SUCCESS ? cubic : nullptr);
        if (alternative && alternative->GetNumberControlPoints() < kept->GetNumberControlPoints()) {
            kept = std::move(alternative);
            achieved = cubicAchieved;
        }
    }
    result = kept.release();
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
    std::vector<IwVector2d> points;
    if (const long status = BreakPoints(uvCurve, domain, breaks, crossings, points);
        status != IW_SUCCESS)
        return status;
    if (IsImagePolynomial(*this, uvCurve)) {
        bool exact = false;
        if (const long status = LiftExactly(context, *this, domain, uvCurve, breaks, points,
                                            tolerance, achieved, result, exact);
            status != IW_SUCCESS || exact)
            return status;
    }
    std::vector<bool> smooth;
    if (const long status = SmoothBreaks(*this, uvCurve, breaks, points, smooth);
        status != IW_SUCCESS)
        return status;
    const CurveOnSurface image(*this, domain, uvCurve, crossings);
    return FitImage(context, image, breaks, smooth, tolerance, achieved, result);
}
