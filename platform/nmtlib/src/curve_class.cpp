// IwCurveClass: a curve's interval cut where it meets a face's vertices and edges.

#include "IwCurveClass.h"

#include "IwCurve.h"
#include "IwEdge.h"
#include "IwFaultInjection.h"
#include "IwSolution.h"
#include "IwSurface.h"
#include "IwVertex.h"
#include "curve_meetings.h"
#include "curve_point.h"
#include "sampling.h"
#include "surface_foot.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A vertex meeting is stronger than an edge meeting, which is stronger than none.
int Strength(long code) {
    return code == IW_PC_ON_VERTEX ? 2 : code == IW_PC_ON_EDGE ? 1 : 0;
}

IwVector3d PointAt(const IwCurve& curve, double t) {
    IwVector3d point;
    curve.EvaluatePoint(t, point);
    return point;
}

// One span of a B-spline edge curve with the box of its control polygon.
struct SpanHull {
    IwExtent1d interval;
    IwExtent3d box;
};

// The boxes of the control polygons of edge's curve over each of its spans; none for a curve
// other than a B-spline.
long SpanHulls(const IwEdge& edge, std::vector<SpanHull>& spans) {
    spans.clear();
    std::vector<double> breaks;
    if (const long status = nmtlib::CurveBreaks(*edge.GetCurve(), edge.GetInterval(), breaks);
        status != IW_SUCCESS)
        return status;
    for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
        SpanHull span;
        span.interval = IwExtent1d(breaks[i], breaks[i + 1]);
        bool known = false;
        if (const long status = nmtlib::HullBox(*edge.GetCurve(), span.interval, known, span.box);
            status != IW_SUCCESS)
            return status;
        if (!known) {
            spans.clear();
            return IW_SUCCESS;
        }
        spans.push_back(span);
    }
    return IW_SUCCESS;
}

// Whether point lies on edge's curve within tolerance.
long IsOnEdge(const IwEdge& edge, const std::vector<SpanHull>& spans, const IwVector3d& point,
              double tolerance, bool& on) {
    // Only spans whose boxes come within the tolerance of the point can hold a point of the edge
    // that near: each run of such spans is searched alone, as a search costs as many spans as it
    // covers. Without span boxes the whole edge is searched.
    std::vector<IwExtent1d> runs;
    if (spans.empty())
        runs.push_back(edge.GetInterval());
    bool inRun = false;
    for (const SpanHull& span : spans) {
        const bool near = span.box.Contains(point, tolerance);
        if (near && inRun)
            runs.back() = IwExtent1d(runs.back().GetMin(), span.interval.GetMax());
        else if (near)
            runs.push_back(span.interval);
        inRun = near;
    }
    on = false;
    for (const IwExtent1d& interval : runs) {
        double t = 0.0;
        double distance = 0.0;
        if (const long status =
                nmtlib::PointOnCurve(*edge.GetCurve(), interval, point, tolerance, t, distance);
            status != IW_SUCCESS)
            return status;
        on = distance <= tolerance;
        if (on)
            return IW_SUCCESS;
    }
    return IW_SUCCESS;
}

} // namespace

IwCurveClass::IwCurveClass(const IwCurve& curve, const IwExtent1d& interval, double tolerance,
                           unsigned long room)
    : m_curve(curve), m_interval(interval), m_tolerance(tolerance) {
    m_intervals.SetCapacity(room);
    IwCurveInterval whole;
    whole.interval = interval;
    whole.start.point = PointAt(curve, interval.GetMin());
    whole.end.point = PointAt(curve, interval.GetMax());
    m_intervals.Add(whole);
}

long IwCurveClass::CutAt(double t, const IwCurveIntervalEnd& meeting) {
    // An existing end at the meeting's point takes the stronger meeting, on every piece it
    // bounds (a closed curve's two ends alike).
    bool atEnd = false;
    for (unsigned long i = 0; i < m_intervals.GetSize(); ++i)
        for (IwCurveIntervalEnd* end : {&m_intervals[i].start, &m_intervals[i].end}) {
            // Most ends lie far off in x: that settles them without the distance.
            if (std::abs(end->point.x - meeting.point.x) > m_tolerance ||
                end->point.DistanceBetween(meeting.point) > m_tolerance)
                continue;
            atEnd = true;
            if (Strength(meeting.code) <= Strength(end->code))
                continue;
            const IwVector3d point = end->point;
            *end = meeting;
            end->point = point;
        }
    if (atEnd)
        return IW_SUCCESS;
    for (unsigned long i = 0; i < m_intervals.GetSize(); ++i) {
        IwCurveInterval& piece = m_intervals[i];
        if (t <= piece.interval.GetMin() || t >= piece.interval.GetMax())
            continue;
        IwCurveInterval after = piece;
        after.interval = IwExtent1d(t, piece.interval.GetMax());
        after.start = meeting;
        piece.interval = IwExtent1d(piece.interval.GetMin(), t);
        piece.end = meeting;
        return m_intervals.InsertAt(i + 1, after);
    }
    return IW_SUCCESS;
}

long IwCurveClass::IntersectVertices(const IwTA<IwVertex*>& vertices, const IwSurface* surface,
                                     int split) {
    if (const long injected = nmtlib::InjectedStatus("IwCurveClass::IntersectVertices");
        injected != IW_SUCCESS)
        return injected;
    if (surface == nullptr || split != 1)
        return IW_ERR_GENERAL;
    if (m_intervals.IsEmpty())
        return IW_ERR_OUT_OF_MEMORY;
    // Only a search that runs to its end leaves pieces that Repeats can vouch for.
    const int steps = m_made.steps;
    m_made.steps = -1;
    const IwExtent1d whole(m_intervals[0].interval.GetMin(),
                           m_intervals[m_intervals.GetSize() - 1].interval.GetMax());
    // A vertex farther than its reach from the box of the curve's control polygon meets no
    // point of the curve: it is passed over without the searches below.
    bool boxed = false;
    IwExtent3d hull;
    if (const long status = nmtlib::HullBox(m_curve, whole, boxed, hull); status != IW_SUCCESS)
        return status;
    // The vertices' feet are all sought on the one surface: they share a seeding grid.
    nmtlib::SharedFootGrid shared(*surface, surface->GetNaturalUVDomain());
    const nmtlib::FootGrid::Answer fineBefore = shared.Grid().FineAnswer();
    for (unsigned long i = 0; i < vertices.GetSize(); ++i) {
        const IwVertex& vertex = *vertices[i];
        const double reach = std::max(m_tolerance, vertex.GetTolerance());
        if (boxed && !hull.Contains(vertex.GetPoint(), reach))
            continue;
        IwTA<IwSurfaceSolution> feet;
        const double limit = reach;
        if (const long status = surface->GlobalPointSolve(
                surface->GetNaturalUVDomain(), IW_SO_PERPENDICULAR_FEET, vertex.GetPoint(),
                m_tolerance, &limit, IW_SR_NEAREST, feet);
            status != IW_SUCCESS)
            return status;
        if (feet.GetSize() == 0)
            continue;
        double t = 0.0;
        double distance = 0.0;
        if (const long status =
                nmtlib::PointOnCurve(m_curve, whole, vertex.GetPoint(), m_tolerance, t, distance);
            status != IW_SUCCESS)
            return status;
        IwCurveIntervalEnd meeting;
        meeting.code = IW_PC_ON_VERTEX;
        meeting.vertex = vertices[i];
        // A closed curve passes its start point twice: both ends are tried too.
        for (const double at : {t, whole.GetMin(), whole.GetMax()}) {
            meeting.point = PointAt(m_curve, at);
            if (meeting.point.DistanceBetween(vertex.GetPoint()) > reach)
                continue;
            if (const long status = CutAt(at, meeting); status != IW_SUCCESS)
                return status;
        }
    }
    if (steps == 0) {
        m_made.surface = surface;
        m_made.vertices.assign(vertices.GetData(), vertices.GetData() + vertices.GetSize());
        m_made.fineBefore = static_cast<int>(fineBefore);
        m_made.fineAfter = static_cast<int>(shared.Grid().FineAnswer());
        m_made.steps = 1;
    }
    return IW_SUCCESS;
}

long IwCurveClass::IntersectEdges(const IwTA<IwEdge*>& edges, int split) {
    if (const long injected = nmtlib::InjectedStatus("IwCurveClass::IntersectEdges");
        injected != IW_SUCCESS)
        return injected;
    if (split != 1)
        return IW_ERR_GENERAL;
    if (m_intervals.IsEmpty())
        return IW_ERR_OUT_OF_MEMORY;
    const int steps = m_made.steps;
    m_made.steps = -1;
    const IwExtent1d whole(m_intervals[0].interval.GetMin(),
                           m_intervals[m_intervals.GetSize() - 1].interval.GetMax());
    nmtlib::CurveMeetingFinder finder(m_curve, whole, m_tolerance);
    for (unsigned long i = 0; i < edges.GetSize(); ++i) {
        IwEdge* edge = edges[i];
        if (edge->GetCurve() == nullptr)
            continue;
        IwTA<nmtlib::CurveMeeting> meetings;
        if (const long status = finder.Find(*edge->GetCurve(), edge->GetInterval(), meetings);
            status != IW_SUCCESS)
            return status;
        for (unsigned long k = 0; k < meetings.GetSize(); ++k) {
            IwCurveIntervalEnd meeting;
            meeting.code = IW_PC_ON_EDGE;
            meeting.point = meetings[k].point;
            meeting.edge = edge;
            meeting.edgeParameter = meetings[k].second;
            const bool atVertex =
                (edge->GetStartVertex() != nullptr &&
                 edge->GetStartVertex()->GetPoint().DistanceBetween(meeting.point) <=
                     m_tolerance) ||
                (edge->GetEndVertex() != nullptr &&
                 edge->GetEndVertex()->GetPoint().DistanceBetween(meeting.point) <= m_tolerance);
            if (atVertex)
                continue;
            if (const long status = CutAt(meetings[k].first, meeting); status != IW_SUCCESS)
                return status;
        }
    }
    if (const long status = MarkAlong(edges); status != IW_SUCCESS)
        return status;
    if (steps == 1) {
        m_made.edges.assign(edges.GetData(), edges.GetData() + edges.GetSize());
        m_made.steps = 2;
    }
    return IW_SUCCESS;
}

namespace {

template <class T> bool SameList(const IwTA<T*>& list, const std::vector<const T*>& made) {
    return std::equal(list.GetData(), list.GetData() + list.GetSize(), made.begin(), made.end());
}

} // namespace

bool IwCurveClass::Repeats(const IwCurve& curve, const IwExtent1d& interval, double tolerance,
                           const IwSurface* surface, const IwTA<IwVertex*>& vertices,
                           const IwTA<IwEdge*>& edges) const {
    if (m_made.steps != 2 || &curve != &m_curve || tolerance != m_tolerance ||
        interval.GetMin() != m_interval.GetMin() || interval.GetMax() != m_interval.GetMax() ||
        surface != m_made.surface || !SameList(vertices, m_made.vertices) ||
        !SameList(edges, m_made.edges))
        return false;
    nmtlib::SharedFootGrid* shared =
        nmtlib::SharedFootGrid::For(*surface, surface->GetNaturalUVDomain());
    const auto before = static_cast<nmtlib::FootGrid::Answer>(m_made.fineBefore);
    // Without a shared grid the vertex searches left nothing behind for later ones.
    if (shared == nullptr)
        return true;
    if (shared->Grid().FineAnswer() != before)
        return false;
    shared->Grid().SetFineAnswer(static_cast<nmtlib::FootGrid::Answer>(m_made.fineAfter));
    return true;
}

long IwCurveClass::MarkAlong(const IwTA<IwEdge*>& edges) {
    // A point outside an edge curve's box (with the tolerance round it) is not on the edge.
    struct Hull {
        bool known = false;
        IwExtent3d box;
    };
    std::vector<Hull> hulls(edges.GetSize());
    // An edge's span boxes are made when a point first falls within its box.
    std::vector<std::vector<SpanHull>> spanHulls(edges.GetSize());
    std::vector<bool> spansMade(edges.GetSize(), false);
    for (unsigned long e = 0; e < edges.GetSize(); ++e)
        if (edges[e]->GetCurve() != nullptr) {
            if (const long status = nmtlib::HullBox(*edges[e]->GetCurve(), edges[e]->GetInterval(),
                                                    hulls[e].known, hulls[e].box);
                status != IW_SUCCESS)
                return status;
        }
    for (unsigned long i = 0; i < m_intervals.GetSize(); ++i) {
        IwCurveInterval& piece = m_intervals[i];
        for (unsigned long e = 0; piece.along == nullptr && e < edges.GetSize(); ++e) {
            const IwEdge& edge = *edges[e];
            if (edge.GetCurve() == nullptr)
                continue;
            bool on = true;
            for (const double fraction : {0.25, 0.5, 0.75}) {
                if (!on)
                    break;
                const IwVector3d point = PointAt(m_curve, piece.interval.Evaluate(fraction));
                if (hulls[e].known && !hulls[e].box.Contains(point, m_tolerance)) {
                    on = false;
                    break;
                }
                if (!spansMade[e]) {
                    if (const long status = SpanHulls(edge, spanHulls[e]); status != IW_SUCCESS)
                        return status;
                    spansMade[e] = true;
                }
                if (const long status = IsOnEdge(edge, spanHulls[e], point, m_tolerance, on);
                    status != IW_SUCCESS)
                    return status;
            }
            if (on)
                piece.along = edges[e];
        }
    }
    // Pieces along one edge make one piece: the cuts between them are not meetings.
    for (unsigned long i = 1; i < m_intervals.GetSize();) {
        IwCurveInterval& before = m_intervals[i - 1];
        const IwCurveInterval& piece = m_intervals[i];
        if (piece.along == nullptr || piece.along != before.along) {
            ++i;
            continue;
        }
        before.interval = IwExtent1d(before.interval.GetMin(), piece.interval.GetMax());
        before.end = piece.end;
        m_intervals.RemoveAt(i);
    }
    return IW_SUCCESS;
}
