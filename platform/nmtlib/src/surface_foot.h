#pragma once

// The perpendicular feet of points on a surface, as the kit's own operations ask for them.

#include "IwExtent.h"
#include "IwSolution.h"

#include <vector>

class IwSurface;

namespace nmtlib {

// The feet of points on one surface over one domain. The grid of surface points that seeds each
// search is evaluated on first use and serves every point asked after, so a caller asking for
// many points of the same surface (a curve dropped into its parameter space) pays for it once.
// The surface must not change while the grid is in use.
class FootGrid {
public:
    FootGrid(const IwSurface& surface, const IwExtent2d& domain)
        : m_surface(surface), m_domain(domain) {}

    // The feet of point, nearest first, as IwSurface::GlobalPointSolve finds them.
    long Feet(const IwVector3d& point, double tolerance, std::vector<IwSurfaceSolution>& feet);
    // The nearest foot of point; found is false when there is none.
    long Nearest(const IwVector3d& point, double tolerance, bool& found, IwSurfaceSolution& foot);

private:
    long Build();
    // Grid points nearer to target than their eight neighbours, nearest first, at most 32.
    long Seeds(const IwVector3d& target, std::vector<IwSurfaceSolution>& seeds);

    const IwSurface& m_surface;
    IwExtent2d m_domain;
    bool m_built = false;
    std::vector<double> m_us;
    std::vector<double> m_vs;
    std::vector<IwVector3d> m_points;
};

// The nearest foot of point on surface over domain (IwSurface::GlobalPointSolve); found is false
// when there is none.
long NearestFoot(const IwSurface& surface, const IwExtent2d& domain, const IwVector3d& point,
                 double tolerance, bool& found, IwSurfaceSolution& foot);

} // namespace nmtlib
