#pragma once

// IwPlane: a plane as a kit B-spline surface that also knows its placement. The point at (u, v)
// is origin + u × uScale × X + v × vScale × Y for the placement's axes X and Y, so the normal is
// the placement's Z; the B-spline record is the exact bilinear patch over the plane's UV extent.
// The plane stays analytic (its placement answers for it) until it is made a plain NURBS surface
// (MakeNurb) or changed by an edit that moves its points or parameters (Transform, SwapUV).

#include "IwAxis2Placement.h"
#include "IwBSplineSurface.h"

class IwPlane : public IwBSplineSurface {
public:
    // The plane through origin square to normal, with UV scale 1 and the extent [-1, 1] in u and
    // v. Its X axis is the world axis least aligned with the normal (x before y before z on a
    // tie) made square to it, and Y = Z × X, so a normal along +z gives the world's X and Y.
    // A null normal gives an empty plane.
    IwPlane(const IwVector3d& origin, const IwVector3d& normal);
    // The plane through origin with axes xAxis and the part of yDirection square to it, the UV
    // scales of uvScale and the UV domain uvExtent. Dependent axes, a scale that is not positive
    // or an empty extent give an empty plane.
    IwPlane(const IwVector3d& origin, const IwVector3d& xAxis, const IwVector3d& yDirection,
            const IwVector2d& uvScale, const IwExtent2d& uvExtent);
    IwPlane(const IwPlane& other) = default;
    IwPlane& operator=(const IwPlane&) = delete;

    IwType GetType() const override { return IW_PLANE_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_PLANE_TYPE || IwBSplineSurface::IsKindOf(type);
    }

    long Copy(const IwContext& context, IwSurface*& copy) const override;

    // Whether the plane is still analytic.
    bool IsAnalytic() const { return m_analytic; }
    // The plane's placement (origin, X, Y); 1001 for a plane that is no longer analytic or is
    // empty, placement then unchanged.
    long GetCanonical(IwAxis2Placement& placement) const;
    // The (u, v) of the foot of point on the plane; 1001 as for GetCanonical.
    long ProjectPointToUVDomain(const IwVector3d& point, IwVector2d& uv) const;
    // Makes the plane a plain NURBS surface (no longer analytic); the geometry stays.
    long MakeNurb();

    long SwapUV() override;
    long Transform(const IwAxis2Placement& placement, const IwVector3d* scale) override;

private:
    void Place(const IwVector3d& origin, const IwVector3d& xAxis, const IwVector3d& yDirection,
               const IwVector2d& uvScale, const IwExtent2d& uvExtent);

    IwAxis2Placement m_placement;
    IwVector2d m_scale;
    bool m_analytic = false;
};
