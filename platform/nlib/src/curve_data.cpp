/*
 * Holds a curve in vectors while it is reshaped, then stores it in a record. Most of it rests on
 * insertKnot: splitIntoBezierSegments calls it for interior knots short of the degree,
 * bezierSegments slices the resulting polygon, and raiseDegree elevates the slices and joins them
 * again. Those three take knots[degree] and knots[points.size()] as the ends of the range. Points
 * are blended in homogeneous form, so rational curves need no separate treatment.
 */
#include "curve_data.h"

#include "record_check.h"

#include <algorithm>
#include <utility>

nlib::CurveData nlib::readCurve(const curve* c) {
    CurveData data;
    data.degree = c->degree;
    data.dimension = c->dimension;
    data.points.assign(c->points, c->points + c->maxPoint + 1);
    data.knots.assign(c->knots, c->knots + c->maxKnot + 1);
    return data;
}

short nlib::writeCurve(const CurveData& data, curve* out, stacks* ws) {
    const long maxPoint = static_cast<long>(data.points.size()) - 1;
    // sizeCurve learns only the degree and the last point index, so data.knots must hold points +
    // degree + 1 values for the copy to fit.
    if (short status = sizeCurve(out, data.degree, maxPoint, ws))
        return status;
    std::copy(data.points.begin(), data.points.end(), out->points);
    std::copy(data.knots.begin(), data.knots.end(), out->knots);
    out->dimension = data.dimension;
    return 0;
}

bool nlib::clampedExactly(const double* knots, long knotCount, long pointCount, short degree) {
    const long p = degree;
    const long n = pointCount - 1;
    if (knotCount != n + p + 2 || n < p)
        return false;
    const double start = knots[p];
    const double end = knots[n + 1];
    // The knots are sorted, so equal first and last members settle each end run; the strict tests
    // rule out a longer run.
    return knots[0] == start && knots[p + 1] > start && knots[n] < end && knots[n + p + 1] == end;
}

bool nlib::inBezierForm(const curve* c) {
    const long knotCount = c->maxKnot + 1;
    if (!clampedExactly(c->knots, knotCount, c->maxPoint + 1, c->degree))
        return false;
    const long last = c->maxPoint + 1;
    // Walks the runs of equal interior knots; a single Bezier segment has none and passes at once.
    for (long i = c->degree + 1; i < last;) {
        long next = i + 1;
        while (next < last && c->knots[next] == c->knots[i])
            ++next;
        if (next - i < c->degree)
            return false;
        i = next;
    }
    return true;
}

int nlib::knotMultiplicity(const std::vector<double>& knots, double u) {
    const auto [first, last] = std::equal_range(knots.begin(), knots.end(), u);
    return static_cast<int>(last - first);
}

// Boehm's insertion on the homogeneous control points: the p - s points of
// the span that u falls in are replaced by p - s + times blends.
void nlib::insertKnot(CurveData& data, double u, int times) {
    if (times <= 0)
        return;
    // These refer to data's own arrays, which are read until the end, so the results are built in
    // separate vectors and moved in last.
    const std::vector<double>& U = data.knots;
    const std::vector<hpoint>& P = data.points;
    const int p = data.degree;
    const long n = static_cast<long>(P.size()) - 1;
    const int s = knotMultiplicity(U, u);
    // k: the last index with U[k] <= u.
    const long k = static_cast<long>(std::upper_bound(U.begin(), U.end(), u) - U.begin()) - 1;

    std::vector<double> knots(U.size() + times);
    for (long i = 0; i <= k; ++i)
        knots[i] = U[i];
    for (int i = 1; i <= times; ++i)
        knots[k + i] = u;
    for (long i = k + 1; i < static_cast<long>(U.size()); ++i)
        knots[i + times] = U[i];

    std::vector<hpoint> points(P.size() + times);
    // Points up to k - p stay, and those from k - s on shift by times. For a cubic on
    // 0,0,0,0,1,1,1,1 with u = 0.5 inserted once, k = 3 and s = 0: P[0] stays, P[3] moves to index
    // 4, and three midpoints fill 1 to 3.
    for (long i = 0; i <= k - p; ++i)
        points[i] = P[i];
    for (long i = k - s; i <= n; ++i)
        points[i + times] = P[i];
    std::vector<hpoint> r(P.begin() + (k - p), P.begin() + (k - s) + 1);
    long L = 0;
    for (int j = 1; j <= times; ++j) {
        L = k - p + j;
        for (int i = 0; i <= p - j - s; ++i) {
            // L + i is at most k - s, below the copies of u, and i + k + 1 is above them, so the
            // denominator is positive. Going upwards lets r be overwritten in place, as r[i + 1]
            // still holds the previous round.
            const double alpha = (u - U[L + i]) / (U[i + k + 1] - U[L + i]);
            r[i] = hpoint{alpha * r[i + 1].x + (1 - alpha) * r[i].x,
                          alpha * r[i + 1].y + (1 - alpha) * r[i].y,
                          alpha * r[i + 1].z + (1 - alpha) * r[i].z,
                          alpha * r[i + 1].w + (1 - alpha) * r[i].w};
        }
        // The outer two points of each round are final; the inner ones feed the next round.
        points[L] = r[0];
        points[k + times - j - s] = r[p - j - s];
    }
    // The inner points of the last round fill the gap, which is empty once u reaches multiplicity
    // p.
    for (long i = L + 1; i < k - s; ++i)
        points[i] = r[i - L];
    data.knots = std::move(knots);
    data.points = std::move(points);
}

void nlib::splitIntoBezierSegments(CurveData& data) {
    const int p = data.degree;
    const double start = data.knots[p];
    const double end = data.knots[data.points.size()];
    // Each interior knot with how often it falls short of the degree, counted in one pass over
    // the sorted knots: inserting one knot leaves the multiplicities of the others as they were.
    std::vector<std::pair<double, int>> shortfalls;
    const std::vector<double>& knots = data.knots;
    for (std::size_t i = 0; i < knots.size();) {
        std::size_t next = i + 1;
        while (next < knots.size() && knots[next] == knots[i])
            ++next;
        const int shortfall = p - static_cast<int>(next - i);
        if (knots[i] > start && knots[i] < end && shortfall > 0)
            shortfalls.emplace_back(knots[i], shortfall);
        i = next;
    }
    // Insertion waits until the scan is over because insertKnot replaces the knot vector being
    // scanned.
    for (const auto& [u, times] : shortfalls)
        insertKnot(data, u, times);
}

std::vector<std::vector<hpoint>> nlib::bezierSegments(CurveData data) {
    const int p = data.degree;
    splitIntoBezierSegments(data);
    std::vector<std::vector<hpoint>> segments;
    // Seven points of a cubic give the segments 0 to 3 and 3 to 6.
    for (std::size_t first = 0; first + p < data.points.size(); first += p)
        segments.emplace_back(data.points.begin() + first, data.points.begin() + first + p + 1);
    return segments;
}

std::vector<hpoint> nlib::elevateBezier(const std::vector<hpoint>& q) {
    const std::size_t p = q.size() - 1;
    std::vector<hpoint> r(p + 2);
    r[0] = q[0];
    r[p + 1] = q[p];
    for (std::size_t i = 1; i <= p; ++i) {
        // For a quadratic, r[1] is q[0] / 3 + 2 q[1] / 3 and r[2] is 2 q[1] / 3 + q[2] / 3.
        const double a = static_cast<double>(i) / static_cast<double>(p + 1);
        r[i] = hpoint{a * q[i - 1].x + (1 - a) * q[i].x, a * q[i - 1].y + (1 - a) * q[i].y,
                      a * q[i - 1].z + (1 - a) * q[i].z, a * q[i - 1].w + (1 - a) * q[i].w};
    }
    return r;
}

nlib::CurveData nlib::raiseDegree(const CurveData& data, short degree) {
    const double start = data.knots[data.degree];
    const double end = data.knots[data.points.size()];
    std::vector<double> breaks;
    for (double u : data.knots) {
        if (u > start && u < end && (breaks.empty() || breaks.back() != u))
            breaks.push_back(u);
    }
    CurveData raised;
    raised.degree = degree;
    raised.dimension = data.dimension;
    raised.knots.assign(static_cast<std::size_t>(degree) + 1, start);
    for (double u : breaks)
        raised.knots.insert(raised.knots.end(), degree, u);
    raised.knots.insert(raised.knots.end(), static_cast<std::size_t>(degree) + 1, end);
    for (std::vector<hpoint> segment : bezierSegments(data)) {
        while (static_cast<short>(segment.size() - 1) < degree)
            segment = elevateBezier(segment);
        // Later segments drop their first point, already stored as the end of the one before. Two
        // quadratic spans raised to degree 3 give 4 + 3 = 7 points, matching the 4 + 3 + 4 = 11
        // knots.
        raised.points.insert(raised.points.end(), segment.begin() + (raised.points.empty() ? 0 : 1),
                             segment.end());
    }
    return raised;
}
