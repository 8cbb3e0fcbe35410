#include "surface_drop.h"
#include "IwBSplineCurve.h"
#include "IwFaultInjection.h"
#include "IwSurface.h"
#include "bezier_interpolation.h"
#include "curve_meetings.h"
#include "drop_memo.h"
#include "hermite_approximation.h"
#include "sampling.h"
#include "straight_drop.h"
#include "surface_foot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// A curve parameter with its point in the surface's parameter space, and the distance between
// the curve's point and the surface's point there (negative while unknown).
struct UvSample {
    double t;
    IwVector2d uv;
    double distance = -1.0;
};

using Piece = std::vector<UvSample>;

// How a point of the image stands to the curve's point at the same parameter: their distance;
// whether the image point follows the curve (within half the tolerance of it, else within the
// tolerance of the curve point's nearest foot); and that foot when it was sought.
struct PointCheck {
    double deviation = 0.0;
    bool follows = true;
    std::optional<UvSample> foot;
};

double& Coordinate(IwVector2d& uv, int k) {
    return k == 0 ? uv.x : uv.y;
}
double Coordinate(const IwVector2d& uv, int k) {
    return k == 0 ? uv.x : uv.y;
}

// How far, in tolerances, the middle of a straight step may map from the curve for its foot to
// be sought from there.
constexpr double kNearStep = 4.0;

// How far from a seam, as a share of the period, a foot is measured in model space to tell
// whether it lies on the seam.
constexpr double kSeamReach = 1e-4;

IwVector2d Between(const IwVector2d& a, const IwVector2d& b, double f) {
    return IwVector2d(a.x + f * (b.x - a.x), a.y + f * (b.y - a.y));
}

// Whether point lies farther than tolerance from the box of the control polygon of curve over
// interval, by more than rounding: the piece of curve lies in the box, so every point of it that
// a search could find lies farther than tolerance too. far is false where the box is not known
// (a curve that is no B-spline, an interval of one point); a box that cannot be made fails.
long FarFromHull(const IwCurve& curve, const IwExtent1d& interval, const IwVector3d& point,
                 double tolerance, bool& far) {
    far = false;
    if (!(interval.GetMin() < interval.GetMax()))
        return IW_SUCCESS;
    bool known = false;
    IwExtent3d box;
    if (const long status = nmtlib::HullBox(curve, interval, known, box);
        status != IW_SUCCESS || !known)
        return status;
    const IwVector3d& low = box.GetMin();
    const IwVector3d& high = box.GetMax();
    const IwVector3d outside(std::max({0.0, low.x - point.x, point.x - high.x}),
                             std::max({0.0, low.y - point.y, point.y - high.y}),
                             std::max({0.0, low.z - point.z, point.z - high.z}));
    const double rounding = 1e-9 * (1.0 + point.Length() + low.Length() + high.Length());
    far = outside.Length() > tolerance + rounding;
    return IW_SUCCESS;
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
        // The image's cubic spans start between joints: the curve's breaks, spread to four spans
        // at least. On a closed surface the samples between them find the seams.
        const bool straight = StraightImages(poles);
        const bool closed = m_period[0] > 0 || m_period[1] > 0;
        m_joints =
            nmtlib::SpreadOverSpans(breaks, straight ? 1 : nmtlib::SamplesPerSpan(breaks, 1, 4));
        std::vector<double> ts = nmtlib::SpreadOverSpans(m_joints, closed ? 4 : 1);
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
                UnwrapFoot(sample.uv, previous->uv);
                if (const long status = CutSeams(*previous, sample, pieces); status != IW_SUCCESS)
                    return status;
            } else if (i + 1 < ts.size()) {
                IwVector2d next;
                if (const long status = Foot(ts[i + 1], next); status != IW_SUCCESS)
                    return status;
                UnwrapFoot(sample.uv, next);
            }
            pieces.back().push_back(sample);
            previous = sample;
        }
        std::erase_if(pieces, [](const Piece& piece) {
            return piece.size() < 2 || piece.front().t >= piece.back().t;
        });
        return FoldEndSlivers(pieces);
    }

    // The image of a piece of Drop: the polyline through its points when every straight step
    // between them follows the curve (spans left empty), else cubic spans through its ends and
    // joints and through the feet added where a span missed the curve. distance receives the
    // largest distance found between the curve and the image.
    long Fit(Piece& piece, std::vector<nmtlib::CubicPiece>& spans, double& distance) const {
        bool straight = true;
        double stepDistance = 0.0;
        if (const long status = FollowStraight(piece, straight, stepDistance); status != IW_SUCCESS)
            return status;
        if (straight)
            distance = std::max(distance, stepDistance);
        for (std::size_t i = 0, j = 1; !straight && j < piece.size(); i = j++) {
            while (j + 1 < piece.size() &&
                   !std::binary_search(m_joints.begin(), m_joints.end(), piece[j].t))
                ++j;
            const UvSample& a = piece[i];
            const UvSample& b = piece[j];
            IwVector2d from;
            IwVector2d to;
            if (const long status = Tangent(a, b, 0, from); status != IW_SUCCESS)
                return status;
            if (const long status = Tangent(b, a, 1, to); status != IW_SUCCESS)
                return status;
            if (const long status = FitSpan(a, from, b, to, 0, spans, distance);
                status != IW_SUCCESS)
                return status;
        }
        for (UvSample& sample : piece) {
            if (const long status = KnownDistance(sample); status != IW_SUCCESS)
                return status;
            distance = std::max(distance, sample.distance);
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
            bool far = false;
            if (const long status = FarFromHull(m_curve, interval, side.point, m_tolerance, far);
                status != IW_SUCCESS)
                return status;
            if (far)
                continue;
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
    void Unwrap(IwVector2d& uv, const IwVector2d& near) const { Unwrap(uv, near, 0.0); }

    // The same for the foot of a sample of the curve, which lies on a seam also where it lies
    // off the seam's bound by no more than half the tolerance in model space: a curve that runs
    // along the seam a little off the surface has feet a hair to either side of it, and the
    // samples would take that for a crossing. Where the curve crosses the seam, the crossing
    // itself is sought from feet unwrapped exactly, so that it stays on the seam.
    void UnwrapFoot(IwVector2d& uv, const IwVector2d& near) const {
        Unwrap(uv, near, 0.5 * m_tolerance);
    }

    // Unwrap, taking uv for a point on a seam also where it maps within reach of the seam.
    void Unwrap(IwVector2d& uv, const IwVector2d& near, double reach) const {
        for (int k = 0; k < 2; ++k) {
            const double period = m_period[k];
            if (period <= 0)
                continue;
            const IwExtent1d range = k == 0 ? m_domain.GetUInterval() : m_domain.GetVInterval();
            const double slack = 1e-12 * (1.0 + std::abs(range.GetMax()) + period);
            for (const double shift : {period, -period}) {
                const double moved = Coordinate(uv, k) + shift;
                if (std::abs(moved - Coordinate(near, k)) >=
                    std::abs(Coordinate(uv, k) - Coordinate(near, k)))
                    continue;
                IwVector2d onSeam = uv;
                Coordinate(onSeam, k) = std::clamp(moved, range.GetMin(), range.GetMax());
                if (range.Contains(moved, slack) ||
                    (reach > 0 && NextToSeam(uv, onSeam, range, k, period, reach)))
                    uv = onSeam;
            }
        }
    }

    // Whether uv, which lies a little inside the domain's range in closed direction k, maps within
    // reach of onSeam, the point across the seam from it.
    bool NextToSeam(const IwVector2d& uv, const IwVector2d& onSeam, const IwExtent1d& range, int k,
                    double period, double reach) const {
        const double off = std::min(std::abs(Coordinate(uv, k) - range.GetMin()),
                                    std::abs(Coordinate(uv, k) - range.GetMax()));
        if (off > kSeamReach * period)
            return false;
        IwVector3d at;
        IwVector3d seam;
        return m_surface.EvaluatePoint(uv, at) == IW_SUCCESS &&
               m_surface.EvaluatePoint(onSeam, seam) == IW_SUCCESS &&
               at.DistanceBetween(seam) <= reach;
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
                pieces.erase(pieces.begin());
            } else {
                Piece& before = pieces[pieces.size() - 2];
                before.back().t = end.back().t;
                before.back().distance = -1.0;
                pieces.pop_back();
            }
        }
        return IW_SUCCESS;
    }

    // The largest number of halvings of a step or span of the image.
    static constexpr int kMaxDepth = 12;

    // Whether every straight step between the points of piece follows the curve at its middle
    // (a step whose middle's foot lies across a seam from its ends cannot be split and is
    // taken as it is); distance receives the largest distance at the steps' middles.
    long FollowStraight(const Piece& piece, bool& straight, double& distance) const {
        straight = true;
        for (std::size_t i = 0; straight && i + 1 < piece.size(); ++i) {
            const UvSample& a = piece[i];
            const UvSample& b = piece[i + 1];
            PointCheck check;
            if (const long status = Check(0.5 * (a.t + b.t), Between(a.uv, b.uv, 0.5), check);
                status != IW_SUCCESS)
                return status;
            distance = std::max(distance, check.deviation);
            straight = check.follows || Across(a, *check.foot, b);
        }
        return IW_SUCCESS;
    }

    // Compares the image point at uv with the curve's point at t. Where the point misses half
    // the tolerance, the curve point's nearest foot is sought: from uv when that maps near the
    // curve, else from the last foot found (uv may then join feet on two folds of the surface).
    long Check(double t, const IwVector2d& uv, PointCheck& check) const {
        IwVector3d onCurve;
        if (const long status = m_curve.EvaluatePoint(t, onCurve); status != IW_SUCCESS)
            return status;
        IwVector3d image;
        if (const long status = m_surface.EvaluatePoint(uv, image); status != IW_SUCCESS)
            return status;
        check.deviation = onCurve.DistanceBetween(image);
        check.follows = check.deviation <= 0.5 * m_tolerance;
        if (check.follows)
            return IW_SUCCESS;
        if (check.deviation <= kNearStep * m_tolerance)
            m_last = uv;
        IwVector2d foot;
        IwVector3d nearest;
        if (const long status = FootOf(onCurve, foot, nearest); status != IW_SUCCESS)
            return status;
        Unwrap(foot, uv);
        check.follows = image.DistanceBetween(nearest) <= m_tolerance;
        check.foot = UvSample{t, foot, onCurve.DistanceBetween(nearest)};
        return IW_SUCCESS;
    }

    // Whether foot lies across a seam from a or from b.
    bool Across(const UvSample& a, const UvSample& foot, const UvSample& b) const {
        return SeamJump(a.uv, foot.uv) || SeamJump(foot.uv, b.uv);
    }

    // The rate of change of the foot of the curve at sample (from below the sample's parameter
    // when fromBelow) in the parameter plane: the curve's derivative carried into the plane by
    // the surface's inverse Jacobian (with the curvature terms where the sample lies off the
    // surface). Where the surface's derivatives are not independent (at a pole), the straight
    // step towards other instead.
    long Tangent(const UvSample& sample, const UvSample& other, int fromBelow,
                 IwVector2d& tangent) const {
        IwVector3d point;
        IwVector3d along;
        if (const long status = nmtlib::PointAndTangent(m_curve, sample.t, point, along, fromBelow);
            status != IW_SUCCESS)
            return status;
        if (const long status = FirstDerivatives(sample.uv); status != IW_SUCCESS)
            return status;
        const IwVector3d& su = m_derivatives[2];
        const IwVector3d& sv = m_derivatives[1];
        double uu = su.Dot(su);
        double uvDot = su.Dot(sv);
        double vv = sv.Dot(sv);
        if (sample.distance > 0.5 * m_tolerance)
            if (const long status = CurvedFootTerms(sample.uv, point, uu, uvDot, vv);
                status != IW_SUCCESS)
                return status;
        const double determinant = uu * vv - uvDot * uvDot;
        if (!(determinant > 1e-12 * uu * vv)) {
            const double step = other.t - sample.t;
            tangent = step != 0 ? (other.uv - sample.uv) * (1.0 / step) : IwVector2d(0, 0);
            return IW_SUCCESS;
        }
        const double u = su.Dot(along);
        const double v = sv.Dot(along);
        tangent =
            IwVector2d((vv * u - uvDot * v) / determinant, (uu * v - uvDot * u) / determinant);
        return IW_SUCCESS;
    }

    // Where the curve's point lies off the surface its foot moves with the surface's curvature
    // too: the derivative of the foot's condition adds the offset from the curve's point to the
    // surface at uv, dotted with the second derivatives, to uu, uvDot and vv. Kept where the sum
    // still curves the distance upward. Without it the image misses the feet by a share of each
    // span's length, and every span is halved to the depth limit.
    long CurvedFootTerms(const IwVector2d& uv, const IwVector3d& onCurve, double& uu, double& uvDot,
                         double& vv) const {
        IwVector3d out[9];
        if (const long status = m_surface.EvaluateToTotalOrder(uv, 2, 0, 0, out);
            status != IW_SUCCESS)
            return status;
        const IwVector3d offset = out[0] - onCurve;
        const double a = uu + offset.Dot(out[6]);
        const double b = uvDot + offset.Dot(out[4]);
        const double c = vv + offset.Dot(out[2]);
        if (a > 0 && c > 0 && a * c - b * b > 0) {
            uu = a;
            uvDot = b;
            vv = c;
        }
        return IW_SUCCESS;
    }

    // The surface's first derivatives at uv into m_derivatives. A joint between spans asks them
    // twice in a row, for the span that ends there and for the one that starts there.
    long FirstDerivatives(const IwVector2d& uv) const {
        if (m_derivativesAt && m_derivativesAt->x == uv.x && m_derivativesAt->y == uv.y)
            return IW_SUCCESS;
        m_derivativesAt.reset();
        if (const long status = m_surface.Evaluate(uv, 1, 1, 0, 0, 1, m_derivatives);
            status != IW_SUCCESS)
            return status;
        m_derivativesAt = uv;
        return IW_SUCCESS;
    }

    // The cubic from a to b with the given derivatives at its ends, its controls kept in the
    // domain (the curve then stays in it).
    nmtlib::CubicPiece Hermite(const UvSample& a, const IwVector2d& from, const UvSample& b,
                               const IwVector2d& to) const {
        const double third = (b.t - a.t) / 3.0;
        const IwVector2d controls[4] = {a.uv, a.uv + from * third, b.uv - to * third, b.uv};
        nmtlib::CubicPiece span{a.t, b.t, {}};
        for (int k = 0; k < 4; ++k) {
            const IwVector2d kept =
                k == 0 || k == 3 ? controls[k] : m_domain.ClampPoint2d(controls[k]);
            span.control[k] = IwVector3d(kept.x, kept.y, 0.0);
        }
        return span;
    }

    // Appends the cubic span from a to b (with derivatives from and to) when its image follows
    // the curve at the span's middle and quarter points; else halves it at the curve's foot
    // there. A span that cannot be halved (at the depth limit, or with that foot across a seam)
    // becomes the straight step.
    long FitSpan(const UvSample& a, const IwVector2d& from, const UvSample& b, const IwVector2d& to,
                 int depth, std::vector<nmtlib::CubicPiece>& spans, double& distance) const {
        nmtlib::CubicPiece span = Hermite(a, from, b, to);
        double deviation = 0.0;
        PointCheck middle;
        bool follows = true;
        for (const double s : {0.5, 0.25, 0.75}) {
            PointCheck check;
            const IwVector3d uv = nmtlib::BezierPoint(span.control, 3, s);
            if (const long status = Check(a.t + s * (b.t - a.t), IwVector2d(uv.x, uv.y), check);
                status != IW_SUCCESS)
                return status;
            deviation = std::max(deviation, check.deviation);
            follows = check.follows;
            if (s == 0.5)
                middle = check;
            if (!follows)
                break;
        }
        if (!follows && !middle.foot) {
            middle.foot = UvSample{0.5 * (a.t + b.t), {}};
            if (const long status = Foot(middle.foot->t, *middle.foot); status != IW_SUCCESS)
                return status;
            Unwrap(middle.foot->uv, a.uv);
        }
        if (follows || depth >= kMaxDepth || Across(a, *middle.foot, b)) {
            if (!follows)
                return StraightSpan(a, b, spans, distance);
            spans.push_back(span);
            distance = std::max(distance, deviation);
            return IW_SUCCESS;
        }
        const UvSample& foot = *middle.foot;
        distance = std::max(distance, foot.distance);
        IwVector2d through;
        if (const long status = Tangent(foot, b, 0, through); status != IW_SUCCESS)
            return status;
        if (const long status = FitSpan(a, from, foot, through, depth + 1, spans, distance);
            status != IW_SUCCESS)
            return status;
        return FitSpan(foot, through, b, to, depth + 1, spans, distance);
    }

    // Appends the straight step from a to b as a cubic span, with its distance at the middle.
    long StraightSpan(const UvSample& a, const UvSample& b, std::vector<nmtlib::CubicPiece>& spans,
                      double& distance) const {
        const IwVector2d chord = (b.uv - a.uv) * (1.0 / (b.t - a.t));
        spans.push_back(Hermite(a, chord, b, chord));
        IwVector3d onCurve;
        IwVector3d image;
        if (const long status = m_curve.EvaluatePoint(0.5 * (a.t + b.t), onCurve);
            status != IW_SUCCESS)
            return status;
        if (const long status = m_surface.EvaluatePoint(Between(a.uv, b.uv, 0.5), image);
            status != IW_SUCCESS)
            return status;
        distance = std::max(distance, onCurve.DistanceBetween(image));
        return IW_SUCCESS;
    }

    // Measures the sample's distance from the curve where it is not known yet (at poles, and
    // at ends moved onto a seam or over a sliver).
    long KnownDistance(UvSample& sample) const {
        if (sample.distance >= 0)
            return IW_SUCCESS;
        IwVector3d onCurve;
        IwVector3d image;
        if (const long status = m_curve.EvaluatePoint(sample.t, onCurve); status != IW_SUCCESS)
            return status;
        if (const long status = m_surface.EvaluatePoint(sample.uv, image); status != IW_SUCCESS)
            return status;
        sample.distance = onCurve.DistanceBetween(image);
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
    std::vector<double> m_joints; // increasing
    // The surface's first derivatives last read by Tangent, and where.
    mutable IwVector3d m_derivatives[4];
    mutable std::optional<IwVector2d> m_derivativesAt;
    double m_period[2] = {0.0, 0.0};
};

// Whether the points of piece between first and last lie, within rounding, where the straight
// step from first to last puts their parameters.
bool Unbent(const Piece& piece, std::size_t first, std::size_t last) {
    const UvSample& a = piece[first];
    const UvSample& b = piece[last];
    const double rounding = 1e-12 * (1.0 + a.uv.Length() + b.uv.Length());
    for (std::size_t i = first + 1; i < last; ++i)
        if (Between(a.uv, b.uv, (piece[i].t - a.t) / (b.t - a.t)).DistanceBetween(piece[i].uv) >
            rounding)
            return false;
    return true;
}

// The degree-1 parameter-space curve through the piece's points, over their curve parameters;
// a point is left out where the step from the last point kept to the next one runs through it,
// and the ones left out before it, unbent (an image that is one straight line at even speed, as
// a line along a cylinder gives, keeps its ends only).
long MakePolyline(const IwContext& context, const Piece& piece, IwBSplineCurve*& curve) {
    IwTA<IwVector3d> points;
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
    long status = IW_SUCCESS;
    std::size_t kept = 0;
    for (std::size_t i = 0; status == IW_SUCCESS && i < piece.size(); ++i) {
        const bool end = i == 0 || i + 1 == piece.size();
        if (!end && Unbent(piece, kept, i + 1))
            continue;
        kept = i;
        status = points.Add(IwVector3d(piece[i].uv.x, piece[i].uv.y, 0.0));
        if (status == IW_SUCCESS)
            status = knots.Add(piece[i].t);
        if (status == IW_SUCCESS)
            status = multiplicities.Add(end ? 2 : 1);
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
    const IwSurface& surface = *this;
    if (const long injected = nmtlib::InjectedStatus("IwSurface::DropCurve");
        injected != IW_SUCCESS)
        return injected;
    const IwExtent1d own = curve.GetNaturalInterval();
    if (!(tolerance > 0) || domain.IsEmpty() ||
        !domain.IsContainedBy(surface.GetNaturalUVDomain()) || interval.IsEmpty() ||
        interval.GetMin() < own.GetMin() || interval.GetMax() > own.GetMax())
        return IW_ERR_GENERAL;
    // A straight edge on a flat face, the commonest case, needs no search.
    bool straight = false;
    double straightDistance = 0.0;
    IwBSplineCurve* segment = nullptr;
    if (const long status =
            nmtlib::DropStraightOntoAffinePlane(context, surface, domain, curve, interval,
                                                tolerance, straight, straightDistance, segment);
        status != IW_SUCCESS)
        return status;
    if (straight) {
        if (const long status = uvCurves.Add(segment); status != IW_SUCCESS) {
            delete segment;
            return status;
        }
        distance = straightDistance;
        return IW_SUCCESS;
    }
    nmtlib::SharedFootGrid* shared = nmtlib::SharedFootGrid::For(surface, domain);
    const nmtlib::FootGrid::Answer fine =
        shared ? shared->Grid().FineAnswer() : nmtlib::FootGrid::Answer::Unknown;
    nmtlib::DropKey key;
    const bool recallable = key.Make(surface, domain, curve, interval, tolerance, fine);
    if (recallable) {
        bool recalled = false;
        nmtlib::FootGrid::Answer after = fine;
        const long status =
            nmtlib::DropMemo::Recall(key, context, recalled, distance, after, uvCurves);
        if (recalled && shared)
            shared->Grid().SetFineAnswer(after);
        if (recalled || status != IW_SUCCESS)
            return status;
    }
    CurveDropper dropper(surface, domain, curve, tolerance);
    std::vector<Piece> pieces;
    if (const long status = dropper.Drop(interval, pieces); status != IW_SUCCESS)
        return status;
    double found = 0.0;
    const unsigned long before = uvCurves.GetSize();
    for (Piece& piece : pieces) {
        std::vector<nmtlib::CubicPiece> spans;
        IwBSplineCurve* uv = nullptr;
        long status = dropper.Fit(piece, spans, found);
        if (status == IW_SUCCESS)
            status = spans.empty() ? MakePolyline(context, piece, uv)
                                   : nmtlib::MakeCubicCurve(context, 2, spans, uv);
        status = nmtlib::AppendPiece(status, uv, before, uvCurves);
        if (status != IW_SUCCESS)
            return status;
    }
    distance = found;
    if (recallable)
        nmtlib::DropMemo::Keep(
            key, uvCurves.GetData() + before, uvCurves.GetSize() - before, distance,
            shared ? shared->Grid().FineAnswer() : nmtlib::FootGrid::Answer::Unknown);
    return IW_SUCCESS;
}

long nmtlib::AppendPiece(long status, IwBSplineCurve* made, unsigned long first,
                         IwTA<IwBSplineCurve*>& curves) {
    if (status == IW_SUCCESS) {
        status = curves.Add(made);
        if (status != IW_SUCCESS)
            delete made;
    }
    if (status != IW_SUCCESS)
        while (curves.GetSize() > first) {
            delete curves[curves.GetSize() - 1];
            curves.RemoveAt(curves.GetSize() - 1);
        }
    return status;
}
