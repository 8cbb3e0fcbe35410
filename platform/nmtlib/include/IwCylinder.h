#pragma once

// IwCylinder: a circular cylinder about the Z axis of its placement as an exact B-spline surface
// (see IwAxialSurface), v the height along Z. It is a cone of angle 0 and answers as one.

#include "IwCone.h"

class IwCylinder : public IwCone {
public:
    // The cylinder over the heights (v) of heights. Empty for a radius that is not positive, or
    // heights that are empty or of no length.
    IwCylinder(const IwAxis2Placement& placement, double radius, const IwExtent1d& heights);
    IwCylinder(const IwCylinder& other) = default;

    IwType GetType() const override { return IW_CYLINDER_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_CYLINDER_TYPE || IwCone::IsKindOf(type);
    }

    long Copy(const IwContext& context, IwSurface*& copy) const override;

    using IwCone::GetCanonical;
    // The placement and the radius; 1001 as for the cone's form.
    long GetCanonical(IwAxis2Placement& placement, double& radius) const;
};
