#include "IwBSplineCurve.h"
#include "IwFaultInjection.h"
#include "IwSurface.h"
#include "sampling.h"
#include "surface_foot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// A curve parameter with its point in the surface's parameter space, and what is known of the
// distance between the curve and the surface's image: at the sample itself, and at the middle of
// the straight step from the sample before (both negative while unknown).
struct UvSample {
    double t;
    IwVector2d uv;
    double distance = -1.0;
    double stepDistance = -1.0;
};

using Piece = std::vector<UvSample>;

double& Coordinate(IwVector2d& uv, int k) {
    return k == 0 ? uv.x : uv.y;
}
double Coordinate(const IwVector2d& uv, int k) {
    return k == 0 ? uv.x : uv.y;
}

// How far, in tolerances, the middle of a straight step may map from the curve for its foot to
// be sought from there.
constexpr double kNearStep = 4.0;

IwVector2d Between(const IwVector2d& a, const IwVector2d& b, double f) {
    return IwVector2d(a.x + f * (b.x - a.x), a.y + f * (b.y - a.y));
}

// Drops one curve into the parameter space of a surface over a domain.
class CurveDropper {
public:
    CurveDropper(const IwSurface& surface, const IwExtent2d& domain, const IwCurve& curve,
                 double tolerance)
        : m_surface(surface), m_domain(domain), m_curve(curve), m_tolerance(tolerance),
          m_own(surface, domain), m_feet(Feet(surface, domain, m_own)) {}

    // The pieces of the curve over interval, seams and poles cut.
    long Drop(const IwExtent1d& interval, std::vector<Piece>& pieces) {
        nmtlib::ClosedPeriods(m_surface, m_domain, m_period);
        std::vector<double> breaks;
        if (const long status = nmtlib::CurveBreaks(m_curve, interval, breaks);
            status != IW_SUCCESS)
            return status;
        std::vector<std::pair<double, int>> poles;
        if (const long status = FindPoles(interval, poles); status != IW_SUCCESS)
            return status;
        std::vector<double> ts = nmtlib::SpreadOverSpans(
            breaks, StraightImages(poles) ? 1 : nmtlib::SamplesPerSpan(breaks, 4, 16));
        for (const auto& [t, free] : poles)
            ts.push_back(t);
        std::sort(ts.begin(), ts.end());
        ts.erase(std::unique(ts.begin(), ts.end()), ts.end());

        std::optional<UvSample> previous;
        pieces.emplace_back();
        for (std::size_t i = 0; i < ts.size(); ++i) {
            UvSample sample{ts[i], {}};
            if (const long status = Foot(ts[i], sample); status != IW_SUCCESS)
                return status;
            const auto pole = std::find_if(poles.begin(), poles.end(),
                                           [&](const auto& p) { return p.first == ts[i]; });
            if (pole != poles.end()) {
                // The free parameter follows the curve on either side of the pole.
                const int free = pole->second;
                sample.distance = -1.0;
                if (previous) {
                    Coordinate(sample.uv, free) = Coordinate(previous->uv, free);
                    Unwrap(sample.uv, previous->uv);
                    pieces.back().push_back(sample);
                }
                if (i + 1 < ts.size()) {
                    IwVector2d next;
                    if (const long status = Foot(ts[i + 1], next); status != IW_SUCCESS)
                        return status;
                    Coordinate(sample.uv, free) = Coordinate(next, free);
                    if (previous)
                        pieces.emplace_back();
                    pieces.back().push_back(sample);
                }
                previous = sample;
                continue;
            }
            if (previous) {
                Unwrap(sample.uv, previous->uv);
                if (const long status = CutSeams(*previous, sample, pieces); status != IW_SUCCESS)
                    return status;
            } else if (i + 1 < ts.size()) {
                IwVector2d next;
                if (const long status = Foot(ts[i + 1], next); status != IW_SUCCESS)
                    return status;
                Unwrap(sample.uv, next);
            }
            pieces.back().push_back(sample);
            previous = sample;
        }
        std::erase_if(pieces, [](const Piece& piece) {
            return piece.size() < 2 || piece.front().t >= piece.back().t;
        });
        if (const long status = FoldEndSlivers(pieces); status != IW_SUCCESS)
            return status;
        for (Piece& piece : pieces)
            if (const long status = Refine(piece); status != IW_SUCCESS)
                return status;
        return IW_SUCCESS;
    }

    // The largest distance between the curve and the image of piece, at its points and between,
    // measured where refinement has not measured it already.
    long Distance(const Piece& piece, double& distance) const {
        for (std::size_t i = 0; i < piece.size(); ++i) {
            for (const double f : {0.0, 0.5}) {
                if (f > 0 && i + 1 == piece.size())
                    break;
                const UvSample& a = piece[i];
                const UvSample& b = f > 0 ? piece[i + 1] : a;
                const double known = f > 0 ? b.stepDistance : a.distance;
                if (known >= 0) {
                    distance = std::max(distance, known);
                    continue;
                }
                IwVector3d onCurve;
                IwVector3d onSurface;
                if (const long status = m_curve.EvaluatePoint(a.t + f * (b.t - a.t), onCurve);
                    status != IW_SUCCESS)
                    return status;
                if (const long status = m_surface.EvaluatePoint(Between(a.uv, b.uv, f), onSurface);
                    status != IW_SUCCESS)
                    return status;
                distance = std::max(distance, onCurve.DistanceBetween(onSurface));
            }
        }
        return IW_SUCCESS;
    }

private:
    // The nearest foot of the curve point at t; 1001 when it has none over the domain.
    long Foot(double t, IwVector2d& uv) const {
        IwVector3d point;
        IwVector3d onSurface;
        return Foot(t, uv, point, onSurface);
    }

    // The same as a sample at t, with its distance.
    long Foot(double t, UvSample& sample) const {
        IwVector3d point;
        IwVector3d onSurface;
        sample.t = t;
        const long status = Foot(t, sample.uv, point, onSurface);
        sample.distance = point.DistanceBetween(onSurface);
        return status;
    }

    // The same, with the curve's point and the foot's point on the surface.
    long Foot(double t, IwVector2d& uv, IwVector3d& point, IwVector3d& onSurface) const {
        if (const long status = m_curve.EvaluatePoint(t, point); status != IW_SUCCESS)
            return status;
        return FootOf(point, uv, onSurface);
    }

    // The nearest foot of a point of the curve, and the foot's point on the surface.
    long FootOf(const IwVector3d& point, IwVector2d& uv, IwVector3d& onSurface) const {
        bool found = false;
        IwSurfaceSolution foot;
        if (const long status =
                m_feet.Nearest(point, m_tolerance, m_last ? &*m_last : nullptr, found, foot);
            status != IW_SUCCESS)
            return status;
        if (!found)
            return IW_ERR_GENERAL;
        uv = foot.uv;
        onSurface = foot.point;
        m_last = uv;
        return IW_SUCCESS;
    }

    // Whether the curve's spans are straight and map to straight steps in the parameter plane:
    // a curve of degree 1 on a surface of degree 1 in u and v without seams or poles (a planar
    // face). Its breaks alone then start the pieces; refinement still checks every step.
    bool StraightImages(const std::vector<std::pair<double, int>>& poles) const {
        return m_curve.GetDegree() == 1 && m_surface.GetDegree(IW_SP_U) == 1 &&
               m_surface.GetDegree(IW_SP_V) == 1 && m_period[0] <= 0 && m_period[1] <= 0 &&
               poles.empty();
    }

    // The curve parameters where it passes a collapsed side of the domain, each with the
    // parameter left free there (0 u, 1 v). A curve whose end lies at the pole within tolerance
    // passes it there: the nearest point found a hair before the end would leave a sliver of
    // curve beyond the pole, to be spread across the whole collapsed side.
    long FindPoles(const IwExtent1d& interval, std::vector<std::pair<double, int>>& poles) const {
        std::vector<nmtlib::CollapsedSide> sides;
        if (const long status = nmtlib::CollapsedSides(m_surface, m_domain, m_tolerance, sides);
            status != IW_SUCCESS)
            return status;
        for (const nmtlib::CollapsedSide& side : sides) {
            bool found = false;
            double t = 0.0;
            double distance = 0.0;
            if (const long status =
                    m_curve.DropPoint(interval, side.point, m_tolerance, found, t, distance);
                status != IW_SUCCESS)
                return status;
            if (distance > m_tolerance)
                continue;
            for (const double end : {interval.GetMin(), interval.GetMax()}) {
                IwVector3d point;
                if (const long status = m_curve.EvaluatePoint(end, point); status != IW_SUCCESS)
                    return status;
                if (point.DistanceBetween(side.point) <= m_tolerance)
                    t = end;
            }
            poles.emplace_back(t, side.direction == IW_SP_U ? 1 : 0);
        }
        return IW_SUCCESS;
    }

    // Moves uv across the seams of the closed directions to the bound nearest to near, where
    // uv lies on a seam.
    void Unwrap(IwVector2d& uv, const IwVector2d& near) const {
        for (int k = 0; k < 2; ++k) {
            const double period = m_period[k];
            if (period <= 0)
                continue;
            const IwExtent1d range = k == 0 ? m_domain.GetUInterval() : m_domain.GetVInterval();
            const double slack = 1e-12 * (1.0 + std::abs(range.GetMax()) + period);
            for (const double shift : {period, -period}) {
                const double moved = Coordinate(uv, k) + shift;
                if (range.Contains(moved, slack) &&
                    std::abs(moved - Coordinate(near, k)) <
                        std::abs(Coordinate(uv, k) - Coordinate(near, k)))
                    Coordinate(uv, k) = std::clamp(moved, range.GetMin(), range.GetMax());
            }
        }
    }

    // The closed direction in which the step from a to b jumps across the seam, if any.
    std::optional<int> SeamJump(const IwVector2d& a, const IwVector2d& b) const {
        for (int k = 0; k < 2; ++k)
            if (m_period[k] > 0 &&
                std::abs(Coordinate(a, k) - Coordinate(b, k)) > 0.5 * m_period[k])
                return k;
        return std::nullopt;
    }

    // Ends the current piece and starts a new one wherever the curve crosses a seam between
    // from and to (to already unwrapped towards from).
    long CutSeams(UvSample from, const UvSample& to, std::vector<Piece>& pieces) const {
        while (const std::optional<int> jump = SeamJump(from.uv, to.uv)) {
            const int k = *jump;
            double low = from.t;
            double high = to.t;
            IwVector2d crossing = from.uv;
            for (int step = 0; step < 60 && high - low > 1e-14 * (1.0 + std::abs(high)); ++step) {
                const double middle = 0.5 * (low + high);
                IwVector2d uv;
                if (const long status = Foot(middle, uv); status != IW_SUCCESS)
                    return status;
                Unwrap(uv, from.uv);
                if (SeamJump(from.uv, uv) == k) {
                    high = middle;
                } else {
                    low = middle;
                    crossing = uv;
                }
            }
            const IwExtent1d range = k == 0 ? m_domain.GetUInterval() : m_domain.GetVInterval();
            const bool nearMin =
                Coordinate(from.uv, k) - range.GetMin() < range.GetMax() - Coordinate(from.uv, k);
            UvSample end{low, crossing};
            Coordinate(end.uv, k) = nearMin ? range.GetMin() : range.GetMax();
            pieces.back().push_back(end);
            from = UvSample{low, crossing};
            Coordinate(from.uv, k) = nearMin ? range.GetMax() : range.GetMin();
            pieces.emplace_back(1, from);
        }
        return IW_SUCCESS;
    }

    // A curve that starts or ends on a seam may have its end's foot found a rounding step
    // inside the far side of the seam: the cut then leaves a sliver piece, no longer than the
    // tolerance, at that end. The neighbouring piece, which starts or ends on the seam, takes
    // over the sliver's span of the curve.
    long FoldEndSlivers(std::vector<Piece>& pieces) const {
        for (const bool atStart : {true, false}) {
            if (pieces.size() < 2)
                return IW_SUCCESS;
            const Piece& end = atStart ? pieces.front() : pieces.back();
            double length = 0.0;
            if (const long status =
                    m_curve.ApproximateLength(IwExtent1d(end.front().t, end.back().t), 2, length);
                status != IW_SUCCESS)
                return status;
            if (length > m_tolerance)
                continue;
            if (atStart) {
                UvSample& first = pieces[1].front();
                first.t = end.front().t;
                first.distance = -1.0;
                pieces[1][1].stepDistance = -1.0;
                pieces.erase(pieces.begin());
            } else {
                Piece& before = pieces[pieces.size() - 2];
                before.back().t = end.back().t;
                before.back().distance = -1.0;
                before.back().stepDistance = -1.0;
                pieces.pop_back();
            }
        }
        return IW_SUCCESS;
    }

    // Adds the curve's feet between the points of piece until the straight steps between them
    // map within tolerance of the feet, at most 12 halvings deep.
    long Refine(Piece& piece) const {
        Piece refined(1, piece.front());
        for (std::size_t i = 0; i + 1 < piece.size(); ++i) {
            if (const long status = RefineStep(piece[i], piece[i + 1], 0, refined);
                status != IW_SUCCESS)
                return status;
        }
        piece.swap(refined);
        return IW_SUCCESS;
    }

    long RefineStep(const UvSample& a, const UvSample& b, int depth, Piece& refined) const {
        const UvSample middle{0.5 * (a.t + b.t), Between(a.uv, b.uv, 0.5)};
        IwVector3d onCurve;
        if (const long status = m_curve.EvaluatePoint(middle.t, onCurve); status != IW_SUCCESS)
            return status;
        IwVector3d straight;
        if (const long status = m_surface.EvaluatePoint(middle.uv, straight); status != IW_SUCCESS)
            return status;
        const double stepDistance = onCurve.DistanceBetween(straight);
        // The step's middle maps within the tolerance of the middle's nearest foot when it maps
        // within half of it of the curve: the foot is no farther from the curve. Only a step
        // that may miss is split at the foot.
        if (depth < 12 && stepDistance > 0.5 * m_tolerance) {
            IwVector2d foot;
            IwVector3d nearest;
            // The middle of a step that maps near the curve lies near the middle's foot; one
            // that maps farther off may join feet of two folds of the surface, and the search
            // then starts from the last foot, as along the curve.
            if (stepDistance <= kNearStep * m_tolerance)
                m_last = middle.uv;
            if (const long status = FootOf(onCurve, foot, nearest); status != IW_SUCCESS)
                return status;
            Unwrap(foot, middle.uv);
            if (straight.DistanceBetween(nearest) > m_tolerance && !SeamJump(a.uv, foot) &&
                !SeamJump(foot, b.uv)) {
                const UvSample added{middle.t, foot, onCurve.DistanceBetween(nearest)};
                if (const long status = RefineStep(a, added, depth + 1, refined);
                    status != IW_SUCCESS)
                    return status;
                return RefineStep(added, b, depth + 1, refined);
            }
        }
        refined.push_back(b);
        refined.back().stepDistance = stepDistance;
        return IW_SUCCESS;
    }

    const IwSurface& m_surface;
    IwExtent2d m_domain;
    const IwCurve& m_curve;
    double m_tolerance;
    // The grid shared by the curves dropped onto the surface in the current operation, else
    // one's own, evaluated once for all the curve's points.
    static nmtlib::FootGrid& Feet(const IwSurface& surface, const IwExtent2d& domain,
                                  nmtlib::FootGrid& own) {
        nmtlib::SharedFootGrid* shared = nmtlib::SharedFootGrid::For(surface, domain);
        return shared ? shared->Grid() : own;
    }

    nmtlib::FootGrid m_own;
    nmtlib::FootGrid& m_feet;
    // Where the curve's next point is sought first: the last foot found, or the middle of the
    // straight step being refined.
    mutable std::optional<IwVector2d> m_last;
    double m_period[2] = {0.0, 0.0};
};

// The degree-1 parameter-space curve through the piece's points, over their curve parameters.
long MakePolyline(const IwContext& context, const Piece& piece, IwBSplineCurve*& curve) {
    IwTA<IwVector3d> points;
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
    long status = IW_SUCCESS;
    for (std::size_t i = 0; status == IW_SUCCESS && i < piece.size(); ++i) {
        status = points.Add(IwVector3d(piece[i].uv.x, piece[i].uv.y, 0.0));
        if (status == IW_SUCCESS)
            status = knots.Add(piece[i].t);
        if (status == IW_SUCCESS)
            status = multiplicities.Add(i == 0 || i + 1 == piece.size() ? 2 : 1);
    }
    if (status != IW_SUCCESS)
        return status;
    return IwBSplineCurve::CreateCanonical(context, 2, 1, points, knots, multiplicities, nullptr,
                                           curve);
}

} // namespace

long IwSurface::DropCurve(const IwContext& context, const IwExtent2d& domain, const IwCurve& curve,
                          const IwExtent1d& interval, double tolerance, double& distance,
                          IwTA<IwBSplineCurve*>& uvCurves) const {
    if (const long injected = nmtlib::InjectedStatus("IwSurface::DropCurve");
        injected != IW_SUCCESS)
        return injected;
    const IwExtent1d own = curve.GetNaturalInterval();
    if (!(tolerance > 0) || domain.IsEmpty() || !domain.IsContainedBy(GetNaturalUVDomain()) ||
        interval.IsEmpty() || interval.GetMin() < own.GetMin() || interval.GetMax() > own.GetMax())
        return IW_ERR_GENERAL;
    CurveDropper dropper(*this, domain, curve, tolerance);
    std::vector<Piece> pieces;
    if (const long status = dropper.Drop(interval, pieces); status != IW_SUCCESS)
        return status;
    double found = 0.0;
    for (const Piece& piece : pieces)
        if (const long status = dropper.Distance(piece, found); status != IW_SUCCESS)
            return status;
    const unsigned long before = uvCurves.GetSize();
    for (const Piece& piece : pieces) {
        IwBSplineCurve* uv = nullptr;
        long status = MakePolyline(context, piece, uv);
        if (status == IW_SUCCESS) {
            status = uvCurves.Add(uv);
            if (status != IW_SUCCESS)
                delete uv;
        }
        if (status != IW_SUCCESS) {
            while (uvCurves.GetSize() > before) {
                delete uvCurves[uvCurves.GetSize() - 1];
                uvCurves.RemoveAt(uvCurves.GetSize() - 1);
            }
            return status;
        }
    }
    distance = found;
    return IW_SUCCESS;
}
