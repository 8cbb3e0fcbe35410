#pragma once

// IwAxialSurface: what the kit's analytic surfaces turned about an axis share (cones and
// cylinders, spheres, tori, surfaces of revolution). Each is the exact B-spline surface of a
// profile turned once, right-handed, about the Z axis of its placement: u runs over [0, 2 pi] once
// round from where the profile lies (the parameter of the exact rational circle, which meets the
// angle in radians at every quarter turn and stays close to it between), v runs along the
// profile. The surface answers for its
// analytic form until an edit moves its points or parameters (Transform, SwapUV). Bad construction
// values give an empty surface, whose canonical answers are 1001.

#include "IwAxis2Placement.h"
#include "IwBSplineSurface.h"

class IwAxialSurface : public IwBSplineSurface {
public:
    IwAxialSurface& operator=(const IwAxialSurface&) = delete;

    // Whether the surface still answers for its analytic form.
    bool IsAnalytic() const { return m_analytic; }

    long SwapUV() override;
    long Transform(const IwAxis2Placement& placement, const IwVector3d* scale) override;

protected:
    IwAxialSurface() : IwBSplineSurface(nullptr) {}
    IwAxialSurface(const IwAxialSurface& other) = default;

    // Makes the surface the NLib profile turned about placement's Z axis, v mapped linearly onto
    // v (the profile's own range when v is null). The surface stays empty when NLib refuses.
    void Revolve(const IwAxis2Placement& placement, const curve* profile, const IwExtent1d* v);
    // The status of the canonical query named operation: an injected one, 1001 when the surface
    // is not analytic, else 1000 with placement set to the surface's placement.
    long CanonicalPlacement(const char* operation, IwAxis2Placement& placement) const;

private:
    IwAxis2Placement m_placement;
    bool m_analytic = false;
};
