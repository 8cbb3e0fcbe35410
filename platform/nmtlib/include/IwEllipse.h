#pragma once

// IwEllipse: centre + xRadius cos(a) xAxis + yRadius sin(a) yAxis over an interval of angles a
// in radians (the constructor's interval is the natural interval). Start and end angles are
// reported in degrees, as seen along the curve's direction of travel.

#include "IwAxis2Placement.h"
#include "IwMappedCurve.h"

class IwEllipse : public IwMappedCurve {
public:
    IwEllipse(const IwVector3d& centre, const IwVector3d& xAxis, const IwVector3d& yAxis,
              const IwExtent1d& angles, double xRadius, double yRadius, unsigned dim);

    IwType GetType() const override { return IW_ELLIPSE_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_ELLIPSE_TYPE || IwCurve::IsKindOf(type);
    }
    void Dump() const override;

    unsigned long GetDegree() const override { return 2; }
    bool IsRational() const override { return true; }
    long Copy(const IwContext& context, IwCurve*& copy) const override;
    long Transform(const IwAxis2Placement& placement, const IwVector3d* scale) override;
    long ConvertTo2D() override;

    // Equal radii (within 1e-12 relative) on orthonormal axes.
    bool IsCircle() const;
    // The frame (origin the centre) in which the curve runs with increasing angle, and the two
    // radii; 1001 when the axes are not orthonormal (after a shear or a 2D conversion).
    long GetCanonical(IwAxis2Placement& placement, double& xRadius, double& yRadius) const;
    // Angles in degrees, in the frame of GetCanonical, at the start and the end of the natural
    // interval; the start is below the end.
    double GetStartAngle() const;
    double GetEndAngle() const;

protected:
    long EvaluateOwn(double s, unsigned long derivatives, int fromBelow,
                     IwVector3d* out) const override;

private:
    IwVector3d m_centre;
    IwVector3d m_xAxis;
    IwVector3d m_yAxis;
    double m_xRadius;
    double m_yRadius;
};
