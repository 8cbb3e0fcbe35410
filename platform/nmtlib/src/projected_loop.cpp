#include "projected_loop.h"

#include "IwBSplineCurve.h"

#include <algorithm>
#include <cmath>

namespace nmtlib {

namespace {

// A B-spline of degree 1 between two poles: every point of it lies on the chord of its ends.
bool IsStraightSegment(const IwCurve& curve) {
    const auto* spline = dynamic_cast<const IwBSplineCurve*>(&curve);
    return spline != nullptr && spline->GetDegree() == 1 && spline->GetNumberControlPoints() == 2;
}

} // namespace

ProjectedLoop::ProjectedLoop(const IwVector3d& direction, unsigned samplesPerCurve)
    : m_samples(samplesPerCurve) {
    IwVector3d axis = direction;
    axis.Unitize();
    const IwVector3d seed = std::fabs(axis.x) < 0.9 ? IwVector3d(1, 0, 0) : IwVector3d(0, 1, 0);
    m_x = seed - axis * seed.Dot(axis);
    m_x.Unitize();
    m_y = axis.Cross(m_x);
}

IwVector2d ProjectedLoop::Project(const IwVector3d& point) const {
    return IwVector2d(point.Dot(m_x), point.Dot(m_y));
}

long ProjectedLoop::AddCurve(const IwCurve& curve, bool forward) {
    const IwExtent1d interval = curve.GetNaturalInterval();
    // Samples between the ends of a straight segment lie on its chord: they add nothing to the
    // area the loop encloses nor to its box, so the segment gives its start alone.
    const unsigned samples = IsStraightSegment(curve) ? 1 : m_samples;
    for (unsigned k = 0; k <= samples; ++k) {
        const double f = static_cast<double>(k) / samples;
        IwVector3d point;
        if (const long status =
                curve.EvaluatePoint(interval.Evaluate(forward ? f : 1.0 - f), point);
            status != IW_SUCCESS)
            return status;
        const IwVector2d projected = Project(point);
        if (k == samples) {
            m_end = projected;
            break;
        }
        if (k == 0 && !m_points.empty())
            m_gap = std::max(m_gap, projected.DistanceBetween(m_end));
        m_points.push_back(projected);
    }
    return IW_SUCCESS;
}

void ProjectedLoop::StepTo(const IwVector2d& point) {
    m_points.push_back(m_end);
    m_end = point;
}

IwOrTy ProjectedLoop::Orientation(double size) const {
    if (m_points.empty())
        return IW_OT_UNSET;
    const double gap = std::max(m_gap, m_end.DistanceBetween(m_points.front()));
    if (gap > 1e-4 * size)
        return IW_OT_UNSET;
    double twiceArea = 0.0;
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        const IwVector2d& a = m_points[i];
        const IwVector2d& b = m_points[(i + 1) % m_points.size()];
        twiceArea += a.x * b.y - b.x * a.y;
    }
    if (std::abs(twiceArea) <= 1e-12 * size * size)
        return IW_OT_UNSET;
    return twiceArea > 0 ? IW_OT_SAME : IW_OT_OPPOSITE;
}

IwExtent2d ProjectedLoop::Box() const {
    IwExtent2d box;
    for (const IwVector2d& point : m_points)
        box.AddPoint2d(point);
    return box;
}

} // namespace nmtlib
