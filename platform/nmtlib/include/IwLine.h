#pragma once

// IwLine: the straight line origin + (t * parameterScale) * direction over an interval of t. It
// is a B-spline curve of degree 1 whose two control points are the ends of that interval, so
// that every B-spline operation (and every caller that works on B-splines) takes it as it is.

#include "IwBSplineCurve.h"

class IwLine : public IwBSplineCurve {
public:
    // The caller's line from start to end over [0, 1] is IwLine(start, end - start,
    // IwExtent1d(0, 1), 1.0, dim). An interval without length or points that are not finite
    // leave the line empty (see IwBSplineCurve).
    IwLine(const IwVector3d& origin, const IwVector3d& direction, const IwExtent1d& interval,
           double parameterScale, unsigned dim);

    IwType GetType() const override { return IW_LINE_TYPE; }
    bool IsKindOf(IwType type) const override {
        return type == IW_LINE_TYPE || IwBSplineCurve::IsKindOf(type);
    }
    void Dump() const override;

    long Copy(const IwContext& context, IwCurve*& copy) const override;
};
