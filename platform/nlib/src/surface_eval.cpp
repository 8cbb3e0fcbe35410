// Surface evaluation: homogeneous partial derivatives from the two bases,
// then the partial derivatives of the rational surface by the quotient rule.
#include "basis.h"
#include "derivatives.h"
#include "nlib/evaluation.h"
#include "record_check.h"
#include "small_array.h"
#include "status.h"
#include "vec.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The point from the basis values nu of the u span and nv of the v span, in the order of
// summation the derivatives use.
short pointFromBases(const surface* s, long uSpan, long vSpan, const double* nu, const double* nv,
                     point& out) {
    const short p = s->degreeU;
    const short q = s->degreeV;
    hpoint sum{0, 0, 0, 0};
    for (int r = 0; r <= q; ++r) {
        hpoint column{0, 0, 0, 0};
        for (int i = 0; i <= p; ++i)
            nlib::addScaled(column, nu[i], s->net[uSpan - p + i][vSpan - q + r]);
        nlib::addScaled(sum, nv[r], column);
    }
    if (sum.w == 0.0 || !nlib::finite(sum.w))
        return NLIB_BAD_WEIGHT;
    out = point{sum.x / sum.w, sum.y / sum.w, sum.z / sum.w};
    return nlib::finitePoint(out) ? NLIB_OK : NLIB_BAD_WEIGHT;
}

// The point alone: the basis values without the derivative scheme.
short surfacePoint(const surface* s, double u, double v, long uSpan, long vSpan, point& out) {
    double nu[nlib::maxDegree + 1];
    double nv[nlib::maxDegree + 1];
    nlib::basisValues(s->knotsU, uSpan, s->degreeU, u, nu);
    nlib::basisValues(s->knotsV, vSpan, s->degreeV, v, nv);
    return pointFromBases(s, uSpan, vSpan, nu, nv, out);
}

// The span and basis values of each of count parameters along one direction, located as a
// point evaluation locates them (from above); status[i] is nonzero where ts[i] has none.
struct DirectionBases {
    DirectionBases(const double* knots, long maxPoint, short degree, const double* ts, long count)
        : width(degree + 1), spans(static_cast<std::size_t>(count)),
          values(static_cast<std::size_t>(count * width)), status(static_cast<std::size_t>(count)) {
        for (long i = 0; i < count; ++i) {
            double t = ts[i];
            status[i] = nlib::locateParameter(knots, maxPoint, degree, 2, t, spans[i]);
            if (status[i] == NLIB_OK)
                nlib::basisValues(knots, spans[i], degree, t, &values[i * width]);
        }
    }

    long width;
    std::vector<long> spans;
    std::vector<double> values;
    std::vector<short> status;
};

} // namespace

short nlib::surfaceDerivatives(const surface* s, double u, double v, short uSide, short vSide,
                               int ku, int kv, point* ders) {
    if (short status = checkSurface(s))
        return status;
    return checkedSurfaceDerivatives(s, u, v, uSide, vSide, ku, kv, ders);
}

short nlib::checkedSurfaceDerivatives(const surface* s, double u, double v, short uSide,
                                      short vSide, int ku, int kv, point* ders) {
    return checkedSurfaceDerivatives(s, u, v, uSide, vSide, ku, kv, ku + kv, ders);
}

short nlib::checkedSurfaceDerivatives(const surface* s, double u, double v, short uSide,
                                      short vSide, int ku, int kv, int total, point* ders) {
    if (ku < 0 || kv < 0 || ku > maxDerivativeOrder || kv > maxDerivativeOrder || total < 0)
        return NLIB_BAD_ARGUMENT;
    if (short status = checkSurfaceShape(s))
        return status;
    const short p = s->degreeU;
    const short q = s->degreeV;
    long uSpan = 0;
    long vSpan = 0;
    if (short status = locateParameter(s->knotsU, s->maxPointU, p, uSide, u, uSpan))
        return status;
    if (short status = locateParameter(s->knotsV, s->maxPointV, q, vSide, v, vSpan))
        return status;
    if (ku == 0 && kv == 0)
        return surfacePoint(s, u, v, uSpan, vSpan, *ders);
    SmallArray<double, 32> nu(static_cast<std::size_t>((ku + 1) * (p + 1)), Unfilled{});
    SmallArray<double, 32> nv(static_cast<std::size_t>((kv + 1) * (q + 1)), Unfilled{});
    basisDerivatives(s->knotsU, uSpan, p, u, ku, nu.data());
    basisDerivatives(s->knotsV, vSpan, q, v, kv, nv.data());
    const int columns = kv + 1;
    const int cells = (ku + 1) * columns;
    SmallArray<hpoint, 16> a(static_cast<std::size_t>(cells), hpoint{0, 0, 0, 0});
    SmallArray<hpoint, 8> column(static_cast<std::size_t>(q + 1), Unfilled{});
    // Each cell of the quotient rule below needs only the cells of lower total order, so the
    // cells above total are neither summed nor divided out; they are left zero.
    const int uTop = std::min(ku, total);
    auto lastColumn = [&](int k) { return std::min(kv, total - k); };
    for (int k = 0; k <= uTop; ++k) {
        for (int r = 0; r <= q; ++r) {
            column[r] = hpoint{0, 0, 0, 0};
            for (int i = 0; i <= p; ++i)
                nlib::addScaled(column[r], nu[k * (p + 1) + i],
                                s->net[uSpan - p + i][vSpan - q + r]);
        }
        for (int l = 0; l <= lastColumn(k); ++l)
            for (int r = 0; r <= q; ++r)
                nlib::addScaled(a[k * columns + l], nv[l * (q + 1) + r], column[r]);
    }
    const double w = a[0].w;
    if (w == 0.0 || !finite(w))
        return NLIB_BAD_WEIGHT;
    std::fill_n(ders, cells, point{0, 0, 0});
    auto sub = [](point& target, double f, const point& d) {
        target = nlib::sub(target, nlib::scale(d, f));
    };
    for (int k = 0; k <= uTop; ++k) {
        for (int l = 0; l <= lastColumn(k); ++l) {
            const hpoint& h = a[k * columns + l];
            point d{h.x, h.y, h.z};
            for (int j = 1; j <= l; ++j)
                sub(d, binomial(l, j) * a[j].w, ders[k * columns + l - j]);
            for (int i = 1; i <= k; ++i) {
                const double bi = binomial(k, i);
                sub(d, bi * a[i * columns].w, ders[(k - i) * columns + l]);
                for (int j = 1; j <= l; ++j)
                    sub(d, bi * binomial(l, j) * a[i * columns + j].w,
                        ders[(k - i) * columns + l - j]);
            }
            point& out = ders[k * columns + l];
            out = point{d.x / w, d.y / w, d.z / w};
            if (!nlib::finitePoint(out))
                return NLIB_BAD_WEIGHT;
        }
    }
    return NLIB_OK;
}

short nlib_checked_surface_grid(const surface* s, const double* us, long uCount, const double* vs,
                                long vCount, point* points, long* failed) {
    if (points == nullptr || failed == nullptr || uCount < 0 || vCount < 0 ||
        (uCount > 0 && us == nullptr) || (vCount > 0 && vs == nullptr))
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_SURDER");
    *failed = uCount * vCount;
    if (short status = nlib::checkSurfaceShape(s)) {
        *failed = 0;
        return nlib::fail(status, "N_SURDER");
    }
    const DirectionBases along(s->knotsU, s->maxPointU, s->degreeU, us, uCount);
    const DirectionBases across(s->knotsV, s->maxPointV, s->degreeV, vs, vCount);
    for (long i = 0; i < uCount; ++i) {
        for (long j = 0; j < vCount; ++j) {
            short status = along.status[i] ? along.status[i] : across.status[j];
            if (status == NLIB_OK)
                status = pointFromBases(s, along.spans[i], across.spans[j],
                                        &along.values[i * along.width],
                                        &across.values[j * across.width], points[i * vCount + j]);
            if (status != NLIB_OK) {
                *failed = i * vCount + j;
                return nlib::fail(status, "N_SURDER");
            }
        }
    }
    return NLIB_OK;
}

short N_surevn(const surface* s, double u, double v, short uSide, short vSide, point* p) {
    if (p == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_SUREVN");
    point at{};
    const short status = nlib::surfaceDerivatives(s, u, v, uSide, vSide, 0, 0, &at);
    if (status == NLIB_OK)
        *p = at;
    return nlib::fail(status, "N_SUREVN");
}

short N_surder(const surface* s, double u, double v, short uSide, short vSide, short lowest,
               short ku, short kv, point** ders) {
    if (ders == nullptr || lowest < 0 || lowest > 1)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_SURDER");
    if (ku < 0 || kv < 0 || ku > nlib::maxDerivativeOrder || kv > nlib::maxDerivativeOrder)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_SURDER");
    nlib::SmallArray<point, 16> all(static_cast<std::size_t>((ku + 1) * (kv + 1)));
    const short status = nlib::surfaceDerivatives(s, u, v, uSide, vSide, ku, kv, all.data());
    if (status != NLIB_OK)
        return nlib::fail(status, "N_SURDER");
    for (int i = 0; i <= ku; ++i)
        for (int j = 0; j <= kv; ++j)
            if (i + j >= lowest)
                ders[i][j] = all[i * (kv + 1) + j];
    return NLIB_OK;
}

short nlib_check_surface(const surface* s) {
    return nlib::checkSurface(s);
}

short nlib_checked_surder(const surface* s, double u, double v, short uSide, short vSide, short ku,
                          short kv, point* ders) {
    return nlib_checked_surder_to(s, u, v, uSide, vSide, ku, kv, static_cast<short>(ku + kv), ders);
}

short nlib_checked_surder_to(const surface* s, double u, double v, short uSide, short vSide,
                             short ku, short kv, short total, point* ders) {
    if (ders == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_SURDER");
    return nlib::fail(nlib::checkedSurfaceDerivatives(s, u, v, uSide, vSide, ku, kv, total, ders),
                      "N_SURDER");
}

short N_surnor(const surface* s, double u, double v, short uSide, short vSide, point* p,
               point* normal) {
    if (p == nullptr || normal == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_SURNOR");
    point d[4];
    if (short status = nlib::surfaceDerivatives(s, u, v, uSide, vSide, 1, 1, d))
        return nlib::fail(status, "N_SURNOR");
    const point& su = d[2];
    const point& sv = d[1];
    const point n = nlib::cross(su, sv);
    const double length = nlib::length(n);
    // A tangent that is only rounding noise (at a pole) gives no normal either.
    const double larger = std::max(nlib::length(su), nlib::length(sv));
    if (length == 0.0 || length <= 1e-10 * larger * larger)
        return nlib::fail(NLIB_DEGENERATE, "N_SURNOR");
    *p = d[0];
    *normal = nlib::scale(n, 1.0 / length);
    return NLIB_OK;
}
