#include "tess_boundary.h"

#include "IwBrep.h"
#include "IwCurve.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwLoopuse.h"
#include "IwSurface.h"
#include "IwVertex.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace nmtlib {
namespace {

// Pieces longer than the driver's length are cut into equal parts.
long SplitLongPieces(const IwCurve& curve, double maxLength, EdgeSamples& samples) {
    if (!(maxLength > 0))
        return IW_SUCCESS;
    EdgeSamples split;
    for (std::size_t i = 0; i + 1 < samples.points.size(); ++i) {
        split.parameters.push_back(samples.parameters[i]);
        split.points.push_back(samples.points[i]);
        const double length = samples.points[i].DistanceBetween(samples.points[i + 1]);
        const auto parts = static_cast<long>(std::min(std::ceil(length / maxLength), 1e5));
        for (long k = 1; k < parts; ++k) {
            const double t = samples.parameters[i] +
                             (samples.parameters[i + 1] - samples.parameters[i]) * k / parts;
            IwVector3d point;
            if (const long status = curve.EvaluatePoint(t, point); status != IW_SUCCESS)
                return status;
            split.parameters.push_back(t);
            split.points.push_back(point);
        }
    }
    split.parameters.push_back(samples.parameters.back());
    split.points.push_back(samples.points.back());
    samples = std::move(split);
    return IW_SUCCESS;
}

// The trim curve that puts use into the parameter plane: its own, its mate's, or (into made)
// the edge dropped onto surface.
long UseTrimCurve(const IwEdgeuse& use, const IwSurface& surface, const IwCurve*& curve,
                  std::unique_ptr<IwCurve>& made) {
    curve = use.GetUVTrimCurvePointer();
    if (curve == nullptr && use.GetMate() != nullptr)
        curve = use.GetMate()->GetUVTrimCurvePointer();
    if (curve != nullptr)
        return IW_SUCCESS;
    double deviation = 0.0;
    IwCurve* dropped = nullptr;
    const long status = use.CreateUVTrimCurve(&surface, deviation, dropped);
    made.reset(dropped);
    curve = dropped;
    return status;
}

// The surface point over a trim curve's point: its point uv of the plane, the surface point,
// the direction in which that moves as the curve's parameter grows, and its distance from the
// sample being matched.
struct TrimPoint {
    IwVector2d uv;
    IwVector3d point;
    IwVector3d along;
    double distance = 0.0;
};

long EvaluateTrimPoint(const IwCurve& curve, const IwSurface& surface, double t,
                       const IwVector3d& target, TrimPoint& out) {
    IwVector3d onCurve[2];
    if (const long status = curve.Evaluate(t, 1, 0, onCurve); status != IW_SUCCESS)
        return status;
    out.uv = {onCurve[0].x, onCurve[0].y};
    IwVector3d du;
    IwVector3d dv;
    if (const long status = surface.Evaluate1stDerivatives(out.uv, out.point, du, dv);
        status != IW_SUCCESS)
        return status;
    out.distance = out.point.DistanceBetween(target);
    out.along = du * onCurve[1].x + dv * onCurve[1].y;
    return IW_SUCCESS;
}

// The share of the model tolerance within which a sample counts as at its place.
constexpr double kMatchShare = 1e-3;

// The trim curve's parameter within [low, high], from t, whose surface point lies nearest to
// target, and its point uv of the plane. A trim curve need not run at its edge's pace (a curve
// on a surface read from a file seldom does): the edge's share of its interval then puts a
// sample beside its place, and a corner whose parameters and model point disagree makes the
// polygons over it split without end. A sample within tolerance of its place is kept;
// otherwise Gauss-Newton steps along the curve, each kept only where it brings the point nearer.
// The caller's tolerance is a small share of the model's: a sample left a tolerance away still
// stands beside polygons far smaller than that (a small face).
long MatchSample(const IwCurve& curve, const IwSurface& surface, const IwVector3d& target,
                 double low, double high, double tolerance, double& t, IwVector2d& uv) {
    TrimPoint here;
    if (const long status = EvaluateTrimPoint(curve, surface, t, target, here);
        status != IW_SUCCESS)
        return status;
    for (int iteration = 0; iteration < 32 && here.distance > tolerance; ++iteration) {
        const double speed = here.along.LengthSquared();
        if (!(speed > 0))
            break;
        const double step = (target - here.point).Dot(here.along) / speed;
        bool moved = false;
        for (double share = 1.0; share > 1e-6 && !moved; share *= 0.5) {
            const double next = std::clamp(t + step * share, low, high);
            if (next == t)
                break;
            TrimPoint there;
            if (const long status = EvaluateTrimPoint(curve, surface, next, target, there);
                status != IW_SUCCESS)
                return status;
            if (there.distance < here.distance) {
                moved = true;
                t = next;
                here = there;
            }
        }
        if (!moved)
            break;
    }
    uv = here.uv;
    return IW_SUCCESS;
}

// Appends the samples of use's edge, put into the plane by its trim curve (which runs along the
// edge, its interval matched to the edge's), in the use's running order. The edge's ends take the
// curve's ends; each sample between them the curve's point nearest to it, beyond the one before.
long AppendUse(const IwEdgeuse& use, const IwSurface& surface, const EdgeSamples& samples,
               double tolerance, std::vector<TessVertex>& loop) {
    const IwCurve* curve = nullptr;
    std::unique_ptr<IwCurve> made;
    if (const long status = UseTrimCurve(use, surface, curve, made); status != IW_SUCCESS)
        return status;
    const IwExtent1d edgeInterval = use.GetEdge()->GetInterval();
    const IwExtent1d curveInterval = curve->GetNaturalInterval();
    const std::size_t first = loop.size();
    double low = curveInterval.GetMin();
    for (std::size_t i = 0; i < samples.points.size(); ++i) {
        const double share =
            (samples.parameters[i] - edgeInterval.GetMin()) / edgeInterval.GetLength();
        double t = std::max(curveInterval.Evaluate(share), low);
        IwVector2d uv;
        if (i == 0 || i + 1 == samples.points.size()) {
            IwVector3d end;
            if (const long status = curve->EvaluatePoint(t, end); status != IW_SUCCESS)
                return status;
            uv = {end.x, end.y};
        } else if (const long status =
                       MatchSample(*curve, surface, samples.points[i], low, curveInterval.GetMax(),
                                   kMatchShare * tolerance, t, uv);
                   status != IW_SUCCESS) {
            return status;
        }
        low = t;
        loop.push_back({uv, samples.points[i], {}});
    }
    if (use.GetOrientation() == IW_OT_OPPOSITE)
        std::reverse(loop.begin() + static_cast<std::ptrdiff_t>(first), loop.end());
    return IW_SUCCESS;
}

// Drops each point that repeats the one kept before it (cyclically) in the plane, in place.
void DropRepeats(std::vector<TessVertex>& loop, double slack) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < loop.size(); ++i)
        if (kept == 0 || loop[kept - 1].uv.DistanceBetween(loop[i].uv) > slack)
            loop[kept++] = loop[i];
    loop.resize(kept);
    while (loop.size() > 1 && loop.back().uv.DistanceBetween(loop.front().uv) <= slack)
        loop.pop_back();
}

// How far point lies from onSurface, the surface's point at uv, along the surface: the offset
// less its part along the surface's normal there, as a tolerant vertex may stand off the surface
// above the point where its edges' trim curves end. The whole offset where there is no normal.
double OffsetAlongSurface(const IwSurface& surface, const IwVector2d& uv,
                          const IwVector3d& onSurface, const IwVector3d& point) {
    IwVector3d offset = point - onSurface;
    IwVector3d normal;
    if (surface.EvaluateNormal(uv, 0, 0, normal) == IW_SUCCESS)
        offset = offset - normal * offset.Dot(normal);
    return offset.Length();
}

// Whether the straight join from a to b in the plane is a collapsed side of the surface: a
// short join, or one whose ends are one model point, lying on the surface where a does (or
// above it), and whose middle lies there too.
long IsCollapsedJoin(const IwSurface& surface, const TessVertex& a, const TessVertex& b,
                     double slack, double tolerance, bool& collapsed) {
    collapsed = true;
    if (a.uv.DistanceBetween(b.uv) <= slack)
        return IW_SUCCESS;
    IwVector3d middle;
    IwVector3d onSurface;
    if (const long status = surface.EvaluatePoint((a.uv + b.uv) * 0.5, middle);
        status != IW_SUCCESS)
        return status;
    if (const long status = surface.EvaluatePoint(a.uv, onSurface); status != IW_SUCCESS)
        return status;
    collapsed = a.point.DistanceBetween(b.point) <= tolerance &&
                OffsetAlongSurface(surface, a.uv, onSurface, a.point) <= tolerance &&
                middle.DistanceBetween(onSurface) <= tolerance;
    return IW_SUCCESS;
}

// The mean length in the plane of the pieces between samples.
double MeanStep(const std::vector<std::vector<TessVertex>>& runs) {
    double length = 0.0;
    std::size_t pieces = 0;
    for (const auto& run : runs)
        for (std::size_t i = 0; i + 1 < run.size(); ++i, ++pieces)
            length += run[i].uv.DistanceBetween(run[i + 1].uv);
    return pieces > 0 ? length / static_cast<double>(pieces) : 0.0;
}

// Corners along a collapsed side from end to next (both left out), about step apart in the
// plane, all at the side's one model point: polygons meeting the side then reach it where
// they lie, not at one far corner of it.
void FillCollapsedSide(const TessVertex& end, const TessVertex& next, double step,
                       std::vector<TessVertex>& loop) {
    const double length = end.uv.DistanceBetween(next.uv);
    if (!(step > 0) || !(length > step))
        return;
    const auto pieces = static_cast<long>(std::min(std::round(length / step), 1e4));
    for (long k = 1; k < pieces; ++k)
        loop.push_back({end.uv + (next.uv - end.uv) * (static_cast<double>(k) / pieces),
                        end.point,
                        {},
                        false});
}

// Where the pieces p0 p1 and q0 q1 of the plane cross strictly inside both: the share of the
// way along the first, or -1 when they do not.
double Crossing(const IwVector2d& p0, const IwVector2d& p1, const IwVector2d& q0,
                const IwVector2d& q1) {
    const IwVector2d d = p1 - p0;
    const IwVector2d e = q1 - q0;
    const double denominator = d.x * e.y - d.y * e.x;
    if (denominator == 0.0)
        return -1.0;
    const IwVector2d w = q0 - p0;
    const double s = (w.x * e.y - w.y * e.x) / denominator;
    const double t = (w.x * d.y - w.y * d.x) / denominator;
    return s > 0 && s < 1 && t > 0 && t < 1 ? s : -1.0;
}

// Two edges that meet at a sharp corner (one running into the corner almost along the other)
// can cross each other just before it once they are put into the plane, their trim curves
// being exact only to within a tolerance: the loop then wraps round a thin sliver outside the
// face, which no triangle can fill rightly. Where the last pieces of before cross the first
// pieces of after, both are cut at the crossing farthest from the corner, which ends the one
// and starts the other; the corner's sliver is left out.
void CutCornerCrossing(std::vector<TessVertex>& before, std::vector<TessVertex>& after) {
    // How many pieces on either side of a corner are looked at.
    constexpr std::size_t kReach = 64;
    if (before.size() < 2 || after.size() < 2)
        return;
    // At most half of each run's pieces (rounded up): the rest lie nearer the corner at the
    // run's other end, which in a loop of two edges is the loop's other joint.
    const std::size_t first = before.size() - 1 - std::min(kReach, before.size() / 2);
    const std::size_t last = std::min(kReach, after.size() / 2);
    for (std::size_t i = first; i + 1 < before.size(); ++i)
        for (std::size_t j = last; j-- > 0;) {
            const double s = Crossing(before[i].uv, before[i + 1].uv, after[j].uv, after[j + 1].uv);
            if (s < 0)
                continue;
            TessVertex cut;
            cut.uv = before[i].uv + (before[i + 1].uv - before[i].uv) * s;
            cut.point = before[i].point + (before[i + 1].point - before[i].point) * s;
            before.resize(i + 1);
            before.push_back(cut);
            after.erase(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(j + 1));
            after.insert(after.begin(), cut);
            return;
        }
}

} // namespace

long SampleEdge(const IwEdge& edge, const IwCurveTessDriver& driver, EdgeSamples& samples) {
    const IwCurve* curve = edge.GetCurve();
    const IwExtent1d interval = edge.GetInterval();
    if (curve == nullptr || !(interval.GetLength() > 0))
        return IW_ERR_GENERAL;
    // A closed edge needs corners between its ends to bound anything.
    const unsigned long minimum = edge.GetStartVertex() == edge.GetEndVertex() ? 3 : 1;
    IwTA<double> parameters;
    IwTA<IwVector3d> points;
    if (const long status =
            curve->Tessellate(interval, driver.GetChordHeight(), driver.GetAngleDegrees(), minimum,
                              &parameters, points);
        status != IW_SUCCESS)
        return status;
    samples.parameters.assign(parameters.GetData(), parameters.GetData() + parameters.GetSize());
    samples.points.assign(points.GetData(), points.GetData() + points.GetSize());
    if (const long status = SplitLongPieces(*curve, driver.GetMaxLength(), samples);
        status != IW_SUCCESS)
        return status;
    if (edge.GetStartVertex() != nullptr)
        samples.points.front() = edge.GetStartVertex()->GetPoint();
    if (edge.GetEndVertex() != nullptr)
        samples.points.back() = edge.GetEndVertex()->GetPoint();
    return IW_SUCCESS;
}

long TraceFaceLoops(const IwFace& face, const std::unordered_map<const IwEdge*, EdgeSamples>& edges,
                    std::vector<std::vector<TessVertex>>& loops, const char*& failure) {
    const IwSurface* surface = face.GetSurface();
    if (surface == nullptr) {
        failure = "the face has no surface";
        return IW_ERR_GENERAL;
    }
    const IwExtent2d domain = surface->GetNaturalUVDomain();
    const double slack = 1e-9 * (1.0 + domain.GetMax().DistanceBetween(domain.GetMin()));
    const IwBrep* brep = face.GetBrep();
    const double tolerance =
        std::max({face.GetTolerance(), brep != nullptr ? brep->GetTolerance() : 0.0, 1e-9});
    failure = "its loops could not be listed";
    IwTA<IwLoopuse*> loopuses;
    if (const long status = face.GetUpwardLoopuses(loopuses); status != IW_SUCCESS)
        return status;
    for (unsigned long l = 0; l < loopuses.GetSize(); ++l) {
        IwTA<IwEdgeuse*> uses;
        if (const long status = loopuses[l]->GetEdgeuses(uses); status != IW_SUCCESS)
            return status;
        // Each run and the loop get their room at once: a face makes several of them.
        std::vector<std::vector<TessVertex>> runs;
        runs.reserve(uses.GetSize());
        // The tolerance of the vertex each run starts at: a tolerant vertex stands for every
        // point within it, so the runs meeting there may end anywhere within it.
        std::vector<double> startTolerances;
        startTolerances.reserve(uses.GetSize());
        std::size_t corners = 0;
        for (unsigned long u = 0; u < uses.GetSize(); ++u) {
            if (uses[u]->GetEdge() == nullptr)
                continue;
            const auto found = edges.find(uses[u]->GetEdge());
            if (found == edges.end()) {
                failure = "an edge of its loops was not sampled";
                return IW_ERR_GENERAL;
            }
            runs.emplace_back().reserve(found->second.points.size());
            if (const long status =
                    AppendUse(*uses[u], *surface, found->second, tolerance, runs.back());
                status != IW_SUCCESS) {
                failure = "an edge of its loops could not be put into the parameter plane";
                return status;
            }
            corners += runs.back().size();
            const IwVertex* start = uses[u]->GetStartVertex();
            startTolerances.push_back(start != nullptr ? start->GetTolerance() : 0.0);
        }
        if (runs.size() > 1)
            for (std::size_t r = 0; r < runs.size(); ++r)
                CutCornerCrossing(runs[r], runs[(r + 1) % runs.size()]);
        std::vector<TessVertex> loop;
        loop.reserve(corners + runs.size());
        const double step = MeanStep(runs);
        for (std::size_t r = 0; r < runs.size(); ++r) {
            loop.insert(loop.end(), runs[r].begin(), runs[r].end());
            const TessVertex& end = runs[r].back();
            const std::size_t following = (r + 1) % runs.size();
            const TessVertex& next = runs[following].front();
            bool collapsed = true;
            if (const long status = IsCollapsedJoin(
                    *surface, end, next, slack, tolerance + startTolerances[following], collapsed);
                status != IW_SUCCESS) {
                failure = "the surface could not be evaluated between two edges";
                return status;
            }
            if (!collapsed) {
                failure = "its loops do not close in the parameter plane";
                return IW_ERR_GENERAL;
            }
            FillCollapsedSide(end, next, step, loop);
        }
        DropRepeats(loop, slack);
        if (loop.size() >= 3)
            loops.push_back(std::move(loop));
    }
    if (loops.empty()) {
        failure = "it has no loop of three corners or more in the parameter plane";
        return IW_ERR_GENERAL;
    }
    failure = nullptr;
    return IW_SUCCESS;
}

} // namespace nmtlib
