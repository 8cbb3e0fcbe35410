// IwFace::ComputeLoopOrientation: a loop's role from the way its trim curves run.

#include "IwCurve.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwFaultInjection.h"
#include "IwLoop.h"
#include "IwLoopuse.h"
#include "IwSurface.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Points along the uses' trim curves, each use from its start to its end, its last point left
// to the next use. A use without a curve of its own or its mate's has its edge dropped for the
// test; a vertex use without one adds nothing (the polygon joins its neighbours).
class LoopPolygon {
public:
    LoopPolygon(const IwSurface& surface, unsigned samplesPerUse)
        : m_surface(surface), m_samples(samplesPerUse) {}

    long AddUse(const IwEdgeuse& use) {
        const IwCurve* curve = use.GetUVTrimCurvePointer();
        if (curve == nullptr && use.GetMate() != nullptr)
            curve = use.GetMate()->GetUVTrimCurvePointer();
        std::unique_ptr<IwCurve> dropped;
        if (curve == nullptr) {
            if (use.GetEdge() == nullptr)
                return IW_SUCCESS;
            double deviation = 0.0;
            IwCurve* made = nullptr;
            if (const long status = use.CreateUVTrimCurve(&m_surface, deviation, made);
                status != IW_SUCCESS)
                return status;
            dropped.reset(made);
            curve = made;
        }
        const IwExtent1d interval = curve->GetNaturalInterval();
        const bool forward = use.GetOrientation() != IW_OT_OPPOSITE;
        IwVector3d first;
        if (const long status = curve->EvaluatePoint(interval.Evaluate(forward ? 0.0 : 1.0), first);
            status != IW_SUCCESS)
            return status;
        if (!m_points.empty())
            m_gap = std::max(m_gap, first.DistanceBetween(m_end));
        for (unsigned k = 0; k < m_samples; ++k) {
            const double f = static_cast<double>(k) / m_samples;
            IwVector3d point;
            if (const long status =
                    curve->EvaluatePoint(interval.Evaluate(forward ? f : 1.0 - f), point);
                status != IW_SUCCESS)
                return status;
            m_points.push_back(IwVector2d(point.x, point.y));
        }
        return curve->EvaluatePoint(interval.Evaluate(forward ? 1.0 : 0.0), m_end);
    }

    // 1 counterclockwise, 2 clockwise, 0 open or without area.
    IwOrTy Orientation(const IwExtent2d& domain) {
        if (m_points.empty())
            return IW_OT_UNSET;
        const IwVector2d start = m_points.front();
        m_gap = std::max(m_gap, m_end.DistanceBetween(IwVector3d(start.x, start.y, 0.0)));
        const IwVector2d diagonal = domain.GetMax() - domain.GetMin();
        const double size = diagonal.Length();
        if (m_gap > 1e-4 * size)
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

    IwExtent2d Box() const {
        IwExtent2d box;
        for (const IwVector2d& point : m_points)
            box.AddPoint2d(point);
        return box;
    }

private:
    const IwSurface& m_surface;
    unsigned m_samples;
    std::vector<IwVector2d> m_points;
    IwVector3d m_end;
    double m_gap = 0.0;
};

} // namespace

long IwFace::ComputeLoopOrientation(const IwLoop& loop, IwOrTy& orientation, IwExtent2d* extent,
                                    int thorough) const {
    if (const long injected = nmtlib::InjectedStatus("IwFace::ComputeLoopOrientation");
        injected != IW_SUCCESS)
        return injected;
    const IwLoopuse* loopuse = loop.GetUpwardLoopuse();
    if (m_pSurface == nullptr || loop.GetFace() != this || loopuse == nullptr)
        return IW_ERR_GENERAL;
    IwTA<IwEdgeuse*> uses;
    if (const long status = loopuse->GetEdgeuses(uses); status != IW_SUCCESS)
        return status;
    LoopPolygon polygon(*m_pSurface, thorough ? 32 : 2);
    for (unsigned long i = 0; i < uses.GetSize(); ++i)
        if (const long status = polygon.AddUse(*uses[i]); status != IW_SUCCESS)
            return status;
    orientation = polygon.Orientation(m_pSurface->GetNaturalUVDomain());
    if (extent)
        *extent = polygon.Box();
    return IW_SUCCESS;
}
