#pragma once

// A kit surface answered by an object-model surface, so that the kit's own algorithms can run on
// object-model geometry without converting it. It reports itself as a cubic single-span surface
// over the object-model parameter rectangle. Allocated in a kit context; it never owns the
// object-model surface, which must outlive it.

#include "IwSurface.h"

class CvNlibSurface;

class CvTSLibSurfaceInternalNlib : public IwSurface {
public:
    explicit CvTSLibSurfaceInternalNlib(const CvNlibSurface* surface) : m_surface(surface) {}
    CvTSLibSurfaceInternalNlib(const CvTSLibSurfaceInternalNlib& other)
        : IwSurface(other), m_surface(other.m_surface) {}
    CvTSLibSurfaceInternalNlib& operator=(const CvTSLibSurfaceInternalNlib&) = delete;
    ~CvTSLibSurfaceInternalNlib() override = default;

    // The point and at most the first derivatives (1001 for more); out[0] the point, then in
    // the kit's order Sv at 1 and Su at nv + 1, the mixed derivative at 3 unless noMixed. A
    // point outside the rectangle is first moved onto its nearest point there.
    long Evaluate(const IwVector2d& uv, unsigned long uDerivatives, unsigned long vDerivatives,
                  int uFromBelow, int vFromBelow, int noMixed, IwVector3d* out) const override;
    long EvaluatePoint(const IwVector2d& uv, IwVector3d& point) const override;
    // The object-model parameter rectangle; empty when the surface cannot report one.
    IwExtent2d GetNaturalUVDomain() const override;
    // The natural domain, whatever is asked.
    IwExtent2d GetDomainWithContinuity(IwContinuityType continuity, const IwVector2d& first,
                                       const IwVector2d& second) const override;
    // The two ends of the direction's range, each of multiplicity 4.
    long GetKnots(IwSurfParamType direction, IwTA<double>& knots,
                  IwTA<unsigned long>* multiplicities) const override;
    unsigned long GetDegree(IwSurfParamType) const override { return 3; }

    const CvNlibSurface* GetNlibSurface() const { return m_surface; }

private:
    // The rectangle with the object model's status.
    long GetRange(IwExtent2d& domain) const;

    const CvNlibSurface* m_surface;
};
