// IwAxialSurface: exact B-spline surfaces of profiles turned once about a placement's Z axis.

#include "IwAxialSurface.h"

#include "IwFaultInjection.h"
#include "bspline_records.h"
#include "nlib/access.h"
#include "nlib/surfaces.h"

#include <numbers>

// Turns the profile a full 360 degrees about the Z axis through the placement's origin. The work
// is done on a local record, and each early return leaves m_placement and m_analytic as they were.
void IwAxialSurface::Revolve(const IwAxis2Placement& placement, const curve* profile,
                             const IwExtent1d* v) {
    nmtlib::NlibArea area;
    surface turned;
    U_inisur(&turned);
    const point origin = nmtlib::ToPoint(placement.GetOrigin());
    const point axis = nmtlib::ToPoint(placement.GetZAxis());
    if (N_cmsrev(profile, &origin, &axis, 360.0, 2, &turned, area.get()) != NLIB_OK)
        return;
    // u is made to run over [0, 2 pi]; v is rescaled as well when an extent is given.
    const short mapped =
        v == nullptr ? U_surkts(&turned, 0.0, 2.0 * std::numbers::pi, 0.0, 0.0, 1)
                     : U_surkts(&turned, 0.0, 2.0 * std::numbers::pi, v->GetMin(), v->GetMax(), 3);
    if (mapped != NLIB_OK || SetRecord(&turned) != IW_SUCCESS)
        return;
    m_placement = placement;
    m_analytic = true;
}

long IwAxialSurface::CanonicalPlacement(const char* operation, IwAxis2Placement& placement) const {
    if (const long injected = nmtlib::InjectedStatus(operation); injected != IW_SUCCESS)
        return injected;
    // Checked before the assignment, so a failure leaves the caller's placement unchanged.
    if (!m_analytic)
        return IW_ERR_GENERAL;
    placement = m_placement;
    return IW_SUCCESS;
}

long IwAxialSurface::SwapUV() {
    const long status = IwBSplineSurface::SwapUV();
    // u no longer turns about the axis after a swap, so the canonical form is given up; a failed
    // swap keeps it.
    if (status == IW_SUCCESS)
        m_analytic = false;
    return status;
}

long IwAxialSurface::Transform(const IwAxis2Placement& placement, const IwVector3d* scale) {
    const long status = IwBSplineSurface::Transform(placement, scale);
    // m_placement is not moved along with the surface, so it would describe the old position.
    if (status == IW_SUCCESS)
        m_analytic = false;
    return status;
}
