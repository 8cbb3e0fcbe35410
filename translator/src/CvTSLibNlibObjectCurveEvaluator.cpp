/*
 * Lets the kit evaluate an object-model curve as if it were one of its own, without converting it
 * first. Parameters are clamped to the curve's range before a point or first derivative is asked
 * for, and the results are turned into kit vectors. The interval and the knots come from that same
 * range, so the kit sees a single span from start to end.
 */
#include "CvTSLibCurveInternalNlib.h"

#include "CvCommon.h"
#include "CvNlibCurve.h"
#include "CvTSLibConvertPoint.h"
#include "CvTSLibShared.h"

#include "iwos_ErrorMessage.h"

#include <algorithm>

namespace {

// The curve's range when it has an increasing one.
bool GetRange(const CvNlibCurve* curve, double& start, double& end) {
    // A range whose start equals its end is accepted; a reversed one is not.
    return curve && curve->GetParameterRange(start, end) == 1000 && start <= end;
}

} // namespace

long CvTSLibCurveInternalNlib::Copy(const IwContext& context, IwCurve*& copy) const {
    copy = new (context) CvTSLibCurveInternalNlib(*this);
    return copy ? 1000 : ReportTSLibOutOfMemory(kTSLibNlibObjectSourceFile, __LINE__);
}

// With a range of 0 to 1, a parameter of 1.0000001 is evaluated at 1. When there is no usable
// range, t passes through unchanged.
double CvTSLibCurveInternalNlib::Clamp(double t) const {
    double start = 0.0;
    double end = 0.0;
    return GetRange(m_curve, start, end) ? std::clamp(t, start, end) : t;
}

long CvTSLibCurveInternalNlib::EvaluatePoint(double t, IwVector3d& p) const {
    if (const long checked = cv_assert2(m_curve && m_curve->CanEvaluate(),
                                        kTSLibNlibObjectSourceFile, __LINE__, 1005);
        checked != 1000)
        return checked;
    point at{};
    if (const long status = m_curve->Evaluate(Clamp(t), at); status != 1000)
        return status;
    p = CvConvertPoint(at);
    return 1000;
}

// Needs room in out for derivatives + 1 vectors. The point is written first, so out[0] is set even
// when an order above 1 is then refused.
long CvTSLibCurveInternalNlib::Evaluate(double t, unsigned long derivatives, int,
                                        IwVector3d* out) const {
    if (const long status = EvaluatePoint(t, out[0]); status != 1000)
        return status;
    if (derivatives == 0)
        return 1000;
    if (derivatives != 1)
        return 1001;
    // EvaluatePoint has already failed for a null curve, so m_curve can be used here.
    if (const long checked =
            cv_assert2(m_curve->CanEvaluateDeriv(), kTSLibNlibObjectSourceFile, __LINE__, 1005);
        checked != 1000)
        return checked;
    point d{};
    if (const long status = m_curve->EvaluateDeriv(Clamp(t), d); status != 1000)
        return status;
    out[1] = CvConvertVector(d);
    return 1000;
}

IwExtent1d CvTSLibCurveInternalNlib::GetNaturalInterval() const {
    double start = 0.0;
    double end = 0.0;
    if (GetRange(m_curve, start, end))
        return IwExtent1d(start, end);
    // The return type has no room for a status, so the failure is reported here and a default
    // interval is returned.
    iwos_ErrorMessage(1001, kTSLibNlibObjectSourceFile, __LINE__, nullptr);
    return IwExtent1d();
}

long CvTSLibCurveInternalNlib::GetKnots(IwTA<double>& knots,
                                        IwTA<unsigned long>* multiplicities) const {
    knots.RemoveAll();
    if (multiplicities)
        multiplicities->RemoveAll();
    double start = 0.0;
    double end = 0.0;
    if (!m_curve)
        return 1001;
    // GetRange is not used here because it would hide the status the curve gives.
    if (const long status = m_curve->GetParameterRange(start, end); status != 1000)
        return status;
    if (start > end)
        return 1001;
    for (const double knot : {start, end}) {
        if (const long status = knots.Add(knot); status != 1000)
            return status;
        if (!multiplicities)
            continue;
        // Both ends have the full multiplicity of a clamped spline: for a degree of 3 each knot
        // counts 4 times.
        if (const long status = multiplicities->Add(GetDegree() + 1); status != 1000)
            return status;
    }
    return 1000;
}
