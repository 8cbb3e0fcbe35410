#pragma once

// IwIsoCurve: the iso-parameter line of a surface, evaluated through the surface. IW_SP_U makes
// the line at u = value, running in v over the surface's natural domain; IW_SP_V the line at
// v = value, running in u. The surface is not owned and must outlive the curve.

#include "IwMappedCurve.h"
#include "IwSurface.h"

class IwIsoCurve : public IwMappedCurve {
public:
    IwIsoCurve(const IwSurface& surface, IwSurfParamType type, double value);

    IwType GetType() const override { return IW_ISO_CURVE_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_ISO_CURVE_TYPE || IwCurve::IsKindOf(type);
    }

    unsigned long GetDegree() const override;
    bool IsRational() const override { return m_pSurface->IsRational(); }
    long Copy(const IwContext& context, IwCurve*& copy) const override;
    // On a B-spline surface a line whose interior knots all leave it C2 answers so at once.
    long CalculateContinuities(IwContinuityType& continuity) const override;

    const IwSurface& GetSurface() const { return *m_pSurface; }
    IwSurfParamType GetParamType() const { return m_type; }
    double GetValue() const { return m_value; }

protected:
    long EvaluateOwn(double s, unsigned long derivatives, int fromBelow,
                     IwVector3d* out) const override;
    // The surface's knots in the running direction.
    long GetOwnKnots(IwTA<double>& knots, IwTA<unsigned long>* multiplicities) const override;

private:
    const IwSurface* m_pSurface;
    IwSurfParamType m_type;
    double m_value;
};
