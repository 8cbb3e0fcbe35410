// Curve records: reading, tests, relabelling, copying, dimension and sizing.
#include "derivatives.h"
#include "nlib/access.h"
#include "record_check.h"
#include "relabel.h"
#include "status.h"
#include "vec.h"

#include <cmath>
#include <cstring>

short U_inicur(curve* c) {
    if (c == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "U_INICUR");
    *c = curve{};
    c->dimension = 3;
    c->maxPoint = -1;
    c->maxKnot = -1;
    return NLIB_OK;
}

namespace {

// Hands out the parts of a record's data that the caller asks for.
short readCurve(curve* c, const char* routine, long* n, hpoint** points, short* degree, long* m,
                double** knots) {
    if (short status = nlib::checkCurveShape(c))
        return nlib::fail(status, routine);
    if (n != nullptr)
        *n = c->maxPoint;
    if (points != nullptr)
        *points = c->points;
    if (degree != nullptr)
        *degree = c->degree;
    if (m != nullptr)
        *m = c->maxKnot;
    if (knots != nullptr)
        *knots = c->knots;
    return NLIB_OK;
}

} // namespace

short U_curbre(curve* c, long* n, hpoint** points, short* degree, long* m, double** knots) {
    return readCurve(c, "U_CURBRE", n, points, degree, m, knots);
}

short U_curdeg(const curve* c, short* degree) {
    return readCurve(const_cast<curve*>(c), "U_CURDEG", nullptr, nullptr, degree, nullptr, nullptr);
}

short U_curpol(curve* c, long* n, hpoint** points) {
    return readCurve(c, "U_CURPOL", n, points, nullptr, nullptr, nullptr);
}

short U_curknp(curve* c, long* m, double** knots) {
    return readCurve(c, "U_CURKNP", nullptr, nullptr, nullptr, m, knots);
}

short U_curpar(const curve* c, double* start, double* end) {
    if (short status = nlib::checkCurve(c))
        return nlib::fail(status, "U_CURPAR");
    if (start != nullptr)
        *start = c->knots[c->degree];
    if (end != nullptr)
        *end = c->knots[c->maxPoint + 1];
    return NLIB_OK;
}

short U_curkts(curve* c, double start, double end) {
    if (short status = nlib::checkCurve(c))
        return nlib::fail(status, "U_CURKTS");
    return nlib::fail(nlib::relabelKnots(c->knots, c->maxKnot, c->knots[c->degree],
                                         c->knots[c->maxPoint + 1], start, end),
                      "U_CURKTS");
}

short N_kntand(const curve* c, double* averages) {
    if (averages == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_KNTAND");
    if (short status = nlib::checkCurve(c))
        return nlib::fail(status, "N_KNTAND");
    for (long i = 0; i <= c->maxPoint; ++i) {
        double sum = 0.0;
        for (short j = 1; j <= c->degree; ++j)
            sum += c->knots[i + j];
        averages[i] = sum / c->degree;
    }
    return NLIB_OK;
}

short U_curcop(const curve* from, curve* to, stacks* ws) {
    if (to == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "U_CURCOP");
    if (short status = nlib::checkCurveShape(from))
        return nlib::fail(status, "U_CURCOP");
    if (from == to)
        return NLIB_OK;
    const curve source = *from;
    // Every point and knot is copied over the new room.
    if (short status =
            nlib::sizeCurve(to, source.degree, source.maxPoint, ws, nlib::Content::unset))
        return nlib::fail(status, "U_CURCOP");
    std::memmove(to->points, source.points, sizeof(hpoint) * (source.maxPoint + 1));
    std::memmove(to->knots, source.knots, sizeof(double) * (source.maxKnot + 1));
    to->dimension = source.dimension;
    return NLIB_OK;
}

short U_iscurr(const curve* c) {
    if (nlib::checkCurveShape(c) != NLIB_OK)
        return 0;
    for (long i = 0; i <= c->maxPoint; ++i)
        if (std::fabs(c->points[i].w - 1.0) > 1e-12)
            return 1;
    return 0;
}

namespace {

// The pole a checked curve ends on at its start (or end), when its knots are clamped there: the
// only basis function that is not zero at that end is then one up to rounding, so evaluating
// the end gives the pole within a few units in the last place. False when the end is not
// clamped, or when a pole that the evaluation weighs there is not finite or the end pole has no
// finite point.
bool clampedEndPole(const curve* c, bool atEnd, point& pole) {
    const short p = c->degree;
    const long n = c->maxPoint;
    const double* knots = c->knots;
    const long first = atEnd ? n + 1 : 1;
    const double t = knots[atEnd ? n + 1 : p];
    for (long i = first; i < first + p; ++i)
        if (knots[i] != t)
            return false;
    if (atEnd ? knots[n] == t : knots[p + 1] == t)
        return false;
    const long from = atEnd ? n - p : 0;
    for (long i = from; i <= from + p; ++i) {
        const hpoint& h = c->points[i];
        if (!std::isfinite(h.x) || !std::isfinite(h.y) || !std::isfinite(h.z) ||
            !std::isfinite(h.w))
            return false;
    }
    const hpoint& h = c->points[atEnd ? n : 0];
    if (h.w == 0.0)
        return false;
    pole = nlib::scale(point{h.x, h.y, h.z}, 1.0 / h.w);
    return nlib::finitePoint(pole);
}

} // namespace

short U_iscurc(const curve* c) {
    if (nlib::checkCurve(c) != NLIB_OK)
        return 0;
    point first{};
    point last{};
    // Clamped ends are their poles up to rounding far below the margins here: poles clearly
    // together or clearly apart answer without evaluating the curve.
    if (clampedEndPole(c, false, first) && clampedEndPole(c, true, last)) {
        const double gap = nlib::length(nlib::sub(first, last));
        const double limit = nlib::coincidenceLimit(first, last);
        if (gap <= 0.5 * limit)
            return 1;
        if (gap >= 2.0 * limit)
            return 0;
    }
    if (nlib::checkedCurveDerivatives(c, c->knots[c->degree], 2, 0, &first) != NLIB_OK ||
        nlib::checkedCurveDerivatives(c, c->knots[c->maxPoint + 1], 1, 0, &last) != NLIB_OK)
        return 0;
    return nlib::coincident(first, last) ? 1 : 0;
}

short U_iscur3(const curve* c) {
    return nlib::checkCurveShape(c) == NLIB_OK && c->dimension == 3 ? 1 : 0;
}

short U_cur3t2(curve* c) {
    if (short status = nlib::checkCurveShape(c))
        return nlib::fail(status, "U_CUR3T2");
    for (long i = 0; i <= c->maxPoint; ++i)
        c->points[i].z = 0.0;
    c->dimension = 2;
    return NLIB_OK;
}

short U_cur2t3(curve* c) {
    if (short status = nlib::checkCurveShape(c))
        return nlib::fail(status, "U_CUR2T3");
    c->dimension = 3;
    return NLIB_OK;
}

short U_curchk(curve* c, short degree, long n, long m, const char* name, stacks* ws) {
    short status = c == nullptr ? NLIB_BAD_ARGUMENT : nlib::checkCounts(degree, n, m);
    // Every point and knot is set below.
    if (status == NLIB_OK)
        status = nlib::sizeCurve(c, degree, n, ws, nlib::Content::unset);
    if (status != NLIB_OK)
        return nlib::fail(status, name);
    for (long i = 0; i <= n; ++i)
        c->points[i] = hpoint{0, 0, 0, 1};
    std::memset(c->knots, 0, sizeof(double) * (m + 1));
    if (c->dimension != 2)
        c->dimension = 3;
    return NLIB_OK;
}
