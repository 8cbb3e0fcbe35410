// Knot removal over a whole surface within a tolerance: a surface built from bicubic patches with
// full-multiplicity joints is reduced to the fewest knots that keep its shape.
#include "knot_removal.h"
#include "nlib/access.h"
#include "nlib/builders.h"
#include "nlib/evaluation.h"
#include "nlib/workspace.h"
#include "record_check.h"
#include "status.h"
#include "surface_data.h"
#include "vec.h"

#include <algorithm>
#include <cmath>

namespace {

// Samples per knot span when a removal is checked against the original surface.
constexpr int kSamplesPerSpan = 8;

// The data with one knot of the u direction removed from every column.
nlib::SurfaceData removeKnotAlongU(const nlib::SurfaceData& data, long r, int s) {
    nlib::SurfaceData result = data;
    for (std::size_t j = 0; j < data.net[0].size(); ++j) {
        nlib::CurveData column;
        column.degree = data.degreeU;
        column.knots = data.knotsU;
        for (const std::vector<hpoint>& row : data.net)
            column.points.push_back(row[j]);
        const nlib::CurveData reduced = nlib::removeKnot(column, r, s);
        result.net.resize(reduced.points.size());
        for (std::size_t i = 0; i < reduced.points.size(); ++i)
            result.net[i][j] = reduced.points[i];
        result.knotsU = reduced.knots;
    }
    return result;
}

// The parameters at which a removal is checked along one direction: kSamplesPerSpan + 1 points
// in every span of knots that meets [from, to].
std::vector<double> samples(const std::vector<double>& knots, double from, double to) {
    std::vector<double> values;
    for (std::size_t k = 0; k + 1 < knots.size(); ++k) {
        const double a = std::max(knots[k], from);
        const double b = std::min(knots[k + 1], to);
        if (!(a < b))
            continue;
        for (int i = 0; i <= kSamplesPerSpan; ++i)
            values.push_back(a + (b - a) * i / kSamplesPerSpan);
    }
    return values;
}

// Compares a candidate with the original surface on the spans of the original. Both are held in
// records of a scratch work area so that they are evaluated as any surface is; swappedDirections
// says that the data being reduced runs along the original's v.
class ToleranceCheck {
public:
    ToleranceCheck(const nlib::SurfaceData& original, double tolerance, stacks* scratch)
        : m_tolerance(tolerance), m_scratch(scratch), m_knotsU(original.knotsU),
          m_knotsV(original.knotsV) {
        U_inisur(&m_original);
        U_inisur(&m_candidate);
        m_ready = nlib::writeSurface(original, &m_original, scratch) == NLIB_OK;
    }

    // Whether candidate, over [from, to] of its u direction (the original's v when swapped),
    // stays within the tolerance of the original.
    bool holds(const nlib::SurfaceData& candidate, bool swappedDirections, double from, double to) {
        if (!m_ready)
            return false;
        const nlib::SurfaceData oriented = swappedDirections ? nlib::swapped(candidate) : candidate;
        if (nlib::writeSurface(oriented, &m_candidate, m_scratch) != NLIB_OK)
            return false;
        const double all = HUGE_VAL;
        const std::vector<double> us =
            swappedDirections ? samples(m_knotsU, -all, all) : samples(m_knotsU, from, to);
        const std::vector<double> vs =
            swappedDirections ? samples(m_knotsV, from, to) : samples(m_knotsV, -all, all);
        for (double u : us) {
            for (double v : vs) {
                point a{};
                point b{};
                if (N_surevn(&m_original, u, v, 1, 1, &a) != NLIB_OK ||
                    N_surevn(&m_candidate, u, v, 1, 1, &b) != NLIB_OK ||
                    !(nlib::length(nlib::sub(a, b)) <= m_tolerance))
                    return false;
            }
        }
        return true;
    }

private:
    double m_tolerance;
    stacks* m_scratch;
    // The original's knots: every span of the original is sampled.
    std::vector<double> m_knotsU;
    std::vector<double> m_knotsV;
    surface m_original{};
    surface m_candidate{};
    bool m_ready = false;
};

// Removes every knot of the u direction of data that the check allows, as often as it can.
void reduceAlongU(nlib::SurfaceData& data, ToleranceCheck& check, bool swappedDirections) {
    nlib::removeInteriorKnots(
        data.degreeU, [&]() -> const std::vector<double>& { return data.knotsU; },
        [&](long r, int s, double from, double to) {
            nlib::SurfaceData candidate = removeKnotAlongU(data, r, s);
            if (!check.holds(candidate, swappedDirections, from, to))
                return false;
            data = std::move(candidate);
            return true;
        });
}

} // namespace

short N_toosra(const surface* s, double tolerance, short directions, surface* out, stacks* ws) {
    if (out == nullptr || !nlib::finite(tolerance) || tolerance < 0.0 || directions < 1 ||
        directions > 3)
        return nlib::fail(NLIB_BAD_ARGUMENT, "N_TOOSRA");
    if (short status = nlib::checkSurface(s))
        return nlib::fail(status, "N_TOOSRA");
    stacks scratch{};
    N_inurbs(&scratch);
    nlib::SurfaceData data = nlib::readSurface(s);
    ToleranceCheck check(data, tolerance, &scratch);
    if ((directions & 1) != 0)
        reduceAlongU(data, check, false);
    if ((directions & 2) != 0) {
        nlib::SurfaceData across = nlib::swapped(data);
        reduceAlongU(across, check, true);
        data = nlib::swapped(across);
    }
    N_enurbs(&scratch);
    return nlib::fail(nlib::writeSurface(data, out, ws), "N_TOOSRA");
}
