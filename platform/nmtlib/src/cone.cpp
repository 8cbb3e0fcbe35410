// IwCone and IwCylinder: straight profiles turned about the placement's Z axis.

#include "IwCylinder.h"

#include "copy_surface.h"
#include "nlib/builders.h"

#include <cmath>
#include <numbers>

// radius is measured at height 0 of the placement, not at the lower end: radius 2, angle pi/4 and
// heights 0 to 3 give end radii 2 and 5. Refused input leaves the surface unbuilt, though m_radius
// and m_angle are already set.
IwCone::IwCone(const IwAxis2Placement& placement, double radius, double angle,
               const IwExtent1d& heights)
    : m_radius(radius), m_angle(angle) {
    const double slope = std::tan(angle);
    const double low = radius + heights.GetMin() * slope;
    const double high = radius + heights.GetMax() * slope;
    // One end may shrink to radius 0, the apex, but not both. The negated comparisons also refuse
    // NaN, which would pass a plain "less than" rejection.
    if (!(std::fabs(angle) < std::numbers::pi / 2) || !(heights.GetMin() < heights.GetMax()) ||
        !std::isfinite(heights.GetMax() - heights.GetMin()) || !(low >= 0.0) || !(high >= 0.0) ||
        !(low > 0.0 || high > 0.0) || !std::isfinite(low + high))
        return;
    IwVector3d start;
    IwVector3d end;
    // The profile is laid in the placement's own XZ plane and then moved into space, so Revolve
    // gets a line already placed relative to the axis it turns about.
    placement.TransformPoint(IwVector3d(low, 0.0, heights.GetMin()), start);
    placement.TransformPoint(IwVector3d(high, 0.0, heights.GetMax()), end);
    nmtlib::NlibArea area;
    curve line;
    U_inicur(&line);
    if (N_igs110(start.x, start.y, start.z, end.x, end.y, end.z, &line, area.get()) != NLIB_OK)
        return;
    Revolve(placement, &line, &heights);
}

long IwCone::Copy(const IwContext& context, IwSurface*& copy) const {
    return nmtlib::CopySurface(*this, context, copy);
}

// The outputs are written only after the placement has been found, so a failure leaves all three
// as they were.
long IwCone::GetCanonical(IwAxis2Placement& placement, double& radius, double& angle) const {
    IwAxis2Placement frame;
    if (const long status = CanonicalPlacement("IwCone::GetCanonical", frame); status != IW_SUCCESS)
        return status;
    placement = frame;
    radius = m_radius;
    angle = m_angle;
    return IW_SUCCESS;
}

// With angle 0 the slope is 0 and both end radii equal radius, so the cone's checks demand a
// radius above zero here.
IwCylinder::IwCylinder(const IwAxis2Placement& placement, double radius, const IwExtent1d& heights)
    : IwCone(placement, radius, 0.0, heights) {}

long IwCylinder::Copy(const IwContext& context, IwSurface*& copy) const {
    return nmtlib::CopySurface(*this, context, copy);
}

long IwCylinder::GetCanonical(IwAxis2Placement& placement, double& radius) const {
    IwAxis2Placement frame;
    if (const long status = CanonicalPlacement("IwCylinder::GetCanonical", frame);
        status != IW_SUCCESS)
        return status;
    placement = frame;
    radius = m_radius;
    return IW_SUCCESS;
}
