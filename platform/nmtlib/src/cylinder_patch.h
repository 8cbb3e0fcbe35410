#pragma once

// Circular cylinder walls among B-spline surfaces, whose nearest points follow in closed form.

#include "IwExtent.h"
#include "IwVector.h"

#include <vector>

class IwSurface;

namespace nmtlib {

// A B-spline surface that is a patch of a circular cylinder as the exact rational forms make
// them: along one direction rational quadratic circle arcs, one Bezier piece per knot span (every
// inner knot double), about a common centre; along the other straight lines along the axis
// (degree 1, the weights constant along them), the arcs translates of one another.
class CylinderPatch {
public:
    // Reads surface's record; false when the surface is no such patch (or no B-spline at all).
    bool Read(const IwSurface& surface);

    // The parameters of the point of the patch nearest to target when that point lies within
    // domain: the same angle about the axis and the same height along it. False when target lies
    // on the axis (every angle is as near) or its nearest point of the cylinder falls outside
    // domain by more than a rounding margin.
    bool Nearest(const IwVector3d& target, const IwExtent2d& domain, IwVector2d& uv) const;

private:
    // One arc piece: its knot span, the angle of its middle, half the angle it sweeps, the way
    // round it runs (1 with the frame's angles, -1 against), and the square root of its first
    // weight over its last (which sets how its parameter departs from the symmetric form's).
    struct Arc {
        double from;
        double to;
        double middle;
        double halfSweep;
        double way;
        double weightRatio;
    };

    bool ReadArcs(const std::vector<IwVector3d>& points, const std::vector<double>& weights,
                  const std::vector<double>& knots, double margin);
    // The arc parameter at angle (radians about the axis), false when no arc runs over it.
    bool ArcParameter(double angle, double& parameter) const;
    // The line parameter at height along the axis, false when it lies beyond the lines' ends.
    bool LineParameter(double height, double& parameter) const;

    int m_arcDirection = 0; // 0: the arcs run along u
    IwVector3d m_centre;    // in the plane of the first line's start
    IwVector3d m_axis;      // unit, from the first line's start to its end
    IwVector3d m_x;         // unit, from the centre to the first arc's start
    IwVector3d m_y;         // m_axis × m_x
    double m_radius = 0.0;
    std::vector<Arc> m_arcs;
    std::vector<double> m_heights;   // of the lines' control points along the axis, increasing
    std::vector<double> m_lineKnots; // the line direction's knot at each of those points
};

} // namespace nmtlib
