/*
 * Bounds a surface over a domain by sampling a grid and then refining the six extremes, the
 * largest and smallest x, y and z. Each grid extreme starts a compass search on the surface
 * itself, and the point it reaches widens the box. The result is thus found by sampling, not
 * proved as an enclosure.
 */
#include "IwFaultInjection.h"
#include "IwSurface.h"
#include "sampling.h"

#include <cmath>

namespace {

double Coordinate(const IwVector3d& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// Climbs from start towards the largest value of sign * coordinate axis over domain by a compass
// search whose steps halve down to a rounding margin of the domain; the point reached is added
// to box.
long ClimbToExtreme(const IwSurface& surface, const IwExtent2d& domain, IwVector2d uv,
                    IwVector2d step, int axis, double sign, IwExtent3d& box) {
    IwVector3d best;
    if (const long status = surface.EvaluatePoint(uv, best); status != IW_SUCCESS)
        return status;
    // On a unit square domain the diagonal is about 1.414, so the search stops near 2.4e-13; a
    // step of length 0.1 gets there after 39 halvings.
    const double smallest = 1e-13 * (1.0 + domain.GetMin().DistanceBetween(domain.GetMax()));
    while (step.Length() > smallest) {
        bool improved = false;
        for (const IwVector2d move : {IwVector2d(step.x, 0), IwVector2d(-step.x, 0),
                                      IwVector2d(0, step.y), IwVector2d(0, -step.y)}) {
            // Clamping keeps the search in the domain; at a side, an outward move yields the same
            // point and counts as no gain.
            const IwVector2d next = domain.ClampPoint2d(uv + move);
            IwVector3d point;
            if (const long status = surface.EvaluatePoint(next, point); status != IW_SUCCESS)
                return status;
            // The comparison is strict so that a flat stretch brings no improvement and the step
            // goes on shrinking; accepting equal values could keep the loop moving for ever. Later
            // moves in the same round start from the new uv.
            if (sign * Coordinate(point, axis) > sign * Coordinate(best, axis)) {
                uv = next;
                best = point;
                improved = true;
            }
        }
        if (!improved)
            step = step * 0.5;
    }
    box.AddPoint3d(best);
    return IW_SUCCESS;
}

} // namespace

long IwSurface::CalculateBoundingBox(const IwExtent2d& domain, IwExtent3d& box) const {
    if (const long injected = nmtlib::InjectedStatus("IwSurface::CalculateBoundingBox");
        injected != IW_SUCCESS)
        return injected;
    std::vector<double> us;
    std::vector<double> vs;
    if (domain.IsEmpty())
        return IW_ERR_GENERAL;
    if (const long status = nmtlib::SurfaceGrid(*this, domain, 4, 16, us, vs); status != IW_SUCCESS)
        return status;
    std::vector<IwVector3d> points;
    if (const long status = nmtlib::SurfaceGridPoints(*this, us, vs, points); status != IW_SUCCESS)
        return status;
    // Collected apart from box, which keeps its old value when a climb fails.
    IwExtent3d result;
    IwVector2d extremes[3][2];
    double values[3][2] = {{-HUGE_VAL, -HUGE_VAL}, {-HUGE_VAL, -HUGE_VAL}, {-HUGE_VAL, -HUGE_VAL}};
    for (std::size_t i = 0; i < us.size(); ++i) {
        for (std::size_t j = 0; j < vs.size(); ++j) {
            const double u = us[i];
            const double v = vs[j];
            // Points are stored u line by u line: with 5 v lines, i = 2 and j = 3 give index 13.
            const IwVector3d& point = points[i * vs.size() + j];
            result.AddPoint3d(point);
            for (int axis = 0; axis < 3; ++axis) {
                for (int side = 0; side < 2; ++side) {
                    // Side 1 negates the coordinate so that one search for a maximum serves both
                    // ends: z = -3 counts as 3.
                    const double value = (side ? -1.0 : 1.0) * Coordinate(point, axis);
                    if (value > values[axis][side]) {
                        values[axis][side] = value;
                        extremes[axis][side] = IwVector2d(u, v);
                    }
                }
            }
        }
    }
    // The grid's extremes are refined on the surface, between the neighbouring grid lines.
    const IwVector2d step((us.back() - us.front()) / static_cast<double>(us.size() - 1),
                          (vs.back() - vs.front()) / static_cast<double>(vs.size() - 1));
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side)
            if (const long status = ClimbToExtreme(*this, domain, extremes[axis][side], step, axis,
                                                   side ? -1.0 : 1.0, result);
                status != IW_SUCCESS)
                return status;
    box = result;
    return IW_SUCCESS;
}
