// Whether a B-spline surface closes on itself, where it collapses to poles and how smooth it is
// across its knot lines, read once (for each domain, point and direction) while its record stays
// the same.

#include "IwBSplineSurface.h"
#include "IwFaultInjection.h"
#include "surface_shape.h"

int IwBSplineSurface::IsClosed(const IwExtent2d& domain, IwSurfParamType direction,
                               double* period) const {
    constexpr unsigned kKept = sizeof(m_closed) / sizeof(m_closed[0]);
    const unsigned long changes = m_record.Changes();
    for (const ClosedAnswer& answer : m_closed) {
        if (answer.asked && answer.changes == changes && answer.direction == direction &&
            answer.low == domain.GetMin() && answer.high == domain.GetMax()) {
            if (period && answer.closed != 0)
                *period = answer.period;
            return answer.closed;
        }
    }
    double length = 0.0;
    const int closed = IwSurface::IsClosed(domain, direction, &length);
    m_closed[m_closedNext] =
        ClosedAnswer{true, changes, domain.GetMin(), domain.GetMax(), direction, closed, length};
    m_closedNext = (m_closedNext + 1) % kKept;
    if (period && closed != 0)
        *period = length;
    return closed;
}

long IwBSplineSurface::CalculateContinuities(IwSurfParamType direction,
                                             IwContinuityType& continuity) const {
    if (const long injected = nmtlib::InjectedStatus("IwSurface::CalculateContinuities");
        injected != IW_SUCCESS)
        return injected;
    if (direction != IW_SP_U && direction != IW_SP_V)
        return nmtlib::SurfaceContinuities(*this, direction, continuity);
    ContinuityAnswer& answer = m_continuity[direction];
    const unsigned long changes = m_record.Changes();
    if (answer.asked && answer.changes == changes) {
        continuity = answer.continuity;
        return IW_SUCCESS;
    }
    IwContinuityType found = IW_CONT_C2;
    if (const long status = nmtlib::SurfaceContinuities(*this, direction, found);
        status != IW_SUCCESS)
        return status;
    answer = ContinuityAnswer{true, changes, found};
    continuity = found;
    return IW_SUCCESS;
}

bool IwBSplineSurface::IsSingularity(const IwVector2d& uv, double tolerance,
                                     IwSurfParamType& direction) const {
    constexpr unsigned kKept = sizeof(m_singular) / sizeof(m_singular[0]);
    const unsigned long changes = m_record.Changes();
    for (const SingularityAnswer& answer : m_singular) {
        if (answer.asked && answer.changes == changes && answer.uv == uv &&
            answer.tolerance == tolerance) {
            if (answer.singular)
                direction = answer.direction;
            return answer.singular;
        }
    }
    IwSurfParamType found = direction;
    const bool singular = IwSurface::IsSingularity(uv, tolerance, found);
    m_singular[m_singularNext] = SingularityAnswer{true, changes, uv, tolerance, singular, found};
    m_singularNext = (m_singularNext + 1) % kKept;
    if (singular)
        direction = found;
    return singular;
}
