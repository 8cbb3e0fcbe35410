// NURBS surfaces of the IGES plane (108), parametric spline surface (114) and rational B-spline
// surface (128) entities.
#include "nlib/builders.h"
#include "record_check.h"
#include "status.h"
#include "surface_data.h"
#include "vec.h"

#include <algorithm>
#include <cmath>

namespace {

// Gives the homogeneous control point; with weight 1 the coordinates stay as they are, which is
// how the plane and the spline patches use it.
hpoint weighted(const point& p, double w) {
    return {p.x * w, p.y * w, p.z * w, w};
}

// A NaN or infinite bound anywhere in the box fails, including the pair along the axis that
// N_igs108 solves for.
bool finiteBox(const minmaxbox& b) {
    return nlib::finite(b.xmin) && nlib::finite(b.xmax) && nlib::finite(b.ymin) &&
           nlib::finite(b.ymax) && nlib::finite(b.zmin) && nlib::finite(b.zmax);
}

// The lower or upper bound of a box along axis 0 (x), 1 (y) or 2 (z).
double boxBound(const minmaxbox& b, int axis, bool upper) {
    if (axis == 0)
        return upper ? b.xmax : b.xmin;
    if (axis == 1)
        return upper ? b.ymax : b.ymin;
    return upper ? b.zmax : b.zmin;
}

// Picks the coordinate as an lvalue and assigns through it; an axis other than 0 or 1 writes z.
void setComponent(point& p, int axis, double value) {
    (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = value;
}

// The factor C(i, a) / C(3, a) that carries the power coefficient of t^a (over [0, 1]) into the
// i-th cubic Bernstein coefficient.
double powerToBernstein(int i, int a) {
    // Row i belongs to the Bernstein index and column a to the power. Row 2, for example, holds
    // C(2, 1) / C(3, 1) = 2/3 and C(2, 2) / C(3, 2) = 1/3, and entries with a > i are zero.
    static const double factors[4][4] = {
        {1, 0, 0, 0}, {1, 1.0 / 3.0, 0, 0}, {1, 2.0 / 3.0, 1.0 / 3.0, 0}, {1, 1, 1, 1}};
    return factors[i][a];
}

// The 4 x 4 Bezier net of one bicubic power-basis patch over [0, hu] x [0, hv]: coefficient
// 16 c + a + 4 b belongs to coordinate c and the term s^a t^b.
void bicubicBezier(const double* coefficients, double hu, double hv, point net[4][4]) {
    // The coordinates are converted one after another. Multiplying by hu^a hv^b first moves the
    // patch to the unit square, where the Bernstein factors hold. A lone term s t with coefficient
    // 1 and hu = hv = 3 scales to 9, which gives 1 at net[1][1] and 9 at net[3][3].
    for (int c = 0; c < 3; ++c) {
        double scaled[4][4];
        for (int a = 0; a < 4; ++a)
            for (int b = 0; b < 4; ++b)
                scaled[a][b] = coefficients[16 * c + a + 4 * b] * std::pow(hu, a) * std::pow(hv, b);
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                double sum = 0.0;
                // The sums stop at i and j because the factors beyond them are zero.
                for (int a = 0; a <= i; ++a)
                    for (int b = 0; b <= j; ++b)
                        sum += powerToBernstein(i, a) * powerToBernstein(j, b) * scaled[a][b];
                setComponent(net[i][j], c, sum);
            }
        }
    }
}

// last is an index, so last + 1 values are read. Equal neighbours fail too, since they would make
// a piece of zero width.
bool increasing(const double* values, long last) {
    for (long i = 0; i <= last; ++i) {
        if (!nlib::finite(values[i]) || (i > 0 && !(values[i] > values[i - 1])))
            return false;
    }
    return true;
}

// The knots of cubic pieces over the breakpoints: ends of multiplicity 4, joints of 3.
std::vector<double> cubicKnots(const double* breakpoints, long pieces) {
    // Two pieces over 0, 1, 3 give 4 + 3 + 4 = 11 knots, which match 7 control points of degree 3.
    // The net in N_igs114 has 3 * pieces + 1 points per direction to agree with this.
    std::vector<double> knots(4, breakpoints[0]);
    for (long i = 1; i <= pieces; ++i)
        knots.insert(knots.end(), i < pieces ? 3 : 4, breakpoints[i]);
    return knots;
}

} // namespace

// Makes a bilinear patch of the plane a x + b y + c z = d by solving for one coordinate at the
// four corners of a box side.
short N_igs108(double a, double b, double c, double d, const minmaxbox* box, surface* s,
               stacks* ws) {
    if (box == nullptr || s == nullptr || !nlib::finite(a) || !nlib::finite(b) ||
        !nlib::finite(c) || !nlib::finite(d) || !finiteBox(*box))
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_IGS108");
    const point normal{a, b, c};
    if (nlib::length(normal) <= nlib::nullLength)
        return nlib::fail(NLIB_DEGENERATE, "N_IGS108");
    // The patch spans the box across the normal's largest component, which the plane gives as a
    // function of the other two; u and v are ordered so that u x v runs along the normal.
    const double size[3] = {std::fabs(a), std::fabs(b), std::fabs(c)};
    // On a tie max_element returns the first of the largest, so the normal (1, 2, 2) solves for y.
    // This component cannot be zero once the length test has passed, and it is the divisor below.
    const int k = static_cast<int>(std::max_element(size, size + 3) - size);
    int iu = (k + 1) % 3;
    int iv = (k + 2) % 3;
    // Taking the next two axes in cyclic order makes u x v point along positive k. For the normal
    // (0, 0, -2) the pair x, y is swapped to y, x, whose cross product is -z.
    if (nlib::component(normal, k) < 0.0)
        std::swap(iu, iv);
    // The box must have a positive extent along both spanning axes. Its extent along axis k is not
    // consulted, so the patch may leave the box in that direction.
    for (int axis : {iu, iv}) {
        if (!(boxBound(*box, axis, false) < boxBound(*box, axis, true)))
            return nlib::fail(NLIB_DEGENERATE, "N_IGS108");
    }
    nlib::SurfaceData data;
    data.degreeU = 1;
    data.degreeV = 1;
    data.knotsU = {0, 0, 1, 1};
    data.knotsV = {0, 0, 1, 1};
    data.net.assign(2, std::vector<hpoint>(2));
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            point p{};
            setComponent(p, iu, boxBound(*box, iu, i == 1));
            setComponent(p, iv, boxBound(*box, iv, j == 1));
            // With normal (1, 2, 2), d = 10 and the corner x = 2, z = 1, across is 10 - 2 - 2 = 6
            // and y becomes 3.
            const double across = d - nlib::component(normal, iu) * nlib::component(p, iu) -
                                  nlib::component(normal, iv) * nlib::component(p, iv);
            setComponent(p, k, across / nlib::component(normal, k));
            // Large inputs can overflow in the products or the quotient even though each of them
            // is finite.
            if (!nlib::finitePoint(p))
                return nlib::fail(NLIB_BAD_ARGUMENT, "N_IGS108");
            data.net[i][j] = weighted(p, 1.0);
        }
    }
    return nlib::fail(nlib::writeSurface(data, s, ws), "N_IGS108");
}

// coefficients[i][j] points to the 48 numbers of the patch in u interval i and v interval j, in
// the order bicubicBezier reads. There are m by n patches, with m + 1 and n + 1 breakpoints.
short N_igs114(long m, long n, const double* uBreakpoints, const double* vBreakpoints,
               double*** coefficients, surface* s, stacks* ws) {
    if (uBreakpoints == nullptr || vBreakpoints == nullptr || coefficients == nullptr ||
        s == nullptr || m < 1 || n < 1 || m > nlib::maxIndex / 3 || n > nlib::maxIndex / 3)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_IGS114");
    if (!increasing(uBreakpoints, m) || !increasing(vBreakpoints, n))
        return nlib::fail(NLIB_BAD_KNOTS, "N_IGS114");
    // Patches that share a row or column of control points meet in the middle of theirs.
    const std::size_t rows = static_cast<std::size_t>(3 * m + 1);
    const std::size_t columns = static_cast<std::size_t>(3 * n + 1);
    std::vector<std::vector<point>> sums(rows, std::vector<point>(columns, point{0, 0, 0}));
    // Counts how many patches contribute to each control point: one inside a patch, two on a
    // shared edge and four where four patches meet.
    std::vector<std::vector<int>> counts(rows, std::vector<int>(columns, 0));
    for (long i = 0; i < m; ++i) {
        for (long j = 0; j < n; ++j) {
            const double* patch = coefficients[i][j];
            for (int k = 0; k < 48; ++k) {
                if (!nlib::finite(patch[k]))
                    return nlib::fail(NLIB_BAD_ARGUMENT, "N_IGS114");
            }
            point net[4][4];
            bicubicBezier(patch, uBreakpoints[i + 1] - uBreakpoints[i],
                          vBreakpoints[j + 1] - vBreakpoints[j], net);
            for (int a = 0; a < 4; ++a) {
                for (int b = 0; b < 4; ++b) {
                    // Neighbours overlap by one row or column: a = 3 of patch 0 and a = 0 of patch
                    // 1 both land in row 3.
                    const std::size_t row = static_cast<std::size_t>(3 * i + a);
                    const std::size_t column = static_cast<std::size_t>(3 * j + b);
                    sums[row][column] = nlib::add(sums[row][column], net[a][b]);
                    ++counts[row][column];
                }
            }
        }
    }
    nlib::SurfaceData data;
    data.degreeU = 3;
    data.degreeV = 3;
    data.knotsU = cubicKnots(uBreakpoints, m);
    data.knotsV = cubicKnots(vBreakpoints, n);
    data.net.assign(rows, std::vector<hpoint>(columns));
    for (std::size_t i = 0; i < rows; ++i) {
        for (std::size_t j = 0; j < columns; ++j) {
            // The patches cover the whole net, so no count is zero. Dividing by it gives the mean,
            // which makes the joined surface continuous even when the neighbouring patches differ
            // slightly along their border.
            const point p = nlib::scale(sums[i][j], 1.0 / counts[i][j]);
            if (!nlib::finitePoint(p))
                return nlib::fail(NLIB_BAD_ARGUMENT, "N_IGS114");
            data.net[i][j] = weighted(p, 1.0);
        }
    }
    return nlib::fail(nlib::writeSurface(data, s, ws), "N_IGS114");
}

// k1 and k2 are the highest control point indices and m1 and m2 the degrees. The first index of
// weights and points runs along u, the second along v.
short N_igs128(long k1, long k2, short m1, short m2, const double* uKnots, const double* vKnots,
               double** weights, point** points, const double* uRange, const double* vRange,
               surface* s, stacks* ws) {
    if (uKnots == nullptr || vKnots == nullptr || weights == nullptr || points == nullptr ||
        uRange == nullptr || vRange == nullptr || s == nullptr)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_IGS128");
    // The indices are limited before they are added to the degrees and used as array sizes.
    if (k1 < 0 || k2 < 0 || k1 > nlib::maxIndex || k2 > nlib::maxIndex)
        return nlib::fail(NLIB_BAD_SIZE, "N_IGS128");
    if (short status = nlib::checkCounts(m1, k1, k1 + m1 + 1))
        return nlib::fail(status, "N_IGS128");
    if (short status = nlib::checkCounts(m2, k2, k2 + m2 + 1))
        return nlib::fail(status, "N_IGS128");
    // The counts have to agree before the knots are examined, because the highest knot index is
    // computed from k1 and m1.
    if (short status = nlib::checkKnots(uKnots, k1 + m1 + 1, m1, k1))
        return nlib::fail(status, "N_IGS128");
    if (short status = nlib::checkKnots(vKnots, k2 + m2 + 1, m2, k2))
        return nlib::fail(status, "N_IGS128");
    nlib::SurfaceData data;
    data.degreeU = m1;
    data.degreeV = m2;
    data.knotsU.assign(uKnots, uKnots + k1 + m1 + 2);
    data.knotsV.assign(vKnots, vKnots + k2 + m2 + 2);
    data.net.assign(static_cast<std::size_t>(k1 + 1),
                    std::vector<hpoint>(static_cast<std::size_t>(k2 + 1)));
    for (long i = 0; i <= k1; ++i) {
        for (long j = 0; j <= k2; ++j) {
            // The negated comparison refuses zero and negative weights; a positive weight keeps
            // the later division by it defined.
            if (!nlib::finite(weights[i][j]) || !(weights[i][j] > 0.0))
                return nlib::fail(NLIB_BAD_WEIGHT, "N_IGS128");
            if (!nlib::finitePoint(points[i][j]))
                return nlib::fail(NLIB_BAD_ARGUMENT, "N_IGS128");
            data.net[i][j] = weighted(points[i][j], weights[i][j]);
        }
    }
    // Both ranges are clipped to the surface's own domain, so limits beyond it select all of it in
    // that direction. The tests below refuse a range that is empty after clipping or contains NaN.
    const double u0 = std::max(uRange[0], uKnots[m1]);
    const double u1 = std::min(uRange[1], uKnots[k1 + 1]);
    const double v0 = std::max(vRange[0], vKnots[m2]);
    const double v1 = std::min(vRange[1], vKnots[k2 + 1]);
    if (!nlib::finite(u0) || !nlib::finite(u1) || !nlib::finite(v0) || !nlib::finite(v1) ||
        !(u0 < u1) || !(v0 < v1))
        return nlib::fail(NLIB_OUT_OF_RANGE, "N_IGS128");
    // The net and knots in data are trimmed in place, and what remains is written out.
    if (short status = nlib::cutSurface(data, u0, u1, v0, v1))
        return nlib::fail(status, "N_IGS128");
    return nlib::fail(nlib::writeSurface(data, s, ws), "N_IGS128");
}
