#pragma once

// IwCone: a circular cone about the Z axis of its placement as an exact B-spline surface (see
// IwAxialSurface). Its radius is the cone's radius at the placement's origin and grows by
// tan(angle) per unit of height along Z; v is the height. A cylinder is a cone of angle 0.

#include "IwAxialSurface.h"

class IwCone : public IwAxialSurface {
public:
    // The cone over the heights (v) of heights. Empty for a radius that is negative somewhere
    // over the heights or zero at both ends, an angle of at least a right angle either way, or
    // heights that are empty or of no length.
    IwCone(const IwAxis2Placement& placement, double radius, double angle,
           const IwExtent1d& heights);
    IwCone(const IwCone& other) = default;

    IwType GetType() const override { return IW_CONE_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_CONE_TYPE || IwBSplineSurface::IsKindOf(type);
    }

    long Copy(const IwContext& context, IwSurface*& copy) const override;

    // The placement, the radius at its origin and the angle (radians); 1001 once not analytic or
    // for an empty cone, the arguments then unchanged.
    long GetCanonical(IwAxis2Placement& placement, double& radius, double& angle) const;

protected:
    double m_radius = 0.0;
    double m_angle = 0.0;
};
