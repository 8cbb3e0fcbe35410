#include "projected_loop.h"

#include "IwBSplineCurve.h"
#include "bspline_records.h"

#include <algorithm>
#include <cmath>

namespace nmtlib {

namespace {

// Room for the points of a loop of a few straight curves, taken at once with the first point.
constexpr std::size_t kFirstRoom = 8;

// Whether curve is a B-spline of degree 1 between two poles, every point of it on the chord of
// its ends; ends then receives its start and end, read from the poles when they are unweighted.
long StraightSegmentEnds(const IwCurve& curve, bool& straight, IwVector3d (&ends)[2]) {
    const auto* spline = ObjectAs<const IwBSplineCurve>(&curve);
    CurveView view;
    straight = spline != nullptr && spline->ReadView(view) == IW_SUCCESS && view.degree == 1 &&
               view.maxPoint == 1;
    if (!straight)
        return IW_SUCCESS;
    if (view.points[0].w == 1.0 && view.points[1].w == 1.0) {
        for (int i = 0; i < 2; ++i)
            ends[i] = IwVector3d(view.points[i].x, view.points[i].y, view.points[i].z);
        return IW_SUCCESS;
    }
    const IwExtent1d interval = curve.GetNaturalInterval();
    if (const long status = curve.EvaluatePoint(interval.GetMin(), ends[0]); status != IW_SUCCESS)
        return status;
    return curve.EvaluatePoint(interval.GetMax(), ends[1]);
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
    // Samples between the ends of a straight segment lie on its chord: they add nothing to the
    // area the loop encloses nor to its box, so the segment gives its start alone.
    bool straight = false;
    IwVector3d ends[2];
    if (const long status = StraightSegmentEnds(curve, straight, ends); status != IW_SUCCESS)
        return status;
    if (straight) {
        AddStart(Project(ends[forward ? 0 : 1]));
        m_end = Project(ends[forward ? 1 : 0]);
        return IW_SUCCESS;
    }
    const IwExtent1d interval = curve.GetNaturalInterval();
    for (unsigned k = 0; k <= m_samples; ++k) {
        const double f = static_cast<double>(k) / m_samples;
        IwVector3d point;
        if (const long status =
                curve.EvaluatePoint(interval.Evaluate(forward ? f : 1.0 - f), point);
            status != IW_SUCCESS)
            return status;
        if (k == m_samples)
            m_end = Project(point);
        else if (k == 0)
            AddStart(Project(point));
        else
            m_points.push_back(Project(point));
    }
    return IW_SUCCESS;
}

void ProjectedLoop::AddStart(const IwVector2d& point) {
    if (!m_points.empty())
        m_gap = std::max(m_gap, point.DistanceBetween(m_end));
    else if (m_points.capacity() == 0)
        m_points.reserve(kFirstRoom);
    m_points.push_back(point);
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
