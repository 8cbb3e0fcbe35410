// Whether a B-spline surface closes on itself, read once for each domain and direction while its
// record stays the same.

#include "IwBSplineSurface.h"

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
