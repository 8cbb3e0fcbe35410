// Seam edge repair of CvTSLibTrimmingTools. Exchange files often give a loop's seam edge the UV
// curve of the wrong side of the seam, or run a full-period edge backwards, so that consecutive
// edge uses meet in model space but not in the parameter plane; these repairs find such jumps
// and put the offending UV curves right in place. Edge curves that end off their vertices, as a
// tolerant edge may, leave gaps between consecutive UV curves that are closed at the vertex.

#include "CvTSLibTrimmingTools.h"

#include "IwBSplineCurve.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwLoop.h"
#include "IwLoopuse.h"
#include "IwSurface.h"
#include "IwVertex.h"

#include <algorithm>
#include <cmath>

namespace {

// Coordinates below this share of the domain's width apart count as equal.
constexpr double kIsoShare = 0.001;
// A misplaced seam use lies within this share of the domain's width of a bound.
constexpr double kNearBoundShare = 0.1;
// A UV segment is local when its model-space midpoint lies within this many times the distance
// between its ends' surface points of its start.
constexpr double kLocalRatio = 10.0;
// Ends nearer than this in model space count as meeting.
constexpr double kLeastSpan = 1e-6;
// The widest gap at a vertex, as a share of the diagonal of the parameter domain, that is closed.
constexpr double kLargestVertexGapShare = 0.001;

double At(const IwVector2d& p, unsigned direction) {
    return direction == 0 ? p.x : p.y;
}

double& At(IwVector2d& p, unsigned direction) {
    return direction == 0 ? p.x : p.y;
}

IwSurfParamType AsParamType(unsigned direction) {
    return direction == 0 ? IW_SP_U : IW_SP_V;
}

IwVector2d IsoTolerance(const IwExtent2d& domain) {
    return (domain.GetMax() - domain.GetMin()) * kIsoShare;
}

// What the repairs read off a face's surface: its parameter domain, which directions close, the
// coordinate differences that count as equal and the jump that counts as crossing a seam.
struct SeamFrame {
    explicit SeamFrame(const IwSurface& surface)
        : domain(surface.GetNaturalUVDomain()), isoTolerance(IsoTolerance(domain)) {
        const IwVector2d width = domain.GetMax() - domain.GetMin();
        halfWidth = 0.5 * CvTSLibTrimmingTools::Min(width.x, width.y);
        for (unsigned d = 0; d < 2; ++d)
            closed[d] = surface.IsClosed(domain, AsParamType(d), nullptr) != 0;
    }

    bool AnyClosed() const { return closed[0] || closed[1]; }
    // Whether a and b agree in direction.
    bool Same(const IwVector2d& a, const IwVector2d& b, unsigned direction) const {
        return std::fabs(At(a, direction) - At(b, direction)) < At(isoTolerance, direction);
    }

    IwExtent2d domain;
    IwVector2d isoTolerance;
    double halfWidth = 0.0;
    bool closed[2] = {false, false};
};

// The UV curve an edge use is read through: its own or, when it has none, its mate's. 1001 when
// neither holds a B-spline.
long UVCurveOf(const IwEdgeuse& use, IwBSplineCurve*& curve) {
    IwCurve* held = use.GetUVTrimCurvePointer();
    if (!held && use.GetMate())
        held = use.GetMate()->GetUVTrimCurvePointer();
    if (!held || !held->IsKindOf(IW_BSPLINE_CURVE_TYPE))
        return 1001;
    curve = static_cast<IwBSplineCurve*>(held);
    return 1000;
}

// An edge use as the repairs see it: its UV curve, whether that runs along the use, and the
// curve's ends in the use's direction.
struct UseEnds {
    IwBSplineCurve* curve = nullptr;
    bool forward = true;
    IwVector2d start;
    IwVector2d end;
};

long ReadUse(const IwEdgeuse& use, UseEnds& ends) {
    long status = UVCurveOf(use, ends.curve);
    if (status == 1000)
        status = CvTSLibTrimmingTools::GetEdgeUVExtremes(use, ends.start, ends.end);
    ends.forward = use.GetOrientation() != IW_OT_OPPOSITE;
    return status;
}

// The edge uses of loop's first use, in running order.
long LoopEdgeuses(const IwLoop& loop, IwTA<IwEdgeuse*>& uses) {
    IwTA<IwLoopuse*> loopuses;
    const long status = loop.GetLoopuses(loopuses);
    if (status != 1000 || loopuses.IsEmpty())
        return status;
    return loopuses[0]->GetEdgeuses(uses);
}

// Calls visit(previous, current, index) for each edge use of uses with its predecessor (the last
// one for the first), their ends read afresh each time so that a repair shows in the next step.
// The first failing status of a read or of visit ends the walk.
template <class Visit> long ForEachJoint(const IwTA<IwEdgeuse*>& uses, Visit&& visit) {
    const unsigned long count = uses.GetSize();
    for (unsigned long i = 0; i < count; ++i) {
        UseEnds previous;
        UseEnds current;
        long status = ReadUse(*uses[i == 0 ? count - 1 : i - 1], previous);
        if (status == 1000)
            status = ReadUse(*uses[i], current);
        if (status == 1000)
            status = visit(previous, current, i);
        if (status != 1000)
            return status;
    }
    return 1000;
}

// Runs repair over the edge uses of the first use of every loop of face; changed is 1 when any
// repair reports a change.
template <class Repair> long ForEachLoop(const IwFace& face, int& changed, Repair&& repair) {
    IwTA<IwLoop*> loops;
    long status = face.GetLoops(loops);
    for (unsigned long i = 0; status == 1000 && i < loops.GetSize(); ++i) {
        int loopChanged = 0;
        status = repair(*loops[i], loopChanged);
        if (loopChanged)
            changed = 1;
    }
    return status;
}

// The surface of face when it is closed in some direction: 1000 with surface null when it is
// not, 1001 for a missing face or surface.
long ClosedSurfaceOf(const IwFace* face, const IwSurface*& surface) {
    surface = nullptr;
    if (!face || !face->GetSurface())
        return 1001;
    if (SeamFrame(*face->GetSurface()).AnyClosed())
        surface = face->GetSurface();
    return 1000;
}

// Whether the use runs from one bound of direction to the other.
bool RunsBoundToBound(const UseEnds& use, const SeamFrame& frame, unsigned direction) {
    const double tolerance = At(frame.isoTolerance, direction);
    const double low = At(frame.domain.GetMin(), direction);
    const double high = At(frame.domain.GetMax(), direction);
    const auto near = [&](const IwVector2d& p, double bound) {
        return std::fabs(At(p, direction) - bound) <= tolerance;
    };
    return (near(use.start, low) && near(use.end, high)) ||
           (near(use.start, high) && near(use.end, low));
}

} // namespace

long CvTSLibTrimmingTools::FixMisplacedEdgeOnSeam(IwFace* face, int& changed) {
    changed = 0;
    const IwSurface* surface = nullptr;
    long status = ClosedSurfaceOf(face, surface);
    if (status != 1000 || !surface)
        return status;
    const SeamFrame frame(*surface);
    // Checks one use; true when that ends the look at the joint: the check failed (result) or
    // fixed the use's curve (noted in loopChanged).
    const auto settles = [&](const UseEnds& use, bool forward, const IwVector2d& a,
                             const IwVector2d& b, const IwVector2d& c, unsigned d, int& loopChanged,
                             long& result) {
        int fixed = 0;
        result =
            CheckForMisplacedEdge(*surface, *use.curve, forward, d, a, b, c, frame.isoTolerance,
                                  frame.domain.GetMin(), frame.domain.GetMax(), fixed);
        loopChanged |= fixed;
        return result != 1000 || fixed;
    };
    return ForEachLoop(*face, changed, [&](const IwLoop& loop, int& loopChanged) {
        IwTA<IwEdgeuse*> uses;
        const long read = LoopEdgeuses(loop, uses);
        if (read != 1000)
            return read;
        return ForEachJoint(uses, [&](const UseEnds& p, const UseEnds& e, unsigned long) {
            if (p.end.DistanceBetween(e.start) <= frame.halfWidth)
                return 1000L;
            for (unsigned d = 0; d < 2; ++d) {
                if (!frame.closed[d])
                    continue;
                long s = 1000;
                if (frame.Same(e.start, e.end, d) &&
                    settles(e, e.forward, e.start, e.end, p.end, d, loopChanged, s))
                    return s;
                if (frame.Same(p.start, p.end, d) &&
                    settles(p, !p.forward, p.end, p.start, e.start, d, loopChanged, s))
                    return s;
            }
            return 1000L;
        });
    });
}

long CvTSLibTrimmingTools::FixBackwardsOuterLoopOnSeam(IwFace* face, int& changed) {
    changed = 0;
    const IwSurface* surface = nullptr;
    long status = ClosedSurfaceOf(face, surface);
    if (status != 1000 || !surface)
        return status;
    IwTA<IwLoop*> loops;
    status = face->GetLoops(loops);
    if (status != 1000 || loops.IsEmpty())
        return status;
    IwTA<IwEdgeuse*> uses;
    status = LoopEdgeuses(*loops[0], uses);
    int unchanged = 1;
    if (status == 1000)
        status = EnsureLastEdgeuseUVCorrect(*surface, uses, unchanged);
    if (status != 1000 || unchanged)
        return status;
    const SeamFrame frame(*surface);
    // Checks one use; true when that ends the look at the joint: the check failed (result) or
    // fixed the use's curve (noted in changed).
    const auto settles = [&](const UseEnds& use, const IwVector2d& a, const IwVector2d& b,
                             const IwVector2d& c, unsigned d, long& result) {
        int fixed = 0;
        result = CheckForBackwardsEdge(*use.curve, d, a, b, c, frame.isoTolerance,
                                       frame.domain.GetMin(), frame.domain.GetMax(), fixed);
        changed |= fixed;
        return result != 1000 || fixed;
    };
    return ForEachJoint(uses, [&](const UseEnds& p, const UseEnds& e, unsigned long index) {
        if (p.end.DistanceBetween(e.start) <= frame.halfWidth)
            return 1000L;
        for (unsigned d = 0; d < 2; ++d) {
            if (!frame.closed[d])
                continue;
            long s = 1000;
            if (frame.Same(e.start, e.end, d) && settles(e, e.start, e.end, p.end, d, s))
                return s;
            // A straight full-period edge whose predecessor ends where it ends runs backwards.
            if (p.end.DistanceBetween(e.end) < frame.halfWidth &&
                frame.Same(e.start, e.end, 1 - d) && RunsBoundToBound(e, frame, d) &&
                e.curve->GetNumberControlPoints() == 2) {
                IwExtent1d interval = e.curve->GetNaturalInterval();
                s = e.curve->ReverseParameterization(interval, interval);
                if (s == 1000)
                    changed = 1;
                return s;
            }
            if (index != 0 && frame.Same(p.start, p.end, d) &&
                settles(p, p.end, p.start, e.start, d, s))
                return s;
        }
        return 1000L;
    });
}

long CvTSLibTrimmingTools::FixTrimLoopTinyParameterSpaceGaps(IwFace* face, double gapTolerance,
                                                             int& changed) {
    changed = 0;
    if (!face)
        return 1001;
    return ForEachLoop(*face, changed, [&](IwLoop& loop, int& loopChanged) {
        return FixTrimLoopTinyParameterSpaceGaps(&loop, gapTolerance, loopChanged);
    });
}

long CvTSLibTrimmingTools::FixTrimLoopTinyParameterSpaceGaps(IwLoop* loop, double gapTolerance,
                                                             int& changed) {
    changed = 0;
    if (!loop)
        return 1001;
    IwTA<IwEdgeuse*> uses;
    const long status = LoopEdgeuses(*loop, uses);
    if (status != 1000)
        return status;
    return ForEachJoint(uses, [&](const UseEnds& p, const UseEnds& e, unsigned long) {
        const double gap = p.end.DistanceBetween(e.start);
        if (gap <= 0.0 || gap >= 2.0 * gapTolerance)
            return 1000L;
        const IwVector2d middle = (p.end + e.start) * 0.5;
        const IwVector3d point(middle.x, middle.y, 0.0);
        long edited = p.curve->EditEndPoint(!p.forward, point);
        if (edited == 1000)
            edited = e.curve->EditEndPoint(e.forward, point);
        if (edited == 1000)
            changed = 1;
        return edited;
    });
}

long CvTSLibTrimmingTools::CloseLoopGapsAtVertices(IwFace* face, double tolerance, int& changed) {
    changed = 0;
    if (!face || !face->GetSurface())
        return 1001;
    const IwSurface& surface = *face->GetSurface();
    const IwExtent2d domain = surface.GetNaturalUVDomain();
    const double domainSize = domain.GetMax().DistanceBetween(domain.GetMin());
    return ForEachLoop(*face, changed, [&](const IwLoop& loop, int& loopChanged) {
        IwTA<IwEdgeuse*> uses;
        if (const long status = LoopEdgeuses(loop, uses); status != 1000)
            return status;
        return ForEachJoint(uses, [&](const UseEnds& p, const UseEnds& e, unsigned long i) {
            const IwVertex* vertex = uses[i]->GetStartVertex();
            const double gap = p.end.DistanceBetween(e.start);
            // A gap wide in the parameter plane whose ends lie together in model space spans a
            // collapsed side (a pole, an apex), which the loop is to follow: it stays open.
            if (!vertex || gap <= 0.0 || gap > kLargestVertexGapShare * domainSize)
                return 1000L;
            IwVector3d ending;
            IwVector3d starting;
            long status = surface.EvaluatePoint(p.end, ending);
            if (status == 1000)
                status = surface.EvaluatePoint(e.start, starting);
            if (status != 1000)
                return status;
            const double reach = std::max(vertex->GetTolerance(), tolerance);
            if (ending.DistanceBetween(starting) <= tolerance ||
                ending.DistanceBetween(vertex->GetPoint()) > reach ||
                starting.DistanceBetween(vertex->GetPoint()) > reach)
                return 1000L;
            // Ends on both sides of a seam both lie at the vertex, but their midpoint does not.
            bool local = false;
            if (status = IsUVSegmentLocal(surface, p.end, e.start, tolerance, local);
                status != 1000 || !local)
                return status;
            const IwVector2d middle = (p.end + e.start) * 0.5;
            const IwVector3d point(middle.x, middle.y, 0.0);
            status = p.curve->EditEndPoint(!p.forward, point);
            if (status == 1000)
                status = e.curve->EditEndPoint(e.forward, point);
            if (status == 1000)
                loopChanged = 1;
            return status;
        });
    });
}

long CvTSLibTrimmingTools::CheckForMisplacedEdge(
    const IwSurface& surface, IwBSplineCurve& uvCurve, bool forward, unsigned direction,
    const IwVector2d& a, const IwVector2d& b, const IwVector2d& c, const IwVector2d& isoTolerance,
    IwVector2d domainMin, IwVector2d domainMax, int& fixed) {
    fixed = 0;
    if (direction > 1)
        return 1001;
    const unsigned other = 1 - direction;
    if (std::fabs(At(a, other) - At(c, other)) > At(isoTolerance, other))
        return 1000;
    bool local = false;
    if (const long status = IsUVSegmentLocal(surface, a, c, 0.0, local); status != 1000 || local)
        return status;
    const double low = At(domainMin, direction);
    const double high = At(domainMax, direction);
    const double reach = kNearBoundShare * (high - low);
    const auto near = [&](double bound) {
        return std::fabs(At(a, direction) - bound) <= reach &&
               std::fabs(At(b, direction) - bound) <= reach;
    };
    double moved = 0.0;
    if (near(high))
        moved = low;
    else if (near(low))
        moved = high;
    else
        return 1000;
    IwVector2d start = a;
    IwVector2d end = b;
    At(start, direction) = moved;
    At(end, direction) = moved;
    if (!forward)
        Swap(start, end);
    const long status = ReplaceCurveWithStraight(uvCurve, start, end);
    if (status == 1000)
        fixed = 1;
    return status;
}

long CvTSLibTrimmingTools::CheckForBackwardsEdge(IwBSplineCurve& uvCurve, unsigned direction,
                                                 const IwVector2d& a, const IwVector2d&,
                                                 const IwVector2d& c,
                                                 const IwVector2d& isoTolerance,
                                                 IwVector2d domainMin, IwVector2d domainMax,
                                                 int& fixed) {
    fixed = 0;
    if (direction > 1)
        return 1001;
    const double tolerance = At(isoTolerance, direction);
    double nearBound = At(domainMin, direction);
    double farBound = At(domainMax, direction);
    if (std::fabs(At(a, direction) - farBound) <= tolerance)
        Swap(nearBound, farBound);
    IwVector2d across = a;
    At(across, direction) = farBound;
    if (std::fabs(At(a, direction) - nearBound) > tolerance ||
        c.DistanceBetween(across) > tolerance ||
        !IsIsoCurve(uvCurve, direction, nearBound, tolerance))
        return 1000;
    const long status = MirrorCurve(uvCurve, direction, nearBound, farBound);
    if (status == 1000)
        fixed = 1;
    return status;
}

long CvTSLibTrimmingTools::EnsureLastEdgeuseUVCorrect(const IwSurface& surface,
                                                      IwTA<IwEdgeuse*>& edgeuses, int& unchanged) {
    unchanged = 1;
    const auto onSeam = [&](const IwEdgeuse* use) {
        IwBSplineCurve* curve = nullptr;
        unsigned direction = 0;
        double value = 0.0;
        return UVCurveOf(*use, curve) == 1000 &&
               IsIsoCurveOnSeam(surface, *curve, direction, value) != 0;
    };
    const unsigned long count = edgeuses.GetSize();
    unsigned long lastOffSeam = 0;
    bool previous = false;
    for (unsigned long i = 0; i < count; ++i) {
        const bool seam = onSeam(edgeuses[i]);
        if (!seam)
            lastOffSeam = i;
        if (i > 0 && seam != previous) {
            unchanged = 0;
            RotateArray(edgeuses, lastOffSeam + 1 == count ? 0 : lastOffSeam + 1);
            return 1000;
        }
        previous = seam;
    }
    return 1000;
}

long CvTSLibTrimmingTools::GetEdgeUVExtremes(const IwEdgeuse& edgeuse, IwVector2d& start,
                                             double& startParameter, IwVector2d& end,
                                             double& endParameter) {
    IwBSplineCurve* curve = nullptr;
    long status = UVCurveOf(edgeuse, curve);
    IwVector3d first;
    IwVector3d last;
    if (status == 1000)
        status = curve->GetEnds(first, startParameter, last, endParameter);
    if (status != 1000)
        return status;
    start = IwVector2d(first.x, first.y);
    end = IwVector2d(last.x, last.y);
    if (edgeuse.GetOrientation() == IW_OT_OPPOSITE) {
        Swap(start, end);
        Swap(startParameter, endParameter);
    }
    return 1000;
}

long CvTSLibTrimmingTools::GetEdgeUVExtremes(const IwEdgeuse& edgeuse, IwVector2d& start,
                                             IwVector2d& end) {
    double startParameter = 0.0;
    double endParameter = 0.0;
    return GetEdgeUVExtremes(edgeuse, start, startParameter, end, endParameter);
}

long CvTSLibTrimmingTools::GetEdge3DExtremes(const IwEdgeuse& edgeuse, IwVector3d& start,
                                             IwVector3d& end) {
    const IwEdge* edge = edgeuse.GetEdge();
    if (!edge || !edge->GetStartVertex())
        return 1001;
    const IwVertex* first = edge->GetStartVertex();
    const IwVertex* other = edge->GetOtherVertex(first);
    start = first->GetPoint();
    end = other ? other->GetPoint() : start;
    if (edgeuse.GetOrientation() == IW_OT_OPPOSITE)
        Swap(start, end);
    return 1000;
}

int CvTSLibTrimmingTools::IsIsoCurve(const IwSurface& surface, const IwBSplineCurve& uvCurve,
                                     unsigned& direction, double& value) {
    const IwVector2d tolerance = IsoTolerance(surface.GetNaturalUVDomain());
    IwVector3d first;
    IwVector3d last;
    double startParameter = 0.0;
    double endParameter = 0.0;
    if (uvCurve.GetEnds(first, startParameter, last, endParameter) != 1000)
        return 0;
    const IwVector2d start(first.x, first.y);
    const IwVector2d end(last.x, last.y);
    for (unsigned d = 0; d < 2; ++d) {
        if (std::fabs(At(start, d) - At(end, d)) >= At(tolerance, d))
            continue;
        direction = d;
        value = 0.5 * (At(start, d) + At(end, d));
        if (IsIsoCurve(uvCurve, d, value, At(tolerance, d)))
            return 1;
    }
    return 0;
}

int CvTSLibTrimmingTools::IsIsoCurve(const IwBSplineCurve& uvCurve, unsigned direction,
                                     double value, double tolerance) {
    unsigned dim = 0;
    unsigned long degree = 0;
    IwTA<IwVector3d> points;
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
    if (direction > 1 ||
        uvCurve.GetCanonical(dim, degree, points, knots, multiplicities, nullptr) != 1000)
        return 0;
    for (unsigned long i = 0; i < points.GetSize(); ++i) {
        const double coordinate = direction == 0 ? points[i].x : points[i].y;
        if (std::fabs(coordinate - value) > tolerance)
            return 0;
    }
    return 1;
}

int CvTSLibTrimmingTools::IsIsoCurveOnSeam(const IwSurface& surface, const IwBSplineCurve& uvCurve,
                                           unsigned& direction, double& value) {
    if (!IsIsoCurve(surface, uvCurve, direction, value))
        return 0;
    const IwExtent2d domain = surface.GetNaturalUVDomain();
    if (surface.IsClosed(domain, AsParamType(direction), nullptr) == 0)
        return 0;
    const double low = At(domain.GetMin(), direction);
    const double high = At(domain.GetMax(), direction);
    const double tolerance = kIsoShare * (high - low);
    return std::fabs(value - low) <= tolerance || std::fabs(value - high) <= tolerance ? 1 : 0;
}

long CvTSLibTrimmingTools::MirrorCurve(IwBSplineCurve& uvCurve, unsigned direction, double from,
                                       double to) {
    if (direction > 1)
        return 1001;
    unsigned dim = 0;
    unsigned long degree = 0;
    IwTA<IwVector3d> points;
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
    IwTA<double> weights;
    long status = uvCurve.GetCanonical(dim, degree, points, knots, multiplicities, &weights);
    if (status != 1000)
        return status;
    // The kit hands back plain points with the weights apart, so mirroring the points alone
    // mirrors a rational curve too.
    for (unsigned long i = 0; i < points.GetSize(); ++i) {
        double& coordinate = direction == 0 ? points[i].x : points[i].y;
        coordinate = from + to - coordinate;
    }
    status = uvCurve.SetCanonical(dim, degree, points, knots, multiplicities,
                                  weights.IsEmpty() ? nullptr : &weights);
    if (status == 1000)
        status = uvCurve.ConvertTo2D();
    return status;
}

long CvTSLibTrimmingTools::ReplaceCurveWithStraight(IwBSplineCurve& uvCurve,
                                                    const IwVector2d& start,
                                                    const IwVector2d& end) {
    const long status =
        SetStraight(uvCurve, 2, IwVector3d(start.x, start.y, 0.0), IwVector3d(end.x, end.y, 0.0));
    return status == 1000 ? uvCurve.ConvertTo2D() : status;
}

long CvTSLibTrimmingTools::ReplaceCurveWithStraight(IwBSplineCurve& curve, const IwVector3d& start,
                                                    const IwVector3d& end) {
    return SetStraight(curve, 3, start, end);
}

long CvTSLibTrimmingTools::SetStraight(IwBSplineCurve& curve, unsigned dim, const IwVector3d& start,
                                       const IwVector3d& end) {
    const IwExtent1d interval = curve.GetNaturalInterval();
    IwTA<IwVector3d> points;
    IwTA<double> knots;
    IwTA<unsigned long> multiplicities;
    long status = points.Add(start);
    if (status == 1000)
        status = points.Add(end);
    if (status == 1000)
        status = knots.Add(interval.GetMin());
    if (status == 1000)
        status = knots.Add(interval.GetMax());
    if (status == 1000)
        status = multiplicities.Add(2);
    if (status == 1000)
        status = multiplicities.Add(2);
    if (status == 1000)
        status = curve.SetCanonical(dim, 1, points, knots, multiplicities, nullptr);
    return status;
}

long CvTSLibTrimmingTools::IsUVSegmentLocal(const IwSurface& surface, const IwVector2d& a,
                                            const IwVector2d& c, double tolerance, bool& local) {
    IwVector3d atA;
    IwVector3d atC;
    IwVector3d atMiddle;
    long status = surface.EvaluatePoint(a, atA);
    if (status == 1000)
        status = surface.EvaluatePoint(c, atC);
    if (status == 1000)
        status = surface.EvaluatePoint((a + c) * 0.5, atMiddle);
    if (status != 1000)
        return status;
    double span = atC.DistanceBetween(atA);
    if (span < kLeastSpan)
        span = tolerance > kLeastSpan ? tolerance : kLeastSpan;
    local = atMiddle.DistanceBetween(atA) < kLocalRatio * span;
    return 1000;
}
