// B-spline curves: trimming, reversal, reparameterisation, the control polygon, knot insertion,
// degree raising, end-point edits and joins. Every edit builds the new record apart and puts it
// in place only when it succeeded.
#include "IwBSplineCurve.h"
#include "IwFaultInjection.h"
#include "bspline_records.h"
#include "nlib/evaluation.h"
#include "nlib/splitting.h"

#include <algorithm>
#include <cmath>
#include <vector>

using nmtlib::InjectedStatus;
using nmtlib::KitStatus;

namespace {

// The curve clamped at both ends over its whole range, into out.
short Clamped(const curve* source, curve* out, stacks* area) {
    // The segment is cut between the curve's own start and end, so nothing is lost; a record whose
    // range cannot be read ends here with NLib's status.
    double start = 0.0;
    double end = 0.0;
    if (const short status = U_curpar(source, &start, &end); status != NLIB_OK)
        return status;
    return N_toocsg(source, start, end, out, area, area);
}

// Each point is divided by its own weight first, so the distance is between plain points: (2, 0,
// 0, 2) and (3, 0, 0, 1) lie at x = 1 and x = 3, hence 2 apart. Both weights must be non-zero.
double Distance(const hpoint& a, const hpoint& b) {
    return std::hypot(a.x / a.w - b.x / b.w, a.y / a.w - b.y / b.w, a.z / a.w - b.z / b.w);
}

// The length of the control polygon of a record.
double PolygonLength(const nmtlib::CurveView& view) {
    // maxPoint is the index of the last point, so the polygon has maxPoint legs; a single point
    // gives 0.
    double length = 0.0;
    for (long i = 1; i <= view.maxPoint; ++i)
        length += Distance(view.points[i - 1], view.points[i]);
    return length;
}

// All four coordinates are scaled, so x/w, y/w and z/w stay put and only the weight changes.
hpoint Scaled(const hpoint& h, double factor) {
    return {h.x * factor, h.y * factor, h.z * factor, h.w * factor};
}

// first followed by second, both clamped and of one degree: second's homogeneous points are
// scaled so that the weights agree at the joint, the joint is the middle of the two ends, and
// second's knots continue from the end of first.
short Joined(const curve* first, const curve* second, curve* out, stacks* area) {
    // The working copies a and b take their storage from scratch; only the result is built in
    // area.
    nmtlib::NlibArea scratch;
    curve a;
    curve b;
    U_inicur(&a);
    U_inicur(&b);
    if (const short status = Clamped(first, &a, scratch.get()); status != NLIB_OK)
        return status;
    if (const short status = Clamped(second, &b, scratch.get()); status != NLIB_OK)
        return status;
    // The lower degree is raised to the higher, because one knot vector and one row of points can
    // only serve a single degree.
    const short p = std::max(a.degree, b.degree);
    for (curve* piece : {&a, &b})
        if (const short status = N_curele(piece, p, piece, scratch.get()); status != NLIB_OK)
            return status;
    // The views are read only now, since clamping and raising the degree give the pieces other
    // points and knots.
    nmtlib::CurveView va;
    nmtlib::CurveView vb;
    va.Read(&a);
    vb.Read(&b);
    // n is the last index of the result, with the joint counted once: 4 points (maxPoint 3) and 3
    // points (maxPoint 2) give n = 5, that is 6 points.
    const long n = va.maxPoint + vb.maxPoint;
    hpoint* points = nullptr;
    double* knots = nullptr;
    if (const short status = nmtlib::SizeCurve(out, p, n, area, points, knots); status != NLIB_OK)
        return status;
    const hpoint& last = va.points[va.maxPoint];
    // With a last weight of 2 and a first weight of 0.5 the factor is 4, which brings second's
    // first weight to 2 without moving its points.
    const double factor = last.w / vb.points[0].w;
    std::copy(va.points, va.points + va.maxPoint + 1, points);
    // Starts at 1 because second's point 0 merges into the joint.
    for (long i = 1; i <= vb.maxPoint; ++i)
        points[va.maxPoint + i] = Scaled(vb.points[i], factor);
    const hpoint start = Scaled(vb.points[0], factor);
    // Both weights are last.w here, so the mean of the homogeneous points is also the mean of the
    // plain ones. There is no tolerance: ends that lie apart each move by half the gap.
    points[va.maxPoint] = {0.5 * (last.x + start.x), 0.5 * (last.y + start.y),
                           0.5 * (last.z + start.z), last.w};
    // Shifts second's range to start where first's ends; its length is kept.
    const double offset = va.knots[va.maxKnot] - vb.knots[0];
    // The last knot of first and the first p + 1 knots of second are left out, so the joint keeps
    // multiplicity p. For p = 3, 0 0 0 0 1 1 1 1 and 5 5 5 5 7 7 7 7 have offset -4 and give 0 0 0
    // 0 1 1 1 3 3 3 3: 11 knots for 7 points, as n + p + 1 = 10 requires.
    std::copy(va.knots, va.knots + va.maxKnot, knots);
    for (long i = p + 1; i <= vb.maxKnot; ++i)
        knots[va.maxKnot + i - p - 1] = vb.knots[i] + offset;
    // The first curve alone decides which conversion the result goes through; second is not asked.
    return U_iscur3(first) ? U_cur2t3(out) : U_cur3t2(out);
}

} // namespace

long IwBSplineCurve::Trim(const IwExtent1d& interval) {
    if (const long injected = InjectedStatus("IwCurve::Trim"); injected != IW_SUCCESS)
        return injected;
    // Written as a negated comparison so that a NaN bound is refused along with equal or reversed
    // ones.
    if (!(interval.GetMin() < interval.GetMax()))
        return IW_ERR_GENERAL;
    const curve* source = m_record.get();
    return m_record.Rebuild([&](curve* out, stacks* area) {
        return N_toocsg(source, interval.GetMin(), interval.GetMax(), out, area, area);
    });
}

long IwBSplineCurve::ReverseParameterization(const IwExtent1d& interval, IwExtent1d& output) {
    if (const long injected = InjectedStatus("IwCurve::ReverseParameterization");
        injected != IW_SUCCESS)
        return injected;
    const IwExtent1d natural = GetNaturalInterval();
    if (interval.IsEmpty() || natural.IsEmpty() || !std::isfinite(interval.GetLength()))
        return IW_ERR_GENERAL;
    // A parameter t becomes mirror - t, which maps interval onto itself and may move the natural
    // range. For interval [2, 6] and a natural range of [0, 10], mirror is 8, the new range is
    // [-2, 8] and old parameter 3 becomes 5.
    const double mirror = interval.GetMin() + interval.GetMax();
    const IwExtent1d reversed(mirror - natural.GetMax(), mirror - natural.GetMin());
    const curve* source = m_record.get();
    // Turning the curve comes first, then its knots are mapped onto the mirrored range; without
    // the second step the parameters would not match output.
    if (const long status = m_record.Rebuild([&](curve* out, stacks* area) {
            const short turned = N_currev(source, out, area);
            return turned == NLIB_OK ? U_curkts(out, reversed.GetMin(), reversed.GetMax()) : turned;
        });
        status != IW_SUCCESS)
        return status;
    // Set only once the rebuild has succeeded, so a failure leaves the caller's extent alone.
    output = reversed;
    return IW_SUCCESS;
}

long IwBSplineCurve::EditParameterization(const IwExtent1d& interval) {
    if (const long injected = InjectedStatus("IwCurve::EditParameterization");
        injected != IW_SUCCESS)
        return injected;
    return KitStatus(U_curkts(m_record.get(), interval.GetMin(), interval.GetMax()));
}

long IwBSplineCurve::Transform(const IwAxis2Placement& placement, const IwVector3d* scale) {
    if (const long injected = InjectedStatus("IwCurve::Transform"); injected != IW_SUCCESS)
        return injected;
    if (GetNaturalInterval().IsEmpty() || (scale != nullptr && !nmtlib::IsFinitePoint(*scale)))
        return IW_ERR_GENERAL;
    const curve* source = m_record.get();
    return m_record.Rebuild([&](curve* out, stacks* area) {
        const short copied = U_curcop(source, out, area);
        // U_curpol gives the highest index, not the count, hence n + 1 below. The points are
        // changed in place inside the copy, not in the source.
        long n = 0;
        hpoint* points = nullptr;
        if (copied == NLIB_OK && U_curpol(out, &n, &points) == NLIB_OK)
            nmtlib::TransformControlPoints(points, n + 1, placement, scale);
        return copied;
    });
}

// The caller initialises piece with U_inicur and keeps area alive for as long as it reads piece,
// whose storage comes from there.
long IwBSplineCurve::CutRecord(const IwExtent1d& interval, curve& piece, stacks* area) const {
    if (const short check = m_record.Check(); check != NLIB_OK)
        return KitStatus(check);
    // The record passed the check and has not been handed out for change since.
    if (const short status = nlib_verified_toocsg(m_record.get(), interval.GetMin(),
                                                  interval.GetMax(), &piece, area, area);
        status != NLIB_OK)
        return KitStatus(status);
    return IW_SUCCESS;
}

long IwBSplineCurve::GetPolygon(const IwExtent1d& interval, IwTA<IwVector3d>& polygon) const {
    if (const long injected = InjectedStatus("IwBSplineCurve::GetPolygon"); injected != IW_SUCCESS)
        return injected;
    if (!(interval.GetMin() < interval.GetMax()))
        return IW_ERR_GENERAL;
    // area must outlive view, which only points into piece; SplitWeights copies the points out
    // before both go.
    nmtlib::NlibArea area;
    curve piece;
    U_inicur(&piece);
    if (const long status = CutRecord(interval, piece, area.get()); status != IW_SUCCESS)
        return status;
    nmtlib::CurveView view;
    view.Read(&piece);
    // Weights are divided out and not returned, but one that is not positive still fails the call
    // and leaves polygon as it was.
    return nmtlib::SplitWeights(view.points, view.maxPoint + 1, GetDim(), polygon, nullptr);
}

long IwBSplineCurve::InsertKnots(const IwTA<double>& values) {
    if (const long injected = InjectedStatus("IwBSplineCurve::InsertKnots"); injected != IW_SUCCESS)
        return injected;
    if (GetNaturalInterval().IsEmpty())
        return IW_ERR_GENERAL;
    const curve* source = m_record.get();
    // The values go one by one into the copy itself, each raising the multiplicity by one, so a
    // value listed twice is inserted twice. The first failure ends the loop and becomes the
    // result; an empty list gives a plain copy.
    return m_record.Rebuild([&](curve* out, stacks* area) {
        short status = U_curcop(source, out, area);
        for (unsigned long i = 0; i < values.GetSize() && status == NLIB_OK; ++i)
            status = N_curins(out, values[i], 1, out, area);
        return status;
    });
}

long IwBSplineCurve::DegreeElevate(unsigned long degree) {
    if (const long injected = InjectedStatus("IwBSplineCurve::DegreeElevate");
        injected != IW_SUCCESS)
        return injected;
    // Tested before the cast to short, so that a huge degree cannot wrap into a small one.
    if (degree > 64)
        return IW_ERR_GENERAL;
    const curve* source = m_record.get();
    return m_record.Rebuild([&](curve* out, stacks* area) {
        return N_curele(source, static_cast<short>(degree), out, area);
    });
}

long IwBSplineCurve::EditEndPoint(bool atStart, const IwVector3d& target) {
    if (const long injected = InjectedStatus("IwBSplineCurve::EditEndPoint");
        injected != IW_SUCCESS)
        return injected;
    const IwExtent1d interval = GetNaturalInterval();
    // The end is evaluated from inside the curve: side 2 at the start, side 1 at the end.
    point end{};
    if (!nmtlib::IsFinitePoint(target) || interval.IsEmpty() ||
        N_curevn(m_record.get(), atStart ? interval.GetMin() : interval.GetMax(), atStart ? 2 : 1,
                 &end) != NLIB_OK)
        return IW_ERR_GENERAL;
    const point to = nmtlib::ToPoint(target);
    const double moved = std::hypot(to.x - end.x, to.y - end.y, to.z - end.z);
    // Nothing to move: the record is not rebuilt.
    if (moved == 0.0)
        return IW_SUCCESS;
    const curve* source = m_record.get();
    return m_record.Rebuild([&](curve* out, stacks* area) {
        if (const short status = Clamped(source, out, area); status != NLIB_OK)
            return status;
        // Measured after clamping, when the first and last control points are the curve's ends.
        nmtlib::CurveView view;
        view.Read(out);
        // The far end of the polygon lies at its full length, beyond the region.
        const double region = std::min(4.0 * moved, 0.5 * PolygonLength(view));
        // For a polygon of length 10, a move of 1 gives a region of min(4, 5) = 4, and a move of 3
        // gives min(12, 5) = 5.
        if (region > 0.0)
            return N_curmep(out, &to, atStart ? 1 : 2, region, 1, &to, 1, out, area, area);
        // All control points coincide: only the end's own moves.
        hpoint* points = nullptr;
        U_curpol(out, nullptr, &points);
        hpoint& h = points[atStart ? 0 : view.maxPoint];
        // Coordinates are stored multiplied by the weight: a target x of 3 at weight 2 is stored
        // as 6.
        h = {to.x * h.w, to.y * h.w, to.z * h.w, h.w};
        return static_cast<short>(NLIB_OK);
    });
}

long IwBSplineCurve::JoinWith(int thisEnd, const IwBSplineCurve* other, int otherEnd) {
    if (const long injected = InjectedStatus("IwBSplineCurve::JoinWith"); injected != IW_SUCCESS)
        return injected;
    // Only this curve's end (1) can meet the other's start (0), the one arrangement Joined builds.
    if (other == nullptr || thisEnd != 1 || otherEnd != 0)
        return IW_ERR_GENERAL;
    const curve* first = m_record.get();
    const curve* second = other->GetGwNurbPointer();
    return m_record.Rebuild(
        [&](curve* out, stacks* area) { return Joined(first, second, out, area); });
}
