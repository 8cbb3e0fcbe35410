#include "surface_foot.h"

#include "IwSurface.h"

long nmtlib::NearestFoot(const IwSurface& surface, const IwExtent2d& domain,
                         const IwVector3d& point, double tolerance, bool& found,
                         IwSurfaceSolution& foot) {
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

thread_local nmtlib::SharedFootGrid* innermost = nullptr;

} // namespace

nmtlib::SharedFootGrid::SharedFootGrid(const IwSurface& surface, const IwExtent2d& domain)
    : m_surface(surface), m_domain(domain), m_grid(surface, domain), m_outer(innermost) {
    innermost = this;
}

nmtlib::SharedFootGrid::~SharedFootGrid() {
    innermost = m_outer;
}

nmtlib::FootGrid* nmtlib::SharedFootGrid::For(const IwSurface& surface, const IwExtent2d& domain) {
    for (SharedFootGrid* shared = innermost; shared; shared = shared->m_outer)
        if (&shared->m_surface == &surface && shared->m_domain.GetMin() == domain.GetMin() &&
            shared->m_domain.GetMax() == domain.GetMax())
            return &shared->m_grid;
    return nullptr;
}
