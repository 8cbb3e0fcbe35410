#include "curve_point.h"

#include "IwCurve.h"
#include "IwFaultInjection.h"
#include "root_find.h"
#include "sampling.h"

#include <algorithm>
#include <cmath>

namespace {

// A candidate nearest point: a local minimum of the distance, or an end of the interval. A foot
// is an interior perpendicular foot or an end whose foot lies outside by at most the tolerance.
struct Candidate {
    IwCurveSolution solution;
    bool isFoot;
};

struct Sample {
    double t;
    IwVector3d point;
    double slope; // (C(t) - P) . C'(t): negative while the distance falls
    double speed; // |C'(t)|
    // The slope with the tangent of the span below t: at a knot where the tangent breaks, the
    // distance may fall into t from below and rise beyond it.
    double slopeBelow;
};

// The sample at t; the tangent from below is evaluated apart only at a knot (atBreak), as
// everywhere else it is the tangent itself.
long SampleAt(const IwCurve& curve, const IwVector3d& target, double t, bool atBreak,
              Sample& sample) {
    IwVector3d tangent;
    sample.t = t;
    if (atBreak) {
        if (const long status = nmtlib::PointAndTangent(curve, t, sample.point, tangent, 1);
            status != IW_SUCCESS)
            return status;
        sample.slopeBelow = (sample.point - target).Dot(tangent);
    }
    const long status = nmtlib::PointAndTangent(curve, t, sample.point, tangent);
    sample.slope = (sample.point - target).Dot(tangent);
    sample.speed = tangent.Length();
    if (!atBreak)
        sample.slopeBelow = sample.slope;
    return status;
}

Candidate MakeCandidate(const Sample& sample, const IwVector3d& target, bool isFoot) {
    return {{sample.t, sample.point, sample.point.DistanceBetween(target)}, isFoot};
}

// An end is a foot when the distance grows away from it into the interval (its neighbouring
// sample is no nearer) and the perpendicular's foot lies outward beyond it by at most the
// tolerance, measured in model space along the curve; outward is +1 at the interval's end and -1
// at its start.
bool EndIsFoot(const Sample& end, const Sample& neighbour, const IwVector3d& target, double outward,
               double tolerance) {
    if (neighbour.point.DistanceBetween(target) < end.point.DistanceBetween(target))
        return false;
    const double beyond = -outward * end.slope;
    return beyond <= 0 || (end.speed > 0 && beyond / end.speed <= tolerance);
}

// Every local minimum of the distance from target over interval, with both ends: the feet found
// between samples, and the corners at knots where a tangent break turns the falling distance into
// a rising one (feet too: the distance is least there).
long FindCandidates(const IwCurve& curve, const IwExtent1d& interval, const IwVector3d& target,
                    double requested, std::vector<Candidate>& candidates) {
    const double tolerance = std::max(requested, 1e-9 * (1.0 + target.Length()));
    std::vector<double> breaks;
    if (const long status = nmtlib::CurveBreaks(curve, interval, breaks); status != IW_SUCCESS)
        return status;
    const std::vector<double> parameters =
        nmtlib::SpreadOverSpans(breaks, nmtlib::SamplesPerSpan(breaks, 8, 64));
    // The samples are taken in turn and two are kept, the current and the next: room for all of
    // a long curve's samples would be taken from the system and given back on every call.
    const auto sampleAt = [&](std::size_t i, Sample& sample) {
        return SampleAt(curve, target, parameters[i],
                        std::binary_search(breaks.begin(), breaks.end(), parameters[i]), sample);
    };
    Sample current;
    Sample next;
    if (const long status = sampleAt(0, current); status != IW_SUCCESS)
        return status;
    if (const long status = sampleAt(1, next); status != IW_SUCCESS)
        return status;
    candidates.clear();
    candidates.push_back(
        MakeCandidate(current, target, EndIsFoot(current, next, target, -1.0, tolerance)));
    long failure = IW_SUCCESS;
    auto slope = [&](double t, double& value) {
        Sample sample;
        failure = SampleAt(curve, target, t, false, sample);
        value = sample.slope;
        return failure == IW_SUCCESS;
    };
    for (std::size_t i = 0; i + 1 < parameters.size(); ++i) {
        if (i > 0) {
            current = next;
            if (const long status = sampleAt(i + 1, next); status != IW_SUCCESS)
                return status;
            if (current.slopeBelow < 0 && current.slope > 0)
                candidates.push_back(MakeCandidate(current, target, true));
        }
        if (!(current.slope < 0 && next.slopeBelow >= 0))
            continue;
        double t = 0.0;
        if (!nmtlib::FindRoot(slope, current.t, next.t, current.slope, next.slopeBelow, t))
            return failure;
        Sample foot;
        if (const long status = SampleAt(curve, target, t, false, foot); status != IW_SUCCESS)
            return status;
        candidates.push_back(MakeCandidate(foot, target, true));
    }
    candidates.push_back(
        MakeCandidate(next, target, EndIsFoot(next, current, target, 1.0, tolerance)));
    // A root found at a sample or an end meets the same point twice: keep one, a foot if
    // either was.
    const double span = interval.GetLength();
    std::vector<Candidate> distinct;
    for (const Candidate& candidate : candidates) {
        if (!distinct.empty() &&
            std::abs(distinct.back().solution.t - candidate.solution.t) <= 1e-12 * (1.0 + span)) {
            distinct.back().isFoot = distinct.back().isFoot || candidate.isFoot;
            continue;
        }
        distinct.push_back(candidate);
    }
    candidates.swap(distinct);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) {
                         return a.solution.distance < b.solution.distance;
                     });
    return IW_SUCCESS;
}

// A foot on curve over interval near the sample nearest target, found by Gauss-Newton steps
// (exact for a point on the curve, where the residual vanishes): the nearest point met on the
// way, its parameter and distance.
long NearbyFoot(const IwCurve& curve, const IwExtent1d& interval, const IwVector3d& target,
                double& t, double& distance) {
    constexpr int kSteps = 8;
    std::vector<double> breaks;
    if (const long status = nmtlib::CurveBreaks(curve, interval, breaks); status != IW_SUCCESS)
        return status;
    distance = -1.0;
    const auto keep = [&](double at, const IwVector3d& p) {
        if (distance < 0 || p.DistanceBetween(target) < distance) {
            distance = p.DistanceBetween(target);
            t = at;
        }
    };
    for (const double s : nmtlib::SpreadOverSpans(breaks, 2)) {
        IwVector3d p;
        if (const long status = curve.EvaluatePoint(s, p); status != IW_SUCCESS)
            return status;
        keep(s, p);
    }
    double at = t;
    for (int step = 0; step < kSteps; ++step) {
        IwVector3d p;
        IwVector3d tangent;
        if (const long status = nmtlib::PointAndTangent(curve, at, p, tangent);
            status != IW_SUCCESS)
            return status;
        keep(at, p);
        const double speed = tangent.Dot(tangent);
        if (!(speed > 0))
            break;
        const double next = std::clamp(at - (p - target).Dot(tangent) / speed, interval.GetMin(),
                                       interval.GetMax());
        if (next == at)
            break;
        at = next;
    }
    return IW_SUCCESS;
}

} // namespace

long IwCurve::DropPoint(const IwExtent1d& interval, const IwVector3d& point, double tolerance,
                        bool& found, double& t, double& distance) const {
    if (const long injected = nmtlib::InjectedStatus("IwCurve::DropPoint"); injected != IW_SUCCESS)
        return injected;
    if (!(tolerance >= 0))
        return IW_ERR_GENERAL;
    std::vector<Candidate> candidates;
    if (const long status = FindCandidates(*this, interval, point, tolerance, candidates);
        status != IW_SUCCESS)
        return status;
    found = candidates.front().isFoot;
    t = candidates.front().solution.t;
    distance = candidates.front().solution.distance;
    return IW_SUCCESS;
}

long IwCurve::GlobalPointSolve(const IwExtent1d& interval, IwSolverOperationType operation,
                               const IwVector3d& point, double tolerance, IwSolutionRequest request,
                               IwTA<IwCurveSolution>& solutions) const {
    if (const long injected = nmtlib::InjectedStatus("IwCurve::GlobalPointSolve");
        injected != IW_SUCCESS)
        return injected;
    if (operation != IW_SO_PERPENDICULAR_FEET || !(tolerance >= 0))
        return IW_ERR_GENERAL;
    std::vector<Candidate> candidates;
    if (const long status = FindCandidates(*this, interval, point, tolerance, candidates);
        status != IW_SUCCESS)
        return status;
    IwTA<IwCurveSolution> feet;
    for (const Candidate& candidate : candidates) {
        if (!candidate.isFoot)
            continue;
        if (const long status = feet.Add(candidate.solution); status != IW_SUCCESS)
            return status;
        if (request == IW_SR_NEAREST)
            break;
    }
    solutions = std::move(feet);
    return IW_SUCCESS;
}

long nmtlib::PointOnCurve(const IwCurve& curve, const IwExtent1d& interval, const IwVector3d& point,
                          double tolerance, double& t, double& distance) {
    if (NearbyFoot(curve, interval, point, t, distance) == IW_SUCCESS && distance <= tolerance)
        return IW_SUCCESS;
    bool found = false;
    return curve.DropPoint(interval, point, tolerance, found, t, distance);
}
