// Ruled surfaces between two curves.
#include "curve_data.h"
#include "nlib/surfaces.h"
#include "record_check.h"
#include "relabel.h"
#include "status.h"

#include <algorithm>

namespace {

// Inserts into data every knot of other that data lacks (counted with multiplicity).
void mergeKnots(nlib::CurveData& data, const std::vector<double>& other) {
    const double start = data.knots[data.degree];
    const double end = data.knots[data.points.size()];
    // Each pass takes one run of equal knots, so a value is handled once with its full
    // multiplicity: 0.5 twice in other and once in data leaves one to insert.
    for (std::size_t i = 0; i < other.size();) {
        const double u = other[i];
        std::size_t j = i;
        while (j < other.size() && other[j] == u)
            ++j;
        const int missing = static_cast<int>(j - i) - nlib::knotMultiplicity(data.knots, u);
        if (u > start && u < end && missing > 0)
            nlib::insertKnot(data, u, missing);
        i = j;
    }
}

} // namespace

short N_cmsrls(const curve* c0, const curve* c1, short form, surface* s, stacks*, stacks* ws) {
    if (s == nullptr || form != 2)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_CMSRLS");
    for (const curve* c : {c0, c1}) {
        if (short status = nlib::checkCurve(c))
            return nlib::fail(status, "N_CMSRLS");
    }
    if (c0->degree != c1->degree)
        return nlib::fail(NLIB_BAD_DEGREE, "N_CMSRLS");
    nlib::CurveData first = nlib::readCurve(c0);
    nlib::CurveData second = nlib::readCurve(c1);
    const double start = first.knots[first.degree];
    const double end = first.knots[first.points.size()];
    // Both curves must share one range before their knots can be compared, and the relabelling
    // makes the range ends equal exactly.
    if (short status =
            nlib::relabelKnots(second.knots.data(), c1->maxKnot, second.knots[second.degree],
                               second.knots[second.points.size()], start, end))
        return nlib::fail(status, "N_CMSRLS");
    const std::vector<double> firstKnots = first.knots;
    mergeKnots(first, second.knots);
    // What the first merge added came from second, so second can lack only knots that first had
    // before it.
    mergeKnots(second, firstKnots);
    // Knots at the range ends are not merged, so extra repeats of an end knot in one curve can
    // still leave the counts different and points without partners.
    if (first.points.size() != second.points.size())
        return nlib::fail(NLIB_BAD_KNOTS, "N_CMSRLS");
    const long n = static_cast<long>(first.points.size()) - 1;
    if (short status = nlib::sizeSurface(s, first.degree, 1, n, 1, ws))
        return nlib::fail(status, "N_CMSRLS");
    for (long i = 0; i <= n; ++i) {
        s->net[i][0] = first.points[i];
        s->net[i][1] = second.points[i];
    }
    std::copy(first.knots.begin(), first.knots.end(), s->knotsU);
    // Degree 1 with two control points takes four knots; v = 0 gives c0 and v = 1 gives c1.
    const double v[4] = {0.0, 0.0, 1.0, 1.0};
    std::copy(v, v + 4, s->knotsV);
    return NLIB_OK;
}
