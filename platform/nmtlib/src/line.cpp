#include "IwAxis2Placement.h"
#include "IwFaultInjection.h"
#include "IwLine.h"
#include "iwos_WriteBuffer.h"

#include "copy_curve.h"
#include "transform_geometry.h"

IwLine::IwLine(const IwVector3d& origin, const IwVector3d& direction, const IwExtent1d& interval,
               double parameterScale, unsigned dim)
    : IwMappedCurve(interval, dim), m_origin(origin), m_direction(direction * parameterScale) {}

void IwLine::Dump() const {
    const IwExtent1d interval = GetNaturalInterval();
    iwos_WriteBuffer(
        "IwLine (%.17g, %.17g, %.17g) + t (%.17g, %.17g, %.17g), t in [%.17g, %.17g]\n", m_origin.x,
        m_origin.y, m_origin.z, m_direction.x, m_direction.y, m_direction.z, interval.GetMin(),
        interval.GetMax());
}

long IwLine::Copy(const IwContext& context, IwCurve*& copy) const {
    return nmtlib::CopyCurve(*this, context, copy);
}

long IwLine::Transform(const IwAxis2Placement& placement, const IwVector3d* scale) {
    if (const long injected = nmtlib::InjectedStatus("IwCurve::Transform"); injected != IW_SUCCESS)
        return injected;
    m_origin = nmtlib::TransformedPoint(placement, scale, m_origin);
    m_direction = nmtlib::TransformedVector(placement, scale, m_direction);
    return IW_SUCCESS;
}

long IwLine::ConvertTo2D() {
    m_origin.z = 0.0;
    m_direction.z = 0.0;
    return IwMappedCurve::ConvertTo2D();
}

long IwLine::EvaluateOwn(double s, unsigned long derivatives, int, IwVector3d* out) const {
    out[0] = m_origin + m_direction * s;
    for (unsigned long k = 1; k <= derivatives; ++k)
        out[k] = k == 1 ? m_direction : IwVector3d();
    return IW_SUCCESS;
}
