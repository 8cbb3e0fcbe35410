// IwSphere: a meridian half circle turned about the placement's Z axis.

#include "IwSphere.h"

#include "bspline_records.h"
#include "copy_surface.h"
#include "nlib/conics.h"

#include <cmath>
#include <numbers>

// The radius is stored before it is tested, so m_radius holds even a refused value. Written as not
// greater than zero, the test also stops NaN. Each early return skips Revolve.
IwSphere::IwSphere(const IwAxis2Placement& placement, double radius) : m_radius(radius) {
    if (!(radius > 0.0) || !std::isfinite(radius))
        return;
    const point centre = nmtlib::ToPoint(placement.GetOrigin());
    const point x = nmtlib::ToPoint(placement.GetXAxis());
    const point z = nmtlib::ToPoint(placement.GetZAxis());
    nmtlib::NlibArea area;
    curve meridian;
    U_inicur(&meridian);
    // The angles are in degrees, while v below is in radians. With radius 2 the arc runs from
    // centre - 2z through centre + 2x to centre + 2z.
    if (N_concir(&centre, &x, &z, radius, -90.0, 90.0, 2, &meridian, area.get()) != NLIB_OK)
        return;
    const IwExtent1d v(-std::numbers::pi / 2, std::numbers::pi / 2);
    Revolve(placement, &meridian, &v);
}

long IwSphere::Copy(const IwContext& context, IwSurface*& copy) const {
    return nmtlib::CopySurface(*this, context, copy);
}

long IwSphere::GetCanonical(IwAxis2Placement& placement, double& radius) const {
    IwAxis2Placement frame;
    // Reading into a local frame leaves both outputs untouched on failure.
    if (const long status = CanonicalPlacement("IwSphere::GetCanonical", frame);
        status != IW_SUCCESS)
        return status;
    placement = frame;
    radius = m_radius;
    return IW_SUCCESS;
}
