// Surface records: reading, tests, relabelling, copying, exchanging u and v,
// and sizing.
#include "iso_curve.h"
#include "nlib/access.h"
#include "record_check.h"
#include "relabel.h"
#include "status.h"
#include "vec.h"
#include "workspace_alloc.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

short U_inisur(surface* s) {
    if (s == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "U_INISUR");
    *s = surface{};
    // A highest index of 0 would mean one control point, so an empty record holds -1, which the
    // shape checks report as NLIB_EMPTY.
    s->maxPointU = -1;
    s->maxPointV = -1;
    s->maxKnotU = -1;
    s->maxKnotV = -1;
    return NLIB_OK;
}

namespace {

// Hands out the parts of a record's data that the caller asks for.
short readSurface(surface* s, const char* routine, long* n, long* m, hpoint*** net, short* degreeU,
                  short* degreeV, long* r, long* sv, double** knotsU, double** knotsV) {
    // Only the shape is checked, so knots still being filled in can be read. A null output is
    // skipped, and after a failure no output has been written.
    if (short status = nlib::checkSurfaceShape(s))
        return nlib::fail(status, routine);
    if (n != nullptr)
        *n = s->maxPointU;
    if (m != nullptr)
        *m = s->maxPointV;
    if (net != nullptr)
        *net = s->net;
    if (degreeU != nullptr)
        *degreeU = s->degreeU;
    if (degreeV != nullptr)
        *degreeV = s->degreeV;
    if (r != nullptr)
        *r = s->maxKnotU;
    if (sv != nullptr)
        *sv = s->maxKnotV;
    if (knotsU != nullptr)
        *knotsU = s->knotsU;
    if (knotsV != nullptr)
        *knotsV = s->knotsV;
    return NLIB_OK;
}

} // namespace

// The net and knot pointers lead into the record's own storage, so writing through them changes
// the surface, and U_swapuv makes them out of date.
short U_surbre(surface* s, long* n, long* m, hpoint*** net, short* degreeU, short* degreeV, long* r,
               long* sv, double** knotsU, double** knotsV) {
    return readSurface(s, "U_SURBRE", n, m, net, degreeU, degreeV, r, sv, knotsU, knotsV);
}

short U_surdeg(const surface* s, short* degreeU, short* degreeV) {
    return readSurface(const_cast<surface*>(s), "U_SURDEG", nullptr, nullptr, nullptr, degreeU,
                       degreeV, nullptr, nullptr, nullptr, nullptr);
}

short U_surknt(surface* s, long* r, long* sv, double** knotsU, double** knotsV) {
    return readSurface(s, "U_SURKNT", nullptr, nullptr, nullptr, nullptr, nullptr, r, sv, knotsU,
                       knotsV);
}

// The range of a direction with degree p and highest control index n runs from knots[p] to knots[n
// + 1], not between the outermost knots. With p = 2, n = 3 and knots 0 0 0 0.5 1 1 1 these are
// knots[2] = 0 and knots[4] = 1.
short U_surpar(const surface* s, double* uStart, double* uEnd, double* vStart, double* vEnd) {
    if (short status = nlib::checkSurface(s))
        return nlib::fail(status, "U_SURPAR");
    if (uStart != nullptr)
        *uStart = s->knotsU[s->degreeU];
    if (uEnd != nullptr)
        *uEnd = s->knotsU[s->maxPointU + 1];
    if (vStart != nullptr)
        *vStart = s->knotsV[s->degreeV];
    if (vEnd != nullptr)
        *vEnd = s->knotsV[s->maxPointV + 1];
    return NLIB_OK;
}

short U_surkts(surface* s, double uStart, double uEnd, double vStart, double vEnd, short dir) {
    if (dir < 1 || dir > 3)
        return nlib::fail(NLIB_BAD_ARGUMENT, "U_SURKTS");
    // The full check is needed, not just the shape, because relabelKnots divides by the old range,
    // which must not be empty.
    if (short status = nlib::checkSurface(s))
        return nlib::fail(status, "U_SURKTS");
    // Both ranges are checked before either vector changes.
    const bool both = dir == 3;
    if ((dir == 1 || both) && !(nlib::finite(uStart) && nlib::finite(uEnd) && uStart < uEnd))
        return nlib::fail(NLIB_BAD_ARGUMENT, "U_SURKTS");
    if ((dir == 2 || both) && !(nlib::finite(vStart) && nlib::finite(vEnd) && vStart < vEnd))
        return nlib::fail(NLIB_BAD_ARGUMENT, "U_SURKTS");
    // The status is dropped since the new range passed the same test above. Control points stay as
    // they are, because a linear change of parameter does not alter the shape.
    if (dir == 1 || both)
        nlib::relabelKnots(s->knotsU, s->maxKnotU, s->knotsU[s->degreeU],
                           s->knotsU[s->maxPointU + 1], uStart, uEnd);
    if (dir == 2 || both)
        nlib::relabelKnots(s->knotsV, s->maxKnotV, s->knotsV[s->degreeV],
                           s->knotsV[s->maxPointV + 1], vStart, vEnd);
    return NLIB_OK;
}

short U_surcop(const surface* from, surface* to, stacks* ws) {
    if (to == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "U_SURCOP");
    if (short status = nlib::checkSurfaceShape(from))
        return nlib::fail(status, "U_SURCOP");
    if (from == to)
        return NLIB_OK;
    // The source's pointers and counts are held apart while to is resized, and memmove below
    // tolerates overlapping storage.
    const surface source = *from;
    // Every control point and knot is copied over the new room.
    if (short status = nlib::sizeSurface(to, source.degreeU, source.degreeV, source.maxPointU,
                                         source.maxPointV, ws, nlib::Content::unset))
        return nlib::fail(status, "U_SURCOP");
    for (long i = 0; i <= source.maxPointU; ++i)
        std::memmove(to->net[i], source.net[i], sizeof(hpoint) * (source.maxPointV + 1));
    std::memmove(to->knotsU, source.knotsU, sizeof(double) * (source.maxKnotU + 1));
    std::memmove(to->knotsV, source.knotsV, sizeof(double) * (source.maxKnotV + 1));
    return NLIB_OK;
}

short U_swapuv(surface* s, stacks* ws) {
    if (short status = nlib::checkSurfaceShape(s))
        return nlib::fail(status, "U_SWAPUV");
    // Rows become columns, so the exchange needs a second table. Taking it first means that
    // running out of memory leaves the record unchanged.
    hpoint** net = nlib::allocateTable<hpoint>(ws, s->maxPointV + 1, s->maxPointU + 1);
    if (net == nullptr)
        return nlib::fail(NLIB_NO_MEMORY, "U_SWAPUV");
    for (long i = 0; i <= s->maxPointU; ++i)
        for (long j = 0; j <= s->maxPointV; ++j)
            net[j][i] = s->net[i][j];
    s->net = net;
    // The net capacities come from the new table, not from the old ones exchanged: a 4 by 3 net
    // with room for 10 by 10 ends with room for 3 by 4. The knot arrays are only traded, so their
    // capacities go with them.
    s->rowCapacity = s->maxPointV + 1;
    s->columnCapacity = s->maxPointU + 1;
    std::swap(s->degreeU, s->degreeV);
    std::swap(s->maxPointU, s->maxPointV);
    std::swap(s->maxKnotU, s->maxKnotV);
    std::swap(s->knotsU, s->knotsV);
    std::swap(s->knotCapacityU, s->knotCapacityV);
    return NLIB_OK;
}

// Weights are compared with 1, not with each other, so a net whose weights are all 2 counts as
// rational. A record that fails the shape check gives 0, as a non-rational one does.
short U_issurr(const surface* s) {
    if (nlib::checkSurfaceShape(s) != NLIB_OK)
        return 0;
    for (long i = 0; i <= s->maxPointU; ++i)
        for (long j = 0; j <= s->maxPointV; ++j)
            if (std::fabs(s->net[i][j].w - 1.0) > 1e-12)
                return 1;
    return 0;
}

short U_issurc(const surface* s, short dir) {
    if ((dir != 1 && dir != 2) || nlib::checkSurface(s) != NLIB_OK)
        return 0;
    // The boundary curves at both ends of the direction: those of the other direction's
    // iso-parameter family.
    const short across = dir == 1 ? 2 : 1;
    const double* knots = dir == 1 ? s->knotsU : s->knotsV;
    const long n = dir == 1 ? s->maxPointU : s->maxPointV;
    const short p = dir == 1 ? s->degreeU : s->degreeV;
    nlib::CurveData firstCurve;
    nlib::CurveData lastCurve;
    // Each end is approached from inside the range: side 2 takes the span above the first knot,
    // side 1 the span below the last.
    if (nlib::isoCurve(s, across, knots[p], 2, firstCurve) != NLIB_OK ||
        nlib::isoCurve(s, across, knots[n + 1], 1, lastCurve) != NLIB_OK)
        return 0;
    const std::vector<hpoint>& first = firstCurve.points;
    const std::vector<hpoint>& last = lastCurve.points;
    // Equal curves: the same Euclidean control points and proportional weights.
    double ratio = 0.0;
    for (std::size_t j = 0; j < first.size(); ++j) {
        const hpoint& a = first[j];
        const hpoint& b = last[j];
        if (a.w == 0.0 || b.w == 0.0)
            return 0;
        if (!nlib::coincident(point{a.x / a.w, a.y / a.w, a.z / a.w},
                              point{b.x / b.w, b.y / b.w, b.z / b.w}))
            return 0;
        // The first pair fixes the ratio the others must keep: weights 1, 0.5, 1 against 2, 1, 2
        // give 0.5 throughout, which is the same curve.
        if (j == 0)
            ratio = a.w / b.w;
        else if (std::fabs(a.w / b.w - ratio) > 1e-9 * std::fabs(ratio))
            return 0;
    }
    // Closed means that the two boundary curves coincide in position; tangents across the seam are
    // not compared.
    return 1;
}

short U_surchk(surface* s, short degreeU, short degreeV, long n, long m, long r, long sv,
               const char* name, stacks* ws) {
    // The knot indices are redundant and must agree with the other counts: degree 3 with n = 5
    // requires r = 9.
    short status = s == nullptr ? NLIB_BAD_ARGUMENT : nlib::checkCounts(degreeU, n, r);
    if (status == NLIB_OK)
        status = nlib::checkCounts(degreeV, m, sv);
    // Every control point and knot is set below.
    if (status == NLIB_OK)
        status = nlib::sizeSurface(s, degreeU, degreeV, n, m, ws, nlib::Content::unset);
    if (status != NLIB_OK)
        return nlib::fail(status, name);
    for (long i = 0; i <= n; ++i)
        for (long j = 0; j <= m; ++j)
            s->net[i][j] = hpoint{0, 0, 0, 1};
    // Zero knots span no range, so the record passes the shape check but not checkSurface until
    // the caller fills them in.
    std::memset(s->knotsU, 0, sizeof(double) * (r + 1));
    std::memset(s->knotsV, 0, sizeof(double) * (sv + 1));
    return NLIB_OK;
}
