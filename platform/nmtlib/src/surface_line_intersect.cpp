// IwSurface::GlobalLineIntersect: where a line meets a surface, by Newton's method on the
// surface's offset from the line, started from a grid of points over the domain.

#include "IwFaultInjection.h"
#include "IwSurface.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Starting points per direction: enough that every crossing of a patch of moderate waviness
// lies in the basin of some start.
constexpr int kGrid = 24;
constexpr int kIterations = 40;

class LineMeeting {
public:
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

} // namespace

long IwSurface::GlobalLineIntersect(const IwExtent2d& domain, const IwVector3d& origin,
                                    const IwVector3d& direction, const IwExtent1d* lineInterval,
                                    int /*option*/, double tolerance,
                                    IwTA<IwLineSurfaceSolution>& solutions) const {
    if (const long injected = nmtlib::InjectedStatus("IwSurface::GlobalLineIntersect");
        injected != IW_SUCCESS)
        return injected;
    if (direction.Length() <= 1e-12 || domain.IsEmpty() || !(tolerance > 0.0))
        return IW_ERR_GENERAL;
    const LineMeeting meeting(*this, domain, origin, direction);
    std::vector<IwLineSurfaceSolution> found;
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j) {
            IwVector2d uv = domain.Evaluate((i + 0.5) / kGrid, (j + 0.5) / kGrid);
            IwVector3d point;
            double offset = 0.0;
            if (!meeting.Solve(uv, point, offset) || offset > tolerance)
                continue;
            const double t = meeting.Parameter(point);
            if (lineInterval != nullptr &&
                (t < lineInterval->GetMin() || t > lineInterval->GetMax()))
                continue;
            const bool known = std::any_of(found.begin(), found.end(), [&](const auto& other) {
                return other.point.DistanceBetween(point) <= tolerance;
            });
            if (!known)
                found.push_back(IwLineSurfaceSolution{t, uv, point});
        }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.t < b.t; });
    IwTA<IwLineSurfaceSolution> result;
    for (const IwLineSurfaceSolution& solution : found)
        if (const long status = result.Add(solution); status != IW_SUCCESS)
            return status;
    solutions = std::move(result);
    return IW_SUCCESS;
}
