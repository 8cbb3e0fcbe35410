// IwSurface::CreateParallelProjectionCurves: a curve projected along a direction onto a surface,
// as cubic B-spline pieces, one per sheet of the surface the projection lines meet.
//
// The curve's parameter range is walked in small steps. Where the lines meet the surface (found
// afresh at every few steps), each meeting not yet on a piece starts a piece that is followed
// both ways by Newton's method from the step before, until the lines leave that sheet; the end
// is then closed in on by halving. Each piece then becomes the straight pieces that follow the
// exact projection within the tolerance.

#include "IwBSplineCurve.h"
#include "IwFaultInjection.h"
#include "IwSurface.h"
#include "line_meeting.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace {

constexpr unsigned kStepsPerSpan = 16;
constexpr unsigned kLeastSteps = 64;
// Every so many steps the meetings are searched over the whole domain.
constexpr unsigned kStepsPerSearch = 8;
constexpr int kHalvings = 40;

struct Sample {
    double t = 0.0;
    IwVector2d uv;
    IwVector3d point;
};

using Track = std::deque<Sample>;

class Projector {
public:
    Projector(const IwSurface& surface, const IwExtent2d& domain, const IwCurve& curve,
              const IwVector3d& direction, double tolerance)
        : m_surface(surface), m_domain(domain), m_curve(curve), m_direction(direction),
          m_tolerance(tolerance) {}

    // The meeting of the line through the curve's point at t near uv (updated), if any.
    bool Meet(double t, IwVector2d& uv, IwVector3d& point) const {
        IwVector3d origin;
        if (m_curve.EvaluatePoint(t, origin) != IW_SUCCESS)
            return false;
        const nmtlib::LineMeeting meeting(m_surface, m_domain, origin, m_direction);
        double offset = 0.0;
        return meeting.Solve(uv, point, offset) && offset <= m_tolerance;
    }

    // Every meeting of the line through the curve's point at t.
    long MeetAll(double t, IwTA<IwLineSurfaceSolution>& solutions) const {
        IwVector3d origin;
        if (const long status = m_curve.EvaluatePoint(t, origin); status != IW_SUCCESS)
            return status;
        return m_surface.GlobalLineIntersect(m_domain, origin, m_direction, nullptr, 0, m_tolerance,
                                             solutions);
    }

    // Whether the lines run along the surface at uv (as at a fold), where a meeting starts no
    // piece: the pieces through it are found from meetings where the lines cross.
    bool Grazes(const IwVector2d& uv) const {
        IwVector3d normal;
        if (m_surface.EvaluateNormal(uv, 0, 0, normal) != IW_SUCCESS)
            return true;
        IwVector3d along = m_direction;
        along.Unitize();
        return std::fabs(normal.Dot(along)) < 1e-3;
    }

    double Tolerance() const { return m_tolerance; }

private:
    const IwSurface& m_surface;
    const IwExtent2d m_domain;
    const IwCurve& m_curve;
    IwVector3d m_direction;
    double m_tolerance;
};

// The exact projection along one track: each point found by Newton's method from the track's
// samples around it (their straight blend where it fails, as it may right at a fold).
IwVector3d ProjectedPoint(const Projector& projector, const Track& track, double t) {
    auto above = std::upper_bound(track.begin(), track.end(), t,
                                  [](double value, const Sample& s) { return value < s.t; });
    if (above == track.begin())
        ++above;
    if (above == track.end())
        --above;
    const Sample& low = *(above - 1);
    const Sample& high = *above;
    const double s = high.t > low.t ? (t - low.t) / (high.t - low.t) : 0.0;
    IwVector2d uv = low.uv + (high.uv - low.uv) * s;
    IwVector3d point;
    if (!projector.Meet(t, uv, point))
        point = low.point + (high.point - low.point) * s;
    return point;
}

// Appends the points after a up to b that the straight pieces need to follow the projection
// within the tolerance at every parameter; near a fold, where the projection turns steeply,
// the pieces get short.
void Refine(const Projector& projector, const Track& track, const Sample& a, const Sample& b,
            int depth, std::vector<Sample>& polyline) {
    bool follows = depth >= kHalvings;
    for (const double s : {0.25, 0.5, 0.75}) {
        if (follows)
            break;
        const double t = a.t + s * (b.t - a.t);
        const IwVector3d chord = a.point + (b.point - a.point) * s;
        follows =
            ProjectedPoint(projector, track, t).DistanceBetween(chord) <= projector.Tolerance();
    }
    if (!follows) {
        const double t = 0.5 * (a.t + b.t);
        const Sample middle{t, {}, ProjectedPoint(projector, track, t)};
        Refine(projector, track, a, middle, depth + 1, polyline);
        Refine(projector, track, middle, b, depth + 1, polyline);
        return;
    }
    polyline.push_back(b);
}

// The walking steps over interval: every knot span of the curve cut into equal steps.
long Steps(const IwCurve& curve, const IwExtent1d& interval, std::vector<double>& steps) {
    IwTA<double> knots;
    if (const long status = curve.GetKnots(knots, nullptr); status != IW_SUCCESS)
        return status;
    std::vector<double> breaks = {interval.GetMin()};
    for (unsigned long i = 0; i < knots.GetSize(); ++i)
        if (knots[i] > interval.GetMin() && knots[i] < interval.GetMax())
            breaks.push_back(knots[i]);
    breaks.push_back(interval.GetMax());
    const unsigned spans = static_cast<unsigned>(breaks.size() - 1);
    const unsigned perSpan = std::max(kStepsPerSpan, (kLeastSteps + spans - 1) / spans);
    for (unsigned span = 0; span < spans; ++span)
        for (unsigned k = 0; k < perSpan; ++k)
            steps.push_back(breaks[span] + (breaks[span + 1] - breaks[span]) * k / perSpan);
    steps.push_back(interval.GetMax());
    return IW_SUCCESS;
}

// Follows the track from the sample at steps[from] towards higher (forward) or lower steps
// until the lines leave its sheet, closing in on where they do.
void Follow(const Projector& projector, const std::vector<double>& steps, std::size_t from,
            bool forward, Track& track) {
    const auto add = [&](const Sample& s) { forward ? track.push_back(s) : track.push_front(s); };
    Sample last = forward ? track.back() : track.front();
    for (std::size_t j = from; forward ? j + 1 < steps.size() : j > 0;) {
        j = forward ? j + 1 : j - 1;
        Sample next{steps[j], last.uv, {}};
        if (projector.Meet(next.t, next.uv, next.point)) {
            add(next);
            last = next;
            continue;
        }
        Sample good = last;
        double bad = steps[j];
        for (int k = 0; k < kHalvings; ++k) {
            Sample trial{0.5 * (good.t + bad), good.uv, {}};
            if (projector.Meet(trial.t, trial.uv, trial.point))
                good = trial;
            else
                bad = trial.t;
        }
        if (good.t != last.t)
            add(good);
        return;
    }
}

// Whether a track already passes through point within reach, at a parameter within a step of t
// (a track may end between steps, as at a fold).
bool OnSomeTrack(const std::vector<Track>& tracks, double t, double step, const IwVector3d& point,
                 double reach) {
    for (const Track& track : tracks)
        for (const Sample& s : track)
            if (std::fabs(s.t - t) <= step && s.point.DistanceBetween(point) <= reach)
                return true;
    return false;
}

long FindTracks(const Projector& projector, const std::vector<double>& steps,
                std::vector<Track>& tracks) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (i % kStepsPerSearch != 0 && i + 1 != steps.size())
            continue;
        IwTA<IwLineSurfaceSolution> meetings;
        if (const long status = projector.MeetAll(steps[i], meetings); status != IW_SUCCESS)
            return status;
        for (unsigned long m = 0; m < meetings.GetSize(); ++m) {
            if (projector.Grazes(meetings[m].uv))
                continue;
            const double step = steps[std::min(i + 1, steps.size() - 1)] - steps[i > 0 ? i - 1 : 0];
            if (OnSomeTrack(tracks, steps[i], step, meetings[m].point,
                            10.0 * projector.Tolerance()))
                continue;
            Track track = {Sample{steps[i], meetings[m].uv, meetings[m].point}};
            Follow(projector, steps, i, false, track);
            Follow(projector, steps, i, true, track);
            tracks.push_back(std::move(track));
        }
    }
    return IW_SUCCESS;
}

// The straight pieces through the projection along a track as one B-spline of degree 1 that
// runs over the track's parameters.
long FitTrack(const IwContext& context, const Projector& projector, const Track& track,
              IwBSplineCurve*& piece) {
    std::vector<Sample> polyline = {track.front()};
    for (std::size_t i = 1; i < track.size(); ++i)
        Refine(projector, track, track[i - 1], track[i], 0, polyline);
    IwTA<IwVector3d> points;
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
    for (std::size_t i = 0; i < polyline.size(); ++i) {
        long status = points.Add(polyline[i].point);
        if (status == IW_SUCCESS)
            status = knots.Add(polyline[i].t);
        if (status == IW_SUCCESS)
            status = multiplicities.Add(i == 0 || i + 1 == polyline.size() ? 2 : 1);
        if (status != IW_SUCCESS)
            return status;
    }
    return IwBSplineCurve::CreateCanonical(context, 3, 1, points, knots, multiplicities, nullptr,
                                           piece);
}

} // namespace

long IwSurface::CreateParallelProjectionCurves(const IwContext& context, const IwExtent2d& domain,
                                               const IwCurve& curve, const IwVector3d& direction,
                                               const double* /*angleTolerance*/,
                                               const double* tolerance, const double* /*maxLength*/,
                                               IwTA<IwCurve*>& curves,
                                               IwTA<IwCurve*>* uvCurves) const {
    if (const long injected = nmtlib::InjectedStatus("IwSurface::CreateParallelProjectionCurves");
        injected != IW_SUCCESS)
        return injected;
    const IwExtent1d interval = curve.GetNaturalInterval();
    if (direction.Length() <= 1e-12 || domain.IsEmpty() || tolerance == nullptr ||
        !(*tolerance > 0.0) || uvCurves != nullptr || !(interval.GetMax() > interval.GetMin()))
        return IW_ERR_GENERAL;
    const Projector projector(*this, domain, curve, direction, *tolerance);
    std::vector<double> steps;
    if (const long status = Steps(curve, interval, steps); status != IW_SUCCESS)
        return status;
    std::vector<Track> tracks;
    if (const long status = FindTracks(projector, steps, tracks); status != IW_SUCCESS)
        return status;
    IwTA<IwCurve*> pieces;
    long status = IW_SUCCESS;
    for (const Track& track : tracks) {
        if (track.size() < 2)
            continue;
        IwBSplineCurve* piece = nullptr;
        if (status = FitTrack(context, projector, track, piece); status != IW_SUCCESS)
            break;
        if (status = pieces.Add(piece); status != IW_SUCCESS) {
            delete piece;
            break;
        }
    }
    if (status == IW_SUCCESS)
        status = curves.SetCapacity(curves.GetSize() + pieces.GetSize());
    if (status != IW_SUCCESS) {
        for (unsigned long i = 0; i < pieces.GetSize(); ++i)
            delete pieces[i];
        return status;
    }
    for (unsigned long i = 0; i < pieces.GetSize(); ++i)
        curves.Add(pieces[i]);
    return IW_SUCCESS;
}
