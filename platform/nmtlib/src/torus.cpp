// IwTorus: the tube's circle turned about the placement's Z axis.

#include "IwTorus.h"

#include "bspline_records.h"
#include "copy_surface.h"
#include "nlib/conics.h"

#include <cmath>
#include <numbers>

// The radii are stored before they are checked, so they can be read even when the constructor
// returns early. Zero, negative, NaN or infinite radii, or a failing circle call, end it before
// Revolve is reached.
IwTorus::IwTorus(const IwAxis2Placement& placement, double majorRadius, double minorRadius)
    : m_majorRadius(majorRadius), m_minorRadius(minorRadius) {
    if (!(majorRadius > 0.0) || !(minorRadius > 0.0) || !std::isfinite(majorRadius) ||
        !std::isfinite(minorRadius))
        return;
    // The tube's circle is centred majorRadius along the placement's X axis and lies in its XZ
    // plane. With radii 5 and 2 it spans distances 3 to 7 from the Z axis.
    IwVector3d tubeCentre;
    placement.TransformPoint(IwVector3d(majorRadius, 0.0, 0.0), tubeCentre);
    const point centre = nmtlib::ToPoint(tubeCentre);
    const point x = nmtlib::ToPoint(placement.GetXAxis());
    const point z = nmtlib::ToPoint(placement.GetZAxis());
    nmtlib::NlibArea area;
    curve tube;
    U_inicur(&tube);
    if (N_concir(&centre, &x, &z, minorRadius, 0.0, 360.0, 2, &tube, area.get()) != NLIB_OK)
        return;
    // The full turn is given in radians here, while the circle above takes its angles in degrees.
    const IwExtent1d v(0.0, 2.0 * std::numbers::pi);
    Revolve(placement, &tube, &v);
}

long IwTorus::Copy(const IwContext& context, IwSurface*& copy) const {
    return nmtlib::CopySurface(*this, context, copy);
}

// The placement is fetched into a local first, so a failing status leaves all three outputs
// unchanged.
long IwTorus::GetCanonical(IwAxis2Placement& placement, double& majorRadius,
                           double& minorRadius) const {
    IwAxis2Placement frame;
    if (const long status = CanonicalPlacement("IwTorus::GetCanonical", frame);
        status != IW_SUCCESS)
        return status;
    placement = frame;
    majorRadius = m_majorRadius;
    minorRadius = m_minorRadius;
    return IW_SUCCESS;
}
