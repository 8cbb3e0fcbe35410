#pragma once

// IwSurfOfRevolution: a profile curve turned once about the Z axis of a placement, as an exact
// B-spline surface (see IwAxialSurface): u the angle turned from the profile, v the profile's
// own parameter over its interval.

#include "IwAxialSurface.h"

class IwBSplineCurve;

class IwSurfOfRevolution : public IwAxialSurface {
public:
    // The surface keeps no reference to profile. Empty for an empty profile.
    IwSurfOfRevolution(const IwAxis2Placement& placement, const IwBSplineCurve& profile);
    IwSurfOfRevolution(const IwSurfOfRevolution& other) = default;

    IwType GetType() const override { return IW_SURFACE_OF_REVOLUTION_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_SURFACE_OF_REVOLUTION_TYPE || IwBSplineSurface::IsKindOf(type);
    }

    long Copy(const IwContext& context, IwSurface*& copy) const override;

    // The placement whose Z axis is the axis; 1001 once not analytic or for an empty surface.
    long GetCanonical(IwAxis2Placement& placement) const;
};
