#include "face_uv_trace.h"

#include "IwBSplineCurve.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwLoopuse.h"
#include "IwSurface.h"
#include "surface_foot.h"
#include "use_drop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace nmtlib {
namespace {

double Coordinate(const IwVector2d& point, int k) {
    return k == 0 ? point.x : point.y;
}

// The points of a UV curve at its knots (the corners of a dropped polyline) and ends.
long CurvePoints(const IwCurve& curve, std::vector<IwVector2d>& points) {
    IwTA<double> knots;
    if (const long status = curve.GetKnots(knots, nullptr); status != IW_SUCCESS)
        return status;
    const unsigned long steps = curve.GetDegree() > 1 ? 8 : 1;
    for (unsigned long i = 0; i < knots.GetSize(); ++i)
        for (unsigned long s = 0; s < steps && (s == 0 || i + 1 < knots.GetSize()); ++s) {
            const double t = s == 0 ? knots[i] : knots[i] + (knots[i + 1] - knots[i]) * s / steps;
            IwVector3d point;
            if (const long status = curve.EvaluatePoint(t, point); status != IW_SUCCESS)
                return status;
            points.emplace_back(point.x, point.y);
        }
    return IW_SUCCESS;
}

// Appends the pieces of a use's edge in the parameter plane, running as the use does: its trim
// curve when it holds one, else its edge dropped as for its trim curve (at the seam bound its side
// keeps when the edge drops as one piece): the trim curve made for the use afterwards recalls that
// drop rather than searching again.
long UsePieces(const IwEdgeuse& use, const IwSurface& surface,
               std::vector<std::vector<IwVector2d>>& loopPieces) {
    std::vector<std::vector<IwVector2d>> pieces;
    long status = IW_SUCCESS;
    if (const IwCurve* held = use.GetUVTrimCurvePointer()) {
        pieces.emplace_back();
        status = CurvePoints(*held, pieces.back());
    } else {
        IwTA<IwBSplineCurve*> dropped;
        double deviation = 0.0;
        status = DropUseEdge(use, surface, TrimDropTolerance(*use.GetEdge(), use.GetFace()),
                             deviation, dropped);
        for (unsigned long i = 0; i < dropped.GetSize(); ++i) {
            if (status == IW_SUCCESS) {
                pieces.emplace_back();
                status = CurvePoints(*dropped[i], pieces.back());
            }
            delete dropped[i];
        }
    }
    if (status == IW_SUCCESS && use.GetOrientation() == IW_OT_OPPOSITE) {
        std::reverse(pieces.begin(), pieces.end());
        for (auto& piece : pieces)
            std::reverse(piece.begin(), piece.end());
    }
    loopPieces.insert(loopPieces.end(), pieces.begin(), pieces.end());
    return status;
}

// The share of the surface's size within which the boundary is traced: the tracing decides only
// on which side of the boundary points well inside or outside lie.
constexpr double kTraceShare = 1e-4;

// The diagonal of the box of the surface's points on a 3 x 3 grid over its domain.
double SurfaceSize(const IwSurface& surface) {
    const IwExtent2d domain = surface.GetNaturalUVDomain();
    IwExtent3d box;
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 2; ++j) {
            IwVector3d point;
            if (surface.EvaluatePoint(domain.Evaluate(i / 2.0, j / 2.0), point) == IW_SUCCESS)
                box.AddPoint3d(point);
        }
    return box.IsEmpty() ? 0.0 : box.GetDiagonalLength();
}

// Whether the straight step from a to b in the parameter plane maps to one point of the surface
// at its ends and middle: a collapsed side (a pole).
long IsCollapsedSide(const IwSurface& surface, const IwVector2d& a, const IwVector2d& b,
                     double tolerance, bool& collapsed) {
    std::array<IwVector3d, 3> points;
    const std::array<IwVector2d, 3> uvs = {a, (a + b) * 0.5, b};
    for (std::size_t i = 0; i < uvs.size(); ++i)
        if (const long status = surface.EvaluatePoint(uvs[i], points[i]); status != IW_SUCCESS)
            return status;
    collapsed = points[0].DistanceBetween(points[1]) <= tolerance &&
                points[0].DistanceBetween(points[2]) <= tolerance;
    return IW_SUCCESS;
}

// Starts each piece where the one before it ends when the two lie within slack: two edges'
// curves end within the tolerance of their vertex, and a ray level with such a gap would pass
// through it (or one level with an overlap meet a step back between the two), misreading the
// side its point lies on.
void MeetEndsAHairApart(std::vector<std::vector<IwVector2d>>& pieces, double slack) {
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        std::vector<IwVector2d>& next = pieces[(p + 1) % pieces.size()];
        if (!pieces[p].empty() && !next.empty() &&
            pieces[p].back().DistanceBetween(next.front()) <= slack)
            next.front() = pieces[p].back();
    }
}

} // namespace

long FaceUVTrace::Trace(const IwFace& face, double tolerance) {
    const IwSurface* surface = face.GetSurface();
    if (surface == nullptr)
        return IW_ERR_GENERAL;
    m_domain = surface->GetNaturalUVDomain();
    // The uses drop their edges onto the one surface: they share a seeding grid and the
    // reading of its seams.
    const SharedFootGrid shared(*surface, m_domain);
    ClosedPeriods(*surface, m_domain, m_period);
    const double traceTolerance = std::max(tolerance, kTraceShare * SurfaceSize(*surface));
    IwTA<IwLoopuse*> loopuses;
    if (const long status = face.GetUpwardLoopuses(loopuses); status != IW_SUCCESS)
        return status;
    const double slack = 1e-6 * (1.0 + m_domain.GetMax().DistanceBetween(m_domain.GetMin()));
    for (unsigned long l = 0; l < loopuses.GetSize(); ++l) {
        IwTA<IwEdgeuse*> uses;
        if (const long status = loopuses[l]->GetEdgeuses(uses); status != IW_SUCCESS)
            return status;
        std::vector<std::vector<IwVector2d>> pieces;
        for (unsigned long u = 0; u < uses.GetSize(); ++u)
            if (uses[u]->GetEdge() != nullptr && uses[u]->GetEdge()->GetCurve() != nullptr)
                if (const long status = UsePieces(*uses[u], *surface, pieces); status != IW_SUCCESS)
                    return status;
        MovePiecesOnSeams(pieces, slack);
        PutEndsOnSeams(pieces, slack);
        MeetEndsAHairApart(pieces, slack);
        Loop loop;
        bool joined = !pieces.empty();
        bool acrossSeam = false;
        for (std::size_t p = 0; p < pieces.size(); ++p) {
            const auto& piece = pieces[p];
            const auto& next = pieces[(p + 1) % pieces.size()];
            for (std::size_t i = 0; i + 1 < piece.size(); ++i)
                loop.segments.push_back({piece[i], piece[i + 1]});
            // Pieces of a collapsed side are left out: the straight join stands for it, and a
            // loop that passes a pole without a use still closes there.
            if (piece.back().DistanceBetween(next.front()) <= slack)
                continue;
            if (const int turn = SeamStep(piece.back(), next.front(), slack); turn != 0) {
                acrossSeam = true;
                loop.turns += turn;
                continue;
            }
            bool collapsed = false;
            if (const long status = IsCollapsedSide(*surface, piece.back(), next.front(),
                                                    traceTolerance, collapsed);
                status != IW_SUCCESS)
                return status;
            joined = joined && collapsed;
            if (collapsed)
                loop.segments.push_back({piece.back(), next.front()});
        }
        loop.closed = joined && !acrossSeam;
        loop.round = joined && acrossSeam;
        for (const Segment& segment : loop.segments)
            loop.area += SegmentArea(segment);
        m_loops.push_back(std::move(loop));
    }
    // Loops closed round the seam bound the face alone only when they run round it as often one
    // way as the other; one that runs round alone leaves the face open to the surface's edge.
    double total = 0.0;
    bool closed = true;
    int turns = 0;
    for (const Loop& loop : m_loops) {
        total += loop.area;
        closed = closed && (loop.closed || loop.round);
        turns += loop.turns;
    }
    m_turned = closed && turns == 0 && total < 0.0;
    m_traced = true;
    return IW_SUCCESS;
}

long FaceUVTrace::Contains(const IwFace& face, double tolerance, const IwVector2d& uv,
                           bool& inside) {
    if (!m_traced)
        if (const long status = Trace(face, tolerance); status != IW_SUCCESS)
            return status;
    inside = Contains(uv);
    return IW_SUCCESS;
}

void FaceUVTrace::MovePiecesOnSeams(std::vector<std::vector<IwVector2d>>& pieces,
                                    double slack) const {
    if (pieces.size() < 2)
        return;
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        std::vector<IwVector2d>& piece = pieces[p];
        const IwVector2d& before = pieces[(p + pieces.size() - 1) % pieces.size()].back();
        const IwVector2d& after = pieces[(p + 1) % pieces.size()].front();
        for (int k = 0; k < 2; ++k) {
            const double period = m_period[k];
            if (period <= 0.0)
                continue;
            const IwExtent1d range = k == 0 ? m_domain.GetUInterval() : m_domain.GetVInterval();
            const auto gaps = [&](double shift) {
                return std::abs(Coordinate(piece.front(), k) + shift - Coordinate(before, k)) +
                       std::abs(Coordinate(piece.back(), k) + shift - Coordinate(after, k));
            };
            for (const double shift : {period, -period}) {
                const bool fits =
                    std::all_of(piece.begin(), piece.end(), [&](const IwVector2d& uv) {
                        return range.Contains(Coordinate(uv, k) + shift, slack);
                    });
                if (!fits || gaps(shift) >= gaps(0.0))
                    continue;
                for (IwVector2d& uv : piece) {
                    double& value = k == 0 ? uv.x : uv.y;
                    value = std::clamp(value + shift, range.GetMin(), range.GetMax());
                }
                break;
            }
        }
    }
}

void FaceUVTrace::PutEndsOnSeams(std::vector<std::vector<IwVector2d>>& pieces, double slack) const {
    for (int k = 0; k < 2; ++k) {
        if (m_period[k] <= 0.0)
            continue;
        const IwExtent1d range = k == 0 ? m_domain.GetUInterval() : m_domain.GetVInterval();
        for (std::vector<IwVector2d>& piece : pieces) {
            if (piece.empty())
                continue;
            for (IwVector2d* end : {&piece.front(), &piece.back()}) {
                double& value = k == 0 ? end->x : end->y;
                for (const double bound : {range.GetMin(), range.GetMax()})
                    if (std::abs(value - bound) <= slack)
                        value = bound;
            }
        }
    }
}

int FaceUVTrace::SoleClosedDirection() const {
    if ((m_period[0] > 0.0) == (m_period[1] > 0.0))
        return -1;
    return m_period[0] > 0.0 ? 0 : 1;
}

int FaceUVTrace::SeamStep(const IwVector2d& from, const IwVector2d& to, double slack) const {
    const int k = SoleClosedDirection();
    if (k < 0)
        return 0;
    const double step = Coordinate(to, k) - Coordinate(from, k);
    if (std::abs(std::abs(step) - m_period[k]) > slack ||
        std::abs(Coordinate(to, 1 - k) - Coordinate(from, 1 - k)) > slack)
        return 0;
    return step < 0.0 ? 1 : -1;
}

double FaceUVTrace::SegmentArea(const Segment& segment) const {
    const IwVector2d& a = segment.from;
    const IwVector2d& b = segment.to;
    switch (SoleClosedDirection()) {
    case 0:
        return -0.5 * (a.y + b.y) * (b.x - a.x);
    case 1:
        return 0.5 * (a.x + b.x) * (b.y - a.y);
    default:
        return 0.5 * (a.x * b.y - b.x * a.y);
    }
}

bool FaceUVTrace::Ray(const IwVector2d& uv, int k, double sign, bool& inside) const {
    const int other = 1 - k;
    const double period = m_period[k];
    double nearest = std::numeric_limits<double>::infinity();
    for (const Loop& loop : m_loops)
        for (const Segment& segment : loop.segments) {
            const double a = Coordinate(segment.from, other);
            const double b = Coordinate(segment.to, other);
            const double level = Coordinate(uv, other);
            if ((a > level) == (b > level))
                continue;
            const double at =
                Coordinate(segment.from, k) +
                (level - a) / (b - a) * (Coordinate(segment.to, k) - Coordinate(segment.from, k));
            double distance = (at - Coordinate(uv, k)) * sign;
            if (distance <= 0.0) {
                if (period <= 0.0)
                    continue;
                // Round the seam: a meeting on the far bound comes just after one on the near.
                distance += period * (1.0 + 1e-12);
            }
            if (distance >= nearest)
                continue;
            nearest = distance;
            // The face lies to the left of the boundary's running direction.
            const double across = b - a;
            inside = (k == 0 ? across > 0 : across < 0) == (sign > 0);
        }
    return nearest < std::numeric_limits<double>::infinity();
}

bool FaceUVTrace::Contains(const IwVector2d& point) const {
    IwVector2d uv = point;
    // Off a seam bound by a little, so that rays along the seam see one side of it.
    for (int k = 0; k < 2; ++k) {
        const double period = m_period[k];
        if (period <= 0.0)
            continue;
        const IwExtent1d range = k == 0 ? m_domain.GetUInterval() : m_domain.GetVInterval();
        double& value = k == 0 ? uv.x : uv.y;
        const double nudge = 1e-7 * period;
        value = std::clamp(value, range.GetMin() + nudge, range.GetMax() - nudge);
    }
    constexpr std::array<std::pair<int, double>, 4> rays = {
        {{1, 1.0}, {1, -1.0}, {0, 1.0}, {0, -1.0}}};
    for (const auto& [k, sign] : rays) {
        bool inside = false;
        if (Ray(uv, k, sign, inside))
            return inside != m_turned;
    }
    // A face read inside its clockwise loops holds nothing that no loop surrounds.
    if (m_turned)
        return false;
    return std::none_of(m_loops.begin(), m_loops.end(),
                        [](const Loop& loop) { return loop.closed && loop.area > 0.0; });
}

} // namespace nmtlib
