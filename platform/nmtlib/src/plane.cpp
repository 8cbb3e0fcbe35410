// IwPlane: planes placed in space over a UV extent, held as exact bilinear B-spline patches.

#include "IwPlane.h"

#include "IwFaultInjection.h"

#include <cmath>

using nmtlib::InjectedStatus;

// The x direction starts from the world axis along which the normal has its smallest component,
// the one furthest from parallel to it. Normal (0, 0, 1) ties x and y at zero, the lower index
// wins, and the frame gets x = (1, 0, 0), y = (0, 1, 0). A null normal fails in SetSTEPCanonical,
// and Place is then not called.
IwPlane::IwPlane(const IwVector3d& origin, const IwVector3d& normal) : IwBSplineSurface(nullptr) {
    const double components[3] = {std::fabs(normal.x), std::fabs(normal.y), std::fabs(normal.z)};
    int least = 0;
    for (int i = 1; i < 3; ++i)
        if (components[i] < components[least])
            least = i;
    const IwVector3d axis(least == 0 ? 1.0 : 0.0, least == 1 ? 1.0 : 0.0, least == 2 ? 1.0 : 0.0);
    IwAxis2Placement frame;
    if (frame.SetSTEPCanonical(origin, normal, axis) != IW_SUCCESS)
        return;
    Place(origin, frame.GetXAxis(), frame.GetYAxis(), IwVector2d(1.0, 1.0),
          IwExtent2d(IwVector2d(-1.0, -1.0), IwVector2d(1.0, 1.0)));
}

IwPlane::IwPlane(const IwVector3d& origin, const IwVector3d& xAxis, const IwVector3d& yDirection,
                 const IwVector2d& uvScale, const IwExtent2d& uvExtent)
    : IwBSplineSurface(nullptr) {
    Place(origin, xAxis, yDirection, uvScale, uvExtent);
}

// Sets the frame, then the patch, then the scale, and raises m_analytic last, so the flag is not
// raised by a call that stopped half way. A scale that is zero, negative or NaN is refused before
// anything changes.
void IwPlane::Place(const IwVector3d& origin, const IwVector3d& xAxis, const IwVector3d& yDirection,
                    const IwVector2d& uvScale, const IwExtent2d& uvExtent) {
    if (!(uvScale.x > 0.0) || !(uvScale.y > 0.0) ||
        m_placement.SetCanonical(origin, xAxis, yDirection) != IW_SUCCESS)
        return;
    const IwVector3d x = m_placement.GetXAxis() * uvScale.x;
    const IwVector3d y = m_placement.GetYAxis() * uvScale.y;
    const IwExtent1d u = uvExtent.GetUInterval();
    const IwExtent1d v = uvExtent.GetVInterval();
    // Maps a parameter pair to space. With origin 0 and scale (2, 3), the pair (1, 1) lies at 2
    // along the x axis and 3 along the y axis. The corners below go in with v running fastest.
    auto at = [&](double s, double t) { return origin + x * s + y * t; };
    if (SetBilinear(at(u.GetMin(), v.GetMin()), at(u.GetMin(), v.GetMax()),
                    at(u.GetMax(), v.GetMin()), at(u.GetMax(), v.GetMax()), uvExtent) != IW_SUCCESS)
        return;
    m_scale = uvScale;
    m_analytic = true;
}

long IwPlane::Copy(const IwContext& context, IwSurface*& copy) const {
    if (const long injected = InjectedStatus("IwSurface::Copy"); injected != IW_SUCCESS)
        return injected;
    IwSurface* made = new (context) IwPlane(*this);
    if (made == nullptr)
        return IW_ERR_OUT_OF_MEMORY;
    copy = made;
    return IW_SUCCESS;
}

long IwPlane::GetCanonical(IwAxis2Placement& placement) const {
    if (const long injected = InjectedStatus("IwPlane::GetCanonical"); injected != IW_SUCCESS)
        return injected;
    // Once the flag is down, m_placement no longer has to match the patch, so it is not handed
    // out.
    if (!m_analytic)
        return IW_ERR_GENERAL;
    placement = m_placement;
    return IW_SUCCESS;
}

long IwPlane::ProjectPointToUVDomain(const IwVector3d& point, IwVector2d& uv) const {
    if (const long injected = InjectedStatus("IwPlane::ProjectPointToUVDomain");
        injected != IW_SUCCESS)
        return injected;
    if (!m_analytic)
        return IW_ERR_GENERAL;
    // The axes have unit length, so the dot products are distances along them, and the part along
    // the normal drops out. With scale (2, 3), an offset of 4 along x, 3 along y and 7 along the
    // normal gives uv (2, 1). The result is not clamped to the UV extent.
    const IwVector3d offset = point - m_placement.GetOrigin();
    uv = IwVector2d(offset.Dot(m_placement.GetXAxis()) / m_scale.x,
                    offset.Dot(m_placement.GetYAxis()) / m_scale.y);
    return IW_SUCCESS;
}

// The patch is a B-spline already, so converting only drops the analytic description. GetCanonical
// and ProjectPointToUVDomain fail from then on.
long IwPlane::MakeNurb() {
    if (const long injected = InjectedStatus("IwPlane::MakeNurb"); injected != IW_SUCCESS)
        return injected;
    if (!PassesValidityCheck(1))
        return IW_ERR_GENERAL;
    m_analytic = false;
    return IW_SUCCESS;
}

// After a swap u runs along what m_placement calls its y axis, so the stored frame no longer fits.
// A failed swap keeps the flag.
long IwPlane::SwapUV() {
    const long status = IwBSplineSurface::SwapUV();
    if (status == IW_SUCCESS)
        m_analytic = false;
    return status;
}

// The base moves the patch, while m_placement and m_scale stay as they were. Lowering the flag
// keeps those old values from being used.
long IwPlane::Transform(const IwAxis2Placement& placement, const IwVector3d* scale) {
    const long status = IwBSplineSurface::Transform(placement, scale);
    if (status == IW_SUCCESS)
        m_analytic = false;
    return status;
}
