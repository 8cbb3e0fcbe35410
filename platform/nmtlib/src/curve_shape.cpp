/*
 * Judges a curve's shape from a limited number of evaluations: whether it runs straight, stays at
 * one point, closes on itself, and how smoothly its spans join. The straightness and degeneracy
 * tests look at sample points, so a bulge between two samples goes unnoticed. The closure test
 * compares the two ends, and the continuity test visits the inner breaks. A failed evaluation
 * makes the first three answer false or 0, while the continuity test passes the status on.
 */
#include "IwCurve.h"
#include "IwFaultInjection.h"
#include "continuity.h"
#include "sampling.h"

#include <algorithm>
#include <cmath>

bool IwCurve::IsLine(unsigned long samples, double tolerance) const {
    const IwExtent1d interval = GetNaturalInterval();
    IwVector3d start;
    IwVector3d end;
    if (interval.IsEmpty() || EvaluatePoint(interval.GetMin(), start) != IW_SUCCESS ||
        EvaluatePoint(interval.GetMax(), end) != IW_SUCCESS)
        return false;
    const IwVector3d chord = end - start;
    const double length = chord.Length();
    // Written negated so that a NaN length fails too; past this point dividing by length is sound.
    if (!(length > tolerance))
        return false;
    // Two samples at least, or count - 1 below would be zero.
    const unsigned long count = std::max<unsigned long>(samples, 2);
    double previous = 0.0;
    for (unsigned long i = 0; i < count; ++i) {
        IwVector3d point;
        if (EvaluatePoint(interval.Evaluate(static_cast<double>(i) / (count - 1)), point) !=
            IW_SUCCESS)
            return false;
        // Along the chord, never turning back, and off it by at most the tolerance.
        const double along = (point - start).Dot(chord) / length;
        const double off = (point - start - chord * (along / length)).Length();
        if (off > tolerance || along < previous - tolerance || along > length + tolerance)
            return false;
        // Keeping the farthest point stops small backward steps from adding up: with tolerance
        // 0.1, heights 4, 3.95, 3.85 fail at the third, since 3.85 is below 4 - 0.1.
        previous = std::max(previous, along);
    }
    return true;
}

bool IwCurve::IsDegenerate(double tolerance) const {
    std::vector<double> breaks;
    if (nmtlib::CurveBreaks(*this, GetNaturalInterval(), breaks) != IW_SUCCESS)
        return false;
    IwVector3d start;
    if (EvaluatePoint(breaks.front(), start) != IW_SUCCESS)
        return false;
    // Each sample is measured from the start point, so two samples on opposite sides of it may lie
    // up to twice the tolerance apart.
    for (const double t : nmtlib::SpreadOverSpans(breaks, 8)) {
        IwVector3d point;
        if (EvaluatePoint(t, point) != IW_SUCCESS || point.DistanceBetween(start) > tolerance)
            return false;
    }
    return true;
}

// Returns 0 for open, 1 for closed with agreeing end tangents, 2 for closed with a kink.
int IwCurve::IsClosed(const IwExtent1d& interval, double tolerance) const {
    IwVector3d start[2];
    IwVector3d end[2];
    if (interval.IsEmpty() || Evaluate(interval.GetMin(), 1, 0, start) != IW_SUCCESS ||
        Evaluate(interval.GetMax(), 1, 1, end) != IW_SUCCESS)
        return 0;
    // Even a zero tolerance leaves room for rounding: ends 1000 from the origin get about 1e-9.
    const double margin =
        std::max(tolerance, 1e-12 * (1.0 + std::max(start[0].Length(), end[0].Length())));
    if (start[0].DistanceBetween(end[0]) > margin)
        return 0;
    return nmtlib::TangentsAgree(end[1], start[1]) ? 1 : 2;
}

long IwCurve::CalculateContinuities(IwContinuityType& continuity) const {
    if (const long injected = nmtlib::InjectedStatus("IwCurve::CalculateContinuities");
        injected != IW_SUCCESS)
        return injected;
    std::vector<double> breaks;
    if (const long status = nmtlib::CurveBreaks(*this, GetNaturalInterval(), breaks);
        status != IW_SUCCESS)
        return status;
    // A curve without inner breaks keeps this value and reports C2.
    IwContinuityType lowest = IW_CONT_C2;
    for (std::size_t i = 1; i + 1 < breaks.size(); ++i) {
        IwVector3d below[3];
        IwVector3d above[3];
        unsigned orders = 2;
        if (Evaluate(breaks[i], 2, 1, below) != IW_SUCCESS ||
            Evaluate(breaks[i], 2, 0, above) != IW_SUCCESS) {
            // Without second derivatives on both sides the joint is judged by first derivatives
            // alone; failing those too ends the call with continuity untouched.
            orders = 1;
            if (const long status = Evaluate(breaks[i], 1, 1, below); status != IW_SUCCESS)
                return status;
            if (const long status = Evaluate(breaks[i], 1, 0, above); status != IW_SUCCESS)
                return status;
        }
        lowest = std::min(lowest, nmtlib::JointContinuity(below, above, orders, below[0].Length()));
    }
    continuity = lowest;
    return IW_SUCCESS;
}
