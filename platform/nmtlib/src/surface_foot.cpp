/*
 * Finds the nearest perpendicular foot of a point on a surface, and reads two facts about a
 * surface over a domain: its closed periods and its collapsed sides. A SharedFootGrid keeps those
 * two facts while it is in scope. CollapsedSides and ClosedPeriods look for a live one on the same
 * thread through For, and read the surface directly when there is none.
 */
#include "surface_foot.h"

#include "IwSurface.h"

long nmtlib::NearestFoot(const IwSurface& surface, const IwExtent2d& domain,
                         const IwVector3d& point, double tolerance, bool& found,
                         IwSurfaceSolution& foot) {
    // No foot is still a success: found turns false and foot keeps its old value. On a failed
    // solve neither is written.
    IwTA<IwSurfaceSolution> feet;
    if (const long status = surface.GlobalPointSolve(domain, IW_SO_PERPENDICULAR_FEET, point,
                                                     tolerance, nullptr, IW_SR_NEAREST, feet);
        status != IW_SUCCESS)
        return status;
    found = feet.GetSize() > 0;
    if (found)
        foot = feet[0];
    return IW_SUCCESS;
}

namespace {

// Head of this thread's chain of live grids, linked through m_outer; joined grids are not in it.
thread_local nmtlib::SharedFootGrid* innermost = nullptr;

// A direction that is not closed gets 0, so a surface closed in u alone with length 6 gives {6,
// 0}.
void ReadPeriods(const IwSurface& surface, const IwExtent2d& domain, double period[2]) {
    for (int k = 0; k < 2; ++k) {
        double length = 0.0;
        period[k] =
            surface.IsClosed(domain, k == 0 ? IW_SP_U : IW_SP_V, &length) != 0 ? length : 0.0;
    }
}

long ReadSides(const IwSurface& surface, const IwExtent2d& domain, double tolerance,
               std::vector<nmtlib::CollapsedSide>& sides) {
    sides.clear();
    // Fractions of the domain: the middles of the u-min, u-max, v-min and v-max sides, in that
    // order.
    const IwVector2d middles[4] = {{0, 0.5}, {1, 0.5}, {0.5, 0}, {0.5, 1}};
    for (const IwVector2d& middle : middles) {
        nmtlib::CollapsedSide side{domain.Evaluate(middle.x, middle.y), IW_SP_U, {}};
        if (!surface.IsSingularity(side.uv, tolerance, side.direction))
            continue;
        if (const long status = surface.EvaluatePoint(side.uv, side.point); status != IW_SUCCESS)
            return status;
        sides.push_back(side);
    }
    return IW_SUCCESS;
}

} // namespace

nmtlib::SharedFootGrid::SharedFootGrid(const IwSurface& surface, const IwExtent2d& domain)
    : m_surface(surface), m_domain(domain), m_grid(surface, domain), m_joined(For(surface, domain)),
      m_outer(innermost) {
    // A joined grid forwards to the one it found, so it stays off the chain.
    if (!m_joined)
        innermost = this;
}

nmtlib::SharedFootGrid::~SharedFootGrid() {
    // Unlinking restores m_outer, so grids must be destroyed in reverse order of construction, as
    // nested scopes do.
    if (!m_joined)
        innermost = m_outer;
}

nmtlib::SharedFootGrid* nmtlib::SharedFootGrid::For(const IwSurface& surface,
                                                    const IwExtent2d& domain) {
    // Matches the surface by address and the domain corners exactly, innermost first.
    for (SharedFootGrid* shared = innermost; shared; shared = shared->m_outer)
        if (&shared->m_surface == &surface && shared->m_domain.GetMin() == domain.GetMin() &&
            shared->m_domain.GetMax() == domain.GetMax())
            return shared;
    return nullptr;
}

void nmtlib::SharedFootGrid::Periods(double period[2]) {
    if (m_joined) {
        m_joined->Periods(period);
        return;
    }
    if (!m_periodsRead)
        ReadPeriods(m_surface, m_domain, m_periods);
    m_periodsRead = true;
    period[0] = m_periods[0];
    period[1] = m_periods[1];
}

long nmtlib::SharedFootGrid::Sides(double tolerance, std::vector<CollapsedSide>& sides) {
    if (m_joined)
        return m_joined->Sides(tolerance, sides);
    if (!m_sidesRead || m_sidesTolerance != tolerance) {
        // ReadSides clears and refills m_sides, so a failure partway must not leave the old result
        // marked as valid.
        m_sidesRead = false;
        if (const long status = ReadSides(m_surface, m_domain, tolerance, m_sides);
            status != IW_SUCCESS)
            return status;
        m_sidesRead = true;
        m_sidesTolerance = tolerance;
    }
    sides = m_sides;
    return IW_SUCCESS;
}

long nmtlib::CollapsedSides(const IwSurface& surface, const IwExtent2d& domain, double tolerance,
                            std::vector<CollapsedSide>& sides) {
    if (SharedFootGrid* shared = SharedFootGrid::For(surface, domain))
        return shared->Sides(tolerance, sides);
    return ReadSides(surface, domain, tolerance, sides);
}

void nmtlib::ClosedPeriods(const IwSurface& surface, const IwExtent2d& domain, double period[2]) {
    if (SharedFootGrid* shared = SharedFootGrid::For(surface, domain))
        shared->Periods(period);
    else
        ReadPeriods(surface, domain, period);
}
