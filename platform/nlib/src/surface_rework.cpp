#include "surface_rework.h"

#include "curve_data.h"
#include "knot_removal.h"
#include "nlib/access.h"
#include "nlib/evaluation.h"
#include "nlib/workspace.h"
#include "record_check.h"
#include "status.h"
#include "vec.h"

#include <algorithm>
#include <cmath>

namespace {

// Samples per knot span when a candidate is checked against the original surface.
constexpr int kSamplesPerSpan = 8;
// A candidate's weights stay above this share of the original's smallest weight: a weight that
// falls to nothing puts its control point at infinity (a half circle lowered to one quadratic
// span), which no surface record may hold, however closely the candidate follows the original.
constexpr double kSmallestWeightShare = 1e-3;

// The smallest weight of the net of data.
double smallestWeight(const nlib::SurfaceData& data) {
    double smallest = HUGE_VAL;
    for (const std::vector<hpoint>& row : data.net)
        for (const hpoint& p : row)
            smallest = std::min(smallest, p.w);
    return smallest;
}

// The parameters at which a candidate is checked along one direction: kSamplesPerSpan + 1
// points in every span of knots that meets [from, to].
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

// The data with one knot of the u direction removed from every column.
nlib::SurfaceData removeKnotAlongU(const nlib::SurfaceData& data, long r, int s) {
    nlib::SurfaceData result = data;
    for (std::size_t j = 0; j < data.net[0].size(); ++j) {
        const nlib::CurveData reduced = nlib::removeKnot(nlib::columnAlongU(data, j), r, s);
        nlib::setColumnAlongU(result, j, reduced.points);
        result.knotsU = reduced.knots;
    }
    return result;
}

} // namespace

nlib::SurfaceToleranceCheck::SurfaceToleranceCheck(const SurfaceData& original, double tolerance,
                                                   stacks* scratch)
    : m_tolerance(tolerance), m_smallestWeight(kSmallestWeightShare * smallestWeight(original)),
      m_scratch(scratch), m_knotsU(original.knotsU), m_knotsV(original.knotsV) {
    U_inisur(&m_original);
    U_inisur(&m_candidate);
    m_ready = writeSurface(original, &m_original, scratch) == NLIB_OK;
}

bool nlib::SurfaceToleranceCheck::holds(const SurfaceData& candidate, bool swappedDirections,
                                        double from, double to) {
    if (!m_ready || !(smallestWeight(candidate) > m_smallestWeight))
        return false;
    const SurfaceData oriented = swappedDirections ? swapped(candidate) : candidate;
    if (writeSurface(oriented, &m_candidate, m_scratch) != NLIB_OK)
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
                !(length(sub(a, b)) <= m_tolerance))
                return false;
        }
    }
    return true;
}

void nlib::removeKnotsAlongU(SurfaceData& data, SurfaceToleranceCheck& check,
                             bool swappedDirections) {
    removeInteriorKnots(
        data.degreeU, [&]() -> const std::vector<double>& { return data.knotsU; },
        [&](long r, int s, double from, double to) {
            SurfaceData candidate = removeKnotAlongU(data, r, s);
            if (!check.holds(candidate, swappedDirections, from, to))
                return false;
            data = std::move(candidate);
            return true;
        });
}

short nlib::reworkSurface(const surface* s, double tolerance, short directions, surface* out,
                          stacks* ws, const char* routine, const DirectionRework& rework) {
    if (out == nullptr || !finite(tolerance) || tolerance < 0.0 || directions < 1 || directions > 3)
        return fail(NLIB_BAD_ARGUMENT, routine);
    if (short status = checkSurface(s))
        return fail(status, routine);
    stacks scratch{};
    N_inurbs(&scratch);
    SurfaceData data = readSurface(s);
    SurfaceToleranceCheck check(data, tolerance, &scratch);
    if ((directions & 1) != 0)
        rework(data, check, false);
    if ((directions & 2) != 0) {
        SurfaceData across = swapped(data);
        rework(across, check, true);
        data = swapped(across);
    }
    N_enurbs(&scratch);
    return fail(writeSurface(data, out, ws), routine);
}
