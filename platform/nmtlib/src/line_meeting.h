#pragma once

// Where a line meets a surface near a given parameter point: Newton's method on the surface
// point's offset from the line, measured in two directions square to it.

#include "IwExtent.h"
#include "IwSurface.h"
#include "IwVector.h"

#include <cmath>

namespace nmtlib {

class LineMeeting {
public:
    static constexpr int kIterations = 40;

    LineMeeting(const IwSurface& surface, const IwExtent2d& domain, const IwVector3d& origin,
                const IwVector3d& direction)
        : m_surface(surface), m_domain(domain), m_origin(origin), m_direction(direction) {
        const IwVector3d helper =
            std::fabs(direction.x) < 0.6 ? IwVector3d(1, 0, 0) : IwVector3d(0, 1, 0);
        m_e1 = direction.Cross(helper);
        m_e1.Unitize();
        m_e2 = direction.Cross(m_e1);
        m_e2.Unitize();
    }

    // Newton's method from uv, kept in the domain (a singular step ends it where it is); offset
    // is the distance of the point reached from the line. False when the surface cannot be
    // evaluated.
    bool Solve(IwVector2d& uv, IwVector3d& point, double& offset) const {
        for (int iteration = 0; iteration < kIterations; ++iteration) {
            IwVector3d du;
            IwVector3d dv;
            if (m_surface.Evaluate1stDerivatives(uv, point, du, dv) != IW_SUCCESS)
                return false;
            const IwVector3d away = point - m_origin;
            const double g1 = away.Dot(m_e1);
            const double g2 = away.Dot(m_e2);
            const double a = du.Dot(m_e1);
            const double b = dv.Dot(m_e1);
            const double c = du.Dot(m_e2);
            const double d = dv.Dot(m_e2);
            const double determinant = a * d - b * c;
            if (determinant == 0.0 || !std::isfinite(determinant))
                break;
            const IwVector2d step((-g1 * d + g2 * b) / determinant,
                                  (-g2 * a + g1 * c) / determinant);
            const IwVector2d next = m_domain.ClampPoint2d(uv + step);
            const double moved = std::hypot(next.x - uv.x, next.y - uv.y);
            uv = next;
            if (moved <= 1e-15 * (1.0 + std::hypot(uv.x, uv.y)))
                break;
        }
        if (m_surface.EvaluatePoint(uv, point) != IW_SUCCESS)
            return false;
        offset = Offset(point);
        return true;
    }

    double Parameter(const IwVector3d& point) const {
        return (point - m_origin).Dot(m_direction) / m_direction.Dot(m_direction);
    }

private:
    double Offset(const IwVector3d& point) const {
        const IwVector3d away = point - m_origin;
        return std::hypot(away.Dot(m_e1), away.Dot(m_e2));
    }

    const IwSurface& m_surface;
    const IwExtent2d& m_domain;
    IwVector3d m_origin;
    IwVector3d m_direction;
    IwVector3d m_e1;
    IwVector3d m_e2;
};

} // namespace nmtlib
