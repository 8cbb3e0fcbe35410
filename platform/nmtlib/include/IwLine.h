#pragma once

// IwLine: the straight line origin + (t * parameterScale) * direction over an interval of t.

#include "IwMappedCurve.h"

class IwLine : public IwMappedCurve {
public:
    // The caller's line from start to end over [0, 1] is IwLine(start, end - start,
    // IwExtent1d(0, 1), 1.0, dim).
    IwLine(const IwVector3d& origin, const IwVector3d& direction, const IwExtent1d& interval,
           double parameterScale, unsigned dim);

    IwType GetType() const override { return IW_LINE_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_LINE_TYPE || IwCurve::IsKindOf(type);
    }
    void Dump() const override;

    unsigned long GetDegree() const override { return 1; }
    long Copy(const IwContext& context, IwCurve*& copy) const override;
    long Transform(const IwAxis2Placement& placement, const IwVector3d* scale) override;
    long ConvertTo2D() override;

protected:
    long EvaluateOwn(double s, unsigned long derivatives, int fromBelow,
                     IwVector3d* out) const override;

private:
    IwVector3d m_origin;
    IwVector3d m_direction;
};
