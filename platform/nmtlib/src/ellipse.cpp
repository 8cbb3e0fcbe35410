#include "IwEllipse.h"
#include "IwFaultInjection.h"
#include "copy_curve.h"
#include "iwos_WriteBuffer.h"
#include "transform_geometry.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// Scales a carried axis back to unit length, moving its length into the radius.
void Normalise(IwVector3d& axis, double& radius) {
    const double length = axis.Length();
    if (length > 0) {
        axis *= 1.0 / length;
        radius *= length;
    }
}

} // namespace

IwEllipse::IwEllipse(const IwVector3d& centre, const IwVector3d& xAxis, const IwVector3d& yAxis,
                     const IwExtent1d& angles, double xRadius, double yRadius, unsigned dim)
    : IwMappedCurve(angles, dim), m_centre(centre), m_xAxis(xAxis), m_yAxis(yAxis),
      m_xRadius(xRadius), m_yRadius(yRadius) {}

void IwEllipse::Dump() const {
    iwos_WriteBuffer("IwEllipse centre (%.17g, %.17g, %.17g) radii %.17g, %.17g, angles "
                     "[%.17g, %.17g]\n",
                     m_centre.x, m_centre.y, m_centre.z, m_xRadius, m_yRadius, GetStartAngle(),
                     GetEndAngle());
}

long IwEllipse::Copy(const IwContext& context, IwCurve*& copy) const {
    return nmtlib::CopyCurve(*this, context, copy);
}

long IwEllipse::Transform(const IwAxis2Placement& placement, const IwVector3d* scale) {
    if (const long injected = nmtlib::InjectedStatus("IwCurve::Transform"); injected != IW_SUCCESS)
        return injected;
    m_centre = nmtlib::TransformedPoint(placement, scale, m_centre);
    m_xAxis = nmtlib::TransformedVector(placement, scale, m_xAxis);
    m_yAxis = nmtlib::TransformedVector(placement, scale, m_yAxis);
    Normalise(m_xAxis, m_xRadius);
    Normalise(m_yAxis, m_yRadius);
    return IW_SUCCESS;
}

long IwEllipse::ConvertTo2D() {
    m_centre.z = 0.0;
    m_xAxis.z = 0.0;
    m_yAxis.z = 0.0;
    return IwMappedCurve::ConvertTo2D();
}

bool IwEllipse::IsCircle() const {
    const bool orthonormal = std::abs(m_xAxis.Length() - 1.0) <= 1e-12 &&
                             std::abs(m_yAxis.Length() - 1.0) <= 1e-12 &&
                             std::abs(m_xAxis.Dot(m_yAxis)) <= 1e-12;
    return orthonormal &&
           std::abs(m_xRadius - m_yRadius) <= 1e-12 * std::max(std::abs(m_xRadius), 1.0);
}

long IwEllipse::GetCanonical(IwAxis2Placement& placement, double& xRadius, double& yRadius) const {
    if (std::abs(m_xAxis.Length() - 1.0) > 1e-9 || std::abs(m_yAxis.Length() - 1.0) > 1e-9 ||
        std::abs(m_xAxis.Dot(m_yAxis)) > 1e-9)
        return IW_ERR_GENERAL;
    // A reversed ellipse runs with increasing angle in the frame whose Y axis is turned over.
    const long status =
        placement.SetCanonical(m_centre, m_xAxis, IsReversed() ? -m_yAxis : m_yAxis);
    if (status != IW_SUCCESS)
        return status;
    xRadius = m_xRadius;
    yRadius = m_yRadius;
    return IW_SUCCESS;
}

double IwEllipse::GetStartAngle() const {
    const IwExtent1d own = OwnInterval();
    return (IsReversed() ? -own.GetMax() : own.GetMin()) * kDegreesPerRadian;
}

double IwEllipse::GetEndAngle() const {
    const IwExtent1d own = OwnInterval();
    return (IsReversed() ? -own.GetMin() : own.GetMax()) * kDegreesPerRadian;
}

long IwEllipse::EvaluateOwn(double s, unsigned long derivatives, int, IwVector3d* out) const {
    // The k-th derivative of (cos s, sin s) is (cos, sin) turned on by k quarter turns.
    const double c = std::cos(s);
    const double n = std::sin(s);
    const double cosines[4] = {c, -n, -c, n};
    const double sines[4] = {n, c, -n, -c};
    for (unsigned long k = 0; k <= derivatives; ++k)
        out[k] = m_xAxis * (m_xRadius * cosines[k % 4]) + m_yAxis * (m_yRadius * sines[k % 4]);
    out[0] += m_centre;
    return IW_SUCCESS;
}
