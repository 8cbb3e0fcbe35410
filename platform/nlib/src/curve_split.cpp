// Reversing and cutting curves, and finding their tangent breaks.
#include "curve_data.h"
#include "derivatives.h"
#include "nlib/splitting.h"
#include "nlib/workspace.h"
#include "record_check.h"
#include "status.h"
#include "vec.h"
#include "workspace_alloc.h"

#include <algorithm>
#include <cmath>

namespace {

double rangeMargin(double start, double end) {
    return 1e-12 * std::max({1.0, std::fabs(start), std::fabs(end)});
}

// A parameter within margin of a knot becomes the nearest such knot, so that
// the multiplicities of the cut are counted right. Only knots of the domain
// [start, end] are taken: a nearly clamped knot vector has knots within the
// margin of an end on both sides of it, and snapping past the end would cut
// before the first control point or short of where the curve was asked to end.
// The sorted knots [first, last) are searched only where they come near t.
double snapToKnot(const double* first, const double* last, double t, double start, double end,
                  double margin) {
    const double* from = std::lower_bound(first, last, t - 2.0 * margin);
    const double* to = std::upper_bound(from, last, t + 2.0 * margin);
    double snapped = t;
    double gap = margin;
    for (const double* knot = from == first ? first : from - 1; knot != to && knot != last;
         ++knot) {
        if (*knot < start || *knot > end || std::fabs(*knot - t) > gap)
            continue;
        snapped = *knot;
        gap = std::fabs(*knot - t);
    }
    return snapped;
}

// A curve's data as its arrays hold it, without a copy.
struct CurveView {
    short degree;
    short dimension;
    const hpoint* points;
    long pointCount;
    const double* knots;
    long knotCount;
};

// The part of the curve that the curve over [t0, t1] is made from: the knots from p + 1 below
// the span of t0 (and every knot equal to t0) to p + 1 above the span of t1, with their control
// points. Knot insertion at t0 and t1 reads and writes only within it, so a cut made from it
// comes out as one made from the whole curve, at a cost that does not grow with the curve.
nlib::CurveData window(const CurveView& c, double t0, double t1) {
    const double* first = c.knots;
    const double* last = c.knots + c.knotCount;
    const long p = c.degree;
    const long atStart = std::upper_bound(first, last, t0) - first - 1;
    const long atEnd = std::upper_bound(first, last, t1) - first - 1;
    const long equalStart = std::lower_bound(first, last, t0) - first;
    const long low = std::max(0L, std::min(atStart - p - 1, equalStart));
    const long high = std::min(c.knotCount - 1, atEnd + p + 1);
    nlib::CurveData data;
    data.degree = c.degree;
    data.dimension = c.dimension;
    data.knots.assign(first + low, first + high + 1);
    data.points.assign(c.points + low, c.points + std::min(c.pointCount, high - p));
    return data;
}

short cutView(const CurveView& source, double t0, double t1, nlib::CurveData& piece) {
    if (!nlib::finite(t0) || !nlib::finite(t1))
        return NLIB_BAD_ARGUMENT;
    const short p = source.degree;
    const double start = source.knots[p];
    const double end = source.knots[source.pointCount];
    // The whole of a clamped curve (the common cut of a piece about to be joined) needs no
    // knot insertion: its own arrays are the piece.
    if (t0 == start && t1 == end && start < end &&
        nlib::clampedExactly(source.knots, source.knotCount, source.pointCount, p)) {
        piece = nlib::CurveData{};
        piece.degree = p;
        piece.dimension = source.dimension;
        piece.points.assign(source.points, source.points + source.pointCount);
        piece.knots.assign(source.knots, source.knots + source.knotCount);
        return NLIB_OK;
    }
    const double margin = rangeMargin(start, end);
    if (t0 < start - margin || t1 > end + margin)
        return NLIB_OUT_OF_RANGE;
    const double* knotsEnd = source.knots + source.knotCount;
    t0 = snapToKnot(source.knots, knotsEnd, std::clamp(t0, start, end), start, end, margin);
    t1 = snapToKnot(source.knots, knotsEnd, std::clamp(t1, start, end), start, end, margin);
    if (!(t0 < t1))
        return NLIB_OUT_OF_RANGE;
    nlib::CurveData data = window(source, t0, t1);

    // With both ends at multiplicity p (at least) the piece's control points
    // are a run of the refined polygon.
    nlib::insertKnot(data, t0, p - nlib::knotMultiplicity(data.knots, t0));
    nlib::insertKnot(data, t1, p - nlib::knotMultiplicity(data.knots, t1));
    const std::vector<double>& U = data.knots;
    const long lastAtStart = std::upper_bound(U.begin(), U.end(), t0) - U.begin() - 1;
    const long firstAtEnd = std::lower_bound(U.begin(), U.end(), t1) - U.begin();
    piece = nlib::CurveData{};
    piece.degree = p;
    piece.dimension = data.dimension;
    piece.points.assign(data.points.begin() + (lastAtStart - p), data.points.begin() + firstAtEnd);
    piece.knots.assign(static_cast<std::size_t>(p) + 1, t0);
    piece.knots.insert(piece.knots.end(), U.begin() + lastAtStart + 1, U.begin() + firstAtEnd);
    piece.knots.insert(piece.knots.end(), static_cast<std::size_t>(p) + 1, t1);
    return NLIB_OK;
}

// Whether the curve, which has passed checkCurve, turns or jumps at the interior parameter u.
bool breaksAt(const curve* c, double u, bool& broken) {
    point left[2];
    point right[2];
    if (nlib::verifiedCurveDerivatives(c, u, 1, 1, left) != NLIB_OK ||
        nlib::verifiedCurveDerivatives(c, u, 2, 1, right) != NLIB_OK)
        return false;
    const double size = std::max(1.0, nlib::length(left[0]));
    const double leftSpeed = nlib::length(left[1]);
    const double rightSpeed = nlib::length(right[1]);
    if (nlib::length(nlib::sub(left[0], right[0])) > 1e-9 * size || leftSpeed <= nlib::nullLength ||
        rightSpeed <= nlib::nullLength) {
        broken = true;
        return true;
    }
    const point turn =
        nlib::sub(nlib::scale(left[1], 1.0 / leftSpeed), nlib::scale(right[1], 1.0 / rightSpeed));
    broken = nlib::length(turn) > 1e-6;
    return true;
}

} // namespace

short N_currev(const curve* c, curve* out, stacks* ws) {
    if (out == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_CURREV");
    if (short status = nlib::checkCurve(c))
        return nlib::fail(status, "N_CURREV");
    // The source as it stands: out may be c, whose arrays are then rewritten in place.
    const curve source = *c;
    const double start = source.knots[source.degree];
    const double end = source.knots[source.maxPoint + 1];
    // Inside the range the mirror image is kept inside it, ends exact.
    const auto mirror = [start, end](double u) {
        if (u == end)
            return start;
        if (u == start)
            return end;
        if (u > start && u < end)
            return std::clamp(start + end - u, start, end);
        return start + end - u;
    };
    if (short status = nlib::sizeCurve(out, source.degree, source.maxPoint, ws))
        return nlib::fail(status, "N_CURREV");
    // Each pair is read before either place is written, which holds in place as well.
    for (long i = 0, j = source.maxKnot; i <= j; ++i, --j) {
        const double low = mirror(source.knots[j]);
        const double high = mirror(source.knots[i]);
        out->knots[i] = low;
        out->knots[j] = high;
    }
    for (long i = 0, j = source.maxPoint; i <= j; ++i, --j) {
        const hpoint low = source.points[j];
        const hpoint high = source.points[i];
        out->points[i] = low;
        out->points[j] = high;
    }
    out->dimension = source.dimension;
    return NLIB_OK;
}

short nlib::cutCurve(const CurveData& source, double t0, double t1, CurveData& piece) {
    return cutView({source.degree, source.dimension, source.points.data(),
                    static_cast<long>(source.points.size()), source.knots.data(),
                    static_cast<long>(source.knots.size())},
                   t0, t1, piece);
}

short N_toocsg(const curve* c, double t0, double t1, curve* out, stacks* scratch, stacks* ws) {
    if (out == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_TOOCSG");
    if (short status = nlib::checkCurve(c))
        return nlib::fail(status, "N_TOOCSG");
    return nlib_verified_toocsg(c, t0, t1, out, scratch, ws);
}

short nlib_verified_toocsg(const curve* c, double t0, double t1, curve* out, stacks*, stacks* ws) {
    if (out == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_TOOCSG");
    nlib::CurveData piece;
    if (short status =
            cutView({c->degree, c->dimension, c->points, c->maxPoint + 1, c->knots, c->maxKnot + 1},
                    t0, t1, piece))
        return nlib::fail(status, "N_TOOCSG");
    return nlib::fail(nlib::writeCurve(piece, out, ws), "N_TOOCSG");
}

short N_curg1s(const curve* c, short continuity, double** breaks, long* last, stacks* ws) {
    if (breaks == nullptr || last == nullptr || continuity != 1)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_CURG1S");
    if (short status = nlib::checkCurve(c))
        return nlib::fail(status, "N_CURG1S");
    const short p = c->degree;
    const long n = c->maxPoint;
    std::vector<double> cuts{c->knots[p]};
    for (long i = p + 1; i <= n; ++i) {
        const double u = c->knots[i];
        if (u == c->knots[i - 1] || u <= cuts.front() || u >= c->knots[n + 1])
            continue;
        long multiplicity = 1;
        while (i + multiplicity <= n && c->knots[i + multiplicity] == u)
            ++multiplicity;
        bool broken = false;
        if (multiplicity >= p && !breaksAt(c, u, broken))
            return nlib::fail(NLIB_BAD_WEIGHT, "N_CURG1S");
        if (broken)
            cuts.push_back(u);
    }
    cuts.push_back(c->knots[n + 1]);
    double* out = nlib::allocateArray<double>(ws, static_cast<long>(cuts.size()));
    if (out == nullptr)
        return nlib::fail(NLIB_NO_MEMORY, "N_CURG1S");
    std::copy(cuts.begin(), cuts.end(), out);
    *breaks = out;
    *last = static_cast<long>(cuts.size()) - 2;
    return NLIB_OK;
}
