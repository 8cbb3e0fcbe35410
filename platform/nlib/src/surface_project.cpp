// Projection of a point onto a surface.
#include "derivatives.h"
#include "nlib/approximation.h"
#include "record_check.h"
#include "status.h"
#include "vec.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kGrid = 16;
constexpr int kStarts = 8;
constexpr int kMaxSteps = 100;
// A step this small a share of the range ends the search.
constexpr double kSettled = 1e-14;

struct Rectangle {
    double u0, u1, v0, v1;
};

// The point and its derivatives up to second order at (u, v) of a surface that has passed
// checkSurface: d(i, j) is d^(i+j) S / du^i dv^j for i + j <= 2. Where only the point is wanted
// (the test of a step), it alone is computed, the same as at gives it.
class Sampler {
public:
    Sampler(const surface* s, const Rectangle& r) : m_surface(s), m_rectangle(r) {}

    bool at(double u, double v) { return evaluate(u, v, 2); }
    bool pointAt(double u, double v) { return evaluate(u, v, 0); }
    const point& d(int i, int j) const { return m_ders[i * 3 + j]; }
    const point& position() const { return m_ders[0]; }

    // The side from which a parameter is approached: from the middle of the range outwards.
    static short side(double t, double lo, double hi) { return t < (lo + hi) / 2.0 ? 1 : 2; }

private:
    bool evaluate(double u, double v, int order) {
        return nlib::verifiedSurfaceDerivatives(
                   m_surface, u, v, side(u, m_rectangle.u0, m_rectangle.u1),
                   side(v, m_rectangle.v0, m_rectangle.v1), order, order, order, m_ders) == NLIB_OK;
    }

    const surface* m_surface;
    Rectangle m_rectangle;
    point m_ders[9];
};

// Newton steps on the gradient of |S - p|^2 / 2 from (u, v), kept inside the rectangle, each
// step halved while it does not bring the point closer. False when the surface cannot be
// evaluated.
bool descend(Sampler& s, const Rectangle& r, const point& p, double& u, double& v) {
    for (int step = 0; step < kMaxSteps; ++step) {
        if (!s.at(u, v))
            return false;
        const point e = nlib::sub(s.d(0, 0), p);
        const double gu = nlib::dot(e, s.d(1, 0));
        const double gv = nlib::dot(e, s.d(0, 1));
        const double huu = nlib::dot(s.d(1, 0), s.d(1, 0)) + nlib::dot(e, s.d(2, 0));
        const double hvv = nlib::dot(s.d(0, 1), s.d(0, 1)) + nlib::dot(e, s.d(0, 2));
        const double huv = nlib::dot(s.d(1, 0), s.d(0, 1)) + nlib::dot(e, s.d(1, 1));
        const double det = huu * hvv - huv * huv;
        if (!(det > 0.0 && huu > 0.0))
            return true;
        double du = -(gu * hvv - gv * huv) / det;
        double dv = -(gv * huu - gu * huv) / det;
        const double current = nlib::length(e);
        bool closer = false;
        for (int halving = 0; halving < 30 && !closer; ++halving) {
            const double nu = std::clamp(u + du, r.u0, r.u1);
            const double nv = std::clamp(v + dv, r.v0, r.v1);
            if (!s.pointAt(nu, nv))
                return false;
            closer = nlib::length(nlib::sub(s.position(), p)) <= current;
            du = closer ? nu - u : du / 2.0;
            dv = closer ? nv - v : dv / 2.0;
        }
        if (!closer)
            return true;
        u += du;
        v += dv;
        if (std::fabs(du) <= kSettled * (r.u1 - r.u0) && std::fabs(dv) <= kSettled * (r.v1 - r.v0))
            return true;
    }
    return true;
}

} // namespace

short N_gprsin(const surface* s, const point* p, double u0, double v0, double tolerance,
               double parameterTolerance, double* u, double* v, point* foot) {
    if (p == nullptr || u == nullptr || v == nullptr || foot == nullptr || !nlib::finitePoint(*p) ||
        !nlib::finite(u0) || !nlib::finite(v0) || !(tolerance > 0.0) || !(parameterTolerance > 0.0))
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_GPRSIN");
    if (short status = nlib::checkSurface(s))
        return nlib::fail(status, "N_GPRSIN");
    const Rectangle r{s->knotsU[s->degreeU], s->knotsU[s->maxPointU + 1], s->knotsV[s->degreeV],
                      s->knotsV[s->maxPointV + 1]};
    Sampler sampler(s, r);

    // Starts: the grid points nearest to p, one for each place (a collapsed edge is one place
    // for many parameters, and a start there can be stuck), and the given parameters. The grid's
    // points are those of the sampler, each parameter's basis found once.
    struct Start {
        double distance;
        point position;
        double u, v;
    };
    double gus[kGrid + 1], gvs[kGrid + 1];
    short uSides[kGrid + 1], vSides[kGrid + 1];
    for (int i = 0; i <= kGrid; ++i) {
        gus[i] = r.u0 + (r.u1 - r.u0) * i / kGrid;
        gvs[i] = r.v0 + (r.v1 - r.v0) * i / kGrid;
        uSides[i] = Sampler::side(gus[i], r.u0, r.u1);
        vSides[i] = Sampler::side(gvs[i], r.v0, r.v1);
    }
    point points[(kGrid + 1) * (kGrid + 1)];
    long failed = 0;
    if (nlib::surfacePointGrid(s, gus, uSides, kGrid + 1, gvs, vSides, kGrid + 1, points,
                               &failed) != NLIB_OK)
        return nlib::fail(NLIB_DEGENERATE, "N_GPRSIN");
    std::vector<Start> grid;
    for (int i = 0; i <= kGrid; ++i) {
        for (int j = 0; j <= kGrid; ++j) {
            const point& at = points[i * (kGrid + 1) + j];
            grid.push_back({nlib::length(nlib::sub(at, *p)), at, gus[i], gvs[j]});
        }
    }
    std::sort(grid.begin(), grid.end(),
              [](const Start& a, const Start& b) { return a.distance < b.distance; });
    std::vector<Start> starts;
    for (const Start& candidate : grid) {
        if (static_cast<int>(starts.size()) == kStarts)
            break;
        if (std::none_of(starts.begin(), starts.end(), [&candidate](const Start& chosen) {
                return nlib::coincident(chosen.position, candidate.position);
            }))
            starts.push_back(candidate);
    }
    starts.push_back({0.0, *p, std::clamp(u0, r.u0, r.u1), std::clamp(v0, r.v0, r.v1)});
    double best = -1.0;
    for (const auto& start : starts) {
        double su = start.u;
        double sv = start.v;
        if (!descend(sampler, r, *p, su, sv) || !sampler.pointAt(su, sv))
            return nlib::fail(NLIB_DEGENERATE, "N_GPRSIN");
        const double distance = nlib::length(nlib::sub(sampler.position(), *p));
        if (best < 0.0 || distance < best) {
            best = distance;
            *u = su;
            *v = sv;
            *foot = sampler.position();
        }
    }
    return NLIB_OK;
}
