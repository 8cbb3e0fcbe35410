// Whether a B-spline surface closes on itself, where it collapses to poles and how smooth it is
// across its knot lines, read once (for each domain, point and direction) while its record stays
// the same.

#include "IwBSplineSurface.h"
#include "IwFaultInjection.h"
#include "continuity_memo.h"
#include "surface_shape.h"

#include <algorithm>
#include <cmath>

namespace {

// How much longer than tolerance the sides of an affine plane must be for rounding in the sampled
// answer to make no difference.
constexpr double kSideMargin = 1e-9;
// How many times the margin of a closed surface the sides of an affine plane must be apart to be
// known apart without evaluating the surface there.
constexpr double kClearlyApart = 2.0;

// Whether surface is an affine plane whose sides are clearly longer than tolerance. Every
// iso-line of such a plane is as long as the sides it runs beside, so none collapses to a pole.
bool SidesClearlyLonger(const IwBSplineSurface& surface, double tolerance) {
    IwVector3d origin;
    IwVector3d uStep;
    IwVector3d vStep;
    const double clear = std::abs(tolerance) * (1.0 + kSideMargin);
    return surface.GetAffineFrame(origin, uStep, vStep) && uStep.Length() > clear &&
           vStep.Length() > clear;
}

// Whether surface is an affine plane on which the sides of domain (inside its own) across u
// (inU) or v lie so much farther apart than margin that no rounding of the points evaluated
// there could bring them within it: on such a plane they are a whole side's share apart.
bool AffineSidesApart(const IwBSplineSurface& surface, const IwExtent2d& domain, bool inU,
                      double margin) {
    IwVector3d origin;
    IwVector3d uStep;
    IwVector3d vStep;
    if (!surface.GetAffineFrame(origin, uStep, vStep))
        return false;
    const IwExtent2d own = surface.GetNaturalUVDomain();
    if (!own.Contains(domain.GetMin(), 0.0) || !own.Contains(domain.GetMax(), 0.0))
        return false;
    const IwExtent1d across = inU ? domain.GetUInterval() : domain.GetVInterval();
    const IwExtent1d whole = inU ? own.GetUInterval() : own.GetVInterval();
    const double apart = (inU ? uStep : vStep).Length() * (across.GetLength() / whole.GetLength());
    return apart > kClearlyApart * margin;
}

// Whether the sides of domain across direction are certainly apart: at the domain's first
// corner they lie farther apart than the margin IwSurface::IsClosed allows can ever be, that
// margin bounded through the control net, which holds the surface.
bool SidesApart(const IwBSplineSurface& surface, const IwExtent2d& domain,
                IwSurfParamType direction) {
    const ::surface* record = surface.GetGwNurbPointer();
    if (record == nullptr || record->maxPointU < 0 || record->maxPointV < 0)
        return false;
    IwExtent3d box;
    double magnitude = 0.0;
    for (long i = 0; i <= record->maxPointU; ++i)
        for (long j = 0; j <= record->maxPointV; ++j) {
            const hpoint& h = record->net[i][j];
            if (!(h.w > 0.0))
                return false;
            const IwVector3d p(h.x / h.w, h.y / h.w, h.z / h.w);
            box.AddPoint3d(p);
            magnitude = std::max(magnitude, p.Length());
        }
    const double margin = 1e-8 * box.GetDiagonalLength() + 1e-12 * (1.0 + magnitude);
    const bool inU = direction == IW_SP_U;
    if (AffineSidesApart(surface, domain, inU, margin))
        return true;
    const IwVector2d low = domain.GetMin();
    const IwVector2d high(inU ? domain.GetMax().x : low.x, inU ? low.y : domain.GetMax().y);
    IwVector3d start;
    IwVector3d end;
    if (surface.Evaluate(low, 0, 0, 0, 0, 0, &start) != IW_SUCCESS ||
        surface.Evaluate(high, 0, 0, inU ? 1 : 0, inU ? 0 : 1, 0, &end) != IW_SUCCESS)
        return false;
    return start.DistanceBetween(end) > margin;
}

} // namespace

int IwBSplineSurface::IsClosed(const IwExtent2d& domain, IwSurfParamType direction,
                               double* period) const {
    constexpr unsigned kKept = sizeof(m_closed) / sizeof(m_closed[0]);
    const unsigned long changes = m_record.Changes();
    for (const ClosedAnswer& answer : m_closed) {
        if (answer.asked && answer.changes == changes && answer.direction == direction &&
            answer.low == domain.GetMin() && answer.high == domain.GetMax()) {
            if (period && answer.closed != 0)
                *period = answer.period;
            return answer.closed;
        }
    }
    double length = 0.0;
    const int closed = !domain.IsEmpty() && SidesApart(*this, domain, direction)
                           ? 0
                           : IwSurface::IsClosed(domain, direction, &length);
    m_closed[m_closedNext] =
        ClosedAnswer{true, changes, domain.GetMin(), domain.GetMax(), direction, closed, length};
    m_closedNext = (m_closedNext + 1) % kKept;
    if (period && closed != 0)
        *period = length;
    return closed;
}

long IwBSplineSurface::CalculateContinuities(IwSurfParamType direction,
                                             IwContinuityType& continuity) const {
    if (const long injected = nmtlib::InjectedStatus("IwSurface::CalculateContinuities");
        injected != IW_SUCCESS)
        return injected;
    if (direction != IW_SP_U && direction != IW_SP_V)
        return nmtlib::SurfaceContinuities(*this, direction, continuity);
    ContinuityAnswer& answer = m_continuity[direction];
    const unsigned long changes = m_record.Changes();
    if (answer.asked && answer.changes == changes) {
        continuity = answer.continuity;
        return IW_SUCCESS;
    }
    IwContinuityType found = IW_CONT_C2;
    if (const long status = nmtlib::ContinuityMemo::Continuities(*this, direction, found);
        status != IW_SUCCESS)
        return status;
    answer = ContinuityAnswer{true, changes, found};
    continuity = found;
    return IW_SUCCESS;
}

bool IwBSplineSurface::IsSingularity(const IwVector2d& uv, double tolerance,
                                     IwSurfParamType& direction) const {
    constexpr unsigned kKept = sizeof(m_singular) / sizeof(m_singular[0]);
    const unsigned long changes = m_record.Changes();
    for (const SingularityAnswer& answer : m_singular) {
        if (answer.asked && answer.changes == changes && answer.uv == uv &&
            answer.tolerance == tolerance) {
            if (answer.singular)
                direction = answer.direction;
            return answer.singular;
        }
    }
    IwSurfParamType found = direction;
    const bool singular =
        !SidesClearlyLonger(*this, tolerance) &&
        nmtlib::Singularity(*this, uv, tolerance, found,
                            [this](IwSurfParamType type, double value, IwVector3d* points) {
                                return ChordPoints(type, value, points);
                            });
    m_singular[m_singularNext] = SingularityAnswer{uv, tolerance, changes, found, true, singular};
    m_singularNext = (m_singularNext + 1) % kKept;
    if (singular)
        direction = found;
    return singular;
}

long IwBSplineSurface::ChordPoints(IwSurfParamType type, double value, IwVector3d* points) const {
    const unsigned long changes = m_record.Changes();
    if (!m_chordGrid.asked || m_chordGrid.changes != changes) {
        ChordGrid grid{};
        const IwExtent2d domain = GetNaturalUVDomain();
        for (int i = 0; i < 3; ++i) {
            grid.us[i] = domain.GetUInterval().Evaluate(0.5 * i);
            grid.vs[i] = domain.GetVInterval().Evaluate(0.5 * i);
        }
        // All nine points at once find each parameter's basis once; a failure is not kept.
        if (EvaluateGrid(grid.us, 3, grid.vs, 3, grid.points) != IW_SUCCESS)
            return nmtlib::IsoLineChordPoints(*this, type, value, points);
        grid.asked = true;
        grid.changes = changes;
        m_chordGrid = grid;
    }
    const double* lines = type == IW_SP_U ? m_chordGrid.us : m_chordGrid.vs;
    for (int k = 0; k < 3; ++k) {
        if (lines[k] != value)
            continue;
        for (int i = 0; i < 3; ++i)
            points[i] = m_chordGrid.points[type == IW_SP_U ? 3 * k + i : 3 * i + k];
        return IW_SUCCESS;
    }
    return nmtlib::IsoLineChordPoints(*this, type, value, points);
}
