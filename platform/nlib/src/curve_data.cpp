#include "curve_data.h"

#include "record_check.h"

#include <algorithm>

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
    if (short status = sizeCurve(out, data.degree, maxPoint, ws))
        return status;
    std::copy(data.points.begin(), data.points.end(), out->points);
    std::copy(data.knots.begin(), data.knots.end(), out->knots);
    out->dimension = data.dimension;
    return 0;
}

int nlib::knotMultiplicity(const std::vector<double>& knots, double u) {
    return static_cast<int>(std::count(knots.begin(), knots.end(), u));
}

// Boehm's insertion on the homogeneous control points: the p - s points of
// the span that u falls in are replaced by p - s + times blends.
void nlib::insertKnot(CurveData& data, double u, int times) {
    if (times <= 0)
        return;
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
    for (long i = 0; i <= k - p; ++i)
        points[i] = P[i];
    for (long i = k - s; i <= n; ++i)
        points[i + times] = P[i];
    std::vector<hpoint> r(P.begin() + (k - p), P.begin() + (k - s) + 1);
    long L = 0;
    for (int j = 1; j <= times; ++j) {
        L = k - p + j;
        for (int i = 0; i <= p - j - s; ++i) {
            const double alpha = (u - U[L + i]) / (U[i + k + 1] - U[L + i]);
            r[i] = hpoint{alpha * r[i + 1].x + (1 - alpha) * r[i].x,
                          alpha * r[i + 1].y + (1 - alpha) * r[i].y,
                          alpha * r[i + 1].z + (1 - alpha) * r[i].z,
                          alpha * r[i + 1].w + (1 - alpha) * r[i].w};
        }
        points[L] = r[0];
        points[k + times - j - s] = r[p - j - s];
    }
    for (long i = L + 1; i < k - s; ++i)
        points[i] = r[i - L];
    data.knots = std::move(knots);
    data.points = std::move(points);
}
