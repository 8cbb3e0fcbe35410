#pragma once

// IwSphere: a sphere about the origin of its placement as an exact B-spline surface (see
// IwAxialSurface): u turning from X towards Y, v running over [-pi/2, pi/2] from the pole
// on -Z to the pole on +Z along the meridian (the rational arc's parameter, not the latitude).
// The normal points away from the centre.

#include "IwAxialSurface.h"

class IwSphere : public IwAxialSurface {
public:
    // Empty for a radius that is not positive.
    IwSphere(const IwAxis2Placement& placement, double radius);
    IwSphere(const IwSphere& other) = default;

    IwType GetType() const override { return IW_SPHERE_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_SPHERE_TYPE || IwBSplineSurface::IsKindOf(type);
    }

    long Copy(const IwContext& context, IwSurface*& copy) const override;

    // The placement and the radius; 1001 once not analytic or for an empty sphere.
    long GetCanonical(IwAxis2Placement& placement, double& radius) const;

private:
    double m_radius = 0.0;
};
