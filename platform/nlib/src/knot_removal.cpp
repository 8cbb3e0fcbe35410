// Knot removal within a tolerance: a curve built from polynomial pieces with full-multiplicity
// joints is reduced to the fewest knots that keep its shape.
#include "knot_removal.h"
#include "basis.h"
#include "nlib/builders.h"
#include "record_check.h"
#include "status.h"

#include <algorithm>
#include <cmath>

namespace {

// Samples per knot span when a removal is checked against the original curve.
constexpr int kSamplesPerSpan = 8;

// Works on all four homogeneous components, so weights are blended in the same way as coordinates.
hpoint combine(double a, const hpoint& p, double b, const hpoint& q) {
    return {a * p.x + b * q.x, a * p.y + b * q.y, a * p.z + b * q.z, a * p.w + b * q.w};
}

point evaluate(const nlib::CurveData& data, double t) {
    const long n = static_cast<long>(data.points.size()) - 1;
    long span = 0;
    // A parameter that cannot be located gives a NaN point. The distance to it is NaN as well,
    // which withinTolerance counts as a failure.
    if (nlib::locateParameter(data.knots.data(), n, data.degree, 1, t, span) != NLIB_OK)
        return point{NAN, NAN, NAN};
    std::vector<double> basis(static_cast<std::size_t>(data.degree + 1));
    nlib::basisDerivatives(data.knots.data(), span, data.degree, t, 0, basis.data());
    hpoint sum{0, 0, 0, 0};
    for (int j = 0; j <= data.degree; ++j) {
        const hpoint& h = data.points[span - data.degree + j];
        sum = combine(1.0, sum, basis[j], h);
    }
    // The sum is homogeneous; dividing by its weight gives the actual point.
    return {sum.x / sum.w, sum.y / sum.w, sum.z / sum.w};
}

} // namespace

// Undoes a knot insertion at U[r]. r must be the last index of an interior knot and s its full
// multiplicity, at most the degree. The result always has one knot and one control point less;
// whether its shape is close enough is for the caller to test.
nlib::CurveData nlib::removeKnot(const CurveData& data, long r, int s) {
    nlib::CurveData result = data;
    std::vector<hpoint>& P = result.points;
    const std::vector<double>& U = data.knots;
    const int p = data.degree;
    const double u = U[r];
    const long first = r - p;
    const long last = r - s;
    const long off = first - 1;
    std::vector<hpoint> temp(static_cast<std::size_t>(last - off + 2));
    // The points just outside first to last are unaffected by the removal, so they serve as the
    // start values from the left and from the right.
    temp[0] = P[off];
    temp[last + 1 - off] = P[last + 1];
    long i = first;
    long j = last;
    long ii = 1;
    long jj = last - off;
    while (j - i > 0) {
        // Each new point is solved from the insertion formula P[i] = ai Q[i] + (1 - ai) Q[i - 1],
        // and from the right with aj. Since r ends its run and s counts all of it, U[i] < u < U[i
        // + p + 1] holds, and neither ai nor 1 - aj is zero.
        const double ai = (u - U[i]) / (U[i + p + 1] - U[i]);
        const double aj = (u - U[j]) / (U[j + p + 1] - U[j]);
        temp[ii] = combine(1.0 / ai, P[i], -(1.0 - ai) / ai, temp[ii - 1]);
        temp[jj] = combine(1.0 / (1.0 - aj), P[j], -aj / (1.0 - aj), temp[jj + 1]);
        ++i;
        ++ii;
        --j;
        --jj;
    }
    // With an even number of affected points the two sides compute the same new point twice. Their
    // mean replaces both; for p = 3, s = 2, r = 5 these are the points 2 and 3.
    if (j - i < 0) {
        const hpoint middle = combine(0.5, temp[ii - 1], 0.5, temp[jj + 1]);
        temp[ii - 1] = middle;
        temp[jj + 1] = middle;
    }
    for (i = first, j = last; j - i > 0; ++i, --j) {
        P[i] = temp[i - off];
        P[j] = temp[j - off];
    }
    // Drops the surplus point in the middle. For a cubic joint with p = s = 3 and r = 6, first and
    // last are both 3, the loops do nothing and the joint point P[3] goes.
    P.erase(P.begin() + (first + last) / 2);
    result.knots.erase(result.knots.begin() + r);
    return result;
}

namespace {

// Whether candidate stays within tolerance of original over [from, to], sampled on the spans of
// the original.
bool withinTolerance(const nlib::CurveData& original, const nlib::CurveData& candidate, double from,
                     double to, double tolerance) {
    for (std::size_t k = 0; k + 1 < original.knots.size(); ++k) {
        // Spans are clipped to the affected range; repeated knots give empty ones, which are
        // skipped.
        const double a = std::max(original.knots[k], from);
        const double b = std::min(original.knots[k + 1], to);
        if (!(a < b))
            continue;
        for (int i = 0; i <= kSamplesPerSpan; ++i) {
            const double t = a + (b - a) * i / kSamplesPerSpan;
            const point x = evaluate(original, t);
            const point y = evaluate(candidate, t);
            const double d = std::hypot(x.x - y.x, x.y - y.y, x.z - y.z);
            // Negated so that a NaN distance counts as out of tolerance.
            if (!(d <= tolerance))
                return false;
        }
    }
    return true;
}

} // namespace

nlib::CurveData nlib::removeKnotsWithin(const CurveData& original, CurveData data,
                                        double tolerance) {
    // The knots are handed over by reference through a function because data is replaced on each
    // accepted removal. The second function reports whether a removal was kept.
    removeInteriorKnots(
        data.degree, [&]() -> const std::vector<double>& { return data.knots; },
        [&](long r, int s, double from, double to) {
            CurveData candidate = removeKnot(data, r, s);
            // The comparison is with the original curve, not with the last accepted one, so
            // deviations do not add up unnoticed over many removals.
            if (!withinTolerance(original, candidate, from, to, tolerance))
                return false;
            data = std::move(candidate);
            return true;
        });
    return data;
}

short N_toocra(const curve* c, double tolerance, curve* out, stacks* ws) {
    // Zero is allowed and accepts a removal whose samples match exactly.
    if (out == nullptr || !nlib::finite(tolerance) || tolerance < 0.0)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_TOOCRA");
    if (short status = nlib::checkCurve(c))
        return nlib::fail(status, "N_TOOCRA");
    const nlib::CurveData original = nlib::readCurve(c);
    // The first argument stays as the reference for the comparison, while the second is copied and
    // reduced.
    return nlib::fail(
        nlib::writeCurve(nlib::removeKnotsWithin(original, original, tolerance), out, ws),
        "N_TOOCRA");
}
