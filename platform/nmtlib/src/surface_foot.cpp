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
