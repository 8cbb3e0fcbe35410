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

// The Bezier points of the cubic Hermite piece of length h between two samples.
void hermiteControls(const Sample& from, const Sample& to, double h, point (&q)[4]) {
    q[0] = from.p;
    q[1] = add(from.p, scale(from.d, h / 3.0));
    q[2] = sub(to.p, scale(to.d, h / 3.0));
    q[3] = to.p;
}

// The samples of one fit on the grid of quarter pieces. Doubling the pieces halves the step
// exactly, so the ends and test points of a round are ends and test points of the rounds after
// it, at the same parameters to the bit: each sample is evaluated once, and the fit comes out as
// if every round had evaluated its own. A slot is taken again only at its own parameter.
class SampleGrid {
public:
    explicit SampleGrid(const CurveSampler& sampler) : m_sampler(sampler) {}

    // The slots of a round of the given pieces; those of the round before keep their samples,
    // moved to their even slots from the last down, so none is overwritten before it moves.
    void Refine(int pieces) {
        const std::size_t coarse = m_known.size();
        m_known.resize(4 * static_cast<std::size_t>(pieces) + 1);
        for (std::size_t slot = coarse; slot-- > 0;) {
            m_known[2 * slot] = m_known[slot];
            if (slot > 0)
                m_known[2 * slot - 1] = Known{};
        }
    }

    // The point at t in slot, and the derivative there when sloped; false when either cannot
    // be had.
    bool Evaluate(std::size_t slot, double t, bool sloped, point& p, point* d = nullptr) {
        Known& known = m_known[slot];
        if (!known.placed || known.t != t) {
            known = Known{t};
            if (!(known.placed = m_sampler.point(t, known.p)))
                return false;
        }
        if (sloped && !known.sloped && !(known.sloped = m_sampler.slope(t, known.p, known.d)))
            return false;
        p = known.p;
        if (d)
            *d = known.d;
        return true;
    }

private:
    struct Known {
        double t = 0.0;
        point p{};
        point d{};
        bool placed = false;
        bool sloped = false;
    };
    const CurveSampler& m_sampler;
    std::vector<Known> m_known;
};

} // namespace

short fitHermite(const CurveSampler& sample, double a, double b, double tolerance, curve* out,
                 stacks* ws) {
    if (!finite(a) || !finite(b) || !(a < b) || !(tolerance > 0.0) || !finite(tolerance))
        return NLIB_BAD_ARGUMENT;
    SampleGrid grid(sample);
    std::vector<Sample> ends;
    for (int pieces = 1; pieces <= kMaxPieces; pieces *= 2) {
        const double h = (b - a) / pieces;
        grid.Refine(pieces);
        ends.resize(static_cast<std::size_t>(pieces) + 1);
        for (int i = 0; i <= pieces; ++i) {
            const double t = i == pieces ? b : a + i * h;
            if (!grid.Evaluate(4 * i, t, true, ends[i].p, &ends[i].d) || !finitePoint(ends[i].p) ||
                !finitePoint(ends[i].d))
                return NLIB_DEGENERATE;
        }
        bool within = true;
        for (int i = 0; i < pieces && within; ++i) {
            point q[4];
            hermiteControls(ends[i], ends[i + 1], h, q);
            for (int quarter = 1; quarter < 4; ++quarter) {
                const double f = 0.25 * quarter;
                point p{};
                if (!grid.Evaluate(4 * i + quarter, a + (i + f) * h, false, p))
                    return NLIB_DEGENERATE;
                within = within && length(sub(bezier(q, f), p)) <= tolerance;
            }
        }
        if (!within)
            continue;
        // Only the round that fits is laid out as a curve.
        CurveData data;
        data.degree = 3;
        data.points.reserve(3 * static_cast<std::size_t>(pieces) + 1);
        data.knots.reserve(3 * static_cast<std::size_t>(pieces) + 5);
        data.knots.assign(4, a);
        for (int i = 0; i < pieces; ++i) {
            point q[4];
            hermiteControls(ends[i], ends[i + 1], h, q);
            if (i == 0)
                data.points.push_back(hpoint{q[0].x, q[0].y, q[0].z, 1.0});
            for (int k = 1; k < 4; ++k)
                data.points.push_back(hpoint{q[k].x, q[k].y, q[k].z, 1.0});
            data.knots.insert(data.knots.end(), i + 1 == pieces ? 4 : 3,
                              i + 1 == pieces ? b : a + (i + 1) * h);
        }
        return writeCurve(data, out, ws);
    }
    return NLIB_DEGENERATE;
}

CurveSampler differencedSampler(CurvePoint evaluate, double a, double b) {
    CurveSlope slope = [evaluate, a, b](double t, const point& p, point& d) {
        const double step = 1e-6 * (b - a);
        const double lo = std::max(a, t - step);
        const double hi = std::min(b, t + step);
        point pl = p;
        point ph = p;
        if ((lo != t && !evaluate(lo, pl)) || (hi != t && !evaluate(hi, ph)))
            return false;
        d = scale(sub(ph, pl), 1.0 / (hi - lo));
        return true;
    };
    return CurveSampler{std::move(evaluate), std::move(slope)};
}

} // namespace nlib
