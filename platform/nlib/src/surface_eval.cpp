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

// The rows of the control net that the span (uSpan, vSpan) touches, each from the first column
// the span uses: rows[i][r] is the control point (uSpan - p + i, vSpan - q + r).
template <class DegreeU>
void spanRows(const surface* s, long uSpan, long vSpan, DegreeU p, const hpoint** rows) {
    for (int i = 0; i <= p; ++i)
        rows[i] = s->net[uSpan - p + i] + (vSpan - s->degreeV);
}

// The point from the basis values nu of the u span and nv of the v span, in the order of
// summation the derivatives use.
template <class DegreeU, class DegreeV>
short pointFromBases(const surface* s, long uSpan, long vSpan, DegreeU p, DegreeV q,
                     const double* nu, const double* nv, point& out) {
    const hpoint* rows[nlib::maxDegree + 1];
    spanRows(s, uSpan, vSpan, p, rows);
    nlib::PackedSum packed;
    for (int r = 0; r <= q; ++r) {
        nlib::PackedSum column;
        for (int i = 0; i <= p; ++i)
            column.add(nu[i], rows[i][r]);
        packed.add(nv[r], column);
    }
    const hpoint sum = packed.value();
    if (sum.w == 0.0 || !nlib::finite(sum.w))
        return NLIB_BAD_WEIGHT;
    out = point{sum.x / sum.w, sum.y / sum.w, sum.z / sum.w};
    return nlib::finitePoint(out) ? NLIB_OK : NLIB_BAD_WEIGHT;
}

// The span and basis values of each of count parameters along one direction, located as a
// point evaluation locates them from the side sides[i] (from above without sides); status[i] is
// nonzero where ts[i] has none.
struct DirectionBases {
    DirectionBases(const double* knots, long maxPoint, short degree, const double* ts,
                   const short* sides, long count)
        : width(degree + 1), spans(static_cast<std::size_t>(count)),
          values(static_cast<std::size_t>(count * width)), status(static_cast<std::size_t>(count)) {
        for (long i = 0; i < count; ++i) {
            double t = ts[i];
            status[i] =
                nlib::locateParameter(knots, maxPoint, degree, sides ? sides[i] : 2, t, spans[i]);
            if (status[i] == NLIB_OK)
                nlib::basisValues(knots, spans[i], degree, t, &values[i * width]);
        }
    }

    long width;
    std::vector<long> spans;
    std::vector<double> values;
    std::vector<short> status;
};

// The partial derivatives of the rational surface, ders[k * (kv + 1) + l] for k + l <= total,
// from those of its homogeneous form, a in the same layout, by the quotient rule; the cells
// above total are zero. The orders come as withFixed gives them (see basis.h).
template <class OrderU, class OrderV>
short rationalDerivatives(const hpoint* a, OrderU ku, OrderV kv, int total, point* ders) {
    const int columns = kv + 1;
    const int uTop = std::min<int>(ku, total);
    auto lastColumn = [&](int k) { return std::min<int>(kv, total - k); };
    const double w = a[0].w;
    if (w == 0.0 || !nlib::finite(w))
        return NLIB_BAD_WEIGHT;
    std::fill_n(ders, (ku + 1) * columns, point{0, 0, 0});
    auto sub = [](point& target, double f, const point& d) {
        target = nlib::sub(target, nlib::scale(d, f));
    };
    for (int k = 0; k <= uTop; ++k) {
        for (int l = 0; l <= lastColumn(k); ++l) {
            const hpoint& h = a[k * columns + l];
            point d{h.x, h.y, h.z};
            for (int j = 1; j <= l; ++j)
                sub(d, nlib::binomial(l, j) * a[j].w, ders[k * columns + l - j]);
            for (int i = 1; i <= k; ++i) {
                const double bi = nlib::binomial(k, i);
                sub(d, bi * a[i * columns].w, ders[(k - i) * columns + l]);
                for (int j = 1; j <= l; ++j)
                    sub(d, bi * nlib::binomial(l, j) * a[i * columns + j].w,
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

// checkedSurfaceDerivatives in the span (uSpan, vSpan), for the degrees as withDegree gives them
// (see basis.h).
template <class DegreeU, class DegreeV>
short derivativesOfDegrees(const surface* s, double u, double v, long uSpan, long vSpan, DegreeU p,
                           DegreeV q, int ku, int kv, int total, point* ders) {
    if (ku == 0 && kv == 0) {
        // The point alone: the basis values without the derivative scheme.
        double nu[nlib::maxDegree + 1];
        double nv[nlib::maxDegree + 1];
        nlib::basisValuesAndSlopes(s->knotsU, uSpan, p, u, nu, nullptr);
        nlib::basisValuesAndSlopes(s->knotsV, vSpan, q, v, nv, nullptr);
        return pointFromBases(s, uSpan, vSpan, p, q, nu, nv, *ders);
    }
    nlib::SmallArray<double, 32> nu(static_cast<std::size_t>((ku + 1) * (p + 1)), nlib::Unfilled{});
    nlib::SmallArray<double, 32> nv(static_cast<std::size_t>((kv + 1) * (q + 1)), nlib::Unfilled{});
    nlib::basisDerivativesOfDegree(s->knotsU, uSpan, p, u, ku, nu.data());
    nlib::basisDerivativesOfDegree(s->knotsV, vSpan, q, v, kv, nv.data());
    const int columns = kv + 1;
    const int cells = (ku + 1) * columns;
    nlib::SmallArray<hpoint, 16> a(static_cast<std::size_t>(cells), nlib::Unfilled{});
    const hpoint* rows[nlib::maxDegree + 1];
    spanRows(s, uSpan, vSpan, p, rows);
    nlib::PackedSum column[nlib::maxDegree + 1];
    // Each cell of the quotient rule needs only the cells of lower total order, so the cells
    // above total are neither summed nor divided out.
    const int uTop = std::min(ku, total);
    auto lastColumn = [&](int k) { return std::min(kv, total - k); };
    for (int k = 0; k <= uTop; ++k) {
        const double* nuk = &nu[k * (p + 1)];
        for (int r = 0; r <= q; ++r) {
            nlib::PackedSum sum;
            for (int i = 0; i <= p; ++i)
                sum.add(nuk[i], rows[i][r]);
            column[r] = sum;
        }
        for (int l = 0; l <= lastColumn(k); ++l) {
            const double* nvl = &nv[l * (q + 1)];
            nlib::PackedSum cell;
            for (int r = 0; r <= q; ++r)
                cell.add(nvl[r], column[r]);
            a[k * columns + l] = cell.value();
        }
    }
    // Tangents and normals, nearly all the calls, get fixed loop bounds in the quotient rule.
    return nlib::withFixed<1>(ku, [&](auto fixedKu) {
        return nlib::withFixed<1>(kv, [&](auto fixedKv) {
            return rationalDerivatives(a.data(), fixedKu, fixedKv, total, ders);
        });
    });
}

// One direction of a surface's parameters: its knots, last control point and degree.
struct Direction {
    const double* knots;
    long maxPoint;
    short degree;
};

// The points and first derivatives along a line of constant parameter (see
// nlib_verified_surface_tangents), for the degrees pf of the fixed direction and po of the
// other, as withDegree gives them. The sums over the fixed direction's basis, which every point
// of one span of the other direction shares, are made once per span; for a fixed u they are the
// column sums of derivativesOfDegrees, so that each point is the same to the bit.
template <class DegreeF, class DegreeO>
short tangentsAlong(const surface* s, bool uFixed, double t, const double* others, long count,
                    DegreeF pf, DegreeO po, point* ders, long* failed) {
    const Direction u{s->knotsU, s->maxPointU, s->degreeU};
    const Direction v{s->knotsV, s->maxPointV, s->degreeV};
    const Direction& fixed = uFixed ? u : v;
    const Direction& other = uFixed ? v : u;
    const auto sideOf = [](const Direction& d, double at) -> short {
        return at < d.knots[d.maxPoint + 1] ? 2 : 1;
    };
    long fixedSpan = 0;
    if (short status =
            nlib::locateParameter(fixed.knots, fixed.maxPoint, pf, sideOf(fixed, t), t, fixedSpan))
        return status;
    // nf[m * (pf + 1) + i]: the fixed direction's basis values (m = 0) and slopes (m = 1).
    double nf[2 * (nlib::maxDegree + 1)];
    nlib::basisValuesAndSlopes(fixed.knots, fixedSpan, pf, t, nf, nf + pf + 1);
    // partial[m * (po + 1) + c]: the sum over the fixed direction's basis of order m along
    // control line c of the other direction's span.
    nlib::SmallArray<nlib::PackedSum, 8> partial(2 * static_cast<std::size_t>(po + 1),
                                                 nlib::Unfilled{});
    long partialSpan = -1;
    for (long n = 0; n < count; ++n) {
        *failed = n;
        double at = others[n];
        long span = 0;
        if (short status =
                nlib::locateParameter(other.knots, other.maxPoint, po, sideOf(other, at), at, span))
            return status;
        double no[2 * (nlib::maxDegree + 1)];
        nlib::basisValuesAndSlopes(other.knots, span, po, at, no, no + po + 1);
        if (span != partialSpan) {
            for (int m = 0; m <= 1; ++m) {
                for (int c = 0; c <= po; ++c) {
                    nlib::PackedSum sum;
                    for (int i = 0; i <= pf; ++i) {
                        const long row = uFixed ? fixedSpan - pf + i : span - po + c;
                        const long column = uFixed ? span - po + c : fixedSpan - pf + i;
                        sum.add(nf[m * (pf + 1) + i], s->net[row][column]);
                    }
                    partial[m * (po + 1) + c] = sum;
                }
            }
            partialSpan = span;
        }
        // a[k * 2 + l]: the homogeneous cells of total order up to 1, k along u and l along v.
        hpoint a[4];
        for (int m = 0; m <= 1; ++m) {
            for (int o = 0; o + m <= 1; ++o) {
                nlib::PackedSum cell;
                for (int c = 0; c <= po; ++c)
                    cell.add(no[o * (po + 1) + c], partial[m * (po + 1) + c]);
                a[uFixed ? m * 2 + o : o * 2 + m] = cell.value();
            }
        }
        point cells[4];
        const std::integral_constant<int, 1> one;
        if (short status = rationalDerivatives(a, one, one, 1, cells))
            return status;
        ders[3 * n] = cells[0];
        ders[3 * n + 1] = cells[2];
        ders[3 * n + 2] = cells[1];
    }
    *failed = count;
    return NLIB_OK;
}

// Calls f with the degrees of s in u and in v, each as withDegree gives it.
template <class F> short withDegrees(const surface* s, F&& f) {
    return nlib::withDegree(s->degreeU, [&](auto p) {
        return nlib::withDegree(s->degreeV, [&](auto q) { return f(p, q); });
    });
}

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
    return verifiedSurfaceDerivatives(s, u, v, uSide, vSide, ku, kv, total, ders);
}

short nlib::verifiedSurfaceDerivatives(const surface* s, double u, double v, short uSide,
                                       short vSide, int ku, int kv, int total, point* ders) {
    if (ku < 0 || kv < 0 || ku > maxDerivativeOrder || kv > maxDerivativeOrder || total < 0)
        return NLIB_BAD_ARGUMENT;
    long uSpan = 0;
    long vSpan = 0;
    if (short status = locateParameter(s->knotsU, s->maxPointU, s->degreeU, uSide, u, uSpan))
        return status;
    if (short status = locateParameter(s->knotsV, s->maxPointV, s->degreeV, vSide, v, vSpan))
        return status;
    return withDegrees(s, [&](auto p, auto q) {
        return derivativesOfDegrees(s, u, v, uSpan, vSpan, p, q, ku, kv, total, ders);
    });
}

short nlib::surfacePointGrid(const surface* s, const double* us, const short* uSides, long uCount,
                             const double* vs, const short* vSides, long vCount, point* points,
                             long* failed) {
    *failed = uCount * vCount;
    const DirectionBases along(s->knotsU, s->maxPointU, s->degreeU, us, uSides, uCount);
    const DirectionBases across(s->knotsV, s->maxPointV, s->degreeV, vs, vSides, vCount);
    return withDegrees(s, [&](auto p, auto q) -> short {
        for (long i = 0; i < uCount; ++i) {
            for (long j = 0; j < vCount; ++j) {
                short status = along.status[i] ? along.status[i] : across.status[j];
                if (status == NLIB_OK)
                    status = pointFromBases(
                        s, along.spans[i], across.spans[j], p, q, &along.values[i * along.width],
                        &across.values[j * across.width], points[i * vCount + j]);
                if (status != NLIB_OK) {
                    *failed = i * vCount + j;
                    return status;
                }
            }
        }
        return NLIB_OK;
    });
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
    return nlib::fail(
        nlib::surfacePointGrid(s, us, nullptr, uCount, vs, nullptr, vCount, points, failed),
        "N_SURDER");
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

namespace {

// The two exported derivative entries: a null output array is refused before derivatives runs,
// and every failure is reported as N_SURDER's.
template <class Derivatives> short surderEntry(const point* ders, Derivatives derivatives) {
    if (ders == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_SURDER");
    return nlib::fail(derivatives(), "N_SURDER");
}

} // namespace

short nlib_checked_surder_to(const surface* s, double u, double v, short uSide, short vSide,
                             short ku, short kv, short total, point* ders) {
    return surderEntry(ders, [&] {
        return nlib::checkedSurfaceDerivatives(s, u, v, uSide, vSide, ku, kv, total, ders);
    });
}

short nlib_verified_surder_to(const surface* s, double u, double v, short uSide, short vSide,
                              short ku, short kv, short total, point* ders) {
    return surderEntry(ders, [&] {
        return nlib::verifiedSurfaceDerivatives(s, u, v, uSide, vSide, ku, kv, total, ders);
    });
}

short nlib_verified_surface_tangents(const surface* s, short fixed, double t, const double* others,
                                     long count, point* ders, long* failed) {
    if (failed == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_SURDER");
    *failed = 0;
    if (ders == nullptr || count < 0 || (count > 0 && others == nullptr) ||
        (fixed != 0 && fixed != 1))
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_SURDER");
    const bool uFixed = fixed == 0;
    const short status = withDegrees(s, [&](auto p, auto q) {
        return uFixed ? tangentsAlong(s, true, t, others, count, p, q, ders, failed)
                      : tangentsAlong(s, false, t, others, count, q, p, ders, failed);
    });
    return nlib::fail(status, "N_SURDER");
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
