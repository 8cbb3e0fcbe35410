/*
 * Turns a curve into a polyline that follows it within a chord height and an angle bound. The
 * interval is first cut at the curve's breaks and each span into equal shares of the minimum
 * segment count; the pieces between these starting samples are then halved recursively until they
 * meet the bounds or a depth limit. Samples are gathered in order of parameter, and the caller's
 * arrays are replaced at the very end, so a failure leaves them as they were.
 */
#include "IwCurve.h"
#include "IwFaultInjection.h"
#include "sampling.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A point of the tessellation with the tangents of the pieces that end and start there (they
// differ at a kink).
struct Sample {
    double t;
    IwVector3d point;
    IwVector3d tangentBelow;
    IwVector3d tangent;
};

// The sample at t; the tangent from below is taken apart only at a break of the curve (breaks
// increasing), the one place where it may differ.
long SampleAt(const IwCurve& curve, const std::vector<double>& breaks, double t, Sample& sample) {
    sample.t = t;
    if (const long status = nmtlib::PointAndTangent(curve, t, sample.point, sample.tangent);
        status != IW_SUCCESS)
        return status;
    // The search is by exact equality, which works because the starting samples at breaks are
    // expected to carry the break's own value.
    if (!std::binary_search(breaks.begin(), breaks.end(), t)) {
        sample.tangentBelow = sample.tangent;
        return IW_SUCCESS;
    }
    // The point from below is dropped; the sample keeps the one evaluated first.
    IwVector3d point;
    return nmtlib::PointAndTangent(curve, t, point, sample.tangentBelow, 1);
}

double AngleDegrees(const IwVector3d& a, const IwVector3d& b) {
    const double la = a.Length();
    const double lb = b.Length();
    // A vanishing tangent has no direction; answering 0 keeps it from forcing splits.
    if (!(la > 0) || !(lb > 0))
        return 0.0;
    // Rounding can push the quotient just past 1, where acos would give NaN.
    const double cosine = std::clamp(a.Dot(b) / (la * lb), -1.0, 1.0);
    return std::acos(cosine) * 180.0 / std::numbers::pi;
}

double DistanceFromSegment(const IwVector3d& p, const IwVector3d& a, const IwVector3d& b) {
    const IwVector3d ab = b - a;
    const double squared = ab.LengthSquared();
    // The clamp measures to the segment, not its endless line: from (0,0) to (10,0), the point
    // (12,0) gives f = 1.2, cut to 1, and distance 2. Coinciding ends, as on a closed piece, give
    // the distance from a.
    const double f = squared > 0 ? std::clamp((p - a).Dot(ab) / squared, 0.0, 1.0) : 0.0;
    return p.DistanceBetween(a + ab * f);
}

// Splits the piece from s0 to s1 until it meets the bounds, appending the samples after s0.
class Refiner {
public:
    // Curve and breaks are held by reference and must outlive the refiner.
    Refiner(const IwCurve& curve, const std::vector<double>& breaks, double chordHeight,
            double angleDegrees)
        : m_curve(curve), m_breaks(breaks), m_chordHeight(chordHeight), m_angle(angleDegrees) {}

    // Expects s0 to be in out already and appends s1 last, so neighbouring pieces share their
    // joint without repeating it. The middle sample serves both as the test point and as the joint
    // of the two halves.
    long Refine(const Sample& s0, const Sample& s1, int depth, std::vector<Sample>& out) const {
        Sample middle;
        if (const long status = SampleAt(m_curve, m_breaks, 0.5 * (s0.t + s1.t), middle);
            status != IW_SUCCESS)
            return status;
        // Depth 12 caps one starting piece at 4096 segments, so a bound that can't be met still
        // ends.
        if (depth >= 12 || !NeedsSplit(s0, middle, s1)) {
            out.push_back(s1);
            return IW_SUCCESS;
        }
        if (const long status = Refine(s0, middle, depth + 1, out); status != IW_SUCCESS)
            return status;
        return Refine(middle, s1, depth + 1, out);
    }

private:
    // A bound of zero switches its test off; with both zero nothing is split. The angles to the
    // middle catch an S-shaped piece: tangents at 0, 40 and 0 degrees agree at the ends yet exceed
    // a bound of 30.
    bool NeedsSplit(const Sample& s0, const Sample& middle, const Sample& s1) const {
        if (m_chordHeight > 0 &&
            DistanceFromSegment(middle.point, s0.point, s1.point) > m_chordHeight)
            return true;
        return m_angle > 0 && (AngleDegrees(s0.tangent, s1.tangentBelow) > m_angle ||
                               AngleDegrees(s0.tangent, middle.tangent) > m_angle ||
                               AngleDegrees(middle.tangent, s1.tangentBelow) > m_angle);
    }

    const IwCurve& m_curve;
    const std::vector<double>& m_breaks;
    double m_chordHeight;
    double m_angle;
};

} // namespace

long IwCurve::Tessellate(const IwExtent1d& interval, double chordHeight, double angleDegrees,
                         unsigned long minimumSegments, IwTA<double>* parameters,
                         IwTA<IwVector3d>& points) const {
    if (const long injected = nmtlib::InjectedStatus("IwCurve::Tessellate"); injected != IW_SUCCESS)
        return injected;
    // Negated comparisons turn away NaN along with negative bounds.
    if (!(chordHeight >= 0) || !(angleDegrees >= 0))
        return IW_ERR_GENERAL;
    std::vector<double> breaks;
    if (const long status = nmtlib::CurveBreaks(*this, interval, breaks); status != IW_SUCCESS)
        return status;
    const auto spans = static_cast<unsigned long>(breaks.size() - 1);
    // Division rounded up: 10 segments over 4 spans ask for (10 + 3) / 4 = 3 per span. A minimum
    // of 0 still gives 1.
    const auto perSpan = static_cast<unsigned>(
        std::clamp<unsigned long>((minimumSegments + spans - 1) / spans, 1, 4096));
    std::vector<Sample> starts;
    for (const double t : nmtlib::SpreadOverSpans(breaks, perSpan)) {
        Sample sample;
        if (const long status = SampleAt(*this, breaks, t, sample); status != IW_SUCCESS)
            return status;
        starts.push_back(sample);
    }
    const Refiner refiner(*this, breaks, chordHeight, angleDegrees);
    std::vector<Sample> samples{starts.front()};
    for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
        // Two starting samples at one parameter would make a piece of no length and a doubled
        // point.
        if (starts[i + 1].t == starts[i].t)
            continue;
        if (const long status = refiner.Refine(starts[i], starts[i + 1], 0, samples);
            status != IW_SUCCESS)
            return status;
    }
    IwTA<IwVector3d> newPoints;
    IwTA<double> newParameters;
    // Room is reserved before the loop, so a shortage of memory is reported while the caller's
    // arrays are still untouched.
    if (newPoints.SetCapacity(samples.size()) != IW_SUCCESS ||
        (parameters && newParameters.SetCapacity(samples.size()) != IW_SUCCESS))
        return IW_ERR_OUT_OF_MEMORY;
    for (const Sample& sample : samples) {
        newPoints.Add(sample.point);
        if (parameters)
            newParameters.Add(sample.t);
    }
    points = std::move(newPoints);
    if (parameters)
        *parameters = std::move(newParameters);
    return IW_SUCCESS;
}
