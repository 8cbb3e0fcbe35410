#pragma once

// IwTorus: a torus about the Z axis of its placement as an exact B-spline surface (see
// IwAxialSurface): its tube of minor radius runs round the circle of major radius in the XY
// plane; u turns about Z, v runs over [0, 2 pi] round the tube from its outer side towards +Z
// (the rational circle's parameter). The normal points out of the tube.

#include "IwAxialSurface.h"

class IwTorus : public IwAxialSurface {
public:
    // Empty for a radius that is not positive.
    IwTorus(const IwAxis2Placement& placement, double majorRadius, double minorRadius);
    IwTorus(const IwTorus& other) = default;

    IwType GetType() const override { return IW_TORUS_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_TORUS_TYPE || IwBSplineSurface::IsKindOf(type);
    }

    long Copy(const IwContext& context, IwSurface*& copy) const override;

    // The placement and the two radii; 1001 once not analytic or for an empty torus.
    long GetCanonical(IwAxis2Placement& placement, double& majorRadius, double& minorRadius) const;

private:
    double m_majorRadius = 0.0;
    double m_minorRadius = 0.0;
};
