#pragma once

// A kit curve answered by an object-model curve, so that the kit's own algorithms (above all its
// curve approximation) can sample object-model geometry without converting it first. It reports
// itself as a cubic without interior knots over the object-model curve's parameter range. The
// object-model curve is only borrowed and must outlive the evaluator.

#include "IwCurve.h"

class CvNlibCurve;

class CvTSLibCurveInternalNlib : public IwCurve {
public:
    static constexpr IwType kType = 14169;

    // dim 2 for a parameter-space curve, 3 for a model-space one.
    CvTSLibCurveInternalNlib(unsigned dim, const CvNlibCurve* curve)
        : IwCurve(dim), m_curve(curve) {}
    CvTSLibCurveInternalNlib(const CvTSLibCurveInternalNlib&) = default;
    CvTSLibCurveInternalNlib& operator=(const CvTSLibCurveInternalNlib&) = delete;
    ~CvTSLibCurveInternalNlib() override = default;

    IwType GetType() const override { return kType; }
    bool IsKindOf(IwType type) const override { return type == kType || IwCurve::IsKindOf(type); }
    void Dump() const override {}

    // A new evaluator of the same curve in context; 1002, reported to the kit's error hook, when
    // it cannot be allocated.
    long Copy(const IwContext& context, IwCurve*& copy) const override;
    // The curve's point; t outside the range is clamped onto it. 1005 (a continuing assertion)
    // when the curve cannot evaluate, else the curve's status.
    long EvaluatePoint(double t, IwVector3d& point) const override;
    // The point and, with derivatives 1, the first derivative (1005 when the curve cannot give
    // one); more derivatives give 1001 after the point.
    long Evaluate(double t, unsigned long derivatives, int fromBelow,
                  IwVector3d* out) const override;
    // The curve's range; one that cannot be had or starts above its end is reported to the kit's
    // error hook as 1001 and gives the empty interval.
    IwExtent1d GetNaturalInterval() const override;
    unsigned long GetDegree() const override { return 3; }
    // The range's ends, each of multiplicity 4 when asked; the range's failure when it has none,
    // 1001 when it starts above its end.
    long GetKnots(IwTA<double>& knots, IwTA<unsigned long>* multiplicities) const override;

private:
    // t clamped into the curve's range.
    double Clamp(double t) const;

    const CvNlibCurve* m_curve;
};
