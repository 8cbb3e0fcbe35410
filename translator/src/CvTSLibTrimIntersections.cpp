// Removal of the crossings of a trim loop: a curve looping over itself, neighbours overshooting
// each other at a corner, curves running along each other. Each crossing closes the loop off into
// two pieces; the small one is snipped away so that the loop becomes simple.

#include "CvTSLibTrimLoopShared.h"

#include "CvCommon.h"
#include "CvTSLibShared.h"

#include "IwBSplineCurve.h"
#include "iwos_ErrorMessage.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

using Curves = CvStdVector<IwBSplineCurve*>;

// Curves with more control points are not intersected with their neighbours: the intersection is
// the expensive step.
constexpr unsigned long kMostControlPoints = 50;
// A piece of a curve shorter than this in parameter is not kept.
constexpr double kShortestPart = 1e-6;

// A place on the loop: a curve and a parameter on it.
struct LoopPoint {
    unsigned curve;
    double t;
};

// A part of a loop curve: the curve and the parameters it runs between.
struct LoopPart {
    unsigned curve;
    double from;
    double to;
};

class IntersectionRemover {
public:
    IntersectionRemover(CvTSLibContext& context, Curves& curves, double tolerance, bool modelSpace)
        : m_context(context), m_curves(curves), m_tolerance(tolerance), m_modelSpace(modelSpace) {}

    long Run() {
        for (;;) {
            long status = m_curves.IsOkay();
            if (status != 1000)
                return status;
            const unsigned count = m_curves.size();
            if (count == 0)
                return 1000;
            if (count == 1)
                return RemoveSelfIntersections();
            bool changed = false;
            for (unsigned i = 0; i < count && !changed; ++i) {
                const unsigned previous = i == 0 ? count - 1 : i - 1;
                const unsigned next = i + 1 == count ? 0 : i + 1;
                status = RemoveCurvePairIntersection(previous, i);
                if (status != 1000)
                    return status;
                changed = Count() != count;
                if (changed)
                    break;
                // A crossing may jump over a short curve: its neighbours are tried together.
                bool isShort = false;
                status = IsShorter(*m_curves[i], 100.0 * m_tolerance, isShort);
                if (status != 1000)
                    return status;
                if (isShort) {
                    status = RemoveCurvePairIntersection(previous, next);
                    if (status != 1000)
                        return status;
                    changed = Count() != count;
                }
            }
            if (!changed)
                return 1000;
        }
    }

    // Whether a piece of the loop was snipped off.
    bool Snipped() const { return m_snipped; }

private:
    // Whether curve is shorter than bound: a curve whose ends lie that far apart is not.
    static long IsShorter(const IwBSplineCurve& curve, double bound, bool& isShort) {
        IwVector3d start;
        IwVector3d end;
        double t0 = 0.0;
        double t1 = 0.0;
        if (const long status = curve.GetEnds(start, t0, end, t1); status != 1000)
            return status;
        double length = start.DistanceBetween(end);
        if (length < bound)
            if (const long status = curve.ApproximateLength(IwExtent1d(t0, t1), 3, length);
                status != 1000)
                return status;
        isShort = length < bound;
        return 1000;
    }

    unsigned Count() const {
        m_curves.IsOkay();
        return m_curves.size();
    }

    // The single curve of a one-curve loop, searched again after every snip. The parameters of a
    // search refer to the curve as it was, so a search ends at its first snip.
    long RemoveSelfIntersections() {
        long previousCount = -1;
        for (;;) {
            IwBSplineCurve* curve = m_curves[0];
            IwTA<IwCurveCurveSolution> solutions;
            long status = curve->GlobalCurveSelfIntersect(curve->GetNaturalInterval(), m_tolerance,
                                                          solutions);
            if (status != 1000)
                return status;
            const long count = static_cast<long>(solutions.GetSize());
            // A single crossing that could not be removed stays.
            if (count == 1 && previousCount == 1)
                return 1000;
            if (previousCount >= 0 && count > previousCount)
                return 1001;
            previousCount = count;
            bool snipped = false;
            for (unsigned long k = 0; k < solutions.GetSize() && !snipped; ++k) {
                status = ResolveCrossing({0, solutions[k].start[0]}, {0, solutions[k].start[1]},
                                         false, false, snipped);
                if (status != 1000)
                    return status;
            }
            if (!snipped)
                return 1000;
        }
    }

    long RemoveCurvePairIntersection(unsigned a, unsigned b) {
        const IwBSplineCurve* first = m_curves[a];
        const IwBSplineCurve* second = m_curves[b];
        if (first->GetNumberControlPoints() > kMostControlPoints ||
            second->GetNumberControlPoints() > kMostControlPoints)
            return 1000;
        IwTA<IwCurveCurveSolution> solutions;
        long status =
            first->GlobalCurveIntersect(first->GetNaturalInterval(), *second,
                                        second->GetNaturalInterval(), m_tolerance, solutions);
        bool snipped = false;
        for (unsigned long k = 0; k < solutions.GetSize() && status == 1000 && !snipped; ++k) {
            const IwCurveCurveSolution& solution = solutions[k];
            if (solution.type == IW_ST_RANGE_OF_VALUES) {
                status = ResolveOverlap(a, b, solution, snipped);
                continue;
            }
            status = ResolveCrossing({a, solution.start[0]}, {b, solution.start[1]}, false,
                                     m_modelSpace, snipped);
        }
        return status;
    }

    // A coincident stretch is cut at one of its ends.
    long ResolveOverlap(unsigned a, unsigned b, const IwCurveCurveSolution& stretch,
                        bool& snipped) {
        const bool atEnd = stretch.start[1] < stretch.start[0] || stretch.end[1] > stretch.end[0];
        const double* pair = atEnd ? stretch.end : stretch.start;
        return ResolveCrossing({a, pair[0]}, {b, pair[1]}, true, m_modelSpace, snipped);
    }

    long ResolveCrossing(LoopPoint a, LoopPoint b, bool overlap, bool modelSpace, bool& snipped) {
        snipped = false;
        const bool neighbours = a.curve + 1 == b.curve || b.curve + 1 == a.curve;
        if (neighbours && (IsJointCrossing(a, b) || IsJointCrossing(b, a)))
            return 1000;
        double forward = 0.0;
        double back = 0.0;
        long status = LoopPieceLengths(a, b, forward, back);
        if (status != 1000)
            return status;
        if (forward + back < m_tolerance)
            return 2320;
        // The crossing is at a joint or a touching point.
        if (forward < 0.01 * m_tolerance || back < 0.01 * m_tolerance)
            return 1000;
        if (forward < 2.0 * m_tolerance || 25.0 * forward < back || (overlap && forward < back))
            status = SnipLoop(a, b);
        else if (back < 2.0 * m_tolerance || 25.0 * back < forward || (overlap && back < forward))
            status = SnipLoop(b, a);
        else
            return modelSpace ? 1000 : 2321;
        snipped = status == 1000;
        return status;
    }

    bool IsJointCrossing(LoopPoint p1, LoopPoint p2) const {
        const IwBSplineCurve* c1 = m_curves[p1.curve];
        const IwBSplineCurve* c2 = m_curves[p2.curve];
        const IwExtent1d i1 = c1->GetNaturalInterval();
        const IwExtent1d i2 = c2->GetNaturalInterval();
        const double uvTolerance = m_context.GetTolerance2d();
        const auto nearEnd = [uvTolerance](const IwExtent1d& interval, double t) {
            return std::abs(t - interval.GetMin()) <= uvTolerance ||
                   std::abs(t - interval.GetMax()) <= uvTolerance;
        };
        return c1->IsClosed(i1, 0.0) != 0 && nearEnd(i1, p1.t) && nearEnd(i2, p2.t);
    }

    // The length of curve over [from, to]; a bound outside the curve's interval is reported
    // and the part counts as empty.
    long PartLength(const LoopPart& part, double& length) const {
        const IwBSplineCurve* curve = m_curves[part.curve];
        const IwExtent1d interval = curve->GetNaturalInterval();
        if (!interval.Contains(part.from) || !interval.Contains(part.to)) {
            iwos_ErrorMessage(1001, kTSLibTrimSourceFile, __LINE__,
                              "Loop parameter outside its curve");
            return 1000;
        }
        if (!(part.to > part.from))
            return 1000;
        double piece = 0.0;
        const long status = curve->ApproximateLength(IwExtent1d(part.from, part.to), 7, piece);
        length += piece;
        return status;
    }

    // The length of a run of loop parts, summed only as far as a caller needs.
    class RunLength {
    public:
        RunLength(const IntersectionRemover& remover, std::vector<LoopPart> parts)
            : m_remover(remover), m_parts(std::move(parts)) {}
        // Adds parts until the length reaches at least bound or every part is in.
        long Reach(double bound) {
            for (; m_next < m_parts.size() && !(m_length >= bound); ++m_next)
                if (const long status = m_remover.PartLength(m_parts[m_next], m_length);
                    status != 1000)
                    return status;
            return 1000;
        }
        double Length() const { return m_length; }

    private:
        const IntersectionRemover& m_remover;
        std::vector<LoopPart> m_parts;
        std::size_t m_next = 0;
        double m_length = 0.0;
    };

    // forward: the length of the loop from a on to b; back: from b on to a. A crossing at a
    // joint or a touching point leaves one of them (nearly) empty: the other is then measured
    // only as far as telling whether the loop is longer than the tolerance.
    long LoopPieceLengths(LoopPoint a, LoopPoint b, double& forward, double& back) const {
        const bool swapped = b.curve < a.curve || (b.curve == a.curve && b.t < a.t);
        const LoopPoint first = swapped ? b : a;
        const LoopPoint last = swapped ? a : b;
        std::vector<LoopPart> between;
        std::vector<LoopPart> rest;
        const unsigned count = Count();
        for (unsigned k = 0; k < count; ++k) {
            const IwExtent1d interval = m_curves[k]->GetNaturalInterval();
            const double start = interval.GetMin();
            const double end = interval.GetMax();
            if (k < first.curve || k > last.curve) {
                rest.push_back({k, start, end});
                continue;
            }
            between.push_back(
                {k, k == first.curve ? first.t : start, k == last.curve ? last.t : end});
            if (k == first.curve)
                rest.push_back({k, start, first.t});
            if (k == last.curve)
                rest.push_back({k, last.t, end});
        }
        RunLength inside(*this, std::move(between));
        RunLength outside(*this, std::move(rest));
        const double empty = 0.01 * m_tolerance;
        long status = inside.Reach(empty);
        if (status == 1000)
            status = outside.Reach(empty);
        const bool emptyInside = inside.Length() < empty;
        const bool emptyOutside = outside.Length() < empty;
        const double bound = emptyInside || emptyOutside ? m_tolerance : HUGE_VAL;
        if (status == 1000 && !emptyOutside)
            status = inside.Reach(bound);
        if (status == 1000 && !emptyInside)
            status = outside.Reach(bound);
        forward = swapped ? outside.Length() : inside.Length();
        back = swapped ? inside.Length() : outside.Length();
        return status;
    }

    // Keeps the part of curve index over [from, to], or removes the curve when that part is not
    // longer than the shortest part kept.
    long KeepPart(unsigned index, double from, double to) {
        if (!(to - from > kShortestPart))
            return DeleteLoopCurve(m_curves, index);
        return m_curves[index]->Trim(IwExtent1d(from, to));
    }

    // Removes the piece of the loop that runs forward from "from" to "to".
    long SnipLoop(LoopPoint from, LoopPoint to) {
        m_snipped = true;
        long status = SendTrimMessage(
            m_context, CvSeverityDetail,
            "Snipping loop from segment %d, parameter %g to segment %d, parameter %g",
            static_cast<int>(from.curve), from.t, static_cast<int>(to.curve), to.t);
        if (status != 1000)
            return status;
        if (from.curve == to.curve)
            return SnipWithinCurve(from.curve, from.t, to.t);
        if (from.curve > to.curve) {
            while (status == 1000 && Count() > from.curve + 1)
                status = DeleteLoopCurve(m_curves, from.curve + 1);
            const IwExtent1d interval = m_curves[from.curve]->GetNaturalInterval();
            if (status == 1000)
                status = KeepPart(from.curve, interval.GetMin(), from.t);
            for (unsigned k = 0; k < to.curve && status == 1000; ++k)
                status = DeleteLoopCurve(m_curves, 0);
            if (status != 1000)
                return status;
            return KeepPart(0, to.t, m_curves[0]->GetNaturalInterval().GetMax());
        }
        const IwExtent1d fromInterval = m_curves[from.curve]->GetNaturalInterval();
        const IwExtent1d toInterval = m_curves[to.curve]->GetNaturalInterval();
        const bool dropFrom = !(from.t - fromInterval.GetMin() > kShortestPart);
        const bool dropTo = !(toInterval.GetMax() - to.t > kShortestPart);
        if (!dropFrom)
            status = m_curves[from.curve]->Trim(IwExtent1d(fromInterval.GetMin(), from.t));
        if (status == 1000 && !dropTo)
            status = m_curves[to.curve]->Trim(IwExtent1d(to.t, toInterval.GetMax()));
        for (unsigned k = from.curve + 1; k < to.curve && status == 1000; ++k)
            status = DeleteLoopCurve(m_curves, from.curve + 1);
        if (status == 1000 && dropTo)
            status = DeleteLoopCurve(m_curves, from.curve + 1);
        if (status == 1000 && dropFrom)
            status = DeleteLoopCurve(m_curves, from.curve);
        return status;
    }

    long SnipWithinCurve(unsigned index, double from, double to) {
        const IwExtent1d interval = m_curves[index]->GetNaturalInterval();
        if (from >= to)
            return KeepPart(index, to, from);
        const bool keepHead = from - interval.GetMin() >= kShortestPart;
        const bool keepTail = interval.GetMax() - to >= kShortestPart;
        if (!keepHead && !keepTail)
            return DeleteLoopCurve(m_curves, index);
        if (!keepHead || !keepTail)
            return keepHead ? m_curves[index]->Trim(IwExtent1d(interval.GetMin(), from))
                            : m_curves[index]->Trim(IwExtent1d(to, interval.GetMax()));
        IwCurve* copy = nullptr;
        long status = m_curves[index]->Copy(m_context.GetContext(), copy);
        if (status == 1002)
            return ReportTSLibOutOfMemory(kTSLibTrimSourceFile, __LINE__);
        if (status != 1000)
            return status;
        auto* head = static_cast<IwBSplineCurve*>(copy);
        m_curves.insert(m_curves.begin() + index, head);
        status = m_curves.IsOkay();
        if (status != 1000) {
            delete head;
            return status;
        }
        status = head->Trim(IwExtent1d(interval.GetMin(), from));
        if (status == 1000)
            status = m_curves[index + 1]->Trim(IwExtent1d(to, interval.GetMax()));
        return status;
    }

    CvTSLibContext& m_context;
    Curves& m_curves;
    double m_tolerance;
    bool m_modelSpace;
    bool m_snipped = false;
};

} // namespace

long RemoveLoopIntersections(CvTSLibContext& context, Curves& curves, double tolerance,
                             bool modelSpace, bool* snipped) {
    IntersectionRemover remover(context, curves, tolerance, modelSpace);
    const long status = remover.Run();
    if (snipped != nullptr)
        *snipped = remover.Snipped();
    return status;
}
