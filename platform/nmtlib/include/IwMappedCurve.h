#pragma once

// IwMappedCurve: the base of the kit's own non-B-spline curves. Such a curve is defined over a
// parameter of its own; its natural interval is mapped linearly onto part of that parameter,
// which is how it is trimmed, reversed and reparameterised without changing its shape.

#include "IwCurve.h"

class IwMappedCurve : public IwCurve {
public:
    // The curve runs over interval of its own parameter.
    IwMappedCurve(const IwExtent1d& interval, unsigned dim);

    long Evaluate(double t, unsigned long derivatives, int fromBelow,
                  IwVector3d* out) const override;
    IwExtent1d GetNaturalInterval() const override { return m_interval; }
    // The own parameter's knots within the covered range, mapped onto the natural interval.
    long GetKnots(IwTA<double>& knots, IwTA<unsigned long>* multiplicities) const override;

    long Trim(const IwExtent1d& interval) override;
    long ReverseParameterization(const IwExtent1d& interval, IwExtent1d& output) override;
    long EditParameterization(const IwExtent1d& interval) override;
    long ConvertTo2D() override;

protected:
    // The point and derivatives with respect to the own parameter s.
    virtual long EvaluateOwn(double s, unsigned long derivatives, int fromBelow,
                             IwVector3d* out) const = 0;
    // The distinct knots of the own parameter and their multiplicities, increasing; the default
    // has none but the ends of the covered range, each of multiplicity degree + 1.
    virtual long GetOwnKnots(IwTA<double>& knots, IwTA<unsigned long>* multiplicities) const;
    // The own parameter at t.
    double OwnParameter(double t) const { return m_ownStart + m_scale * (t - m_interval.GetMin()); }
    // The range of the own parameter that the natural interval covers, lower end first.
    IwExtent1d OwnInterval() const;
    // Whether the own parameter runs backwards along the natural interval.
    bool IsReversed() const { return m_scale < 0.0; }

private:
    IwExtent1d m_interval;
    double m_ownStart;
    double m_scale = 1.0;
};
