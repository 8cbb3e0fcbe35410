#pragma once

// IwOffsetSurface: a base surface moved by a distance along its unit normal Su x Sv, over the
// base's domain. The offset is evaluated through the base, so any kit surface (the translator's
// evaluators included) may serve as base; the base either belongs to the offset (released with
// it) or must outlive it.

#include "IwSurface.h"

class IwOffsetSurface : public IwSurface {
public:
    // ownsBase true hands base to the offset, which then releases it.
    IwOffsetSurface(double distance, IwSurface* base, bool ownsBase);
    IwOffsetSurface(const IwOffsetSurface&) = delete;
    IwOffsetSurface& operator=(const IwOffsetSurface&) = delete;
    ~IwOffsetSurface() override;

    IwType GetType() const override { return IW_OFFSET_SURFACE_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_OFFSET_SURFACE_TYPE || IwSurface::IsKindOf(type);
    }

    // Derivatives of any order the base can give one order beyond. Where the base's normal
    // vanishes (a pole) the point is taken along the normal just inside the domain, and
    // derivatives answer 1001.
    long Evaluate(const IwVector2d& uv, unsigned long uDerivatives, unsigned long vDerivatives,
                  int uFromBelow, int vFromBelow, int noMixed, IwVector3d* out) const override;
    IwExtent2d GetNaturalUVDomain() const override;
    unsigned long GetDegree(IwSurfParamType direction) const override;
    long GetKnots(IwSurfParamType direction, IwTA<double>& knots,
                  IwTA<unsigned long>* multiplicities) const override;
    // An offset in context over a copy of the base made there, which the copy owns.
    long Copy(const IwContext& context, IwSurface*& copy) const override;

    const IwSurface* GetBaseSurface() const { return m_pBase; }
    double GetOffsetDistance() const { return m_distance; }
    bool OwnsBaseSurface() const { return m_ownsBase; }

private:
    double m_distance;
    IwSurface* m_pBase;
    bool m_ownsBase;
};
