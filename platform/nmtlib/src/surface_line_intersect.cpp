// IwSurface::GlobalLineIntersect: where a line meets a surface, by Newton's method on the
// surface's offset from the line, started from a grid of points over the domain.

#include "IwFaultInjection.h"
#include "IwSurface.h"
#include "line_meeting.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Starting points per direction: enough that every crossing of a patch of moderate waviness
// lies in the basin of some start.
constexpr int kGrid = 24;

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
    const nmtlib::LineMeeting meeting(*this, domain, origin, direction);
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
