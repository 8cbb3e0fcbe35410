// The point of a curve nearest to a given point.
#include "nlib/curve_point.h"
#include "derivatives.h"
#include "record_check.h"
#include "status.h"
#include "vec.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Samples per span and degree: enough to separate the local minima of the distance of a
// well-shaped span.
constexpr int kSamplesPerDegree = 4;
constexpr int kMaxSteps = 100;

struct Candidate {
    double t;
    double distance;
    point foot;
};

// The point and its first two derivatives at t, from above except at the end of the range.
bool evaluate(const curve* c, double t, double end, point* ders) {
    return nlib::curveDerivatives(c, t, t < end ? 2 : 1, 2, ders) == NLIB_OK;
}

// Newton steps on the derivative of |C - p|^2 / 2 from at (whose distance and foot are set),
// kept inside [a, b] and halved while they do not bring the point closer. False when the curve
// cannot be evaluated.
bool descend(const curve* c, const point& p, double a, double b, double settled, Candidate& at) {
    point d[3];
    for (int step = 0; step < kMaxSteps; ++step) {
        if (!evaluate(c, at.t, b, d))
            return false;
        const point e = nlib::sub(d[0], p);
        const double g = nlib::dot(e, d[1]);
        const double h = nlib::dot(d[1], d[1]) + nlib::dot(e, d[2]);
        // Where the curvature term makes the step point uphill, go down the gradient instead.
        double dt = h > 0.0 ? -g / h : (g > 0.0 ? a - at.t : b - at.t);
        bool closer = false;
        for (int halving = 0; halving < 40 && !closer && dt != 0.0; ++halving) {
            const double next = std::clamp(at.t + dt, a, b);
            if (!evaluate(c, next, b, d))
                return false;
            const double distance = nlib::length(nlib::sub(d[0], p));
            closer = distance < at.distance;
            if (closer) {
                dt = next - at.t;
                at = {next, distance, d[0]};
            } else {
                dt /= 2.0;
            }
        }
        if (!closer || std::fabs(dt) <= settled)
            return true;
    }
    return true;
}

} // namespace

short U_inigcp(gcprecord* record) {
    if (record == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "U_INIGCP");
    record->distance = -1.0;
    record->starts = 0;
    return NLIB_OK;
}

short N_gprgcp(const curve* c, const point* p, double radius, double tolerance,
               double parameterTolerance, gcprecord* record, double* t, point* foot, short* found,
               stacks*) {
    if (p == nullptr || record == nullptr || t == nullptr || foot == nullptr || found == nullptr ||
        !nlib::finitePoint(*p) || !nlib::finite(radius) || !(tolerance > 0.0) ||
        !(parameterTolerance > 0.0) || !nlib::finite(tolerance) ||
        !nlib::finite(parameterTolerance))
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_GPRGCP");
    if (short status = nlib::checkCurve(c))
        return nlib::fail(status, "N_GPRGCP");
    const double a = c->knots[c->degree];
    const double b = c->knots[c->maxPoint + 1];
    const int perSpan = kSamplesPerDegree * (c->degree + 1);

    // Samples over every span of non-zero length; each sample nearer than both of its neighbours
    // (or at an end of the range and nearer than its one neighbour) starts a refinement.
    std::vector<Candidate> samples;
    point d[3];
    for (long k = c->degree; k <= c->maxPoint; ++k) {
        const double lo = c->knots[k];
        const double hi = c->knots[k + 1];
        if (!(hi > lo))
            continue;
        for (int i = samples.empty() ? 0 : 1; i <= perSpan; ++i) {
            const double s = i == perSpan ? hi : lo + (hi - lo) * i / perSpan;
            if (!evaluate(c, s, b, d))
                return nlib::fail(NLIB_DEGENERATE, "N_GPRGCP");
            samples.push_back({s, nlib::length(nlib::sub(d[0], *p)), d[0]});
        }
    }
    const double settled = parameterTolerance * (b - a);
    Candidate best = samples.front();
    record->starts = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const bool belowLeft = i == 0 || samples[i].distance <= samples[i - 1].distance;
        const bool belowRight =
            i + 1 == samples.size() || samples[i].distance <= samples[i + 1].distance;
        if (!belowLeft || !belowRight)
            continue;
        Candidate refined = samples[i];
        if (!descend(c, *p, a, b, settled, refined))
            return nlib::fail(NLIB_DEGENERATE, "N_GPRGCP");
        ++record->starts;
        if (refined.distance < best.distance)
            best = refined;
    }
    *t = best.t;
    *foot = best.foot;
    record->distance = best.distance;
    *found = radius < 0.0 || best.distance <= radius ? 1 : 0;
    return NLIB_OK;
}
