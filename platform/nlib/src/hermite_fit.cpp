#include "hermite_fit.h"

#include "curve_data.h"
#include "nlib/errors.h"
#include "vec.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace nlib {

namespace {

constexpr int kMaxPieces = 4096;

point bezier(const point* q, double t) {
    const double s = 1.0 - t;
    return add(add(scale(q[0], s * s * s), scale(q[1], 3.0 * s * s * t)),
               add(scale(q[2], 3.0 * s * t * t), scale(q[3], t * t * t)));
}

struct Sample {
    point p;
    point d;
};

} // namespace

short fitHermite(const CurveSampler& sample, double a, double b, double tolerance, curve* out,
                 stacks* ws) {
    if (!finite(a) || !finite(b) || !(a < b) || !(tolerance > 0.0) || !finite(tolerance))
        return NLIB_BAD_ARGUMENT;
    for (int pieces = 1; pieces <= kMaxPieces; pieces *= 2) {
        const double h = (b - a) / pieces;
        std::vector<Sample> ends(static_cast<std::size_t>(pieces) + 1);
        for (int i = 0; i <= pieces; ++i) {
            const double t = i == pieces ? b : a + i * h;
            if (!sample(t, ends[i].p, ends[i].d) || !finitePoint(ends[i].p) ||
                !finitePoint(ends[i].d))
                return NLIB_DEGENERATE;
        }
        CurveData data;
        data.degree = 3;
        data.knots.assign(4, a);
        bool within = true;
        for (int i = 0; i < pieces && within; ++i) {
            const point q[4] = {ends[i].p, add(ends[i].p, scale(ends[i].d, h / 3.0)),
                                sub(ends[i + 1].p, scale(ends[i + 1].d, h / 3.0)), ends[i + 1].p};
            for (double f : {0.25, 0.5, 0.75}) {
                point p{};
                point d{};
                if (!sample(a + (i + f) * h, p, d))
                    return NLIB_DEGENERATE;
                within = within && length(sub(bezier(q, f), p)) <= tolerance;
            }
            if (i == 0)
                data.points.push_back(hpoint{q[0].x, q[0].y, q[0].z, 1.0});
            for (int k = 1; k < 4; ++k)
                data.points.push_back(hpoint{q[k].x, q[k].y, q[k].z, 1.0});
            data.knots.insert(data.knots.end(), i + 1 == pieces ? 4 : 3,
                              i + 1 == pieces ? b : a + (i + 1) * h);
        }
        if (within)
            return writeCurve(data, out, ws);
    }
    return NLIB_DEGENERATE;
}

CurveSampler differencedSampler(std::function<bool(double t, point& p)> evaluate, double a,
                                double b) {
    return [evaluate, a, b](double t, point& p, point& d) {
        const double step = 1e-6 * (b - a);
        const double lo = std::max(a, t - step);
        const double hi = std::min(b, t + step);
        point pl{};
        point ph{};
        if (!evaluate(t, p) || !evaluate(lo, pl) || !evaluate(hi, ph))
            return false;
        d = scale(sub(ph, pl), 1.0 / (hi - lo));
        return true;
    };
}

} // namespace nlib
