/*
 * Measures a curve through nothing but its evaluation: a point, a length by quadrature, and a
 * bounding box from samples and tangent roots. Length and box both cut the interval at the curve's
 * breaks first and then work on points and tangents between them. Both write their result only at
 * the end, so a failed evaluation passes its status on and leaves the caller's value as it was.
 * The editing operations at the end refuse with IW_ERR_GENERAL.
 */
#include "IwCurve.h"
#include "IwFaultInjection.h"
#include "gauss_legendre.h"
#include "root_find.h"
#include "sampling.h"

#include <algorithm>
#include <cmath>

using nmtlib::InjectedStatus;

long IwCurve::EvaluatePoint(double t, IwVector3d& point) const {
    return Evaluate(t, 0, 0, &point);
}

long IwCurve::GetKnots(IwTA<double>& knots, IwTA<unsigned long>* multiplicities) const {
    return nmtlib::EndKnots(GetNaturalInterval(), GetDegree(), knots, multiplicities);
}

long IwCurve::ApproximateLength(const IwExtent1d& interval, unsigned long samples,
                                double& length) const {
    if (const long injected = InjectedStatus("IwCurve::ApproximateLength"); injected != IW_SUCCESS)
        return injected;
    std::vector<double> breaks;
    if (const long status = nmtlib::CurveBreaks(*this, interval, breaks); status != IW_SUCCESS)
        return status;
    // The requested count applies to each span and is held between 1 and kMaxQuadraturePoints, so
    // 0 still gives one point.
    const nmtlib::QuadratureRule& rule = nmtlib::GaussLegendre(
        static_cast<unsigned>(std::clamp<unsigned long>(samples, 1, nmtlib::kMaxQuadraturePoints)));
    double sum = 0.0;
    for (std::size_t span = 0; span + 1 < breaks.size(); ++span) {
        const double half = 0.5 * (breaks[span + 1] - breaks[span]);
        const double middle = 0.5 * (breaks[span + 1] + breaks[span]);
        for (std::size_t i = 0; i < rule.nodes.size(); ++i) {
            IwVector3d point;
            IwVector3d tangent;
            const long status =
                nmtlib::PointAndTangent(*this, middle + half * rule.nodes[i], point, tangent);
            if (status != IW_SUCCESS)
                return status;
            // The rule's nodes lie in [-1, 1], where its weights sum to 2, so half scales them to
            // the span: constant speed 2 over [1, 3] has half 1 and adds up to 2 * 1 * 2 = 4.
            sum += rule.weights[i] * half * tangent.Length();
        }
    }
    length = sum;
    return IW_SUCCESS;
}

namespace {

double Coordinate(const IwVector3d& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

} // namespace

long IwCurve::CalculateBoundingBox(const IwExtent1d& interval, IwExtent3d& box) const {
    if (const long injected = InjectedStatus("IwCurve::CalculateBoundingBox");
        injected != IW_SUCCESS)
        return injected;
    std::vector<double> breaks;
    if (const long status = nmtlib::CurveBreaks(*this, interval, breaks); status != IW_SUCCESS)
        return status;
    const std::vector<double> parameters = nmtlib::SpreadOverSpans(breaks, 16);
    std::vector<IwVector3d> tangents(parameters.size());
    IwExtent3d result;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        IwVector3d point;
        if (const long status = nmtlib::PointAndTangent(*this, parameters[i], point, tangents[i]);
            status != IW_SUCCESS)
            return status;
        result.AddPoint3d(point);
    }
    // An extreme of a coordinate between two samples lies where its derivative changes sign.
    for (int axis = 0; axis < 3; ++axis) {
        for (std::size_t i = 0; i + 1 < parameters.size(); ++i) {
            const double d0 = Coordinate(tangents[i], axis);
            const double d1 = Coordinate(tangents[i + 1], axis);
            // Only a strict change of sign is searched. A derivative of exactly zero at a sample
            // needs no search, as that sample's point is in the box already.
            if (!((d0 < 0 && d1 > 0) || (d0 > 0 && d1 < 0)))
                continue;
            // The search is told only true or false, so the curve's own status is kept here to be
            // returned.
            long failure = IW_SUCCESS;
            auto derivative = [&](double t, double& value) {
                IwVector3d point;
                IwVector3d tangent;
                failure = nmtlib::PointAndTangent(*this, t, point, tangent);
                value = Coordinate(tangent, axis);
                return failure == IW_SUCCESS;
            };
            double t = 0.0;
            if (!nmtlib::FindRoot(derivative, parameters[i], parameters[i + 1], d0, d1, t))
                return failure;
            IwVector3d point;
            if (const long status = EvaluatePoint(t, point); status != IW_SUCCESS)
                return status;
            result.AddPoint3d(point);
        }
    }
    // The caller's box is replaced, not extended by the new points.
    box = result;
    return IW_SUCCESS;
}

long IwCurve::Trim(const IwExtent1d&) {
    return IW_ERR_GENERAL;
}

// The outgoing interval is left as it was.
long IwCurve::ReverseParameterization(const IwExtent1d&, IwExtent1d&) {
    return IW_ERR_GENERAL;
}

long IwCurve::EditParameterization(const IwExtent1d&) {
    return IW_ERR_GENERAL;
}

long IwCurve::Transform(const IwAxis2Placement&, const IwVector3d*) {
    return IW_ERR_GENERAL;
}

long IwCurve::ConvertTo2D() {
    return IW_ERR_GENERAL;
}
