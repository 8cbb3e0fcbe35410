// Arc length of curves: Gauss-Legendre integration of the speed over pieces
// cut at the knots, and the parameter at which a share of the length is
// reached.
#include "derivatives.h"
#include "nlib/approximation.h"
#include "record_check.h"
#include "status.h"
#include "vec.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Five-point Gauss-Legendre nodes on [-1, 1] and their weights.
constexpr double kNodes[5] = {-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831,
                              0.9061798459386640};
constexpr double kWeights[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889,
                                0.4786286704993665, 0.2369268850561891};

// The length of c between a and b, which lie in one piece.
short pieceLength(const curve* c, double a, double b, double& length) {
    length = 0.0;
    // The nodes are mapped from [-1, 1] onto [a, b], which is why the weighted sum of speeds is
    // scaled by half the width at the end.
    const double half = 0.5 * (b - a);
    const double middle = 0.5 * (a + b);
    for (int i = 0; i < 5; ++i) {
        point ders[2];
        if (short status = nlib::curveDerivatives(c, middle + half * kNodes[i], 1, 1, ders))
            return status;
        length += kWeights[i] * nlib::length(ders[1]);
    }
    length *= half;
    return NLIB_OK;
}

// The piece ends: the range cut into pieces of at most step times its length
// and at every knot inside it.
std::vector<double> pieceEnds(const curve* c, double step) {
    const double start = c->knots[c->degree];
    const double end = c->knots[c->maxPoint + 1];
    // Rounding up keeps pieces within step: 0.3 gives 4 pieces, each a quarter of the range.
    const long count = std::max(1L, static_cast<long>(std::ceil(1.0 / step)));
    std::vector<double> ends;
    for (long i = 0; i <= count; ++i)
        ends.push_back(i == count ? end : start + (end - start) * static_cast<double>(i) / count);
    // The speed may lose smoothness at a knot, which would spoil the quadrature, so no piece may
    // straddle one. Repeated knots collapse in the unique call below.
    for (long i = c->degree + 1; i <= c->maxPoint; ++i) {
        if (c->knots[i] > start && c->knots[i] < end)
            ends.push_back(c->knots[i]);
    }
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    return ends;
}

} // namespace

// *length is read as well as written: a negative value asks for the curve's total length, any
// other is the length the fraction is taken of. It must therefore be set to a finite number before
// the call.
short N_gprpal(const curve* c, double fraction, double step, double tolerance, short method,
               double* length, double* parameter) {
    if (length == nullptr || parameter == nullptr || method != 2 || !nlib::finite(fraction) ||
        fraction < -1e-12 || fraction > 1.0 + 1e-12 || !(step > 0.0) || step > 1.0 ||
        !(tolerance > 0.0) || !nlib::finite(*length))
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_GPRPAL");
    if (short status = nlib::checkCurve(c))
        return nlib::fail(status, "N_GPRPAL");
    // The floor on step caps the uniform cuts at about a million.
    const std::vector<double> ends = pieceEnds(c, std::max(step, 1e-6));
    // running[i] is the length from the start to ends[i], so both arrays have the same size and
    // share an index.
    std::vector<double> running{0.0};
    for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
        double piece = 0.0;
        if (short status = pieceLength(c, ends[i], ends[i + 1], piece))
            return nlib::fail(status, "N_GPRPAL");
        running.push_back(running.back() + piece);
    }
    if (!(running.back() > nlib::nullLength))
        return nlib::fail(NLIB_DEGENERATE, "N_GPRPAL");
    if (*length < 0.0)
        *length = running.back();
    fraction = std::clamp(fraction, 0.0, 1.0);
    if (fraction == 0.0 || fraction == 1.0) {
        *parameter = fraction == 0.0 ? ends.front() : ends.back();
        return NLIB_OK;
    }
    // The cap keeps a given length longer than the curve from aiming past its end. With running 0,
    // 4, 10 and a target of 5, upper_bound finds index 2, so k = 1 and the first guess lies a
    // sixth into that piece. A target equal to the total finds no larger entry, hence the limit to
    // the last piece.
    const double target = std::min(fraction * *length, running.back());
    const std::size_t k = std::min<std::size_t>(
        std::upper_bound(running.begin(), running.end(), target) - running.begin() - 1,
        ends.size() - 2);
    // Bisection on the piece, guided by Newton steps where they stay inside.
    double low = ends[k];
    double high = ends[k + 1];
    double t = low + (high - low) * (target - running[k]) / (running[k + 1] - running[k]);
    for (int iteration = 0; iteration < 200; ++iteration) {
        double along = 0.0;
        // Integrating afresh from the piece's start uses the same rule that filled running, so the
        // miss agrees with the table at both piece ends.
        if (short status = pieceLength(c, ends[k], t, along))
            return nlib::fail(status, "N_GPRPAL");
        const double miss = running[k] + along - target;
        if (std::fabs(miss) <= 1e-12 * running.back() ||
            high - low <= 1e-15 * (ends.back() - ends.front()))
            break;
        (miss > 0.0 ? high : low) = t;
        point ders[2];
        nlib::curveDerivatives(c, t, 1, 1, ders);
        const double speed = nlib::length(ders[1]);
        // Speed is the derivative of length, which gives the Newton step. At zero speed the value
        // low fails the strict test below and forces a bisection.
        const double newton = speed > 0.0 ? t - miss / speed : low;
        t = newton > low && newton < high ? newton : 0.5 * (low + high);
    }
    // The loop can also end on a collapsed bracket or spent iterations, so the result is measured
    // again, here against the caller's absolute tolerance. On failure *parameter stays untouched,
    // though *length may already hold the total.
    double along = 0.0;
    pieceLength(c, ends[k], t, along);
    if (std::fabs(running[k] + along - target) > tolerance)
        return nlib::fail(NLIB_DEGENERATE, "N_GPRPAL");
    *parameter = t;
    return NLIB_OK;
}
